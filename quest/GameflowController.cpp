#include "quest/GameflowController.h"

#include "platform/ar/CameraDevice.h"
#include "platform/core/ContentError.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Require.h"
#include "platform/scenefiles/ResourceStore.h"
#include "platform/scenefiles/SceneManager.h"
#include "platform/services/Application.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Text.h"
#include "quest/GoalsController.h"
#include "quest/LoadIT.h"
#include "quest/iQuest.h"
#include "quest/QuestParts.h"

#include <algorithm>
#include <charconv>

using namespace zq;

namespace Zandor {

namespace {

// Both lookups go through require with the object's path in the message, so a panel built without
// the expected child or label can be found from the report.
Text& labelOf(const GameObject& g, std::string_view childName)
{
    GameObject& child =
        require(g.findChild(childName), "child \"" + std::string(childName) + "\" of " + g.path());
    return require(child.getComponent<Text>(), "the text label of " + child.path());
}

std::string withoutClone(std::string name)
{
    static const std::string clone = "(Clone)";
    // The search resumes where the text was cut, so repeated suffixes go too: "Sign(Clone)(Clone)"
    // becomes "Sign". The result must be a plain template name, because savedStep loads the
    // template by it.
    for (auto at = name.find(clone); at != std::string::npos; at = name.find(clone, at))
        name.erase(at, clone.size());
    return name;
}

// Saved values come from a file on the device: quoted, with control characters escaped, so that
// one cannot start a line of its own in a log.
std::string forLog(std::string_view s)
{
    static const char hex[] = "0123456789abcdef";
    std::string out = "\"";
    // The bytes are taken as unsigned: as negative chars, those from 0x80 up would pass the test
    // for control characters and give a bad index into hex. As it is, they are copied unchanged.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            // Two hex digits, high half first: a line feed, 0x0a, is written as \x0a.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Goals 0, 2 and 5 give "0,2,5", the form restoreGoals splits again. An empty list gives an empty
// text, which LoadData takes as nothing to restore.
std::string joinedGoals(const List<int>& goals)
{
    std::string text;
    for (int g : goals) {
        if (!text.empty())
            text += ',';
        text += std::to_string(g);
    }
    return text;
}

} // namespace

void GameflowController::start()
{
    Application& app = Application::of(engine());
    app.setRunInBackground(true);
    app.setTargetFrameRate(30);
    CameraDevice::of(engine()).setFocusMode(FocusMode::ContinuousAuto);

    // A scene without the whole-quest countdown still starts.
    if (QuestCountdown* timer = findObjectOfType<QuestCountdown>())
        timer->setMinutesAvailable(TotalQuestTime);
    if (messageLogInDebugLog(engine()))
        if (GameObject* info = find("info"))
            if (Text* label = info->getComponent<Text>())
                label->setEnabled(false);

    if (PreferencesStore::of(engine()).hasKey("Savedquest")) {
        // A finished quest shows how it ended; there is nothing to go on with.
        if (PreferencesStore::of(engine()).getInt(kFinishedKey, 0) == 1) {
            showFinished();
            return;
        }
        StartLoadPanel->setActive(true);
        return;
    }
    showScreensSequence();
}

void GameflowController::update()
{
    // Not tied to the resume offer: F5 also drops the save and starts the introduction again in
    // the middle of play.
    if (engine().keyDown(Key::F5))
        ClearStart();
}

void GameflowController::showScreensSequence()
{
    require(getComponent<QuestScreens>(), "the InfoPanelsController on " + gameObject().path())
        .showScreensSequence();
}

void GameflowController::ClearStart()
{
    StartLoadPanel->setActive(false);
    PreferencesStore::of(engine()).deleteAll();
    showScreensSequence();
}

void GameflowController::FinishSequence()
{
    // Besides the saved progress (which keeps naming the last step): the quest is done, and in
    // how much of its time, so that the next launch shows the end instead of offering to go on.
    PreferencesStore& store = PreferencesStore::of(engine());
    store.setInt(kFinishedKey, 1);
    if (QuestCountdown* timer = findObjectOfType<QuestCountdown>())
        store.setInt(kFinishedTimeKey, timer->secondsCounted());
    require(getComponent<QuestScreens>(), "the InfoPanelsController on " + gameObject().path())
        .showOutroScreen("End Quest");
}

std::string GameflowController::finishedSummary(int seconds, int goalsReached, int goals)
{
    seconds = std::max(0, seconds);
    const int h = seconds / 3600, m = seconds / 60 % 60, sec = seconds % 60;
    std::string time = h > 0 ? std::to_string(h) + " ч " + std::to_string(m) + " мин"
                             : std::to_string(m) + " мин " + std::to_string(sec) + " с";
    return "Квест пройден за " + time + ".\nЦели: " + std::to_string(goalsReached) + " из " +
           std::to_string(goals) + ".";
}

void GameflowController::showFinished()
{
    PreferencesStore& store = PreferencesStore::of(engine());
    // The goals as saved, each counted once; the strip itself stays as a new game has it, so
    // that starting afresh (F5) begins without them.
    std::vector<std::string> distinct;
    const std::string saved = savedText("CompleteGoals");
    std::string_view rest = saved;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        if (std::string piece(rest.substr(0, comma)); !piece.empty() &&
                                                       std::find(distinct.begin(), distinct.end(), piece) == distinct.end())
            distinct.push_back(piece);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    const int reached = static_cast<int>(distinct.size());
    int goals = 0;
    if (GoalsController* g = findObjectOfType<GoalsController>())
        goals = static_cast<int>(g->goalsUIs.size());
    auto& screens = require(getComponent<QuestScreens>(), "the InfoPanelsController on " + gameObject().path());
    screens.showOutroScreen("End Quest");
    // The whole-quest countdown is not shown until a quest begins again.
    if (QuestCountdown* timer = findObjectOfType<QuestCountdown>())
        timer->showLabel(false);
    screens.addToScreenText("\n\n" + finishedSummary(store.getInt(kFinishedTimeKey, 0), reached, goals));
}

// A step ran out of time: play goes on with a drawn answer or another track, whereas TimerOut ends
// in quitting the application.
void GameflowController::QuestTimerOut()
{
    startRoutine("questtimeout");
}

void GameflowController::TimerOut()
{
    startRoutine("timeout");
}

void GameflowController::SaveCurrentStep(std::string savedQuestName)
{
    PreferencesStore& store = PreferencesStore::of(engine());
    store.setString("Savedquest", withoutClone(std::move(savedQuestName)));
    // A scene without the countdown or the goals strip still plays; it saves what it has.
    if (QuestCountdown* timer = findObjectOfType<QuestCountdown>())
        store.setInt("Curtotaltimer", timer->secondsCounted());
    if (GoalsController* goals = findObjectOfType<GoalsController>())
        store.setString("CompleteGoals", joinedGoals(goals->completeGoals));
}

void GameflowController::StartFromSave()
{
    introPanel->setActive(false);
    require(getComponent<QuestScreens>(), "the InfoPanelsController on " + gameObject().path())
        .hideStartPanel();
    startRoutine("LoadData");
    StartLoadPanel->setActive(false);
}

iQuest* GameflowController::savedStep(const std::string& name)
{
    std::string reason;
    std::string detail;
    iQuest* step = nullptr;
    // The resource store opens nothing for a name that is not bare; saying so here keeps the
    // report apart from a template that is merely missing.
    if (!ResourceStore::isValidName(name)) {
        reason = "is not a bare resource name";
    } else {
        try {
            GameObject* root = ResourceStore::of(engine()).load(name);
            if (!root)
                reason = "names no step template in the quest's resources";
            else if (!(step = root->getComponent<iQuest>()))
                reason = "names a template that carries no step";
        } catch (const ContentError& e) {
            reason = "names a template that does not load";
            detail = std::string(": ") + e.what();
        }
    }
    if (step)
        return step;
    engine().log().warning("Resume: saved step " + forLog(name) + " " + reason + detail +
                           "; starting the introduction");
    AddMessage("resume failed: saved step " + forLog(name) + " " + reason);
    return nullptr;
}

void GameflowController::restoreGoals(const std::string& savedGoals)
{
    GoalsController& goals = require(findObjectOfType<GoalsController>(), "the GoalsController");
    goals.completeGoals.clear();
    std::string_view rest = savedGoals;
    while (true) {
        const auto comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        int index = 0;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), index);
        if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size()) {
            engine().log().warning("Resume: goal " + forLog(piece) +
                                   " in CompleteGoals is not a number; skipped");
        } else if (index < 0 || index >= goals.goalsUIs.count()) {
            engine().log().warning("Resume: goal " + std::to_string(index) +
                                   " in CompleteGoals names no goal element (the strip has " +
                                   std::to_string(goals.goalsUIs.count()) + "); skipped");
        } else {
            goals.GoalSuccess(index);
        }
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    // The save made by CreateTrack came before the goals were back; without this, leaving the app
    // before the next step would lose them.
    PreferencesStore::of(engine()).setString("CompleteGoals", joinedGoals(goals.completeGoals));
}

