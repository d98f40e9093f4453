#pragma once

#include <memory>

namespace zq {

class Engine;
class LinkOpener;

// Which system the services talk to: Headless records what the app asks (links are not opened),
// Desktop hands links to the desktop's opener.
enum class Backend
{
    Headless,
    Desktop
};

// Installs the application service, the audio mixer and the sound, particle and light recorder
// for that backend. Call before the first frame; services already installed are replaced.
void installServices(Engine& e, Backend b);
// The same, with the links handed to that opener.
void installServices(Engine& e, std::unique_ptr<LinkOpener> opener);

} // namespace zq
