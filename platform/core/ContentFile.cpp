/*
 * Reads content files and turns system errors into content errors that carry just a file name.
 * readContentText does the reading and the translation; readContentFile copies its result into a
 * byte vector.
 */
#include "platform/core/ContentFile.h"

#include "platform/core/ContentError.h"
#include "platform/core/FileRead.h"

#include <cstring>
#include <system_error>

namespace zq {

void failContent(const std::string& file, const std::string& message)
{
    throw ContentError(ContentProblem{SourcePos{file, 0, 0}, "", "", message});
}

std::string readContentText(const std::filesystem::path& path, const std::string& shownName)
{
    const std::string shown = shownName.empty() ? path.string() : shownName;
    try {
        return readRegularFile(path);
    } catch (const std::system_error& e) {
        // not_a_directory means that a parent in the path is a plain file, which for the author is
        // a missing file too.
        if (e.code() == std::errc::no_such_file_or_directory || e.code() == std::errc::not_a_directory)
            failContent(shown, "file not found");
        if (e.code() == std::errc::invalid_argument)
            failContent(shown, "not a regular file");
        failContent(shown, std::string(e.what()));
    }
}

std::vector<std::uint8_t> readContentFile(const std::filesystem::path& path, const std::string& shown)
{
    const std::string text = readContentText(path, shown);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace zq
