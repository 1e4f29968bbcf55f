#pragma once
// A bike's own paint: the material copy that its bodywork is drawn with (so
// recolouring one bike repaints no other), and the key its confirmed colour
// is stored under. At its start the copy this peer simulates takes the
// stored colour; another rider's bike keeps its own paint. A stored value
// that does not read as a colour is warned about and left alone.

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace Ridcore {

class BikeColour : public engine::Behaviour {
 public:
  explicit BikeColour(engine::GameObject& owner) : engine::Behaviour(owner) {}

  std::shared_ptr<engine::Material> paint;
  std::string colourKey;

 protected:
  void Start() override;
};

}  // namespace Ridcore
