#pragma once

#include "map/GoogleMapMarker.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/List.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/assets/Sprite.h"
#include "platform/scene/TemplateRef.h"

#include <memory>
#include <string>

namespace zq {
template <class T> class TypeInfo;
class Image;
} // namespace zq

namespace Zandor {
class iQuest;
}

// The organiser's map screen: lists the quest's target points, binds the device position to the
// selected one, asks the static map for a picture with its marker, and takes shots as new
// pictures for points.
class MapController : public zq::Component
{
public:
    enum class qTargetStatus { show = 0, place = 1 };

    // One quest step and the place of its sign.
    struct TargetPoints
    {
        zq::TemplateRef<Zandor::iQuest> questTarget;
        std::string coordinates; // "latitude / longitude" of the last placement
        qTargetStatus status = qTargetStatus::show;
        std::shared_ptr<const zq::Sprite> newTargetImage; // authored; the upload collects it

        bool operator==(const TargetPoints&) const = default;
        static void describe(zq::TypeInfo<TargetPoints>& t);
    };

    // A list entry made for a point.
    struct uiTargets
    {
        zq::Ref<zq::GameObject> uiTargetGobject;
        std::shared_ptr<const zq::Sprite> newTarget;

        bool operator==(const uiTargets&) const = default;
        static void describe(zq::TypeInfo<uiTargets>& t);
    };

    zq::Ref<zq::GameObject> googleMap;
    zq::Ref<zq::GameObject> questListScrool;
    zq::TemplateRef<zq::GameObject> qImagePlate;
    zq::Ref<zq::Image> currentQuestImage;
    float longitude = 0;
    float latitude = 0;
    zq::Ref<zq::GameObject> exitButton;
    zq::Ref<zq::GameObject> shotButton;
    zq::Ref<zq::GameObject> editPanel;
    GoogleMapMarker newMarker;
    zq::Ref<zq::GameObject> introPanel;
    zq::Ref<zq::GameObject> startPanel;
    zq::Ref<zq::GameObject> contextPanel;
    zq::Ref<zq::GameObject> uiPanel;
    zq::Ref<zq::GameObject> goalsPanel;
    TargetPoints currrentQuest;
    zq::List<TargetPoints> tPoints;
    std::shared_ptr<const zq::Sprite> newTargetImage;
    zq::List<uiTargets> qUITargets;

    void Prepare();
    void selectQuest(std::string qSprite);
    void SetTargetPoint();
    void ChangePicture();
    void MakeScreenShot();
    void SendPointList() {}

    zq::Routine Locator();
    zq::Routine settargetpoint();
    zq::Routine ReplaceSprite();

    static void describe(zq::TypeInfo<MapController>& t);

private:
    void GetListQuest();
    // The first entry whose image shows that very picture; null when none does.
    uiTargets* entryShowing(const std::shared_ptr<const zq::Sprite>& picture);

    // Which point of tPoints currrentQuest is (-1: the scene's record, none of them).
    int selected_ = -1;
};
