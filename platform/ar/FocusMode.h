#pragma once

namespace zq {

enum class FocusMode
{
    Normal,         // the device's default
    TriggerAuto,    // one autofocus run when asked
    ContinuousAuto, // keeps refocusing; what the game asks for
    Infinity,
    Macro,
};

const char* focusModeName(FocusMode m);

} // namespace zq
