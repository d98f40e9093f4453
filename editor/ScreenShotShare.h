#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

#include <string>

namespace zq {
template <class T> class TypeInfo;
}

// The share button's component: grabs the finished frame, writes it as a PNG into the app's
// temporary cache folder and hands the file, with a subject and a message, to the share sheet.
class ScreenShotShare : public zq::Component
{
public:
    std::string Subject;
    std::string ShareMessage;
    std::string ScreenshotName = "ZandorScreenshot.png";

    void Share();
    zq::Routine TakeSSAndShare();

    static void describe(zq::TypeInfo<ScreenShotShare>& t);
};
