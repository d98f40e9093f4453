#include "map/GoogleMapColor.h"
#include "map/GoogleMapLocation.h"
#include "map/GoogleMapMarker.h"
#include "map/GoogleMapPath.h"

#include "platform/scene/Registry.h"

#include <atomic>

using namespace zq;

const char* googleMapColorName(GoogleMapColor c)
{
    static constexpr const char* names[] = {"black", "brown", "green", "purple", "yellow",
                                            "blue",  "gray",  "orange", "red",   "white"};
    const int i = static_cast<int>(c);
    return i >= 0 && i < 10 ? names[i] : "black";
}

void GoogleMapLocation::describe(TypeInfo<GoogleMapLocation>& t)
{
    t.field("address", &GoogleMapLocation::address)
        .field("latitude", &GoogleMapLocation::latitude)
        .field("longitude", &GoogleMapLocation::longitude);
}

const char* GoogleMapMarker::sizeName(GoogleMapMarkerSize s)
{
    switch (s) {
    case GoogleMapMarkerSize::Tiny: return "tiny";
    case GoogleMapMarkerSize::Small: return "small";
    case GoogleMapMarkerSize::Mid: return "mid";
    }
    return "tiny";
}

std::uint64_t GoogleMapMarker::nextIdentity()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void GoogleMapMarker::describe(TypeInfo<GoogleMapMarker>& t)
{
    t.field("size", &GoogleMapMarker::size)
        .field("color", &GoogleMapMarker::color)
        .field("label", &GoogleMapMarker::label)
        .field("locations", &GoogleMapMarker::locations);
}

void GoogleMapPath::describe(TypeInfo<GoogleMapPath>& t)
{
    t.field("weight", &GoogleMapPath::weight)
        .field("color", &GoogleMapPath::color)
        .field("fill", &GoogleMapPath::fill)
        .field("fillColor", &GoogleMapPath::fillColor)
        .field("locations", &GoogleMapPath::locations);
}
