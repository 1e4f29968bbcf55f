#pragma once
// The bike's tricks, on its root: `active` (replicated, the owner writes)
// names the trick in play by its index in `manobras`, -1 for none. Only the
// active trick is switched on. Changing the trick resets the old one's
// members; leaving every trick restores the procedural pose, the handlebar
// and full constraint weights, and the owner sets the old trick's progress
// to 0. An index outside `manobras` (from a control or from the network, on
// either side of the list) selects nothing.

#include <vector>

#include "engine/core/Handle.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkVariable.h"

namespace Ridcore {

class Manobra;

class ManobrasController : public engine::NetworkBehaviour {
 public:
  explicit ManobrasController(engine::GameObject& owner) : engine::NetworkBehaviour(owner) {}

  static constexpr int kNone = -1;

  std::vector<engine::Handle<Manobra>> manobras;
  engine::NetworkVariable<int32_t> active{*this, "active", kNone};

  // The trick an index names, or none when it indexes nothing.
  Manobra* trick(int index) const;
  // The active trick's members back at rest (a fall or a recovery), leaving
  // `active` and its progress as they are.
  void resetActiveMembers();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OnChange(int last, int current);
  uint64_t subscription_ = 0;
};

}  // namespace Ridcore