namespace {

const char* kindName(PreferencesStore::Kind k)
{
    switch (k) {
    case PreferencesStore::Kind::Text:
        return "text";
    case PreferencesStore::Kind::Int:
        return "an integer";
    case PreferencesStore::Kind::Float:
        return "a float";
    }
    return "a value";
}

} // namespace

std::string GameflowController::savedText(const std::string& key)
{
    PreferencesStore& store = PreferencesStore::of(engine());
    if (auto kind = store.kindOf(key); kind && *kind != PreferencesStore::Kind::Text)
        engine().log().warning("Resume: saved " + key + " holds " + kindName(*kind) +
                               ", not text; read as empty");
    return store.getString(key);
}

int GameflowController::savedCount(const std::string& key)
{
    PreferencesStore& store = PreferencesStore::of(engine());
    if (auto kind = store.kindOf(key); kind && *kind != PreferencesStore::Kind::Int)
        engine().log().warning("Resume: saved " + key + " holds " + kindName(*kind) +
                               ", not an integer; counting from 0");
    return store.getInt(key, 0);
}

Routine GameflowController::LoadData()
{
    iQuest* saved = savedStep(savedText("Savedquest"));
    if (!saved) {
        // The saved entries stay: a later version of the content may know the step again.
        showScreensSequence();
        co_return;
    }
    if (QuestCountdown* timer = findObjectOfType<QuestCountdown>())
        timer->setSecondsCounted(savedCount("Curtotaltimer"));
    const Ref<iQuest> step = saved;

    co_await waitForSecondsRealtime(1);
    // Read after the wait, in which F5 may have cleared the save (goals read earlier would come
    // back and be saved again), and before CreateTrack, whose save overwrites them with the still
    // empty list.
    const std::string savedGoals = savedText("CompleteGoals");
    require(getComponent<LoadIT>(), "the LoadIT on " + gameObject().path()).CreateTrack(step);

    if (!savedGoals.empty())
        restoreGoals(savedGoals);
}

