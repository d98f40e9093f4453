#include "platform/engine/ContentFile.h"

#include "platform/engine/ContentError.h"

#include <fstream>
#include <iterator>

namespace zq {

void failContent(const std::string& file, const std::string& message)
{
    throw ContentError(ContentProblem{SourcePos{file, 0, 0}, "", "", message});
}

std::vector<std::uint8_t> readContentFile(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        failContent(path.string(), std::filesystem::exists(path, ec) ? "not a regular file" : "file not found");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        failContent(path.string(), "cannot open file");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        failContent(path.string(), "cannot read file");
    return bytes;
}

} // namespace zq
