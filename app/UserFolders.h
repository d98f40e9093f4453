#pragma once

#include <filesystem>

namespace zq::app {

// The user's data folder (the window's saves, the certificate of `zandor serve --lan`):
// $XDG_DATA_HOME/zandor, else $HOME/.local/share/zandor; the current folder's .zandor when
// neither is set.
std::filesystem::path defaultDataDir();

} // namespace zq::app
