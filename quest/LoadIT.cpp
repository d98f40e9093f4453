/*
 * Swaps the sign that the tracker looks for whenever the quest moves to another step. start waits
 * for the AR session, CreateDataset then makes the dataset, and CreateTrack refills it and has the
 * flow controller save the step. CreateTrack dereferences the dataset, so it needs the session to
 * have started.
 */
#include "quest/LoadIT.h"

#include "platform/ar/ArSession.h"
#include "platform/ar/CameraDevice.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Require.h"
#include "quest/GameflowController.h"
#include "quest/iQuest.h"

using namespace zq;
using Zandor::GameflowController;
using Zandor::iQuest;

void LoadIT::start()
{
    ArSession::of(engine()).registerOnStarted([this] { CreateDataset(); }, this);
}

void LoadIT::CreateDataset()
{
    dataSet = Ref<DataSet>(&ArSession::of(engine()).objectTracker().createDataSet());
    CameraDevice::of(engine()).setFocusMode(FocusMode::ContinuousAuto);
}

GameObject& LoadIT::CreateTrack(Ref<iQuest> quest)
{
    GameflowController& flow = require(findObjectOfType<GameflowController>(), "the GameflowController");
    // Must come before currentQuest is overwritten below, or the step being left would be lost.
    flow.previewsQuest = flow.currentQuest;

    ObjectTracker& tracker = ArSession::of(engine()).objectTracker();
    DataSet& ds = dataSet.deref();
    // The dataset stays inactive while its target is replaced, and is activated again once the new
    // one exists.
    tracker.deactivateDataSet(ds);
    // The previous step's instance goes with its target at the end of this frame, so a routine of
    // that instance which called us still runs to its next wait.
    ds.destroyAllTrackables(true);

    const Texture& picture =
        require(quest->recognitionImage.get(), "recognitionImage of " + quest->gameObject().path());
    RuntimeImageSource& source = tracker.runtimeImageSource();
    source.setFromTexture(quest->recognitionImage, kSignWidth, picture.name());
    ImageTargetBehaviour& target = ds.createTrackable(source, picture.name());
    tracker.activateDataSet(ds);

    // Made as a child of the target, because iQuest::start looks up its parents for the target's
    // behaviour.
    scene()->instantiate(quest->gameObject(), &target.gameObject());
    flow.currentQuest = quest;
    flow.SaveCurrentStep(quest->gameObject().name());
    CameraDevice::of(engine()).setFocusMode(FocusMode::ContinuousAuto);
    return target.gameObject();
}
