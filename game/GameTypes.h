#pragma once

namespace zq {
class Registry;
}

// Registers every component and record class of the game, after the engine's own.
void registerGameTypes(zq::Registry& r);
