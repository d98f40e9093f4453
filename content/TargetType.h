#pragma once

#include <cstdint>

// What an image target leads to.
enum class TargetType : std::int32_t
{
    Task = 0,
    Artefact = 1,
    FinalArtefact = 2
};