void GameflowController::AddMessage(std::string message)
{
    Text& label = require(require(find("info"), "scene object \"info\"").getComponent<Text>(),
                          "the text label of \"info\"");
    label.setText(label.text() + "\n" + message);
    // The quest's setting "messageLog" says where the log shows: on the player's screen (the
    // default), or, as "debug", in the debug log only, its label kept but not drawn.
    if (messageLogInDebugLog(engine())) {
        label.setEnabled(false);
        engine().log().info("message: " + message);
    }
}

bool GameflowController::messageLogInDebugLog(Engine& e)
{
    auto* scenes = e.findService<SceneManager>();
    return scenes && scenes->quest().textSetting("messageLog", "screen") == "debug";
}

void GameflowController::restartCamera()
{
    CameraDevice& camera = CameraDevice::of(engine());
    camera.start();
    camera.setFocusMode(FocusMode::ContinuousAuto);
}

Routine GameflowController::questtimeout()
{
    startQuestPanel->setActive(true);
    CameraDevice::of(engine()).stop();
    auto panelClosed = [this] { return !startQuestPanel->activeInHierarchy(); };

    if (currentQuest->getComponent<QuestQuestion>()) {
        labelOf(*startQuestPanel, "Text").setText(questTimeOutMessage);
        QuestAnswers& answers =
            require(getComponent<QuestAnswers>(), "the AnswerController on " + gameObject().path());
        // Card 0 is the question's lead card and is never drawn. With fewer than two cards the
        // draw gives 1, and taking card 1 ends the routine here: nothing is judged.
        int i = engine().random().range(1, answers.answerCardCount());
        answers.takeAnswerCard(i);
        AddMessage("random select answer " + std::to_string(i));
        AddMessage("start wait close start panel");
        co_await waitUntil(panelClosed);
        restartCamera();
        answers.selectAnswer();
    } else {
        labelOf(*startQuestPanel, "Text").setText(distanceTimeOutMessage);
        co_await waitUntil(panelClosed);
        restartCamera();
        // Back to the previous step; the first step after the start or a resume has none, and is
        // made afresh instead, so the player looks for the same sign with a new countdown.
        LoadIT& loader = require(findObjectOfType<LoadIT>(), "the LoadIT");
        loader.CreateTrack(previewsQuest ? previewsQuest : currentQuest);
    }
}

