#pragma once
// The ears of the World: the first enabled listener on an active object
// places the 3D part of every source (distance and pan). Without one,
// sources play as 2D.

#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  explicit AudioListener(GameObject& owner) : Behaviour(owner) {}

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
