/*
 * Switches the engine between the scenes of a quest, either in one go or spread over frames. Both
 * routes run a SceneLoader and end in activate, and content with problems is turned away before
 * that. Direct loads go through build; queued ones wait in async_, where frameEndPhase advances
 * the front entry stage by stage and parks the finished one in ready_. The engine then calls
 * onEngineLoad, which takes ready_ or builds the scene on the spot.
 */
#include "platform/scenefiles/SceneManager.h"

#include "platform/assets/AssetCache.h"
#include "platform/scenefiles/ResourceStore.h"
#include "platform/scenefiles/SceneLoader.h"

#include <stdexcept>

namespace zq {

SceneManager& SceneManager::install(Engine& engine, QuestFolder quest)
{
    // The order matters: the store needs the asset cache, the manager needs the store, and quest
    // is moved from last because its folder is read before.
    auto assets = std::make_shared<AssetCache>(quest.folder());
    engine.installService(assets);
    auto resources = std::make_shared<ResourceStore>(engine.registry(), quest.folder(), assets);
    engine.installService(resources);
    return engine.installService(std::make_shared<SceneManager>(engine, std::move(quest), resources));
}

SceneManager::SceneManager(Engine& engine, QuestFolder quest, std::shared_ptr<ResourceStore> resources)
    : engine_(engine), quest_(std::move(quest)), resources_(std::move(resources))
{
    // The callback holds this, so the manager must still exist whenever the engine starts a load.
    engine_.setSceneLoader([this](Engine&, int i) { return onEngineLoad(i); }, quest_.sceneCount());
}

// Defined here because AsyncLoad owns a SceneLoader, which the header only declares; destroying it
// needs the full type.
SceneManager::~SceneManager() = default;

int SceneManager::activeSceneIndex() const
{
    Scene* s = engine_.sceneOrNull();
    return s ? s->buildIndex() : -1;
}

void SceneManager::checkIndex(int buildIndex) const
{
    if (buildIndex < 0 || buildIndex >= quest_.sceneCount())
        throw std::out_of_range("there is no scene with build index " + std::to_string(buildIndex) + " (the quest has " +
                                std::to_string(quest_.sceneCount()) + ")");
}

std::vector<std::unique_ptr<GameObject>> SceneManager::build(int buildIndex)
{
    checkIndex(buildIndex);
    SceneLoader loader(*resources_);
    auto roots = loader.loadScene(quest_.scenes()[static_cast<size_t>(buildIndex)]);
    // Checked before commit, so templates from a failed load die with the loader instead of
    // reaching the store.
    if (!loader.problems().empty())
        throw ContentError(loader.problems());
    loader.commit();
    return roots;
}

Scene& SceneManager::activate(int buildIndex, std::vector<std::unique_ptr<GameObject>> roots)
{
    Scene& s = engine_.setScene(std::make_unique<Scene>(engine_, quest_.sceneName(buildIndex), buildIndex));
    for (auto& r : roots)
        s.add(std::move(r));
    return s;
}

Scene& SceneManager::loadSceneNow(int buildIndex)
{
    auto roots = build(buildIndex);
    return activate(buildIndex, std::move(roots));
}

void SceneManager::loadScene(int buildIndex)
{
    checkIndex(buildIndex);
    engine_.loadScene(buildIndex);
}

void SceneManager::loadScene(std::string_view sceneName)
{
    int i = quest_.sceneIndex(sceneName);
    if (i < 0)
        throw std::out_of_range("there is no scene named '" + std::string(sceneName) + "'");
    loadScene(i);
}

std::unique_ptr<Scene> SceneManager::onEngineLoad(int buildIndex)
{
    if (ready_) {
        // Taken out first, so ready_ is empty whichever way this goes and frameEndPhase can
        // advance the next request.
        auto r = std::move(ready_);
        if (r->op->buildIndex() == buildIndex) {
            r->loader->commit();
            activate(buildIndex, r->loader->takeRoots());
            r->op->progress_ = 1;
            r->op->done_ = true;
            return nullptr;
        }
        // Example: scene 2 is ready but the engine asks for 1. The operation for 2 fails, and
        // scene 1 is built below.
        fail(*r->op, {ContentProblem{{}, "", "", "scene " + std::to_string(buildIndex) + " was loaded first"}});
    }
    try {
        activate(buildIndex, build(buildIndex));
    } catch (const ContentError& e) {
        engine_.log().error("scene " + quest_.sceneName(buildIndex) + " was not loaded:");
        for (auto& p : e.problems())
            engine_.log().error("  " + p.str());
        remember(e.problems());
    }
    // The switch is done here (or not at all), so the engine has nothing left to set.
    return nullptr;
}

std::shared_ptr<const SceneLoadOperation> SceneManager::loadSceneAsync(int buildIndex)
{
    // Checked now so the caller gets the exception; frameEndPhase later indexes the scene list
    // without checking.
    checkIndex(buildIndex);
    AsyncLoad a;
    a.op = std::make_shared<SceneLoadOperation>(buildIndex);
    a.loader = std::make_unique<SceneLoader>(*resources_);
    async_.push_back(std::move(a));
    return async_.back().op;
}

void SceneManager::fail(SceneLoadOperation& op, std::vector<ContentProblem> problems)
{
    engine_.log().error("scene " + quest_.sceneName(op.buildIndex()) + " was not loaded:");
    for (auto& p : problems)
        engine_.log().error("  " + p.str());
    remember(problems);
    op.problems_ = std::move(problems);
    op.progress_ = 1;
    op.done_ = true;
}

void SceneManager::remember(const std::vector<ContentProblem>& problems)
{
    if (loadFailure_.empty())
        loadFailure_ = problems;
}

void SceneManager::frameEndPhase(Engine&)
{
    // One stage a frame; the switch waits while a finished load is still to be taken in.
    if (async_.empty() || ready_)
        return;
    AsyncLoad& a = async_.front();
    // A request without problems takes three calls, with progress 0.3, 0.6 and 0.9; onEngineLoad
    // sets it to 1 after the switch.
    switch (a.stage++) {
    case 0:
        a.loader->parseScene(quest_.scenes()[static_cast<size_t>(a.op->buildIndex())]);
        a.op->progress_ = 0.3f;
        break;
    case 1:
        a.loader->buildScene();
        a.op->progress_ = 0.6f;
        break;
    default:
        a.loader->resolveAll();
        a.op->progress_ = 0.9f;
        // Moved out before the pop, since pop_front destroys the entry that a refers to; both ways
        // out return before a is used again.
        auto front = std::make_unique<AsyncLoad>(std::move(a));
        async_.pop_front();
        if (!front->loader->problems().empty()) {
            fail(*front->op, front->loader->problems());
            return;
        }
        ready_ = std::move(front);
        engine_.loadScene(ready_->op->buildIndex());
        return;
    }
    if (!a.loader->problems().empty()) {
        // Copied first because pop_front destroys the loader that owns the list.
        auto problems = a.loader->problems();
        auto op = a.op;
        async_.pop_front();
        fail(*op, std::move(problems));
    }
}

SceneManager& SceneManager::of(Engine& e) { return e.service<SceneManager>(); }

} // namespace zq
