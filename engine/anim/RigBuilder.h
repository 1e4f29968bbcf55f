#pragma once
// Solves rigs on a character, in layer order, once the animators have posed
// it and before LateUpdate, so targets moved in Update count in the same
// frame and LateUpdate sees (and may override) the solved pose.
//
// The builder builds on its first frame (or on Build()): it collects each
// layer rig's constraints (the rig's object and its children, inactive ones
// included; those on inactive objects or disabled are skipped when solving),
// and records the placement of every transform they drive. Each frame,
// before the animators run, those transforms return to that placement, so a
// solve never builds on the previous frame's solve: bones a clip animates
// take the clip's pose, the others their built pose. Call Build() again
// after changing layers, constraints or their sources.

#include <vector>

#include "engine/anim/Rig.h"
#include "engine/anim/RigConstraint.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {

struct RigLayer {
  Handle<Rig> rig;
  bool active = true;
};

class RigBuilder : public Behaviour {
 public:
  explicit RigBuilder(GameObject& owner);

  // Empty at build: every Rig under this object becomes a layer, in hierarchy order.
  std::vector<RigLayer> layers;

  void Build();
  bool isBuilt() const { return built_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  struct BuiltLayer {
    size_t layer;  // index into layers
    Handle<Rig> rig;
    std::vector<Handle<RigConstraint>> constraints;
  };
  struct DrivenTransform {
    Handle<Transform> transform;
    Vec3 position;
    Quat rotation;
  };

  // Called by AnimationSystem.
  void restoreDrivenPose();
  void solve();

  std::vector<BuiltLayer> builtLayers_;
  std::vector<DrivenTransform> driven_;
  bool built_ = false;
};

}  // namespace engine
