#pragma once
// Bullet's discrete dynamics world with hooks into its step (internal to
// the physics module): each contact manifold just before the solver takes
// it (to filter its contacts and set their materials; see ContactSolver.h),
// and after the solver, before positions are integrated (to clamp angular
// speeds and sweep fast bodies).

#include <btBulletDynamicsCommon.h>

namespace engine {

class StepHooks {
 public:
  virtual ~StepHooks() = default;
  virtual void beforeContact(btPersistentManifold& manifold) = 0;
  virtual void beforeIntegrate() = 0;
};

class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration, StepHooks& hooks);

 protected:
  void integrateTransforms(btScalar timeStep) override;

 private:
  StepHooks& hooks_;
};

}  // namespace engine
