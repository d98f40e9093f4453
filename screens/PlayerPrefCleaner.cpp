#include "screens/PlayerPrefCleaner.h"

#include "platform/scene/Engine.h"
#include "platform/services/PreferencesStore.h"

using namespace zq;

void PlayerPrefCleaner::start()
{
    engine().service<PreferencesStore>().deleteAll();
}
