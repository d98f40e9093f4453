/*
 * Composes the camera's picture from the street, the torch and the held sign, and keeps it until
 * one of them changes. hold(), takeAway() and setTorch() clear picture_, and the next grab() makes
 * it again, so frames without a change cost no drawing. Holding and taking away also tell the
 * recogniser, which keeps what is tracked in step with what is seen.
 */
#include "platform/desktop/SimulatedCamera.h"

#include "platform/ar/ScriptedRecogniser.h"
#include "platform/ar/ArView.h"

#include <algorithm>
#include <cmath>

namespace zq {

namespace {

Texture duskGradient()
{
    const int w = SimulatedCamera::kDefaultWidth, h = SimulatedCamera::kDefaultHeight;
    std::vector<std::uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const float t = float(y) / float(h - 1);
        // Runs from (40, 50, 100) in the top row to (130, 120, 110) in the bottom one.
        const std::uint8_t c[4] = {std::uint8_t(40 + 90 * t), std::uint8_t(50 + 70 * t),
                                   std::uint8_t(100 + 10 * t), 255};
        for (int x = 0; x < w; ++x)
            std::copy(c, c + 4, &px[(size_t(y) * size_t(w) + size_t(x)) * 4]);
    }
    return Texture("street_view", w, h, std::move(px));
}

// Blends a colour over the rectangle, cut to the picture; x1 and y1 are exclusive. Black at alpha
// 90 over 200 gives 200 * 165 / 255 = 129. The picture's own alpha is left alone.
void fill(std::vector<std::uint8_t>& px, int w, int h, int x0, int y0, int x1, int y1,
          const std::uint8_t (&c)[4])
{
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            std::uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            const int a = c[3];
            for (int k = 0; k < 3; ++k)
                p[k] = std::uint8_t((c[k] * a + p[k] * (255 - a)) / 255);
        }
}

} // namespace

SimulatedCamera::SimulatedCamera(std::shared_ptr<const Texture> street, ScriptedRecogniser* recogniser)
    : street_(street && !street->empty() ? std::move(street)
                                         : std::make_shared<const Texture>(duskGradient())),
      recogniser_(recogniser)
{
}

void SimulatedCamera::hold(const std::string& name, std::shared_ptr<const Texture> picture)
{
    // One sign at a time, as one hand holds it: another one held takes the first away.
    for (auto it = held_.begin(); it != held_.end();) {
        // The name is copied and the iterator moved on first, because takeAway() erases this entry
        // and still uses the name afterwards.
        std::string other = it->first;
        ++it;
        if (other != name)
            takeAway(other);
    }
    held_[name] = std::move(picture);
    picture_ = nullptr;
    if (recogniser_)
        recogniser_->showSign(name);
}

void SimulatedCamera::takeAway(const std::string& name)
{
    if (held_.erase(name))
        picture_ = nullptr;
    // Told even when the sign was not held here.
    if (recogniser_)
        recogniser_->hideSign(name);
}

bool SimulatedCamera::toggle(const std::string& name, std::shared_ptr<const Texture> picture)
{
    if (holding(name)) {
        takeAway(name);
        return false;
    }
    hold(name, std::move(picture));
    return true;
}

bool SimulatedCamera::setTorch(bool on)
{
    if (on != torch_)
        picture_ = nullptr;
    torch_ = on;
    return true;
}

std::shared_ptr<const Texture> SimulatedCamera::grab()
{
    if (!picture_)
        picture_ = compose();
    return picture_;
}

std::shared_ptr<const Texture> SimulatedCamera::compose() const
{
    // With nothing to add, the street itself is handed out without a copy.
    if (held_.empty() && !torch_)
        return street_;
    const int w = street_->width(), h = street_->height();
    std::vector<std::uint8_t> px = street_->pixels();
    // Lightens the colours but not alpha: 100 becomes 149, and 200 would be 274, so it stops at
    // 255. The sign is drawn later and is not lightened.
    if (torch_)
        for (size_t i = 0; i < px.size(); i += 4)
            for (size_t k = 0; k < 3; ++k)
                px[i + k] = std::uint8_t(std::min(255, px[i + k] * 5 / 4 + 24));
    // The held sign in the middle on a white card with a soft shadow, where the renderer puts the
    // 3D content of its target.
    for (const auto& [name, picture] : held_) {
        const int sw = int(float(w) * kHeldSignScreenShare);
        // Keeps the picture's proportions: 270 wide for a 300 by 400 picture gives 360 high.
        // Without a picture the card is square.
        const int sh = picture && picture->width() > 0 ? sw * picture->height() / picture->width() : sw;
        const int x = (w - sw) / 2, y = (h - sh) / 2;
        const int border = std::max(2, sw / 45);
        // Drawn before the card, which covers most of it. With sw 270 the border is 6, and the
        // shadow shows 6 pixels to the right and 12 below.
        fill(px, w, h, x, y + border, x + sw + border * 2, y + sh + border * 3, {0, 0, 0, 90});
        fill(px, w, h, x - border, y - border, x + sw + border, y + sh + border, {250, 250, 246, 255});
        if (picture && !picture->empty() && sw > 0 && sh > 0) {
            Texture t = picture->resized(sw, sh);
            const auto& sp = t.pixels();
            for (int yy = 0; yy < sh; ++yy)
                for (int xx = 0; xx < sw; ++xx) {
                    const int dx = x + xx, dy = y + yy;
                    // A sign taller than the street picture is cut at the edges.
                    if (dx < 0 || dy < 0 || dx >= w || dy >= h)
                        continue;
                    const std::uint8_t* s = &sp[(size_t(yy) * size_t(sw) + size_t(xx)) * 4];
                    std::uint8_t* d = &px[(size_t(dy) * size_t(w) + size_t(dx)) * 4];
                    for (int k = 0; k < 3; ++k)
                        d[k] = std::uint8_t((s[k] * s[3] + d[k] * (255 - s[3])) / 255);
                }
        }
    }
    return std::make_shared<const Texture>(street_->name(), w, h, std::move(px));
}

} // namespace zq
