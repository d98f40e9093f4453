#pragma once

#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TemplateRef.h"
#include "quest/iQuest.h"

#include <string>

namespace zq {
template <class T> class TypeInfo;
}

namespace Zandor {

class LeftTimer;

// The artefact step: finding its sign shows the artefact (the step template's own content); the
// player confirms with the continue button, reads the message, may reach a goal, and is led on to
// WayQuest. Without WayQuest it is the last step and confirming opens the closing screens; with
// noArtefact it is a plain waypoint that leads straight on.
class iQuestArtefact : public iQuest
{
public:
    std::string message;                          // shown on the start panel once the artefact is confirmed
    zq::TemplateRef<zq::GameObject> artefactPref; // settable in the scene; nothing uses it
    int Timer = 0;                                // settable in the scene; nothing uses it
    zq::TemplateRef<iQuest> WayQuest;             // the next step's template; none: the final step
    bool noArtefact = false;                      // a waypoint: no artefact, message or goal
    int timer = 0;                                // minutes; 0 or less: no time limit
    zq::Ref<LeftTimer> leftTimer;
    zq::Ref<zq::GameObject> button; // the continue button

    void start() override;
    void update() override;
    void TrackFound() override;
    void TrackLost() override {}

    zq::Routine ScanAndCreateNext();

    // "Name (Namespace.Class)": how a step reads in the message log.
    static std::string textForm(const iQuest& step);

    static void describe(zq::TypeInfo<iQuestArtefact>& t);

private:
    // One ScanAndCreateNext at a time: a found or F1 while one waits for the player starts none,
    // so the next step is made, the goal reached and progress saved once.
    void startScan();
    zq::RoutineHandle scan_;
};

} // namespace Zandor
