#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zq::app {

// The browser build's files (zandor.js, zandor.wasm, index.html, page.js): ZQ_WEB_SITE when set,
// else where scripts/web-build.sh puts them in this checkout.
std::filesystem::path defaultWebSiteDir();
// The names of those files, the camera's and the recogniser's included: a site holds them all.
std::span<const char* const> webSiteFiles();

// Writes a static site that plays the quest: the browser build's files and quest.zpk, the quest
// folder and the fonts its texts are drawn with, packed. Checks first that the quest loads.
// Throws (with a message naming the fix) when the quest or the browser build is missing.
void writeWebSite(const std::filesystem::path& questDir, const std::filesystem::path& outDir,
                  const std::filesystem::path& siteDir, std::ostream& out);

// This machine's IPv4 addresses other than loopback, for the phone on the same network.
std::vector<std::string> localNetworkAddresses();

} // namespace zq::app
