#pragma once

#include "platform/scene/Engine.h"

#include <map>
#include <string>
#include <vector>

namespace zq {

// The phone's runtime permissions. A request shows the system's dialog and does not block: the
// user's answer arrives in a later frame (phase 1). The host decides how requests are answered:
// the desktop grants everything, a script grants or refuses each by name.
class Permissions : public EngineSystem
{
public:
    static constexpr const char* kFineLocation = "android.permission.ACCESS_FINE_LOCATION";
    static constexpr const char* kCoarseLocation = "android.permission.ACCESS_COARSE_LOCATION";
    static constexpr const char* kCamera = "android.permission.CAMERA";

    enum class Answer { Grant, Refuse, Ignore }; // Ignore: the dialog stays open

    explicit Permissions(Engine& e) : engine_(e) {}
    // The engine's permissions; installed on first use, answering every request with a grant.
    static Permissions& of(Engine& e);

    bool hasUserAuthorizedPermission(const std::string& name) const;
    void requestUserPermission(const std::string& name);

    // How the user answers the next dialogs for that permission (default: the general answer).
    void setAnswer(const std::string& name, Answer a) { answers_[name] = a; }
    void setDefaultAnswer(Answer a) { defaultAnswer_ = a; }
    // The user changes it in the phone's settings, at once.
    void grant(const std::string& name);
    void revoke(const std::string& name);

    // Every request, in order.
    const std::vector<std::string>& requests() const { return requests_; }

    void inputPhase(Engine&) override;

private:
    Engine& engine_;
    std::map<std::string, bool> granted_;
    std::map<std::string, Answer> answers_;
    Answer defaultAnswer_ = Answer::Grant;
    std::vector<std::string> requests_;
    std::vector<std::string> open_; // dialogs shown, not answered yet
};

} // namespace zq
