#pragma once
// Bullet's sequential impulse solver, handing each contact manifold to the
// step's hooks just before it turns the manifold into constraints
// (internal to the physics module). The manifold's points are then read
// and written while they are fresh in the cache, and only for the
// manifolds the solver actually takes (those of awake islands).

#include <btBulletDynamicsCommon.h>

#include "engine/physics/DynamicsWorld.h"

namespace engine {

class ContactSolver : public btSequentialImpulseConstraintSolver {
 public:
  explicit ContactSolver(StepHooks& hooks) : hooks_(hooks) {}

 protected:
  void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override;

 private:
  StepHooks& hooks_;
};

}  // namespace engine
