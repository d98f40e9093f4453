#pragma once

#include "map/GoogleMapColor.h"
#include "map/GoogleMapLocation.h"
#include "platform/core/List.h"

// A path on the static map. Authored in the scene; requests do not include paths.
struct GoogleMapPath
{
    int weight = 5;
    GoogleMapColor color = GoogleMapColor::black;
    bool fill = false;
    GoogleMapColor fillColor = GoogleMapColor::black;
    zq::List<GoogleMapLocation> locations;

    bool operator==(const GoogleMapPath&) const = default;
    static void describe(zq::TypeInfo<GoogleMapPath>& t);
};
