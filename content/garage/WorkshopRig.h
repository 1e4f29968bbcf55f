#pragma once
// Keeps the workshop's cameras on the bike held in the booth: the rig takes
// that bike's position and heading (level, whatever its lean) while it is
// shown, so the close-ups frame their parts wherever the bike stopped. The
// cameras draw in the window the frame leaves open: its margins are canvas
// units, turned into screen fractions at the canvas's scale every frame
// (the window follows any screen shape).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace Ridcore {

class AcionarBotao;

class WorkshopRig : public engine::Behaviour {
 public:
  explicit WorkshopRig(engine::GameObject& owner) : engine::Behaviour(owner) {}

  engine::Handle<AcionarBotao> booth;
  engine::Handle<engine::Canvas> frame;
  std::vector<engine::Handle<engine::Camera>> cameras;
  float left = 0, top = 0, right = 0;  // the frame's margins, canvas units

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void follow();
  void fitViews();
};

}  // namespace Ridcore
