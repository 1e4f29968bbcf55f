#pragma once
// Flips a raw image through a list of frames at `frameRate` frames per
// second, at most one frame per engine frame (the rest of the timer carries
// over). A rate that is not above 0 is refused with a warning and the
// image keeps its frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <vector>
#include "engine/ui/RawImage.h"

namespace Ridcore {

class RawImageGifAnimator : public engine::Behaviour {
 public:
  explicit RawImageGifAnimator(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::vector<engine::TextureRef> frames;
  float frameRate = 10;
  engine::Handle<engine::RawImage> rawImage;
  int currentFrame = 0;
  float timer = 0;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool warnedRate_ = false;
};

}  // namespace Ridcore
