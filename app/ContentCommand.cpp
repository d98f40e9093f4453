#include "app/ContentCommand.h"

#include "app/PrintableText.h"

#include "content/ContentReader.h"
#include "platform/core/ContentError.h"
#include "platform/core/ContentFile.h"

#include <ostream>

namespace zq::app {

int checkContentFiles(const std::vector<std::string>& files, std::ostream& out)
{
    int failed = 0;
    for (const std::string& file : files) {
        // A file's name and what it says may hold any bytes.
        out << printableLine(file) << ": ";
        auto say = [&](const std::string& line) { out << printableLine(line) << "\n"; };
        try {
            std::vector<std::uint8_t> bytes = readContentFile(file);
            DescriptionCheck check =
                checkDescription(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            if (check.passed) {
                out << "ok\n";
                continue;
            }
            say(check.message);
        } catch (const ContentReadError& e) {
            say(e.what());
        } catch (const ContentError& e) {
            // The file is named at the start of the line already.
            say(e.problems().empty() ? std::string(e.what()) : e.problems().front().message);
        }
        ++failed;
    }
    return failed;
}

} // namespace zq::app
