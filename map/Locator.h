#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

#include <functional>

// The device locator shared by the map controller and the static map: one position fix, every
// outcome written to the on-screen message log. The owners differ only in where the fix goes and
// in what a failure does besides its message.
struct Locator
{
    // Receives the fix, longitude first.
    using Store = std::function<void(float longitude, float latitude)>;
    // Runs after the message of each failure (location switched off, time-out, service failed).
    using OnFailure = std::function<void()>;

    // How many one-second polls (game time) the service gets to come up.
    static constexpr int kPolls = 20;
    static constexpr float kDesiredAccuracy = 10; // metres
    static constexpr float kUpdateDistance = 10;  // metres

    // The routine, to be started on owner.
    static zq::Routine run(zq::Component& owner, Store store, OnFailure onFailure);
};
