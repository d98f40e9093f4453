#pragma once

#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/TrackingStatus.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/Texture.h"

#include <memory>
#include <string>

namespace zq {
template <class T> class TypeInfo;
}

namespace Zandor {

// One stage of the route, on the root of a step template. An instance lives under the image target
// made from its recognition picture and follows that target's status reports: found switches on
// what the step's subtree presents and calls TrackFound, lost switches it off and calls TrackLost.
// The step kinds override start (calling this one first), TrackFound and TrackLost.
class iQuest : public zq::Component
{
public:
    enum class TrackingStatusFilter : std::int32_t
    {
        Tracked = 0,
        Tracked_ExtendedTracked = 1,
        Tracked_ExtendedTracked_Limited = 2,
    };

    std::shared_ptr<const zq::Texture> recognitionImage;
    std::shared_ptr<const zq::Sprite> signImage;
    zq::Ref<zq::ImageTargetBehaviour> mTrackable;
    zq::TrackingStatus m_PreviousStatus = zq::TrackingStatus::NoPose;
    zq::TrackingStatus m_NewStatus = zq::TrackingStatus::NoPose;
    bool m_CallbackReceivedOnce = false;
    // Settable in the scene; the found/lost decision does not look at it.
    TrackingStatusFilter StatusFilter = TrackingStatusFilter::Tracked_ExtendedTracked_Limited;
    zq::Ref<zq::GameObject> startQpanel;
    std::string findTxt;

    static const char* const kFindText;

    void start() override;
    virtual void TrackFound() {}
    virtual void TrackLost() {}

    void update() override;

    static void describe(zq::TypeInfo<iQuest>& t);

protected:
    void onDestroy() override;
    virtual void HandleTrackableStatusChanged();
    virtual void OnTrackingFound();
    virtual void OnTrackingLost();

private:
    void OnTrackableStatusChanged(const zq::StatusChangeResult& statusChangeResult);
    // Renderers, colliders, canvases, then audio sources of the whole subtree, hidden ones included.
    void switchPresentation(bool on);
};

} // namespace Zandor
