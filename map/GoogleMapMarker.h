#pragma once

#include "map/GoogleMapColor.h"
#include "map/GoogleMapLocation.h"
#include "platform/core/List.h"

#include <cstdint>
#include <string>

// A group of markers of one look on the static map.
//
// A marker is one record that may be listed more than once (the map controller appends its own
// record at every placement), and every listing shows the record as it is now. Copies therefore
// keep the identity of the record they were copied from (sameRecord), and whoever changes a
// listed record updates its listings (GoogleMapsController::updateListings).
struct GoogleMapMarker
{
    enum class GoogleMapMarkerSize { Tiny = 0, Small = 1, Mid = 2 };

    GoogleMapMarkerSize size = GoogleMapMarkerSize::Tiny;
    GoogleMapColor color = GoogleMapColor::black;
    std::string label;
    zq::List<GoogleMapLocation> locations;

    // Fresh for every record made, kept by copies.
    std::uint64_t identity = nextIdentity();

    static bool sameRecord(const GoogleMapMarker& a, const GoogleMapMarker& b) { return a.identity == b.identity; }
    bool operator==(const GoogleMapMarker& o) const
    {
        return size == o.size && color == o.color && label == o.label && locations == o.locations;
    }
    static const char* sizeName(GoogleMapMarkerSize s);
    static void describe(zq::TypeInfo<GoogleMapMarker>& t);

private:
    static std::uint64_t nextIdentity();
};
