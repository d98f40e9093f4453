#pragma once

#include "platform/assets/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TemplateRef.h"

#include <memory>
#include <string>

namespace zq {
template <class T> class TypeInfo;
}

namespace Zandor {

class iQuest;

// The quest's conductor, on the flow controller's scene object beside InfoPanelsController,
// AnswerController, LoadIT and an audio source. Sets up the app and the camera, offers the resume
// or starts the introduction, owns the shared panels, reacts to the step and quest time-outs and
// keeps the on-screen message log.
class GameflowController : public zq::Component
{
public:
    int TotalQuestTime = 120; // minutes
    bool questStart = false;  // settable in the scene; nothing depends on it
    // Step templates, never the instances under the image targets; only LoadIT.CreateTrack writes them.
    zq::TemplateRef<iQuest> currentQuest;
    zq::TemplateRef<iQuest> previewsQuest;
    zq::Ref<zq::GameObject> introPanel;      // child "present" with a text label
    zq::Ref<zq::GameObject> startQuestPanel; // children "Text" (text label) and "Image" (image)
    zq::Ref<zq::GameObject> answerQuestPanel;
    std::string timeOutMessage;
    std::string questTimeOutMessage;
    std::string distanceTimeOutMessage;
    std::shared_ptr<const zq::AudioClip> timerAlarm;
    zq::Ref<zq::GameObject> StartLoadPanel; // the resume offer

    void start() override;
    void update() override;

    void ClearStart();
    void FinishSequence();
    void QuestTimerOut();
    void TimerOut();
    void DelayQuest() {}
    void SaveCurrentStep(std::string savedQuestName);
    void StartFromSave();
    void AddMessage(std::string message);
    // Whether the quest shows its message log in the debug log instead of on the screen.
    static bool messageLogInDebugLog(zq::Engine& e);
    // The preference entries of a finished quest, beside those of the saved progress.
    static constexpr const char* kFinishedKey = "QuestFinished";
    static constexpr const char* kFinishedTimeKey = "QuestFinishedTime";
    // The line of the closing screen at a launch after the quest was finished.
    static std::string finishedSummary(int seconds, int goalsReached, int goals);

    zq::Routine questtimeout();
    zq::Routine timeout();
    zq::Routine LoadData();

    static void describe(zq::TypeInfo<GameflowController>& t);

private:
    // A launch after the quest was finished: its closing screen with the time and the goals.
    void showFinished();
    void showScreensSequence();
    void restartCamera();
    // The saved step's template, or null (reported) when the saved name gives none.
    iQuest* savedStep(const std::string& name);
    // Saved entries read for the resume; a key that holds another kind is reported, not read as
    // empty or 0 in silence.
    std::string savedText(const std::string& key);
    int savedCount(const std::string& key);
    // Marks the saved goals again, in stored order, skipping (and reporting) pieces that name none.
    void restoreGoals(const std::string& savedGoals);
};

} // namespace Zandor
