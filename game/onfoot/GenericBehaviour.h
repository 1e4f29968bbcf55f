#pragma once
// Base of the on-foot behaviours. At Awake it finds the manager on its own
// object and takes its behaviour code: a positive, non-zero number the same
// for every instance of a class (a hash of the class), so a held lock always
// reads as positive to the manager's dispatch. Subclasses that override
// Awake call this one first.

#include <cstdint>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class BasicBehaviourMobile;

class GenericBehaviour : public engine::Behaviour {
 public:
  explicit GenericBehaviour(engine::GameObject& owner) : Behaviour(owner) {}

  int32_t GetBehaviourCode() const { return behaviourCode_; }
  bool AllowSprint() const { return canSprint_; }

  // The behaviour's work in a physics step and late in a frame, and the
  // notice that another behaviour overrides it (the manager calls these).
  virtual void LocalFixedUpdate() {}
  virtual void LocalLateUpdate() {}
  virtual void OnOverride() {}

  // Positive non-zero code of a class.
  static int32_t CodeOf(const std::type_info& type);

 protected:
  void Awake() override;
  BasicBehaviourMobile* manager() const { return behaviourManager_.get(); }

  int speedFloat_ = 0;
  bool canSprint_ = true;

 private:
  engine::Handle<BasicBehaviourMobile> behaviourManager_;
  int32_t behaviourCode_ = 0;
};

}  // namespace Ridcore
