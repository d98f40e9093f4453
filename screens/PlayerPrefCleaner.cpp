/*
 * Empties the whole preferences store once, without condition, from the start hook.
 */
#include "screens/PlayerPrefCleaner.h"

#include "platform/engine/Engine.h"
#include "platform/services/PreferencesStore.h"

using namespace zq;

void PlayerPrefCleaner::start()
{
    engine().service<PreferencesStore>().deleteAll();
}
