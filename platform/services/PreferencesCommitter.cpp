/*
 * Shares one store between a new engine system that commits it and the engine's service.
 */
#include "platform/services/PreferencesCommitter.h"

namespace zq {

PreferencesStore& PreferencesCommitter::install(Engine& engine, std::shared_ptr<PreferencesStore> store)
{
    engine.addSystem(std::make_shared<PreferencesCommitter>(store));
    return engine.installService(std::move(store));
}

} // namespace zq
