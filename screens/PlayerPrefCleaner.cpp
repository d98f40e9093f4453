/*
 * Empties the engine's whole preferences store from the start hook.
 */
#include "screens/PlayerPrefCleaner.h"

#include "platform/scene/Engine.h"
#include "platform/services/PreferencesStore.h"

using namespace zq;

void PlayerPrefCleaner::start()
{
    PreferencesStore::of(engine()).deleteAll();
}
