#pragma once
// One holder's view of the stored balance ("Saldo").
//
// Two components hold the balance at once in the riding scene (the HUD's
// earnings and the wallet), each with its own copy. So that neither ever
// overwrites money the other stored in the meantime, a holder never writes
// its copy back as such: it writes the freshly stored value plus its own
// change since it last read or wrote the store. Before every price test it
// re-reads the store (keeping its pending change), so it never spends money
// the other holder already spent. A save with no change of its own (the
// wallet's pause and quit saves) writes the stored value back unchanged.
//
//   BalanceAccount account(world);
//   account.load();          // once, when the holder starts
//   account.change(+450);    // earned
//   account.save();          // stored = fresh + 450, store committed
//   account.refresh();       // before a price test
//   if (account.value() >= price) { account.change(-price); account.save(); }
//
// An absent key counts as 0 and is first written by the first save.

#include <cstdint>

namespace engine {
class World;
}

namespace Ridcore {

class BalanceAccount {
 public:
  explicit BalanceAccount(engine::World& world) : world_(world) {}

  // This holder's copy: the store as last read or written, plus its change since.
  int32_t value() const { return value_; }

  // Reads the store (0 when the key is absent); any pending change is dropped.
  void load();
  // Adds `delta` to the copy (saturated); the store is untouched until save().
  void change(int64_t delta);
  // Makes the copy exactly `amount`: the next save stores `amount`,
  // whatever the store holds then.
  void set(int32_t amount);
  // Writes fresh stored value + this holder's change, and commits the store.
  void save();
  // Re-reads the store keeping this holder's pending change. True when the
  // copy changed (another holder stored something).
  bool refresh();

 private:
  int32_t stored() const;

  engine::World& world_;
  int32_t value_ = 0;
  // The stored value this holder last read or wrote.
  int32_t baseline_ = 0;
  bool absolute_ = false;
};

}  // namespace Ridcore
