#include "app/ContentCommand.h"

#include "content/ContentReader.h"
#include "platform/core/ContentError.h"
#include "platform/core/ContentFile.h"

#include <ostream>

namespace zq::app {

int checkContentFiles(const std::vector<std::string>& files, std::ostream& out)
{
    int failed = 0;
    for (const std::string& file : files) {
        out << file << ": ";
        try {
            std::vector<std::uint8_t> bytes = readContentFile(file);
            DescriptionCheck check =
                checkDescription(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            if (check.passed) {
                out << "ok\n";
                continue;
            }
            out << check.message << "\n";
        } catch (const ContentReadError& e) {
            out << e.what() << "\n";
        } catch (const ContentError& e) {
            // The file is named at the start of the line already.
            out << (e.problems().empty() ? std::string(e.what()) : e.problems().front().message) << "\n";
        }
        ++failed;
    }
    return failed;
}

} // namespace zq::app
