/*
 * After the latency, loadAs asks Ads for a verdict and gives onDone either a new ad of type T or
 * the error.
 */
#pragma once
// The load path shared by interstitial and rewarded ads (included by
// FullScreenAd.h).

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/ads/Ads.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
void FullScreenAd::loadAs(World& world, AdFormat format, const std::string& adUnitId, const AdRequest& request,
                          std::function<void(std::shared_ptr<T>, std::optional<AdError>)> onDone) {
  Ads& ads = world.system<Ads>();
  ads.after(
      ads.settings().latencySeconds,
      [&ads, format, adUnitId, request, onDone = std::move(onDone)] {
        std::optional<AdError> error = ads.decideLoad(format, adUnitId, request);
        std::shared_ptr<T> ad;
        if (!error) {
          static_assert(std::is_base_of_v<FullScreenAd, T>);
          // The first field joins the unit and the current request count: unit "abc" with 3
          // requests gives "abc#3".
          ResponseInfo response{adUnitId + "#" + std::to_string(ads.requests().size()), request.nonPersonalized};
          // Plain new is needed because the ad classes keep their constructors private and
          // befriend FullScreenAd, which make_shared could not use.
          ad = std::shared_ptr<T>(new T(ads, adUnitId, std::move(response)));
        }
        // The captured pointer keeps the ad alive until onDone runs; after that the receiver must
        // hold it.
        if (onDone) ads.deliver([onDone, ad, error] { onDone(ad, error); });
      },
      /*needsInitialization=*/true);
}

}  // namespace engine
