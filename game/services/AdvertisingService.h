#pragma once
// The advertising service behind the game's advertising facade (see Advertising.h). Banners and
// interstitials are driven by the service itself; the game only needs the two store pages it
// links to and the icon advert it may hide.

#include <string>

namespace game {

class AdIconHolder;

class AdvertisingService {
public:
    virtual ~AdvertisingService() = default;
    /// Address of this game's rating page in the store.
    virtual std::string rateUrl() const = 0;
    /// Address of the store page listing the maker's other games.
    virtual std::string publisherUrl() const = 0;
    /// Takes down the icon advert `holder` shows.
    virtual void HideIcon(AdIconHolder& holder) = 0;
};

/// The service of builds without an advertising network: it shows no adverts; its store pages
/// are the build settings SNIPER_RATE_URL and SNIPER_PUBLISHER_URL.
class NullAdvertising final : public AdvertisingService {
public:
    std::string rateUrl() const override;
    std::string publisherUrl() const override;
    /// Hides the holder's icon object.
    void HideIcon(AdIconHolder& holder) override;
};

} // namespace game
