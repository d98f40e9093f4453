#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/SignTray.h"

namespace zq {
class Engine;
} // namespace zq

namespace zq::app {

struct PlayOptions
{
    std::filesystem::path questDir;
    uint64_t seed = 1;
    // Where the preferences file goes; unset, the user's data folder (see defaultDataDir), so that
    // progress is kept from one game to the next.
    std::optional<std::filesystem::path> dataDir;
    // The camera view: the simulated street with the tray of signs, unless a real source is
    // named (a folder of pictures, a video file or /dev/videoN), whose frames the recogniser reads.
    bool simulatedCamera = true;
    std::optional<std::string> camera;
    // --lens: a lens file (zandor calibrate) for that camera.
    std::optional<std::filesystem::path> lens;
    // The window's size in pixels; unset, it fits the display.
    std::optional<std::pair<int, int>> windowSize;
    // Stop after this many seconds of real time (for tests); unset, until the window is closed or
    // the game quits.
    std::optional<double> seconds;
    // --ca-file: servers are verified against this CA file (before the quest's "caFile" setting).
    std::optional<std::filesystem::path> caFile;
};

// Plays a quest in a desktop window: the same engine as the headless runner on a real clock, the
// frame drawn every frame and shown scaled to fit, the mouse and the keys as the player's
// fingers and the phone's keys, the sounds played, and a tray of the quest's signs under the
// phone's screen to hold up to the simulated camera. The debug log is printed to out as it
// grows. Returns the exit status: 0 when the window was closed or the game quit, 2 when the quest
// cannot be loaded, 3 when no window can be opened here.
int playInWindow(const PlayOptions& options, std::ostream& out, std::ostream& err);

// The module zandor-window.so (SDL2 and gpsd), which holds playInWindow; see Modules.h.
struct WindowModule
{
    static constexpr const char* kName = "window";
    static constexpr int kAbi = 1;
    int abi;
    int (*play)(const PlayOptions& options, std::ostream& out, std::ostream& err);
};

// The module's struct, for a program that links the window statically.
const WindowModule& windowModule();

// The user's data folder for the window's saves: $XDG_DATA_HOME/zandor, else
// $HOME/.local/share/zandor; the current folder's .zandor when neither is set.
std::filesystem::path defaultDataDir();

// The signs of the quest's steps (the recognition picture of every step template), by name, for
// the tray.
std::vector<SignTray::Sign> questSigns(Engine& engine);

// What the help overlay (H) says.
std::string windowHelpText();

// Whether a window can be opened here: DISPLAY or WAYLAND_DISPLAY is set.
bool displayAvailable();

} // namespace zq::app
