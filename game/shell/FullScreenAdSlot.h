#pragma once
// The World's one loaded ad of a full-screen kind (interstitial or
// rewarded), shared by every component of that kind and kept across scene
// loads, with the run's "first load started" flag.
//
// Each load takes a ticket; only the newest load's completion is kept, so a
// slow earlier load can never replace a later one. The slot remembers the
// consent answer its ad was requested under, so an ad chosen under an old
// answer is dropped when the answer changes.

#include <memory>

#include "engine/ads/FullScreenAd.h"

namespace Ridcore {

template <class Ad>
struct FullScreenAdSlot {
  std::shared_ptr<Ad> ad;
  bool loaded = false;  // the first component of this kind has started its load
  int ticket = 0;
  bool nonPersonalized = true;

  // Destroys the held ad, if any.
  void release() {
    if (ad) ad->Destroy();
    ad.reset();
  }
  // Starts a load: drops the held ad and returns the load's ticket.
  int begin(bool requestNonPersonalized) {
    release();
    nonPersonalized = requestNonPersonalized;
    return ++ticket;
  }
  // Whether a completion with this ticket is still the newest load.
  bool current(int loadTicket) const { return loadTicket == ticket; }
};

}  // namespace Ridcore
