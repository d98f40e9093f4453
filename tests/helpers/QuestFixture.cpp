/*
 * Builds the quest's scene in memory and gives tests the means to add step templates and to look
 * up what is shown. The constructor makes the flow controller's object, then the UI tree, then
 * sets the references between them, all before the first frame. Step templates come from buildStep
 * and are owned either by the fixture or by the resource store. The lookups read the live scene
 * and pass over objects already marked for destruction.
 */
#include "tests/helpers/QuestFixture.h"

#include "platform/ar/CameraDevice.h"
#include "platform/assets/AssetCache.h"
#include "platform/scene/Collider.h"
#include "platform/scene/Registry.h"
#include "platform/media/Renderer.h"
#include "platform/scenefiles/ResourceStore.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "quest/GameflowController.h"
#include "quest/ImageTargetManager.h"
#include "quest/LoadIT.h"
#include "quest/iQuest.h"
#include "screens/InfoPanelsController.h"
#include "screens/PanelAnimation.h"
#include "screens/introScreen.h"
#include "steps/AnswerController.h"

namespace zq::test {

namespace {

// The headless host with the game's types, on a portrait phone screen, its preferences in a
// temporary folder of its own.
HostDef questHost()
{
    HostDef def;
    def.registerTypes = registerGameTypes;
    def.content = [](Engine&) { return HostContent{"prefs", 1080, 1920, {}}; };
    return def;
}

HeadlessAr headlessAr(Host& host)
{
    Engine& e = host.engine();
    return {e.service<CameraDevice>(), *host.headlessCamera(), *host.scriptedRecogniser(),
            e.service<ArSession>()};
}

} // namespace

// ar refers to the services of world's host, so it relies on world being declared, and therefore
// built, first.
QuestFixture::QuestFixture() : world(questHost()), ar(headlessAr(world.host()))
{
    // Only the path is set here; the folder is created by the first call of resources().
    questDir_ = world.host().dataFolder() / "quest";
    prefs = world.host().preferences();

    // The flow controller's object, its components in the scene's order.
    flow = &world.make("GameFlow");
    gameflow = &flow->addComponent<Zandor::GameflowController>();
    infoPanels = &flow->addComponent<Zandor::InfoPanelsController>();
    answers = &flow->addComponent<AnswerController>();
    loadIT = &flow->addComponent<LoadIT>();
    targetManager = &flow->addComponent<ImageTargetManager>();
    flowAudio = &flow->addComponent<AudioSource>();
    // Keeps the source from starting by itself, so a test hears of playback only when something
    // asks for it.
    flowAudio->setPlayOnAwake(false);

    mainCanvas = &ui("MainCanvas", nullptr);
    mainCanvas->addComponent<Canvas>();
    askButton = &ui("AskButton", mainCanvas);
    askButton->addComponent<Image>().setEnabled(false);
    continueButton = &ui("ContinueButton", mainCanvas, false);
    continueButton->addComponent<Image>();
    continueButton->addComponent<Button>();
    GameObject& fx = ui("Effect", mainCanvas);
    effect = &fx.addComponent<ParticleSystem>();
    effect->setPlayOnAwake(false);
    effect->stop();
    ui("EffectLabel", &fx).addComponent<Text>().setEnabled(false);
    info = &ui("info", mainCanvas).addComponent<Text>();
    questTimer = &ui("questTimer", mainCanvas).addComponent<Text>();

    startPanel = &ui("StartQuestPanel", mainCanvas, false);
    startPanel->addComponent<Image>();
    startPanelAnimation = &startPanel->addComponent<PanelAnimation>();
    startPanelText = &ui("Text", startPanel).addComponent<Text>();
    startPanelImage = &ui("Image", startPanel).addComponent<Image>();

    answerQuestPanel = &ui("AnswerQuestPanel", mainCanvas, false);
    answerPanel = &ui("AnswerPanel", answerQuestPanel);
    selectButton = &ui("SelectButton", answerQuestPanel, false);
    selectButton->addComponent<Button>();

    introPanel = &ui("IntroPanel", mainCanvas, false);
    present = &ui("present", introPanel).addComponent<Text>();

    resumeOffer = &ui("StartLoadPanel", mainCanvas, false);
    // Each name serves twice: "StartFromSave" names the object "StartFromSaveButton" and is also
    // the method its click calls on the flow controller. The listener finds the method by that
    // string, so a renamed method must be renamed here too.
    for (const char* method : {"StartFromSave", "ClearStart"}) {
        Button& b = ui(method + std::string("Button"), resumeOffer).addComponent<Button>();
        b.onClick.addPersistentListener({Ref<Object>(static_cast<Object*>(gameflow)), method, {}});
    }

    infoScreens = &ui("InfoScreens", mainCanvas);
    infoStartPanel = &ui("StartPanel", infoScreens);
    infoStartPanel->addComponent<Image>();
    ui("Image", infoStartPanel).addComponent<Image>();
    ui("Text", infoStartPanel).addComponent<Text>();
    lastPanel = &ui("LastPanel", mainCanvas, false);
    infoPanels->startPanel = infoStartPanel;
    infoPanels->LastPanel = lastPanel;
    // The titles matter to tests: screenShown looks for them in the name of the shown panel.
    Zandor::introScreen first;
    first.Title = "Start Quest Screen";
    first.text = "Начинаем";
    first.nextScreenName = "quest";
    infoPanels->introScreens.add(first);
    Zandor::introScreen last;
    last.Title = "End Quest";
    last.text = "Квест пройден";
    last.nextScreenName = "Quit";
    infoPanels->outroScreens.add(last);

    // These references must be in place before the first frame, when the start hooks run.
    gameflow->introPanel = introPanel;
    gameflow->startQuestPanel = startPanel;
    gameflow->answerQuestPanel = answerQuestPanel;
    gameflow->StartLoadPanel = resumeOffer;
    // Three different texts, so a test can tell from the message which limit ran out.
    gameflow->timeOutMessage = "Время квеста вышло";
    gameflow->questTimeOutMessage = "Время на вопрос вышло";
    gameflow->distanceTimeOutMessage = "Время на поиск вышло";
    answers->AnswerPanel = answerPanel;
    answers->SelectButton = selectButton;
}

QuestFixture::~QuestFixture() = default;

GameObject& QuestFixture::ui(const std::string& name, GameObject* parent, bool active)
{
    // The object gets its RectTransform and active state before it joins the scene, so it is never
    // there with the default ones.
    auto g = std::make_unique<GameObject>(name);
    g->replaceTransform(std::make_unique<RectTransform>());
    g->setActive(active);
    return scene().add(std::move(g), parent);
}

std::shared_ptr<const Texture> QuestFixture::picture(const std::string& name)
{
    // Two by two pixels of four bytes each make the 16 bytes, all set to 200. Tests tell pictures
    // apart by name, as the pixels are the same.
    return std::make_shared<const Texture>(name, 2, 2, std::vector<std::uint8_t>(16, 200));
}

std::unique_ptr<GameObject> QuestFixture::buildStep(const std::string& name, const std::string& sign,
                                                    const std::string& kind)
{
    // Refuses a kind that is unknown, that cannot be created, or that is not derived from the step
    // class. The last check is what makes the static_cast below valid.
    const TypeDesc* d = registry().find(kind);
    if (!d || !d->createComponent || !d->derivesFrom(*registry().find<Zandor::iQuest>()))
        throw std::invalid_argument("no step kind " + kind);
    auto root = std::make_unique<GameObject>(name);
    auto& quest = static_cast<Zandor::iQuest&>(root->attach(d->createComponent()));
    quest.recognitionImage = picture(sign);
    // The sign's sprite shares the recognition picture's texture, so both carry the name given as
    // sign.
    quest.signImage = std::make_shared<const Sprite>(quest.recognitionImage);
    return root;
}

GameObject& QuestFixture::makeStep(const std::string& name, const std::string& sign, const std::string& kind)
{
    // The vector holds pointers, so the returned reference stays valid when later templates make
    // it grow. The template never enters the scene and lives as long as the fixture.
    templates_.push_back(buildStep(name, sign, kind));
    return *templates_.back();
}

ResourceStore& QuestFixture::resources()
{
    // Done once; later calls return the same store. The asset cache is made first because the
    // store is built with it.
    if (!resources_) {
        std::filesystem::create_directories(questDir_ / "resources");
        auto assets = std::make_shared<AssetCache>(questDir_);
        engine().installService(assets);
        resources_ = &engine().installService(std::make_shared<ResourceStore>(registry(), questDir_, assets));
    }
    return *resources_;
}

GameObject& QuestFixture::makeResource(const std::string& name, const std::string& sign,
                                       const std::string& kind)
{
    auto root = buildStep(name, sign, kind);
    // Taken before the move empties root. Only ownership passes to the store; the object stays at
    // its address, so the reference still holds.
    GameObject& g = *root;
    resources().adopt(name, std::move(root));
    return g;
}

// Throws instead of returning null, so a test given the wrong object fails with that object's
// name.
Zandor::iQuest& QuestFixture::questOf(const GameObject& step)
{
    auto* q = step.getComponent<Zandor::iQuest>();
    if (!q)
        throw std::logic_error(step.name() + " carries no step");
    return *q;
}

// An object marked for destruction can still be found in the scene. Leaving it out keeps the last
// entry a live target, which currentInstance depends on.
std::vector<ImageTargetBehaviour*> QuestFixture::targets()
{
    std::vector<ImageTargetBehaviour*> out;
    for (auto* t : world.scene().findObjectsOfType<ImageTargetBehaviour>(true))
        if (!t->gameObject().destroyPending())
            out.push_back(t);
    return out;
}

GameObject* QuestFixture::currentInstance()
{
    auto ts = targets();
    if (ts.empty())
        return nullptr;
    // The target may have other children, so the first live one that carries a step component is
    // taken.
    for (auto& ch : ts.back()->gameObject().children())
        if (!ch->destroyPending() && ch->getComponent<Zandor::iQuest>())
            return ch.get();
    return nullptr;
}

bool QuestFixture::screenShown(const std::string& title) const
{
    // Every change of screen makes a copy of the panel named after the screen, and it becomes the
    // shown panel.
    GameObject* shown = infoPanels->startPanel.get();
    // For "End Quest" the shown panel must be active, with all its parents, and be named
    // "panel_End Quest". Before any change of screen the original "StartPanel" is referenced,
    // which matches no title.
    return shown && shown->activeInHierarchy() && shown->name() == "panel_" + title;
}

} // namespace zq::test
