/*
 * Turns the map records into what the rest of the program uses: colours and marker sizes into the
 * words of the map request, and each record type into a table of described fields. It also hands
 * out the identities by which copies of one marker record recognise each other.
 */
#include "map/GoogleMapColor.h"
#include "map/GoogleMapLocation.h"
#include "map/GoogleMapMarker.h"
#include "map/GoogleMapPath.h"

#include "platform/scene/Registry.h"

#include <atomic>

using namespace zq;

const char* googleMapColorName(GoogleMapColor c)
{
    // The order follows the enum values, since the value is the index: red is 8 and names[8] is
    // "red". A new colour needs its word at the same position and a higher bound in the check
    // below.
    static constexpr const char* names[] = {"black", "brown", "green", "purple", "yellow",
                                            "blue",  "gray",  "orange", "red",   "white"};
    const int i = static_cast<int>(c);
    return i >= 0 && i < 10 ? names[i] : "black";
}

void GoogleMapLocation::describe(TypeInfo<GoogleMapLocation>& t)
{
    t.doc("A place on the static map: an address, or numbers when the address is empty.");
    t.field("address", &GoogleMapLocation::address)
        .doc("A place by its address; when empty, latitude and longitude are used.")
        .field("latitude", &GoogleMapLocation::latitude)
        .doc("Latitude in degrees.")
        .field("longitude", &GoogleMapLocation::longitude)
        .doc("Longitude in degrees.");
}

const char* GoogleMapMarker::sizeName(GoogleMapMarkerSize s)
{
    switch (s) {
    case GoogleMapMarkerSize::Tiny: return "tiny";
    case GoogleMapMarkerSize::Small: return "small";
    case GoogleMapMarkerSize::Mid: return "mid";
    }
    // Reached only by a value outside the enum, which gets the word of the default size.
    return "tiny";
}

std::uint64_t GoogleMapMarker::nextIdentity()
{
    // Atomic, so two records made at the same time on different threads still get different
    // numbers: the first gets 1, the next 2.
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

void GoogleMapMarker::describe(TypeInfo<GoogleMapMarker>& t)
{
    // The identity is not described as a field, because it belongs to the running program and not
    // to authored content.
    t.doc("A group of markers of one look on the static map.");
    t.field("size", &GoogleMapMarker::size)
        .doc("Size of the markers.")
        .field("color", &GoogleMapMarker::color)
        .doc("Colour of the markers.")
        .field("label", &GoogleMapMarker::label)
        .doc("One letter or digit shown on the markers; empty for none.")
        .field("locations", &GoogleMapMarker::locations)
        .doc("Where the markers stand.");
}

void GoogleMapPath::describe(TypeInfo<GoogleMapPath>& t)
{
    t.doc("A path on the static map.");
    t.field("weight", &GoogleMapPath::weight)
        .doc("Line width in pixels.")
        .field("color", &GoogleMapPath::color)
        .doc("Colour of the line.")
        .field("fill", &GoogleMapPath::fill)
        .doc("Whether the path is filled as an area.")
        .field("fillColor", &GoogleMapPath::fillColor)
        .doc("Colour of the filled area.")
        .field("locations", &GoogleMapPath::locations)
        .doc("The points of the path, in order.");
}
