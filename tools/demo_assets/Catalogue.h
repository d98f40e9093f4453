#pragma once

#include "platform/assets/Texture.h"
#include "tools/demo_assets/Distinctness.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace demo_assets {

// One generated file of the demo quest.
struct Asset
{
    std::string path;                   // relative to the quest folder, '/' separated
    std::string what;                   // one line for the asset list
    std::optional<zq::Texture> picture; // saved as PNG; otherwise bytes are the file
    std::vector<std::uint8_t> bytes;
};

struct Catalogue
{
    std::vector<Asset> assets;
    Distinctness distinctness;
};

// Every file, ASSETS.md last (it lists the others and the distinctness figures).
Catalogue makeCatalogue();

} // namespace demo_assets
