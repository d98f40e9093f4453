#pragma once

#include "platform/scene/Engine.h"
#include "platform/services/PreferencesStore.h"

#include <memory>

namespace zq {

// Commits the preferences store at the end of every frame in which it changed, when the app is
// paused and when it quits, so that game code only ever sets values.
class PreferencesCommitter : public EngineSystem
{
public:
    explicit PreferencesCommitter(std::shared_ptr<PreferencesStore> store) : store_(std::move(store)) {}

    // Installs the store as the engine's PreferencesStore service, committed by a new committer.
    static PreferencesStore& install(Engine& engine, std::shared_ptr<PreferencesStore> store);

    void frameEndPhase(Engine&) override { store_->commitIfChanged(); }
    void onPause(Engine&, bool paused) override
    {
        if (paused)
            store_->commitIfChanged();
    }
    void onQuit(Engine&) override { store_->commitIfChanged(); }

private:
    std::shared_ptr<PreferencesStore> store_;
};

} // namespace zq
