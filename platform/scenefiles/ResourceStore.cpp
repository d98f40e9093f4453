/*
 * Keeps the templates of one quest folder in a map that owns their root objects, and reads a
 * missing one on demand. load answers from the map when it can; otherwise it runs a SceneLoader
 * over this store, which builds the template and those it refers to and hands them back through
 * adopt during commit. The pointers given out stay owned by the map.
 */
#include "platform/scenefiles/ResourceStore.h"

#include "platform/scene/Engine.h"
#include "platform/assets/AssetCache.h"
#include "platform/scenefiles/QuestFolder.h"
#include "platform/scenefiles/SceneLoader.h"

#include <algorithm>

namespace zq {

ResourceStore::ResourceStore(Registry& registry, std::filesystem::path questFolder, std::shared_ptr<AssetCache> assets)
    : registry_(registry), folder_(std::move(questFolder)), assets_(std::move(assets))
{
}

ResourceStore::~ResourceStore() = default;

bool ResourceStore::isValidName(std::string_view name)
{
    return QuestFolder::isPlainName(name);
}

std::string ResourceStore::relativeFile(std::string_view name)
{
    return std::string(QuestFolder::kResources) + "/" + std::string(name) + ".json";
}

bool ResourceStore::exists(std::string_view name) const
{
    std::error_code ec;
    // Any file but a folder: one that is not a regular file is then refused when it is read,
    // with a problem that says so, rather than passed over as missing.
    if (!isValidName(name))
        return false;
    const auto status = std::filesystem::status(folder_ / relativeFile(name), ec);
    return std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

GameObject* ResourceStore::loaded(std::string_view name) const
{
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

GameObject* ResourceStore::load(std::string_view name)
{
    if (GameObject* g = loaded(name))
        return g;
    // A bad name or a missing file ends here as null; loadTemplate would record a problem for it.
    if (!exists(name))
        return nullptr;
    SceneLoader loader(*this);
    GameObject* root = loader.loadTemplate(name);
    loader.resolveAll();
    // Throwing before commit leaves the map as it was: the staged templates die with the loader,
    // and a later load reads the files again.
    if (!loader.problems().empty())
        throw ContentError(loader.problems());
    loader.commit();
    return root;
}

std::string ResourceStore::nameOf(const GameObject* root) const
{
    // Compares root addresses, so a child of a template yields an empty name.
    for (auto& [n, g] : templates_)
        if (g.get() == root)
            return n;
    return {};
}

std::vector<std::string> ResourceStore::available() const
{
    std::vector<std::string> out;
    std::error_code ec;
    // A missing resources folder sets ec, which ends the loop at once with an empty list.
    for (auto it = std::filesystem::directory_iterator(folder_ / QuestFolder::kResources, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const auto& p = it->path();
        if (p.extension() == ".json" && isValidName(p.stem().string()) && !it->is_directory(ec))
            out.push_back(p.stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ResourceStore::adopt(std::string name, std::unique_ptr<GameObject> root)
{
    // A template already kept under this name is destroyed, and pointers to it dangle.
    templates_[std::move(name)] = std::move(root);
}

ResourceStore& ResourceStore::of(Engine& e) { return e.service<ResourceStore>(); }

} // namespace zq
