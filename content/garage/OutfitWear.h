#pragma once
// The rider's outfit models on the rider body's bones, one list per outfit
// category in the order the selector's and every keeper's lists share:
//
//   caps      none, red cap, black cap worn backwards, orange beanie
//   shirts    blue jacket, red jersey, grey hoodie, white tank top
//   trousers  jeans, black riding trousers with knee pads, khaki shorts
//   sneakers  white, black boots, blue runners, red high-tops
//   glasses   none, black sunglasses, aviators, round blue glasses
//
// A shirt's sleeves, the trousers' legs and the right shoe hang on their own
// bones and follow the piece they belong to (the torso, the pelvis, the
// left shoe) through a dependents component.

#include <map>
#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore {
struct OutfitLists;
}

namespace Ridcore::OutfitWear {

// Dresses the bones (RiderBody's names) with every model, fills `lists` with
// them and adds the dependents component to `owner`.
void Dress(engine::World& world, engine::GameObject& owner, const std::map<std::string, engine::GameObject*>& bones,
           OutfitLists& lists);
// Dresses the bones and puts the outfit keeper on `rider`.
void Wear(engine::World& world, engine::GameObject& rider, const std::map<std::string, engine::GameObject*>& bones);

}  // namespace Ridcore::OutfitWear
