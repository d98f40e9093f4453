#pragma once

// `zandor serve`: the quest's site on a small web server (cpp-httplib, OpenSSL for --lan), a
// module of its own (see Modules.h) so that the other commands start without those libraries.

#include "app/WebSite.h"

namespace zq::app {

struct ServeOptions
{
    // Loopback only (http) unless lan: then every address of this machine, over https with a
    // self-signed certificate, since a phone's camera and location need a secure page.
    bool lan = false;
    int port = 0; // 0: a free one
    std::optional<double> seconds; // stop after this much real time (for tests)
    std::filesystem::path siteDir;
    std::filesystem::path certDir; // where the certificate is kept between runs
};

// Builds the site into a temporary folder and serves it until interrupted; prints the addresses
// to open. Returns the exit status.
int serveWebSite(const std::filesystem::path& questDir, const ServeOptions& options, std::ostream& out,
                 std::ostream& err);

struct ServeModule
{
    static constexpr const char* kName = "serve";
    static constexpr int kAbi = 1;
    int abi;
    int (*serve)(const std::filesystem::path& questDir, const ServeOptions& options, std::ostream& out,
                 std::ostream& err);
};

// The module's struct, for a program that links the server statically.
const ServeModule& serveModule();

} // namespace zq::app
