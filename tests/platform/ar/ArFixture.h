/*
 * Gives tests an engine with the headless AR layer, signs to track and a record of what the
 * targets report. A sign starts as a plain picture, passes through the tracker's runtime image
 * source and becomes a target in a dataset; the test then shows it to the scripted recogniser and
 * runs frames. The printers at the end make failed comparisons readable.
 */
#pragma once

#include "platform/ar/ArSession.h"
#include "platform/ar/CameraDevice.h"
#include "platform/ar/HeadlessAr.h"
#include "platform/ar/HeadlessCamera.h"
#include "platform/ar/ImageTargetBehaviour.h"
#include "platform/ar/ScriptedRecogniser.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace zq::test {

// An engine with the headless AR layer, a quiet log, and helpers to make signs.
class ArFixture : public ::testing::Test
{
protected:
    explicit ArFixture(HeadlessArOptions options = {}) : ar(installHeadlessAr(engine, options))
    {
        engine.log().setSink(nullptr);
    }

    ObjectTracker& tracker() { return ar.session.objectTracker(); }

    static std::shared_ptr<const Texture> picture(const std::string& name)
    {
        // 2 x 2 pixels of four bytes each make the 16 bytes.
        return std::make_shared<const Texture>(name, 2, 2, std::vector<std::uint8_t>(16, 200));
    }

    // A dataset with one target per name, activated unless told otherwise.
    DataSet& dataSetWith(std::initializer_list<std::string> names, bool activate = true)
    {
        DataSet& ds = tracker().createDataSet();
        for (const std::string& n : names) {
            // One image source serves the whole tracker, so it is set anew before each target is
            // made from it.
            tracker().runtimeImageSource().setFromTexture(picture(n), 0.15f, n);
            ds.createTrackable(tracker().runtimeImageSource(), n);
        }
        if (activate)
            tracker().activateDataSet(ds);
        return ds;
    }

    // Every report a target raises, in order.
    std::vector<StatusChangeResult>& record(ImageTargetBehaviour& t)
    {
        auto& log = reports_.emplace_back();
        t.registerOnStatusChanged([&log](const StatusChangeResult& r) { log.push_back(r); });
        return log;
    }

    bool logContains(const std::string& text)
    {
        for (auto& l : engine.log().lines())
            if (l.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    // Declared before ar, whose initialiser needs a finished engine; destruction runs the other
    // way round.
    Engine engine;
    HeadlessAr ar;

private:
    // A deque, because adding at its end leaves references to earlier elements valid: the handlers
    // and the tests hold on to their logs while record() adds more.
    std::deque<std::vector<StatusChangeResult>> reports_;
};

} // namespace zq::test

namespace zq {
// GoogleTest finds PrintTo through the argument's namespace, so it stands in zq and not in
// zq::test.
inline void PrintTo(const StatusChangeResult& r, std::ostream* os)
{
    *os << trackingStatusName(r.previous) << "->" << trackingStatusName(r.current);
}
inline void PrintTo(const CameraState& s, std::ostream* os)
{
    *os << (s.running ? "running" : "stopped") << "/" << focusModeName(s.focusMode) << "/torch "
        << (s.torch ? "on" : "off");
}
} // namespace zq
