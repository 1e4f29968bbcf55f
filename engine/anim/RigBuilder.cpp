/*
 * Gathers the constraints of the layers and the transforms they drive, then works from those lists
 * in two steps: restoreDrivenPose puts the recorded local pose back, and solve runs the
 * constraints on top of it. Everything is held through handles that are checked at each use, so a
 * rig, constraint or transform that has gone is skipped.
 */
#include "engine/anim/RigBuilder.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

RigBuilder::RigBuilder(GameObject& owner) : Behaviour(owner) {}

void RigBuilder::OnEnable() { world().system<AnimationSystem>().add(*this); }

void RigBuilder::OnDisable() { world().system<AnimationSystem>().remove(*this); }

void RigBuilder::Build() {
  if (layers.empty()) {
    for (Rig* rig : gameObject().GetComponentsInChildren<Rig>(true)) layers.push_back(RigLayer{rig, true});
  }
  builtLayers_.clear();
  driven_.clear();
  std::vector<Transform*> driven;
  for (size_t i = 0; i < layers.size(); ++i) {
    Rig* rig = layers[i].rig.get();
    if (!rig) continue;
    // Null rigs get no entry, so i is stored to lead back to the right element of layers.
    BuiltLayer built{i, rig, {}};
    for (RigConstraint* constraint : rig->gameObject().GetComponentsInChildren<RigConstraint>(true)) {
      constraint->prepare();
      constraint->collectDriven(driven);
      built.constraints.emplace_back(constraint);
    }
    builtLayers_.push_back(std::move(built));
  }
  for (Transform* t : driven) {
    // Constraints may share a bone; it is recorded once.
    const bool seen = std::any_of(driven_.begin(), driven_.end(),
                                  [t](const DrivenTransform& d) { return d.transform.get() == t; });
    if (!seen) driven_.push_back(DrivenTransform{t, t->localPosition(), t->localRotation()});
  }
  built_ = true;
}

void RigBuilder::restoreDrivenPose() {
  // The first restore builds, so the recorded pose is the one from before any solve.
  if (!built_) Build();
  for (const DrivenTransform& d : driven_) {
    if (Transform* t = d.transform.get()) {
      t->setLocalPosition(d.position);
      t->setLocalRotation(d.rotation);
    }
  }
}

void RigBuilder::solve() {
  for (const BuiltLayer& layer : builtLayers_) {
    const Rig* rig = layer.rig.get();
    // The active flag is read live and toggles without a rebuild; the bounds check covers layers
    // having shrunk since the build.
    const bool active = layer.layer < layers.size() && layers[layer.layer].active;
    if (!rig || !active || rig->weight() <= 0) continue;
    for (const Handle<RigConstraint>& handle : layer.constraints) {
      RigConstraint* constraint = handle.get();
      if (!constraint || !constraint->isActiveAndEnabled()) continue;
      const float weight = rig->weight() * constraint->weight();
      if (weight > 0) constraint->solve(weight);
    }
  }
}

}  // namespace engine
