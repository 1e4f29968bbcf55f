/*
 * Puts a hook between Bullet's solver and its transform integration, so velocity changes made in
 * beforeIntegrate already count in the same step's positions.
 */
#include "engine/physics/DynamicsWorld.h"

namespace engine {

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration, StepHooks& hooks)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), hooks_(hooks) {}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  hooks_.beforeIntegrate();
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

}  // namespace engine
