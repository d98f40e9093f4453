#pragma once

// The one-operation components whose operations the map screen's buttons are bound to.

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/assets/Sprite.h"

#include <memory>

namespace zq {
template <class T> class TypeInfo;
}

// Binds the device position to the selected point.
class getGps : public zq::Component
{
public:
    void getGpsAction();
    static void describe(zq::TypeInfo<getGps>& t);
};

// Starts taking a new picture for the selected point.
class changeTargetPicture : public zq::Component
{
public:
    // Settings that the operation does not read.
    std::shared_ptr<const zq::Sprite> questTargetSprite;
    zq::Ref<zq::GameObject> shotButton;
    std::shared_ptr<const zq::Sprite> newTargetImage;

    void ChangePicture();
    static void describe(zq::TypeInfo<changeTargetPicture>& t);
};

// Takes the shot.
class makeShotcurrent : public zq::Component
{
public:
    void Shot();
    static void describe(zq::TypeInfo<makeShotcurrent>& t);
};

// Notes the edit request in the debug log.
class questEdit : public zq::Component
{
public:
    void contextQuestEdit();
    static void describe(zq::TypeInfo<questEdit>& t);
};
