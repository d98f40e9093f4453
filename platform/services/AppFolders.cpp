/*
 * Keeps the app's folder paths as an engine service and, when the cache folder is asked for,
 * creates it and checks where it really lies.
 */
#include "platform/services/AppFolders.h"

#include "platform/scene/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace zq {

const AppFolders& AppFolders::of(Engine& e)
{
    if (auto* f = e.findService<AppFolders>())
        return *f;
    // Installing the fallback as a service lets later calls find the same folders.
    install(e, std::filesystem::temp_directory_path());
    return *e.findService<AppFolders>();
}

void AppFolders::install(Engine& e, const std::filesystem::path& dataFolder)
{
    auto f = std::make_shared<AppFolders>();
    f->data = dataFolder;
    f->temporaryCache = dataFolder / "cache";
    e.installService(std::move(f));
}

std::filesystem::path AppFolders::temporaryCacheFolder(Engine& e)
{
    const auto& dir = of(e).temporaryCache;
    std::error_code ec;
    // The error only feeds the message; whether a directory exists afterwards decides.
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir))
        throw std::runtime_error("cannot make the temporary cache folder " + dir.string() +
                                 (ec ? ": " + ec.message() : std::string()));
    // What is written there must stay in the app's folder: a link may lead within it, not out.
    const std::filesystem::path root = std::filesystem::canonical(of(e).data, ec);
    const std::filesystem::path real = ec ? std::filesystem::path() : std::filesystem::canonical(dir, ec);
    // Compares whole path components: with root /a/data, /a/data/cache uses up root and passes,
    // while /a/data2/cache stops at data2 and is refused.
    const auto [end, at] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (ec || root.empty() || end != root.end())
        throw std::runtime_error("the temporary cache folder " + dir.string() + " leads outside the data folder " +
                                 of(e).data.string() + " through a link");
    return dir;
}

} // namespace zq
