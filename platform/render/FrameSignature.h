#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace zq {

class Engine;
class FrameRenderer;
class GameObject;
class Input;

// A digest of everything the frame renderer reads to draw a frame: the screen's size, the camera
// view, the tracked signs, and every shown object's place, size and look (pictures, colours,
// texts, fonts, the pressed button, the enabled flags). Two frames with the same signature draw
// the same picture, so a window redraws only when it changes: a static screen then costs almost
// nothing. Pictures count by identity (a picture replaced by another is a change).
std::uint64_t frameSignature(Engine& engine, FrameRenderer& renderer);

// The same digest in parts: each sign's (a root with an image target: the target, its pose and
// the content on it), in the scene's order, and the rest. A frame in which only some signs' parts
// changed differs from the last only where those signs' content was or is drawn.
struct FrameSignatureParts
{
    std::uint64_t rest = 0;
    std::vector<std::pair<const GameObject*, std::uint64_t>> signs;
    // The whole frame's signature (frameSignature).
    std::uint64_t whole() const;
};
FrameSignatureParts frameSignatureParts(Engine& engine, FrameRenderer& renderer);
// The part of that digest for one object and what it holds: what drawing it reads.
std::uint64_t objectSignature(const GameObject& g, const Input* input);

} // namespace zq
