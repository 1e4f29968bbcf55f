#pragma once
// Bullet's discrete dynamics world with two hooks into its step (internal
// to the physics module): after collision detection, before the solver (to
// filter contacts and set their materials), and after the solver, before
// positions are integrated (to clamp angular speeds).

#include <btBulletDynamicsCommon.h>

namespace engine {

class StepHooks {
 public:
  virtual ~StepHooks() = default;
  virtual void beforeSolve() = 0;
  virtual void beforeIntegrate() = 0;
};

class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* configuration, StepHooks& hooks);

 protected:
  void solveConstraints(btContactSolverInfo& solverInfo) override;
  void integrateTransforms(btScalar timeStep) override;

 private:
  StepHooks& hooks_;
};

}  // namespace engine
