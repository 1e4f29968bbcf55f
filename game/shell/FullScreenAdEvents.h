#pragma once
// The scene-wired events of a full-screen ad component, and the forwarding
// of a loaded ad's own events to them.
//
// A loaded ad forwards to the component that loaded it, also when another
// component shows it; once that component is gone its events are dropped.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/ads/FullScreenAd.h"
#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/ui/UiEvent.h"
#include "game/shell/AdsStart.h"
#include "game/shell/FullScreenAdSlot.h"

namespace Ridcore {

struct FullScreenAdEvents {
  engine::UiEvent<engine::AdValue> OnAdPaid;
  engine::UiEvent<> OnAdImpressionRecorded;
  engine::UiEvent<> OnAdClicked;
  engine::UiEvent<> OnAdFullScreenContentOpened;
  engine::UiEvent<> OnAdFullScreenContentClosed;
  engine::UiEvent<engine::AdError> OnAdFullScreenContentFailed;
};

// The log lines of one kind's load.
struct FullScreenAdLogLines {
  const char* loading;  // before the request
  const char* failed;   // error, followed by the error's text
  const char* loaded;   // followed by the response's text
};

// Forwards `ad`'s six events to `target` while it lives. `afterEnd`, when
// set, runs after the closed and failed events (whether or not `target`
// still lives).
template <class C>
void ForwardFullScreenAdEvents(engine::FullScreenAd& ad, engine::Handle<C> target, std::function<void()> afterEnd) {
  auto to = [target](auto member) {
    return [target, member](auto... args) {
      if (C* component = target.get()) (component->*member).Invoke(args...);
    };
  };
  ad.OnAdPaid.listen(to(&C::OnAdPaid));
  ad.OnAdImpressionRecorded.listen(to(&C::OnAdImpressionRecorded));
  ad.OnAdClicked.listen(to(&C::OnAdClicked));
  ad.OnAdFullScreenContentOpened.listen(to(&C::OnAdFullScreenContentOpened));
  ad.OnAdFullScreenContentClosed.listen([target, afterEnd] {
    if (C* component = target.get()) component->OnAdFullScreenContentClosed.Invoke();
    if (afterEnd) afterEnd();
  });
  ad.OnAdFullScreenContentFailed.listen([target, afterEnd](engine::AdError error) {
    if (C* component = target.get()) component->OnAdFullScreenContentFailed.Invoke(error);
    if (afterEnd) afterEnd();
  });
}

// Drops the slot's ad and loads a new one for `adUnitId` with the stored
// consent; the newest load's ad goes into the slot and forwards to
// `target`. `onFailed` gets a failed load's error; `afterEnd` is as above.
template <class Ad, class C>
void LoadIntoSlot(engine::World& world, FullScreenAdSlot<Ad>& slot, const std::string& adUnitId,
                  engine::Handle<C> target, const FullScreenAdLogLines& lines,
                  std::function<void(const engine::AdError&)> onFailed, std::function<void()> afterEnd) {
  const engine::AdRequest request = ConsentedAdRequest(world);
  const int ticket = slot.begin(request.nonPersonalized);
  world.log().info(lines.loading);
  Ad::Load(world, adUnitId, request,
           [&world, &slot, target, lines, ticket, onFailed = std::move(onFailed), afterEnd = std::move(afterEnd)](
               std::shared_ptr<Ad> ad, std::optional<engine::AdError> error) {
             if (!slot.current(ticket)) {
               if (ad) ad->Destroy();  // a later load has taken over
               return;
             }
             if (!ad || error) {
               world.log().error(std::string(lines.failed) + (error ? error->text() : std::string()));
               if (onFailed) onFailed(error.value_or(engine::AdError{}));
               return;
             }
             world.log().info(std::string(lines.loaded) + ad->GetResponseInfo().text());
             slot.ad = ad;
             ForwardFullScreenAdEvents(*ad, target, afterEnd);
           });
}

// Whether the slot holds an ad requested under another consent answer than
// the one stored now.
template <class Ad>
bool ConsentChangedSince(engine::World& world, const FullScreenAdSlot<Ad>& slot) {
  return slot.ad && slot.nonPersonalized != ConsentedAdRequest(world).nonPersonalized;
}

// A full-screen component's start: the platform starts, and the first
// component of its kind in the run (or any, when the held ad predates the
// stored consent answer) loads.
template <class Ad>
void StartFullScreenComponent(engine::World& world, FullScreenAdSlot<Ad>& slot, const std::function<void()>& load) {
  StartAdsPlatform(world);
  if (!slot.loaded || ConsentChangedSince(world, slot)) load();
  slot.loaded = true;
}

}  // namespace Ridcore
