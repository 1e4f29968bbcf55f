/*
 * Start puts the first frame on the image; Update adds the frame time to a timer and moves on once
 * a period has passed.
 */
#include "game/sceneutil/RawImageGifAnimator.h"

#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace Ridcore {

void RawImageGifAnimator::Start() {
  engine::RawImage* image = rawImage.get();
  if (!image || frames.empty()) {
    world().log().error("RawImage ou frames não estão atribuídos!");
    return;
  }
  currentFrame = 0;
  image->setTexture(frames[0]);
}

void RawImageGifAnimator::Update() {
  engine::RawImage* image = rawImage.get();
  if (frames.size() < 2 || !image) return;
  // The negated test refuses NaN as well as zero and negative rates.
  if (!(frameRate > 0)) {
    if (!warnedRate_) world().log().warning("RawImageGifAnimator: frameRate deve ser maior que 0.");
    warnedRate_ = true;
    return;
  }
  timer += world().time().deltaTime();
  const float period = 1.0f / frameRate;
  if (timer < period) return;
  // Subtracting instead of zeroing keeps the average rate: at 10 frames per second, a timer of
  // 0.13 leaves 0.03 towards the next frame.
  timer -= period;
  const int count = static_cast<int>(frames.size());
  // A stored frame outside the list starts again from the first.
  currentFrame = currentFrame < 0 || currentFrame >= count ? 0 : (currentFrame + 1) % count;
  image->setTexture(frames[static_cast<size_t>(currentFrame)]);
}

}  // namespace Ridcore
