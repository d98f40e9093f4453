#pragma once

// zandor edit: the route editor in the browser. A page served on 127.0.0.1 edits the quest's
// route file; every change is checked at once (the route's problems and the check of the quest
// made from it, each at the field it concerns), a dropped sign is rated by the sign linter, a
// step is previewed as the game draws it, and saving writes route.json and builds the quest.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

namespace zq::app {

struct EditOptions
{
    std::filesystem::path questDir;
    int port = 0; // 0: any free port
    // Called with the page's address once the server listens (it carries the session's token).
    std::function<void(const std::string& url)> listening;
};

// Serves until the page asks it to stop or the process is ended. Returns the exit status.
int editQuest(const EditOptions& options, std::ostream& out, std::ostream& err);

// The module zandor-edit.so (the web server, cpp-httplib with OpenSSL), which holds editQuest;
// see Modules.h.
struct EditModule
{
    static constexpr const char* kName = "edit";
    static constexpr int kAbi = 1;
    int abi;
    int (*edit)(const EditOptions& options, std::ostream& out, std::ostream& err);
};

// The module's struct, for a program that links the editor statically.
const EditModule& editModule();

} // namespace zq::app
