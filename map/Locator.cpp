/*
 * Gets one device position for an owning component: asks for the fine location permission, checks
 * that the service is switched on, starts it and polls it once a second, then hands the fix to the
 * owner. Each failure adds its message, runs onFailure and ends the routine without calling store.
 * MapScreenToggle::gpsStatusFor compares these message texts letter for letter, so a change here
 * has to be made there too.
 */
#include "map/Locator.h"

#include "platform/scene/Engine.h"
#include "platform/core/FloatText.h"
#include "platform/scene/Require.h"
#include "platform/scene/Scene.h"
#include "platform/services/LocationService.h"
#include "platform/services/Permissions.h"
#include "quest/GameflowController.h"

using namespace zq;

namespace {

void addMessage(Component& owner, const std::string& text)
{
    require(owner.findObjectOfType<Zandor::GameflowController>(), "GameflowController").AddMessage(text);
}

} // namespace

Routine Locator::run(Component& owner, Store store, OnFailure onFailure)
{
    Engine& e = owner.engine();
    Permissions& permissions = Permissions::of(e);
    if (!permissions.hasUserAuthorizedPermission(Permissions::kFineLocation)) {
        permissions.requestUserPermission(Permissions::kFineLocation);
        permissions.requestUserPermission(Permissions::kCoarseLocation);
    }
    // Entered also when the permission is there already; coarse location alone is never used.
    co_await waitUntil([&permissions] { return permissions.hasUserAuthorizedPermission(Permissions::kFineLocation); });

    LocationService& location = LocationService::of(e);
    if (!location.isEnabledByUser()) {
        addMessage(owner, "location service disable");
        if (onFailure)
            onFailure();
        co_return;
    }
    location.Start(kDesiredAccuracy, kUpdateDistance);
    int maxWait = kPolls;
    // The status is looked at before each wait, so a service that is already up costs no delay;
    // one that comes up during the third wait leaves maxWait at 17.
    while (location.status() == LocationServiceStatus::Initializing && maxWait >= 1) {
        co_await waitForSeconds(1);
        --maxWait;
    }
    // The counter comes first: a service that came up during the last wait is still a time-out.
    if (maxWait <= 0) {
        addMessage(owner, "timo out");
        if (onFailure)
            onFailure();
        co_return;
    }
    if (location.status() == LocationServiceStatus::Failed) {
        addMessage(owner, "Unable to determine device location");
        if (onFailure)
            onFailure();
        co_return;
    }
    const LocationInfo fix = location.lastData();
    const float longitude = fix.longitude;
    const float latitude = fix.latitude;
    // Stored before the message goes out, so the owner already has the fix when the line appears.
    if (store)
        store(longitude, latitude);
    addMessage(owner, "Locator " + floatText(longitude) + " / " + floatText(latitude));
    location.Stop();
}
