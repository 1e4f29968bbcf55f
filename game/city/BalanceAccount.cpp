/*
 * Treats value_ minus baseline_ as this holder's own change, which save() and refresh() both
 * replay on a freshly read amount before moving the baseline up to it.
 */
#include "game/city/BalanceAccount.h"

#include "engine/prefs/PrefsSystem.h"
#include "game/city/Money.h"
#include "game/common/PrefKeys.h"

namespace Ridcore {

int32_t BalanceAccount::stored() const {
  engine::PlayerPrefs& prefs = engine::Prefs(world_);
  return prefs.HasKey(PrefKeys::kBalance) ? prefs.GetInt(PrefKeys::kBalance, 0) : 0;
}

void BalanceAccount::load() {
  value_ = stored();
  baseline_ = value_;
  absolute_ = false;
}

void BalanceAccount::change(int64_t delta) { value_ = Money::add(value_, delta); }

void BalanceAccount::set(int32_t amount) {
  value_ = amount;
  absolute_ = true;
}

void BalanceAccount::save() {
  // With baseline 100, copy 150 and a store now at 80, this gives 80 + 50 = 130. The subtraction
  // is done in 64 bits so it cannot overflow.
  if (!absolute_) value_ = Money::add(stored(), static_cast<int64_t>(value_) - baseline_);
  absolute_ = false;
  baseline_ = value_;
  engine::PlayerPrefs& prefs = engine::Prefs(world_);
  prefs.SetInt(PrefKeys::kBalance, value_);
  prefs.Save();
}

bool BalanceAccount::refresh() {
  // After set() there is no change to replay; the exact amount waits for save().
  if (absolute_) return false;
  const int32_t fresh = stored();
  const int32_t before = value_;
  value_ = Money::add(fresh, static_cast<int64_t>(value_) - baseline_);
  baseline_ = fresh;
  return value_ != before;
}

}  // namespace Ridcore
