/*
 * Passes store-page and icon requests to the advertising service, which is looked up anew on each
 * call.
 */
#include "game/services/Advertising.h"

#include "engine/core/World.h"
#include "game/services/AdIconHolder.h"
#include "game/services/AdvertisingService.h"
#include "game/services/Services.h"

namespace game {

void Advertising::OpenRatePage() {
    if (AdvertisingService* ads = Services::advertising()) Services::world().OpenURL(ads->rateUrl());
}

void Advertising::OpenMoreGamesPage() {
    if (AdvertisingService* ads = Services::advertising()) Services::world().OpenURL(ads->publisherUrl());
}

// Needs both a service and a holder in the world; the service itself decides how the icon is taken
// down.
void Advertising::HideIconAdvert() {
    AdvertisingService* ads = Services::advertising();
    if (!ads) return;
    if (AdIconHolder* holder = Services::world().FindObjectOfType<AdIconHolder>()) ads->HideIcon(*holder);
}

} // namespace game
