#include "platform/services/AppFolders.h"

#include "platform/scene/Engine.h"

#include <stdexcept>

namespace zq {

const AppFolders& AppFolders::of(Engine& e)
{
    if (auto* f = e.findService<AppFolders>())
        return *f;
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
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir))
        throw std::runtime_error("cannot make the temporary cache folder " + dir.string() +
                                 (ec ? ": " + ec.message() : std::string()));
    return dir;
}

} // namespace zq
