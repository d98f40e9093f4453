#pragma once

#include "platform/scene/Engine.h"
#include "platform/scenefiles/QuestFolder.h"
#include "platform/scenefiles/SceneLoadOperation.h"

#include <deque>
#include <memory>
#include <string_view>

namespace zq {

class AssetCache;
class ResourceStore;
class SceneLoader;

// Loads the scenes of a quest folder by build index. Installed as an engine service together
// with the quest's AssetCache and ResourceStore; it also becomes the engine's scene loader, so
// Engine::loadScene works too.
//
// A scene is built completely (objects, components, fields, templates) before the current one
// is touched: a scene with problems is not loaded. Then the old scene is torn down and the new
// objects are added, so their awake and onEnable hooks run with the new scene in place.
class SceneManager final : public EngineSystem
{
public:
    // Opens the quest folder's services on the engine (throws ContentError for a bad folder).
    static SceneManager& install(Engine& engine, QuestFolder quest);
    // The engine's scene manager; throws when no quest folder is open.
    static SceneManager& of(Engine& e);

    SceneManager(Engine& engine, QuestFolder quest, std::shared_ptr<ResourceStore> resources);
    ~SceneManager() override;

    const QuestFolder& quest() const { return quest_; }
    ResourceStore& resources() const { return *resources_; }
    int sceneCount() const { return quest_.sceneCount(); }
    // The build index of the current scene; -1 before the first quest scene is loaded.
    int activeSceneIndex() const;

    // Now: for the host's first scene and for tests. Throws ContentError with every problem
    // (the current scene stays), std::out_of_range for a bad index.
    Scene& loadSceneNow(int buildIndex);
    // At the end of this frame, like Engine::loadScene. Bad content is written to the debug log
    // and the current scene stays.
    void loadScene(int buildIndex);
    void loadScene(std::string_view sceneName);
    // Reads, builds and resolves the scene over the next frames, then switches to it at the end
    // of a frame. Requests are served in order.
    std::shared_ptr<const SceneLoadOperation> loadSceneAsync(int buildIndex);

    void frameEndPhase(Engine&) override;

    // The problems of the first scene that could not be loaded (empty while every load worked). A
    // game cannot go on without its scene: the hosts show them and end with the content status.
    const std::vector<ContentProblem>& loadFailure() const { return loadFailure_; }

private:
    struct AsyncLoad
    {
        std::shared_ptr<SceneLoadOperation> op;
        std::unique_ptr<SceneLoader> loader;
        int stage = 0;
    };

    void checkIndex(int buildIndex) const;
    // Builds the objects of a scene; throws ContentError.
    std::vector<std::unique_ptr<GameObject>> build(int buildIndex);
    // Replaces the current scene with these objects.
    Scene& activate(int buildIndex, std::vector<std::unique_ptr<GameObject>> roots);
    std::unique_ptr<Scene> onEngineLoad(int buildIndex);
    void fail(SceneLoadOperation& op, std::vector<ContentProblem> problems);
    void remember(const std::vector<ContentProblem>& problems);
    std::vector<ContentProblem> loadFailure_;

    Engine& engine_;
    QuestFolder quest_;
    std::shared_ptr<ResourceStore> resources_;
    std::deque<AsyncLoad> async_;
    // An async load ready to switch in at the engine's scene change.
    std::unique_ptr<AsyncLoad> ready_;
};

} // namespace zq
