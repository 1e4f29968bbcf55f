/*
 * Gives a bike model alternative exhausts, seats and fairings, and a paint of its own. Fit first
 * copies the stock fairing's material and swaps the copy into the renderers that shared it, then
 * builds the variants, some of which take that same paint. Slot gathers a part's stock piece and
 * its hidden variants for the ActivateFirstObjectOnly component, and BikeColour receives the paint
 * together with its colour key. FitShowpiece is a route into Fit for the menu's bikes. Variant
 * meshes are shared between bikes through their keys, while the paint is not.
 */
#include "content/garage/PartVariants.h"

#include <functional>
#include <memory>
#include <vector>

#include "content/Visuals.h"
#include "content/garage/PieceBuilder.h"
#include "content/moto/MotoTemplates.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/common/PrefKeys.h"
#include "game/garage/ActivateFirstObjectOnly.h"
#include "game/garage/BikeColour.h"

namespace Ridcore::PartVariants {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;

namespace {

// The bike model's frame: origin at the rear axle, the front axle kWheelbase ahead.
constexpr float w = MotoTemplates::kWheelbase;
constexpr float r = MotoTemplates::kWheelRadius;
constexpr float seatY = r * 1.45f;

const Vec4 kChrome{0.86f, 0.87f, 0.9f, 1};
const Vec4 kCarbon{0.1f, 0.1f, 0.11f, 1};
const Vec4 kLeatherBrown{0.36f, 0.2f, 0.1f, 1};
const Vec4 kStitching{0.85f, 0.75f, 0.55f, 1};
const Vec4 kSeatBlack{0.07f, 0.07f, 0.08f, 1};

// Depth first, testing a child before its own children; the first match wins. The starting object
// itself is not tested, so a result has a parent, which Variant relies on.
Transform* FindDeep(Transform& under, const std::string& name) {
  for (Transform* child : under.children()) {
    if (child->gameObject().name() == name) return child;
    if (Transform* found = FindDeep(*child, name)) return found;
  }
  return nullptr;
}

void ForEachRenderer(Transform& under, const std::function<void(engine::MeshRenderer&)>& visit) {
  if (auto* renderer = under.gameObject().GetComponent<engine::MeshRenderer>()) visit(*renderer);
  for (Transform* child : under.children()) ForEachRenderer(*child, visit);
}

using Layer = PieceLayer;

GameObject& Variant(engine::World& world, Transform& stock, const std::string& name, const std::vector<Layer>& layers) {
  // Made beside the stock piece, not under it, with the stock's local position and rotation but
  // not its scale; layer coordinates are thus read in the stock piece's frame.
  GameObject& variant = BuildModel(world, *stock.parent(), name, layers);
  variant.transform().setLocalPosition(stock.localPosition());
  variant.transform().setLocalRotation(stock.localRotation());
  return variant;
}

std::vector<Layer> SportExhaust(Visuals& v) {
  return {{"escapamento.esportivo", v.colour("garagem.carbono", kCarbon),
           [](PieceBuilder& p) {
             p.tube({0.1f, -0.04f, w * 0.66f}, {0.17f, 0.06f, w * 0.36f}, 0.032f);
             // Starts where the first tube ends. The can's front sits at w * 0.24, ahead of this
             // tube's end at w * 0.2, so the pipe runs into the can without a gap.
             p.tube({0.17f, 0.06f, w * 0.36f}, {0.15f, 0.3f, w * 0.2f}, 0.034f);
             p.tube({0.15f, 0.27f, w * 0.24f}, {0.12f, 0.4f, -0.08f}, 0.08f);  // the can under the tail
           }},
          {"escapamento.esportivo.ponteira", v.colour("garagem.cromado", kChrome),
           [](PieceBuilder& p) { p.tube({0.12f, 0.4f, -0.07f}, {0.118f, 0.415f, -0.13f}, 0.05f); }}};
}

std::vector<Layer> TwinExhaust(Visuals& v) {
  return {{"escapamento.duplo", v.colour("garagem.cromado", kChrome),
           [](PieceBuilder& p) {
             for (const float x : {-0.19f, 0.19f}) {
               p.tube({x * 0.5f, -0.04f, w * 0.66f}, {x, 0.0f, w * 0.34f}, 0.03f);
               p.tube({x, 0.0f, w * 0.36f}, {x, 0.12f, -0.12f}, 0.048f);
             }
           }},
          {"escapamento.duplo.ponteiras", v.colour("garagem.carbono", kCarbon), [](PieceBuilder& p) {
             for (const float x : {-0.19f, 0.19f}) p.tube({x, 0.115f, -0.1f}, {x, 0.128f, -0.18f}, 0.055f);
           }}};
}

std::vector<Layer> TouringSeat(Visuals& v) {
  return {{"banco.touring", v.colour("garagem.couro", kLeatherBrown),
           [](PieceBuilder& p) {
             p.box({0, seatY + 0.03f, w * 0.4f}, {0.34f, 0.13f, 0.64f}, {3, 0, 0});
             p.box({0, seatY + 0.16f, w * 0.13f}, {0.3f, 0.2f, 0.12f}, {-12, 0, 0});  // backrest
           }},
          {"banco.touring.costura", v.colour("garagem.costura", kStitching), [](PieceBuilder& p) {
             p.box({0, seatY + 0.1f, w * 0.42f}, {0.345f, 0.015f, 0.5f}, {3, 0, 0});
           }}};
}

std::vector<Layer> SoloSeat(Visuals& v, const std::shared_ptr<engine::Material>& paint) {
  return {{"banco.solo", v.colour("garagem.banco", kSeatBlack),
           [](PieceBuilder& p) { p.box({0, seatY + 0.01f, w * 0.5f}, {0.28f, 0.09f, 0.36f}, {3, 0, 0}); }},
          {"banco.solo.rabeta", paint, [](PieceBuilder& p) {
             p.blob({0, seatY + 0.08f, w * 0.22f}, {0.3f, 0.2f, 0.36f}, {10, 0, 0});
           }}};
}

std::vector<Layer> SportFairing(Visuals& v, const std::shared_ptr<engine::Material>& paint) {
  return {{"carenagem.esportiva", paint,
           [](PieceBuilder& p) {
             p.blob({0, seatY + 0.08f, w * 0.68f}, {0.36f, 0.27f, 0.64f}, {-6, 0, 0});  // tank
             for (const float x : {-0.17f, 0.17f}) {
               p.box({x, seatY - 0.16f, w * 0.72f}, {0.05f, 0.4f, 0.62f}, {-18, 0, 0});  // side panels
             }
             p.box({0, -0.1f, w * 0.6f}, {0.36f, 0.08f, 0.5f});                        // belly pan
             p.box({0, seatY + 0.05f, w * 0.12f}, {0.2f, 0.16f, 0.5f}, {18, 0, 0});     // raised tail
           }},
          {"carenagem.esportiva.grade", v.colour("garagem.carbono", kCarbon), [](PieceBuilder& p) {
             // The panels' outer face is at x 0.195; a grille centred at 0.197 and 0.01 thick
             // reaches 0.202, so 0.007 of it shows. It shares the panels' -18 degree tilt to stay
             // parallel.
             for (const float x : {-0.197f, 0.197f}) p.box({x, seatY - 0.16f, w * 0.74f}, {0.01f, 0.12f, 0.22f}, {-18, 0, 0});
           }}};
}

std::vector<Layer> ClassicFairing(const std::shared_ptr<engine::Material>& paint) {
  return {{"carenagem.classica", paint, [](PieceBuilder& p) {
             p.blob({0, seatY + 0.1f, w * 0.7f}, {0.44f, 0.32f, 0.74f}, {-4, 0, 0});  // round tank
             for (const float x : {-0.15f, 0.15f}) p.blob({x, seatY - 0.13f, w * 0.42f}, {0.07f, 0.24f, 0.28f});
             p.blob({0, seatY + 0.03f, w * 0.15f}, {0.27f, 0.15f, 0.32f}, {8, 0, 0});  // bobbed tail
           }}};
}

// The part's models: the stock piece first, then its variants.
Peca Slot(engine::World& world, GameObject& root, const char* name,
          const std::vector<std::pair<std::string, std::vector<Layer>>>& variants) {
  Peca slot{name, {}, 0};
  Transform* stock = FindDeep(root.transform(), name);
  // A bike without the piece gets a slot with no objects, since the variants need the stock's
  // place; the other slots are still built.
  if (!stock) {
    world.log().error(std::string("PartVariants: a moto não tem a peça '") + name + "'");
    return slot;
  }
  // Index 0 has to be the stock piece; the variants follow, switched off, in the order given.
  slot.objetos.emplace_back(&stock->gameObject());
  for (const auto& [variantName, layers] : variants) {
    GameObject& variant = Variant(world, *stock, variantName, layers);
    variant.SetActive(false);
    slot.objetos.emplace_back(&variant);
  }
  return slot;
}

}  // namespace

// Any name without a row here reads "Original", not just the stock ones, so a new variant needs
// its row: BancoSolo gives Solo, Banco gives Original.
std::string DisplayName(const std::string& modelName) {
  static const std::vector<std::pair<std::string, std::string>> names{
      {"EscapamentoEsportivo", "Esportivo"}, {"EscapamentoDuplo", "Duplo"},       {"BancoTouring", "Touring"},
      {"BancoSolo", "Solo"},                 {"CarenagemEsportiva", "Esportiva"}, {"CarenagemClassica", "Clássica"}};
  for (const auto& [object, shown] : names) {
    if (object == modelName) return shown;
  }
  return "Original";
}

void Fit(engine::World& world, GameObject& root, const std::string& holderId) {
  Visuals& v = Visuals::Of(world);
  // The bodywork's own paint: a copy of the stock fairing's, put on every piece drawn with that.
  std::shared_ptr<engine::Material> paint;
  if (Transform* fairing = FindDeep(root.transform(), kFairing)) {
    if (auto* renderer = fairing->gameObject().GetComponent<engine::MeshRenderer>()) {
      // Kept in a local because the fairing's own renderer is among those repainted; the
      // comparison has to stay with the old material throughout.
      const std::shared_ptr<engine::Material> shared = renderer->sharedMaterial();
      if (shared) {
        paint = shared->Instantiate();
        ForEachRenderer(root.transform(), [&](engine::MeshRenderer& each) {
          // Compares the material object, not its colour: a piece with a different material of the
          // same colour keeps it.
          if (each.sharedMaterial() == shared) each.setSharedMaterial(paint);
        });
      }
    }
  }
  // Reached when the fairing, its renderer or its material is absent. Copying here too keeps a
  // recolour off the shared garage material.
  if (!paint) paint = v.colour("garagem.pintura", {0.78f, 0.1f, 0.08f, 1})->Instantiate();

  auto& holder = root.AddComponent<ActivateFirstObjectOnly>();
  holder.instanceID = holderId;
  holder.pecas.push_back(Slot(world, root, kExhaust, {{"EscapamentoEsportivo", SportExhaust(v)}, {"EscapamentoDuplo", TwinExhaust(v)}}));
  holder.pecas.push_back(Slot(world, root, kSeat, {{"BancoTouring", TouringSeat(v)}, {"BancoSolo", SoloSeat(v, paint)}}));
  holder.pecas.push_back(
      Slot(world, root, kFairing, {{"CarenagemEsportiva", SportFairing(v, paint)}, {"CarenagemClassica", ClassicFairing(paint)}}));

  auto& colour = root.AddComponent<BikeColour>();
  colour.paint = paint;
  // One holder id names both the parts and the colour, so two bikes given the same id share the
  // colour key.
  colour.colourKey = PrefKeys::kBikeColourPrefix + holderId;
}

void FitShowpiece(engine::World& world, GameObject& showpiece, int index) {
  Transform* model = showpiece.transform().Find("Moto");
  // A missing model or an index outside the menu's bikes leaves the showpiece as it is, without a
  // log entry.
  if (!model || index < 0 || static_cast<size_t>(index) >= MotoTemplates::kMenuBikes.size()) return;
  Fit(world, model->gameObject(), MotoTemplates::kMenuBikes[static_cast<size_t>(index)].templateName);
}

}  // namespace Ridcore::PartVariants
