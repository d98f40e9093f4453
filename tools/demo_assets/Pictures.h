#pragma once

#include "platform/assets/Texture.h"

#include <vector>

namespace demo_assets {

// Goal strip icons, 128x128 on a clear ground: an open slot, or a won gold star.
zq::Texture makeGoalIcon(bool done);

// Answer card pictures, 256x256, small scenes drawn from shapes.
enum class Scene
{
    Fountain,
    Tower,
    Bridge,
    Tram,
    Clock
};
zq::Texture makeAnswerPicture(Scene scene);

// Info screen backgrounds, 540x960 (half the phone's screen, scaled up when shown): gradients
// under a faint pattern. n is 1..3.
zq::Texture makeInfoBackground(int n);

// Info screen pictures, 512x512: 1 a city map with the route, 2 a phone finding a sign (drawn
// with signs[0]), 3 the clock and the goals with two of three won, 4 the same with all three won
// (the closing screen).
zq::Texture makeInfoPicture(int n, const std::vector<zq::Texture>& signs);

// 512x768 paper card with rounded corners, for answers and questions.
zq::Texture makeCardBackground();

// 720x480 dark rounded panel, for the start panel and dialogs.
zq::Texture makePanelBackground();

} // namespace demo_assets
