#pragma once
// The bike's siren: the owner's button flips the replicated
// `isSireneActive`, and every copy plays or stops its siren sound, and shows
// or hides its siren lights, from that value's change handler. A copy that
// starts while the siren is on (a peer joining late) sounds it at once.
// A flip from a copy this peer does not own is refused by the network value
// (logged, nothing changes).

#include "engine/core/Handle.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkVariable.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace Ridcore {

class SireneController : public engine::NetworkBehaviour {
 public:
  explicit SireneController(engine::GameObject& owner) : engine::NetworkBehaviour(owner) {}

  // ---- Settings and state, in declaration order ----
  // Siren on (replicated, owner writes).
  engine::NetworkVariable<bool> isSireneActive{*this, "isSireneActive", false};
  // The siren sound (template).
  engine::Handle<engine::AudioSource> source;
  // Optional: the siren's lights, active while the siren is on (template).
  engine::Handle<engine::GameObject> lights;

  // The siren button: switches the siren over.
  void StartStopSirene();
  // The change handler of `isSireneActive`.
  void OnValueChanged(bool last, bool curr);

 protected:
  void Start() override;
  void OnDestroy() override;
};

}  // namespace Ridcore
