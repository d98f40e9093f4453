#pragma once

#include <string>

namespace zq {
template <class T> class TypeInfo;
}

// A place on the static map: an address, or numbers when the address is empty.
struct GoogleMapLocation
{
    std::string address;
    float latitude = 0;  // degrees
    float longitude = 0; // degrees

    bool operator==(const GoogleMapLocation&) const = default;
    static void describe(zq::TypeInfo<GoogleMapLocation>& t);
};
