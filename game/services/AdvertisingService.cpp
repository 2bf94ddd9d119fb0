/*
 * Returns store addresses fixed at build time and hides an icon by deactivating its object; an
 * empty holder is left alone.
 */
#include "game/services/AdvertisingService.h"

#include "engine/core/GameObject.h"
#include "game/services/AdIconHolder.h"

namespace game {

std::string NullAdvertising::rateUrl() const { return SNIPER_RATE_URL; }

std::string NullAdvertising::publisherUrl() const { return SNIPER_PUBLISHER_URL; }

void NullAdvertising::HideIcon(AdIconHolder& holder) {
    if (holder.icon) holder.icon->SetActive(false);
}

} // namespace game
