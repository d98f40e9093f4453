#pragma once

#include "platform/desktop/WindowLayout.h"
#include "platform/assets/Texture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq {

class TextPainter;

// The tray of a quest's signs beside the phone's screen in the desktop window: one thumbnail a
// sign, in rows, each with its name under it (the name that `show` takes in a play script);
// those held up to the camera framed in gold with "held up" under them. Holding and letting go is
// the simulated camera's; the tray only lays out, hit-tests and draws. A sign held up that the
// quest is not looking for now (another step's) is framed in red with "not this step" under it:
// the camera sees it, the game does not react.
class SignTray
{
public:
    struct Sign
    {
        std::string name;
        std::shared_ptr<const Texture> picture;
    };
    static constexpr int kPadding = 12;
    // The line of the label under a thumbnail.
    static constexpr int kLabelHeight = 22;

    explicit SignTray(std::vector<Sign> signs) : signs_(std::move(signs)) {}

    const std::vector<Sign>& signs() const { return signs_; }

    // The thumbnail of each sign in a tray of that size (tray-local pixels, top left origin): the
    // largest square that lets every sign fit in rows, the label under each; none when they do
    // not fit at all.
    std::vector<WindowRect> slots(int width, int height) const;
    // The sign under a tray-local pixel: its thumbnail or its label.
    std::optional<size_t> signAt(int width, int height, int x, int y) const;

    // What the tray shows of a sign.
    enum State
    {
        Free = 0,
        Held = 1,      // held up to the camera, and the quest looks for it
        NotSought = 2, // held up, but it is not this step's sign
    };
    // Draws the tray as RGBA rows, top to bottom; state(i) gives sign i's State (true is Held).
    // Without a text painter the labels are left out.
    template <class StateOf>
    std::vector<std::uint8_t> draw(int width, int height, const StateOf& state, TextPainter* text = nullptr) const
    {
        std::vector<int> h(signs_.size());
        for (size_t i = 0; i < signs_.size(); ++i)
            h[i] = static_cast<int>(state(i));
        return drawWith(width, height, h, text);
    }

private:
    std::vector<std::uint8_t> drawWith(int width, int height, const std::vector<int>& state,
                                       TextPainter* text) const;

    std::vector<Sign> signs_;
    // Thumbnails of the last slot size drawn.
    mutable int thumbSize_ = 0;
    mutable std::vector<Texture> thumbs_;
};

} // namespace zq
