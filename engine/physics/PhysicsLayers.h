#pragma once
// Layer constants of the physics queries. A layer mask has bit n set for
// layer n (0..31).

#include <cstdint>

namespace engine {

using LayerMask = uint32_t;

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// Every layer but "Ignore Raycast" (2): the mask queries use unless told.
inline constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycastLayer);

}  // namespace engine
