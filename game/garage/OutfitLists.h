#pragma once
// The model lists of the five outfit categories, as the selector and every
// keeper hold them: index i of a category means the same model in each.

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "game/garage/OutfitCategory.h"

namespace Ridcore {

struct OutfitLists {
  using Models = std::vector<engine::Handle<engine::GameObject>>;

  Models bones, camisas, calcas, tenis, oculos;

  Models& models(OutfitCategory category) {
    const std::array<Models*, 5> lists{&bones, &camisas, &calcas, &tenis, &oculos};
    return *lists[static_cast<size_t>(category)];
  }
};

}  // namespace Ridcore
