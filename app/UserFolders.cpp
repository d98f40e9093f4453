/*
 * Picks the per-user data folder from the environment, treating a variable set to an empty string
 * like an unset one.
 */
#include "app/UserFolders.h"

#include <cstdlib>

namespace zq::app {

std::filesystem::path defaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "zandor";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "zandor";
    return ".zandor";
}

} // namespace zq::app
