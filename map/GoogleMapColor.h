#pragma once

// Marker and path colours of the static map; the names are the words of the request.
enum class GoogleMapColor { black = 0, brown = 1, green = 2, purple = 3, yellow = 4, blue = 5, gray = 6, orange = 7, red = 8, white = 9 };

const char* googleMapColorName(GoogleMapColor c);