Routine GameflowController::timeout()
{
    introPanel->setActive(true);
    CameraDevice::of(engine()).stop();
    labelOf(*introPanel, "present").setText(timeOutMessage);
    co_await waitUntil([this] { return !introPanel->activeInHierarchy(); });
    Application::of(engine()).quit();
}

void GameflowController::describe(TypeInfo<GameflowController>& t)
{
    t.doc("The quest's conductor, on the flow controller's scene object beside InfoPanelsController, "
          "AnswerController, LoadIT and an audio source.");
    t.field("TotalQuestTime", &GameflowController::TotalQuestTime)
        .doc("Time for the whole quest, in minutes; handed to the whole-quest countdown at start.")
        .field("questStart", &GameflowController::questStart)
        .doc("Scene-settable; no behaviour depends on it.")
        .field("currentQuest", &GameflowController::currentQuest)
        .doc("The step template of the current step.").state()
        .field("previewsQuest", &GameflowController::previewsQuest)
        .doc("The step template that was current before it.").state()
        .field("introPanel", &GameflowController::introPanel)
        .doc("The intro panel; must have a child named \"present\" with a text label.")
        .field("startQuestPanel", &GameflowController::startQuestPanel)
        .doc(
            "The start panel; must have a child named \"Text\" with a text label and a child named \"Image\" "
            "with an image. Steps show it with their sign and instruction; the time-outs reuse it.")
        .field("answerQuestPanel", &GameflowController::answerQuestPanel)
        .doc(
            "The answer panel with the answer paging and select buttons; shown and hidden by question steps.")
        .field("timeOutMessage", &GameflowController::timeOutMessage)
        .doc("Shown when the whole quest times out.")
        .field("questTimeOutMessage", &GameflowController::questTimeOutMessage)
        .doc("Shown when a question step times out.")
        .field("distanceTimeOutMessage", &GameflowController::distanceTimeOutMessage)
        .doc("Shown when any other step times out.")
        .field("timerAlarm", &GameflowController::timerAlarm)
        .doc("Played by the step countdown.")
        .field("StartLoadPanel", &GameflowController::StartLoadPanel)
        .doc("The resume offer, shown at start when saved progress exists. Its two buttons are bound to "
             "`StartFromSave` and `ClearStart`.")
        .method("ClearStart", &GameflowController::ClearStart)
        .method("FinishSequence", &GameflowController::FinishSequence)
        .method("QuestTimerOut", &GameflowController::QuestTimerOut)
        .method("TimerOut", &GameflowController::TimerOut)
        .method("DelayQuest", &GameflowController::DelayQuest)
        .method("SaveCurrentStep", &GameflowController::SaveCurrentStep)
        .method("StartFromSave", &GameflowController::StartFromSave)
        .method("AddMessage", &GameflowController::AddMessage)
        .routine("questtimeout", &GameflowController::questtimeout)
        .routine("timeout", &GameflowController::timeout)
        .routine("LoadData", &GameflowController::LoadData);
}

} // namespace Zandor
