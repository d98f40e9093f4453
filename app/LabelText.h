#pragma once

#include <optional>
#include <string>

namespace zq {
class Engine;
class GameObject;
class Registry;
} // namespace zq

namespace zq::app {

// The text a label shows, read through the registry so that the runner needs no UI header: the
// value of the first component on the object whose registered type has a text field named
// "text". Empty when the object has no such component.
std::optional<std::string> labelText(Registry& registry, const GameObject& object);

// The on-screen message log: the label text of the active scene object named "info". Empty when
// there is no such object or it has no label.
std::optional<std::string> messageLogText(Engine& engine);

} // namespace zq::app
