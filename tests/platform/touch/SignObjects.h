#pragma once

// A sign for tests of what is seen on it: the one image target of an active runtime dataset,
// 0.2 m wide, its picture of one grey.

#include "platform/ar/DataSet.h"
#include "platform/ar/HeadlessAr.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/ObjectTracker.h"

#include <memory>
#include <string>
#include <vector>

namespace zq::test {

inline GameObject& makeSign(HeadlessAr& ar, const std::string& name, std::uint8_t grey = 200)
{
    ObjectTracker& tracker = ar.session.objectTracker();
    DataSet& ds = tracker.createDataSet();
    auto picture = std::make_shared<const Texture>(name, 2, 2, std::vector<std::uint8_t>(16, grey));
    tracker.runtimeImageSource().setFromTexture(picture, 0.2f, name);
    GameObject& sign = ds.createTrackable(tracker.runtimeImageSource(), name).gameObject();
    tracker.activateDataSet(ds);
    return sign;
}

} // namespace zq::test
