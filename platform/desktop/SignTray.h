#pragma once

#include "platform/desktop/WindowLayout.h"
#include "platform/assets/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq {

// The tray of a quest's signs along the bottom of the desktop window: one thumbnail a sign, in a
// centred row, those held up to the camera framed in gold. Holding and letting go is the
// simulated camera's; the tray only lays out, hit-tests and draws.
class SignTray
{
public:
    struct Sign
    {
        std::string name;
        std::shared_ptr<const Texture> picture;
    };
    static constexpr int kPadding = 10;

    explicit SignTray(std::vector<Sign> signs) : signs_(std::move(signs)) {}

    const std::vector<Sign>& signs() const { return signs_; }

    // The thumbnail of each sign in a tray of that size (tray-local pixels, top left origin).
    std::vector<WindowRect> slots(int width, int height) const;
    // The sign under a tray-local pixel.
    std::optional<size_t> signAt(int width, int height, int x, int y) const;

    // Draws the tray as RGBA rows, top to bottom; held(i) says whether sign i is held up.
    template <class Held> std::vector<std::uint8_t> draw(int width, int height, const Held& held) const
    {
        std::vector<bool> h(signs_.size());
        for (size_t i = 0; i < signs_.size(); ++i)
            h[i] = held(i);
        return drawWith(width, height, h);
    }

private:
    std::vector<std::uint8_t> drawWith(int width, int height, const std::vector<bool>& held) const;

    std::vector<Sign> signs_;
    // Thumbnails of the last slot size drawn.
    mutable int thumbSize_ = 0;
    mutable std::vector<Texture> thumbs_;
};

} // namespace zq
