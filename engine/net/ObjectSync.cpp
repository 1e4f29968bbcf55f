/*
 * Translates between a spawned object's components and the entries that messages carry. A value is
 * addressed by two positions, its component's in the object and its own in the component, so both
 * peers must build the object alike. spawnMessage and applySnapshot are the two ends of a spawn;
 * collectDirty gathers the changes of one tick, and the lookups resolve the positions that entries
 * name.
 */
#include "engine/net/ObjectSync.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkVariableBase.h"

namespace engine::ObjectSync {
namespace {

// A destroyed component leaves an empty slot that is skipped but still counted, so the indices of
// later components do not shift. Variables past wire::kMaxIndex are not visited.
template <class F>
void forEachVariable(const NetworkObject& object, F&& visit) {
  const auto& behaviours = object.behaviours();
  for (uint32_t b = 0; b < behaviours.size(); ++b) {
    NetworkBehaviour* behaviour = behaviours[b].get();
    if (!behaviour) continue;
    const auto& variables = behaviour->networkVariables();
    for (uint32_t v = 0; v < variables.size() && v <= wire::kMaxIndex; ++v) visit(b, v, *variables[v]);
  }
}

}  // namespace

wire::Spawn spawnMessage(const NetworkObject& object, bool forOwner) {
  wire::Spawn m;
  m.objectId = object.NetworkObjectId();
  m.templateName = object.templateName();
  m.ownerId = object.OwnerClientId();
  m.playerObject = object.IsPlayerObject();
  m.destroyWithScene = object.DestroyWithScene();
  m.position = object.transform().position();
  m.rotation = object.transform().rotation();
  forEachVariable(object, [&](uint32_t b, uint32_t v, const NetworkVariableBase& variable) {
    if (forOwner || variable.settings().read == NetworkReadPermission::Everyone) {
      m.values.push_back({b, v, variable.wireValue()});
    }
  });
  return m;
}

void applySnapshot(NetworkObject& object, const std::vector<wire::ValueEntry>& values, Log& log) {
  for (const wire::ValueEntry& e : values) {
    NetworkVariableBase* variable = nullptr;
    const Lookup found = findVariable(object, e.behaviour, e.variable, variable);
    if (found == Lookup::Found && variable->applySnapshot(e.value)) continue;
    // The sender may still have a component that was destroyed here; that is no mismatch, so it
    // passes without a warning.
    if (found == Lookup::Gone) continue;
    log.warning("Network: spawn of '" + object.templateName() + "' carries value " + std::to_string(e.behaviour) + "/" +
                std::to_string(e.variable) + " that its template does not match; ignored");
  }
}

// An unreliable value written before tick 1 leaves unreliably and turns to Settle; left alone, it
// leaves again reliably at tick 2 and turns Clean. The call itself advances this state, so a
// second call in the same tick would send the settling copy too early.
void collectDirty(NetworkObject& object, DirtyValues& out) {
  forEachVariable(object, [&](uint32_t b, uint32_t v, NetworkVariableBase& variable) {
    const auto sync = variable.sync();
    if (sync == NetworkVariableBase::Sync::Clean) return;
    const Delivery delivery =
        sync == NetworkVariableBase::Sync::Settle ? Delivery::ReliableOrdered : variable.delivery();
    const size_t d = static_cast<size_t>(delivery);
    wire::ValueEntry entry{b, v, variable.wireValue()};
    if (variable.settings().read == NetworkReadPermission::Everyone) out.forOthers[d].push_back(entry);
    if (variable.settings().write == NetworkWritePermission::Server) out.forOwner[d].push_back(entry);
    // Last of the three, because the entry is moved from here.
    out.all[d].push_back(std::move(entry));
    if (sync == NetworkVariableBase::Sync::Dirty && delivery == Delivery::UnreliableSequenced) {
      variable.setSync(NetworkVariableBase::Sync::Settle);
      out.pending = true;
    } else {
      variable.setSync(NetworkVariableBase::Sync::Clean);
    }
  });
}

// The bounds test comes before the empty-slot test, so an index the object never had is told apart
// from a component it lost. out is set only on Found.
Lookup findVariable(const NetworkObject& object, uint32_t behaviour, uint32_t variable, NetworkVariableBase*& out) {
  const auto& behaviours = object.behaviours();
  if (behaviour >= behaviours.size()) return Lookup::Invalid;
  NetworkBehaviour* b = behaviours[behaviour].get();
  if (!b) return Lookup::Gone;
  if (variable >= b->networkVariables().size()) return Lookup::Invalid;
  out = b->networkVariables()[variable];
  return Lookup::Found;
}

Lookup findTransform(const NetworkObject& object, std::optional<uint32_t> index, NetworkTransform*& out) {
  const uint32_t behaviour = index.value_or(object.firstTransform);
  if (behaviour >= object.behaviours().size()) return Lookup::Invalid;
  NetworkBehaviour* b = object.behaviour(behaviour);
  if (!b) return Lookup::Gone;
  out = dynamic_cast<NetworkTransform*>(b);
  return out ? Lookup::Found : Lookup::Invalid;
}

}  // namespace engine::ObjectSync
