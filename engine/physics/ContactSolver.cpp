/*
 * Calls the hook on each manifold before converting it, so edited contact points shape the
 * constraints.
 */
#include "engine/physics/ContactSolver.h"

namespace engine {

void ContactSolver::convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) {
  for (int i = 0; i < count; ++i) {
    hooks_.beforeContact(*manifolds[i]);
    convertContact(manifolds[i], info);
  }
}

}  // namespace engine
