#pragma once

// The quest flow's scene contract built in code, for the tests of the quest flow and of what
// builds on it: the flow controller's object with its components, "MainCanvas" with its buttons
// and effect, the "info" and "questTimer" labels, the start, answer and intro panels and the resume
// offer, with the headless AR layer, UI input, tweens, the application services and a preferences
// store in a temporary folder. Step templates are free-standing objects, as loaded templates are.
//
// Nothing runs until the test steps the first frame (begin()), so a test can prepare the store or
// the templates first.

#include "platform/ar/CameraDevice.h"
#include "platform/ar/HeadlessAr.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/ScriptedRecogniser.h"
#include "platform/media/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/media/ParticleSystem.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/helpers/TestScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class AnswerController;
namespace zq {
class ResourceStore;
}
class ImageTargetManager;
class LoadIT;
class PanelAnimation;
namespace Zandor {
class GameflowController;
class InfoPanelsController;
class iQuest;
} // namespace Zandor

namespace zq::test {

class QuestFixture : public ::testing::Test
{
protected:
    QuestFixture();
    ~QuestFixture() override;

    Engine& engine() { return world.engine(); }
    Scene& scene() { return world.scene(); }
    Registry& registry() { return world.registry(); }

    // Runs the first frame: the start hooks of the contract (the flow controller's included).
    void begin() { world.step(); }
    void step(int frames = 1) { world.step(frames); }
    void runFor(double seconds) { engine().runFor(seconds); }
    bool stepUntil(const std::function<bool()>& pred, int maxFrames = 1000)
    {
        return world.stepUntil(pred, maxFrames);
    }

    // --- step templates ---
    // A step template whose root carries the component registered under kind ("iQuest",
    // "iQuestTask", ...) and whose recognition picture is named sign. Owned by the fixture.
    GameObject& makeStep(const std::string& name, const std::string& sign,
                         const std::string& kind = "iQuest");
    // The quest's resources, for what loads templates by name (the resume): a ResourceStore on a
    // quest folder of the fixture's own, installed on the first call.
    ResourceStore& resources();
    const std::filesystem::path& questFolder() const { return questDir_; }
    // A step template as makeStep makes it, kept by resources() under its bare name.
    GameObject& makeResource(const std::string& name, const std::string& sign,
                             const std::string& kind = "iQuest");
    // The step component on a template's or an instance's root.
    static Zandor::iQuest& questOf(const GameObject& step);
    static std::shared_ptr<const Texture> picture(const std::string& name);

    // --- what the quest shows ---
    // The image targets alive in the scene, in scene order (the current one last).
    std::vector<ImageTargetBehaviour*> targets();
    // The step instance under the newest live image target; null when none.
    GameObject* currentInstance();
    const std::string& infoText() const { return info->text(); }
    bool cameraRunning() { return ar.camera.isRunning(); }
    // Whether the info screens show the screen of that title now.
    bool screenShown(const std::string& title) const;
    // Debug log lines that report a failure.
    std::vector<std::string> failures() { return world.errorLines(); }

    TestScene world;
    HeadlessAr ar;
    PreferencesStore* prefs = nullptr;

    // The flow controller's object.
    GameObject* flow = nullptr;
    Zandor::GameflowController* gameflow = nullptr;
    Zandor::InfoPanelsController* infoPanels = nullptr;
    AnswerController* answers = nullptr;
    LoadIT* loadIT = nullptr;
    ImageTargetManager* targetManager = nullptr; // its startTarget is left for the test
    AudioSource* flowAudio = nullptr;

    GameObject* mainCanvas = nullptr;
    GameObject* askButton = nullptr;      // an image, disabled
    GameObject* continueButton = nullptr; // hidden
    ParticleSystem* effect = nullptr;     // with a disabled label below it
    Text* info = nullptr;
    Text* questTimer = nullptr;

    GameObject* startPanel = nullptr; // hidden; flies in from the top
    Text* startPanelText = nullptr;
    Image* startPanelImage = nullptr;
    PanelAnimation* startPanelAnimation = nullptr;

    GameObject* answerQuestPanel = nullptr; // hidden; holds the next two
    GameObject* answerPanel = nullptr;
    GameObject* selectButton = nullptr;

    GameObject* introPanel = nullptr; // hidden
    Text* present = nullptr;

    GameObject* resumeOffer = nullptr; // hidden; buttons bound to StartFromSave and ClearStart

    // The info screens: a container with the panel that the screens copy. The introduction has
    // "Start Quest Screen" (leading to the quest), the closing screens "End Quest" (leading to Quit).
    GameObject* infoScreens = nullptr;
    GameObject* infoStartPanel = nullptr;
    GameObject* lastPanel = nullptr; // hidden

private:
    GameObject& ui(const std::string& name, GameObject* parent, bool active = true);
    std::unique_ptr<GameObject> buildStep(const std::string& name, const std::string& sign,
                                          const std::string& kind);
    std::filesystem::path questDir_;
    ResourceStore* resources_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> templates_;
};

} // namespace zq::test
