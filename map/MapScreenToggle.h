#pragma once

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

#include <string>
#include <utility>
#include <vector>

namespace zq {
class Text;
template <class T> class TypeInfo;
} // namespace zq
class MapController;

// The way into the organiser's map screen and back out of it. Open (the long press on the corner)
// remembers which of the quest's panels are up, and runs the map controller's Prepare the first
// time (the list of points is built once; later openings only hide the panels and show the map
// again). Close (the map screen's back button, Escape or the phone's Back while the map is up, or
// the corner's long press again) hides the map and brings back the panels as they were.
//
// It also tells the organiser what the GPS is doing after "Привязать к GPS": on `status`, that
// the position is being sought, the fix once there is one, or why there is none (from the
// locator's lines in the message log, which the player does not see).
class MapScreenToggle : public zq::Component
{
public:
    zq::Ref<MapController> map;
    zq::Ref<zq::Text> status;

    void Toggle();
    void Open();
    void Close();
    // Bound to the place button beside getGps: the search begins.
    void GpsRequested();

    void update() override;

    static void describe(zq::TypeInfo<MapScreenToggle>& t);

    // What the organiser reads for a line the locator wrote to the message log; empty for a line
    // that is not the locator's.
    static std::string gpsStatusFor(const std::string& logLine);

private:
    bool open() const;
    bool prepared_ = false;
    bool seeking_ = false;
    std::size_t logLinesSeen_ = 0;
    std::vector<std::pair<zq::Ref<zq::GameObject>, bool>> shown_;
};
