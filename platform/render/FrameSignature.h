#pragma once

#include <cstdint>

namespace zq {

class Engine;
class FrameRenderer;

// A digest of everything the frame renderer reads to draw a frame: the screen's size, the camera
// view, the tracked signs, and every shown object's place, size and look (pictures, colours,
// texts, fonts, the pressed button, the enabled flags). Two frames with the same signature draw
// the same picture, so a window redraws only when it changes: a static screen then costs almost
// nothing. Pictures count by identity (a picture replaced by another is a change).
std::uint64_t frameSignature(Engine& engine, FrameRenderer& renderer);

} // namespace zq
