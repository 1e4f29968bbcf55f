#pragma once
// The workshop's parts on a bike model: the exhaust, the seat and the
// fairing each get alternative models beside the stock piece of the bike
// model (found by its object name), and a part-slot holder that shows one of
// each. The bodywork gets the bike's own copy of its paint (a recolour
// repaints this bike only), which takes the stored colour at its start.
//
// A bike's holder id is its template's name, so the menu's showroom bike i
// and the riding scene's bike i show the same parts.
//
//   Escapamento  stock (chrome, low), EscapamentoEsportivo (black, high), EscapamentoDuplo (twin pipes)
//   Banco        stock (black), BancoTouring (brown, with a backrest), BancoSolo (with a tail cowl)
//   Carenagem    stock, CarenagemEsportiva (side panels, belly pan), CarenagemClassica (round tank)

#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Ridcore::PartVariants {

inline constexpr const char* kExhaust = "Escapamento";
inline constexpr const char* kSeat = "Banco";
inline constexpr const char* kFairing = "Carenagem";

// The name a player reads for a part model ("Esportivo"), from its object's
// name; the stock pieces read "Original".
std::string DisplayName(const std::string& modelName);

// Fits the parts to a bike model whose root is `root`.
void Fit(engine::World& world, engine::GameObject& root, const std::string& holderId);
// Fits them to the menu's showroom bike `index` (its model under "Moto").
void FitShowpiece(engine::World& world, engine::GameObject& showpiece, int index);

}  // namespace Ridcore::PartVariants
