/*
 * Measures the frame rate and draws it. Update accumulates per-frame rates, sample() turns them
 * into text and colour and empties the accumulators, and OnGUI draws the latest result.
 */
#include "game/shell/FPSDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/text/CurrentCulture.h"
#include "engine/ui/Gui.h"

namespace Ridcore {

void FPSDisplay::Start() { StartCoroutine(sampler()); }

void FPSDisplay::Update() {
  const engine::Time& time = world().time();
  // A frame at time scale 0 has no frame time: 0/0, which makes the sample not a number.
  const float dt = time.deltaTime();
  // Dividing by the time scale's effect gives the real rate: a 0.02 s frame adds 50 at scale 1,
  // and so does 0.01 s at scale 0.5. One not-a-number frame spoils the sum until the next reset.
  accum_ += dt > 0 ? time.timeScale() / dt : std::numeric_limits<float>::quiet_NaN();
  ++frames_;
}

engine::Routine FPSDisplay::sampler() {
  while (true) {
    sample();
    co_await engine::WaitForSeconds{frequency};
  }
}

void FPSDisplay::sample() {
  fps_ = frames_ > 0 ? accum_ / static_cast<float>(frames_) : std::numeric_limits<float>::quiet_NaN();
  sFPS_ = engine::CurrentCulture(world()).formatFixed(fps_, std::clamp(nbDecimal, 0, 10));
  // Comparisons with not-a-number are false, so such a sample falls through to the last branch.
  if (fps_ >= 30) {
    color_ = kGreen;
  } else if (fps_ > 10) {
    color_ = kRed;
  } else {
    color_ = kYellow;  // also not a number
  }
  accum_ = 0;
  frames_ = 0;
}

void FPSDisplay::OnGUI() {
  engine::Gui& gui = world().system<engine::Gui>();
  // Copied from the skin once, on the first GUI pass, and reused afterwards.
  if (!style_) {
    style_ = gui.skin().label;
    style_->textColor = {1, 1, 1, 1};
    style_->alignment = engine::TextAnchor::MiddleCenter;
    style_->fontSize = 25;
  }
  gui.setColor(updateColor ? color_ : engine::Vec4{1, 1, 1, 1});
  startRect = gui.Window(
      0, startRect,
      [this, &gui](int) {
        gui.Label({0, 0, startRect.width, startRect.height}, sFPS_, *style_);
        if (allowDrag) {
          gui.DragWindow({0, 0, static_cast<float>(gui.screenWidth()), static_cast<float>(gui.screenHeight())});
        }
      },
      "");
}

}  // namespace Ridcore
