#pragma once
// The five outfit categories, in the fixed order every outfit step goes
// through them, with the preference key that holds each worn model's index.

#include <array>

#include "game/common/PrefKeys.h"

namespace Ridcore {

enum class OutfitCategory { Cap, Shirt, Trousers, Sneakers, Glasses };

inline constexpr std::array<OutfitCategory, 5> kOutfitCategories{
    OutfitCategory::Cap, OutfitCategory::Shirt, OutfitCategory::Trousers, OutfitCategory::Sneakers,
    OutfitCategory::Glasses};

inline constexpr const char* OutfitKey(OutfitCategory category) {
  constexpr std::array<const char*, 5> keys{PrefKeys::kCap, PrefKeys::kShirt, PrefKeys::kTrousers,
                                            PrefKeys::kSneakers, PrefKeys::kGlasses};
  return keys[static_cast<int>(category)];
}

}  // namespace Ridcore
