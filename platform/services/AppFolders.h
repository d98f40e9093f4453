#pragma once

#include <filesystem>

namespace zq {

class Engine;

// The app's own folders, as the host laid them out: the data folder (the preferences file) and
// the temporary cache below it, for files the app makes to hand on (a shared screenshot).
struct AppFolders
{
    std::filesystem::path data;
    std::filesystem::path temporaryCache;

    // The engine's folders; without a host that set them, the system's temporary folder.
    static const AppFolders& of(Engine& e);
    static void install(Engine& e, const std::filesystem::path& dataFolder);
    // The temporary cache, made when missing; throws std::runtime_error when it cannot be.
    static std::filesystem::path temporaryCacheFolder(Engine& e);
};

} // namespace zq
