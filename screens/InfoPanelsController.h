#pragma once

#include <optional>

#include "platform/scene/Component.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "quest/QuestParts.h"
#include "screens/introScreen.h"

#include <string>

namespace zq {
class GameObject;
template <class T> class TypeInfo;
} // namespace zq

namespace Zandor {

// The introduction and closing screens, on the flow controller's scene object. Each screen is a
// copy of the shown panel that slides in while the old one slides out; screens chain by name,
// and the names "quest" and "Quit" start the quest and show the last panel.
class InfoPanelsController : public zq::Component, public QuestScreens
{
public:
    zq::Ref<zq::GameObject> startPanel;
    zq::List<introScreen> introScreens;
    zq::List<introScreen> outroScreens;
    zq::Ref<zq::GameObject> LastPanel;
    int currentScreenInx = 0;
    std::string nextScreen;

    void ShowScreensSequence();
    void ShowOutroScreen(std::string name);
    void NextScreen();
    void PrevScreen();
    void CloseApp();

    void showScreensSequence() override { ShowScreensSequence(); }
    void showOutroScreen(std::string name) override { ShowOutroScreen(std::move(name)); }
    void hideStartPanel() override;
    void addToScreenText(const std::string& text) override;

    static void describe(zq::TypeInfo<InfoPanelsController>& t);

private:
    // The introduction, kept when the closing screens replace it as the list in use.
    std::optional<zq::List<introScreen>> introduction_;
    void ShowScreen(const std::string& name);
    void destroyPanel(zq::GameObject& panel);
    // W/2 etc. for the current screen width.
    void setSlide(float fromNew, float toNew, float fromOld, float toOld);

    float fromPositionOld = 0;
    float toPositionOld = 0;
    float fromPositionNew = 0;
    float toPositionNew = 0;
    bool slideInprogress = false;
};

} // namespace Zandor
