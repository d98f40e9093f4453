#pragma once

#include "platform/ar/CameraBackend.h"

#include <map>
#include <memory>
#include <string>

namespace zq {

class ScriptedRecogniser;

// A camera for a desktop without one: it looks at a street (a picture) and the player holds the
// quest's signs up in front of it, one at a time (holding another takes the first away). A held
// sign is drawn into the picture in the middle, on a white card, where the renderer puts the 3D
// content of its target, and the scripted recogniser is told it is in view, so the tracker
// reports it as tracked; taking it away hides it again. With the torch on the picture is lighter.
class SimulatedCamera : public CameraBackend
{
public:
    static constexpr int kDefaultWidth = 540, kDefaultHeight = 960;

    // Without a street picture the camera sees a plain dusk gradient.
    explicit SimulatedCamera(std::shared_ptr<const Texture> street, ScriptedRecogniser* recogniser = nullptr);

    void setRecogniser(ScriptedRecogniser* r) { recogniser_ = r; }
    void hold(const std::string& name, std::shared_ptr<const Texture> picture);
    void takeAway(const std::string& name);
    bool holding(const std::string& name) const { return held_.count(name) != 0; }
    // Holds the sign up when it is not, takes it away when it is; returns whether it is held now.
    bool toggle(const std::string& name, std::shared_ptr<const Texture> picture);

    bool open() override { return true; }
    void close() override {}
    bool setFocusMode(FocusMode) override { return true; }
    bool setTorch(bool on) override;
    std::shared_ptr<const Texture> grab() override;

private:
    std::shared_ptr<const Texture> compose() const;

    std::shared_ptr<const Texture> street_;
    ScriptedRecogniser* recogniser_;
    std::map<std::string, std::shared_ptr<const Texture>> held_;
    bool torch_ = false;
    std::shared_ptr<const Texture> picture_; // the composed picture; null when it must be made again
};

} // namespace zq
