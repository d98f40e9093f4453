#pragma once

#include "platform/scene/GameObject.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Engine;

class AssetCache;
class Registry;

// The object templates of a quest folder: resources/NAME.json, each loadable by its bare name.
// A template is loaded once, with every template it refers to, and kept; its objects are never in
// a scene and get no hooks. Scene::instantiate makes live copies.
class ResourceStore
{
public:
    ResourceStore(Registry& registry, std::filesystem::path questFolder, std::shared_ptr<AssetCache> assets);
    ~ResourceStore();
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    // The engine's store of the quest folder's templates; throws when no quest folder is open.
    static ResourceStore& of(Engine& e);

    // The template's root, loading it (and what it refers to) when needed; null when there is no
    // template of that name. Names are bare: one with a path separator or ".." names none.
    // Throws ContentError with every problem when the template's content is bad.
    GameObject* load(std::string_view name);
    // An already loaded template, or null.
    GameObject* loaded(std::string_view name) const;
    // The name of a loaded template's root object, or empty.
    std::string nameOf(const GameObject* root) const;
    // The names of every template file, sorted.
    std::vector<std::string> available() const;

    static bool isValidName(std::string_view name);
    // resources/NAME.json, relative to the quest folder.
    static std::string relativeFile(std::string_view name);
    // True when resources/NAME.json exists (and is not a folder).
    bool exists(std::string_view name) const;

    Registry& registry() const { return registry_; }
    const std::filesystem::path& folder() const { return folder_; }
    AssetCache* assets() const { return assets_.get(); }

    // Keeps templates loaded together (the loader commits them once all their fields are filled).
    void adopt(std::string name, std::unique_ptr<GameObject> root);

private:
    Registry& registry_;
    std::filesystem::path folder_;
    std::shared_ptr<AssetCache> assets_;
    std::map<std::string, std::unique_ptr<GameObject>, std::less<>> templates_;
};

} // namespace zq
