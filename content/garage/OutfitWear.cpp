/*
 * Builds the rider's clothing as primitive models hung on the body's bones and sorts them into the
 * outfit lists. Shape functions such as Shirt and Shoes return Parts, a bone with its material
 * layers; Wardrobe turns a list of Parts into objects through BuildModel and hands back a handle
 * to the first, the principal. The other parts are paired with that principal in the SkinAtivacao
 * component, which therefore has to exist before a model is made. Dress runs the whole catalogue
 * and leaves the list entries switched off; Wear adds the keeper first so that Dress can fill the
 * keeper's own lists.
 */
#include "content/garage/OutfitWear.h"

#include <memory>
#include <vector>

#include "content/Visuals.h"
#include "content/garage/PieceBuilder.h"
#include "content/rider/RiderBody.h"
#include "engine/core/World.h"
#include "game/garage/ManterObjetosPorCategoria.h"
#include "game/garage/SkinAtivacao.h"

namespace Ridcore::OutfitWear {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
namespace Body = RiderBody;

namespace {

const Vec4 kSkin{0.86f, 0.66f, 0.52f, 1};

// Prefixes material names with "roupa."; mesh keys are separate and get their prefix in
// BuildModel. Layers that ask for the same name should pass the same colour, as the hoodie's hood
// and body do.
struct Colours {
  Visuals& v;
  std::shared_ptr<engine::Material> operator()(const std::string& name, const Vec4& c) const {
    return v.colour("roupa." + name, c);
  }
};

// One model of a category: the principal piece and the pieces that follow it on other bones.
struct Part {
  const char* bone;
  std::vector<PieceLayer> layers;
};

class Wardrobe {
 public:
  Wardrobe(engine::World& world, const std::map<std::string, GameObject*>& bones, SkinAtivacao& skin)
      : world_(world), bones_(bones), skin_(skin) {}

  // The model `name`: its first part is the principal, the rest its dependents.
  engine::Handle<GameObject> model(const std::string& name, const std::vector<Part>& parts) {
    GameObject* principal = nullptr;
    for (size_t i = 0; i < parts.size(); ++i) {
      const auto bone = bones_.find(parts[i].bone);
      // A bone the map lacks drops that part and the loop goes on. If it was part 0, no principal
      // is set and the returned handle is built from null.
      if (bone == bones_.end()) continue;
      // Part 0 takes the plain model name and the others add their bone, so the pieces of one
      // model can be told apart.
      GameObject& piece = BuildModel(world_, bone->second->transform(), i == 0 ? name : name + "." + parts[i].bone,
                                     parts[i].layers);
      if (i == 0) {
        principal = &piece;
      } else if (principal) {
        // Records which principal the piece follows; one shirt yields four such pairs, two upper
        // arms and two forearms.
        skin_.paresDeObjetos.push_back({*principal, piece});
      }
    }
    if (principal) principal->SetActive(false);
    return principal;
  }
  // An empty model: wearing nothing of the category.
  engine::Handle<GameObject> nothing(const std::string& name, const char* bone) {
    const auto found = bones_.find(bone);
    if (found == bones_.end()) return {};
    // Wearing nothing is a real, empty object rather than a null handle, so entry 0 of the caps
    // and glasses can be switched on and off like the rest.
    GameObject& empty = world_.CreateGameObject(name, &found->second->transform());
    empty.SetActive(false);
    return empty;
  }

 private:
  engine::World& world_;
  const std::map<std::string, GameObject*>& bones_;
  SkinAtivacao& skin_;
};

// Head bone frame: the head sphere (radius 0.11) centred 0.11 above it.
std::vector<PieceLayer> Cap(const Colours& c, const std::string& key, const Vec4& colour, float brimSide) {
  // brimSide is 1 for a brim in front and -1 for one at the back: it flips both the offset (z 0.13
  // or -0.13) and the tilt (-6 or 6 degrees). The dome spans y 0.09 to 0.24, and the button is
  // centred on its top.
  return {{key, c(key, colour), [brimSide](PieceBuilder& p) {
             p.blob({0, 0.165f, -0.005f}, {0.238f, 0.15f, 0.245f});
             p.box({0, 0.15f, 0.13f * brimSide}, {0.19f, 0.014f, 0.12f}, {-6 * brimSide, 0, 0});
           }},
          {key + ".botao", c("botao", {0.1f, 0.1f, 0.1f, 1}),
           [](PieceBuilder& p) { p.blob({0, 0.24f, -0.005f}, {0.03f, 0.02f, 0.03f}); }}};
}

std::vector<PieceLayer> Beanie(const Colours& c) {
  return {{"gorro", c("gorro", {0.95f, 0.45f, 0.1f, 1}), [](PieceBuilder& p) {
             p.blob({0, 0.175f, -0.005f}, {0.24f, 0.19f, 0.245f});
             // At the cuff's lower edge, y 0.125, the ellipsoid above has narrowed to a half-width
             // of about 0.102, so the 0.121 tube stands out as a fold.
             p.tube({0, 0.125f, -0.005f}, {0, 0.16f, -0.005f}, 0.121f);  // turned-up cuff
           }}};
}

std::vector<PieceLayer> Glasses(const Colours& c, const std::string& key, const Vec4& frame, const Vec4& lens,
                                float lensWidth) {
  return {{key, c(key, frame), [lensWidth](PieceBuilder& p) {
             p.box({0, 0.125f, 0.112f}, {0.05f, 0.01f, 0.01f});  // bridge
             for (const float x : {-1.0f, 1.0f}) {
               p.box({x * 0.095f, 0.125f, 0.06f}, {0.008f, 0.012f, 0.1f});  // arms
               // The lens's inner edge stays at 0.03 whatever its width. With lensWidth 0.06 the
               // lens runs from x 0.03 to 0.09 and this bar, 0.01 wider, from 0.025 to 0.095, so
               // it meets the bridge's end at 0.025.
               p.box({x * (0.03f + lensWidth * 0.5f), 0.14f, 0.112f}, {lensWidth + 0.01f, 0.01f, 0.012f});
             }
           }},
          {key + ".lentes", c(key + ".lentes", lens), [lensWidth](PieceBuilder& p) {
             for (const float x : {-1.0f, 1.0f}) {
               p.box({x * (0.03f + lensWidth * 0.5f), 0.118f, 0.113f}, {lensWidth, 0.045f, 0.01f});
             }
           }}};
}

// Spine frame: the stock torso box (0.38 x 0.46 x 0.24) centred 0.27 up.
std::vector<Part> Shirt(const Colours& c, const std::string& key, const Vec4& colour, const Vec4& trim, bool longSleeves,
                        bool sleeveless) {
  const auto body = c(key, colour);
  const auto skin = c("pele", kSkin);
  // The spine must come first: model() makes part 0 the principal, and Hoodie adds its hood to
  // parts[0]. The box is 0.02 wider and deeper than the stock torso, so the torso stays covered.
  std::vector<Part> parts{{Body::kSpine,
                           {{key, body, [](PieceBuilder& p) { p.box({0, 0.27f, 0}, {0.4f, 0.47f, 0.26f}); }},
                            {key + ".faixa", c(key + ".faixa", trim), [](PieceBuilder& p) {
                               // 0.005 wider and deeper than the shirt, so the band stands out
                               // 0.0025 on each side instead of lying in the same plane.
                               p.box({0, 0.33f, 0}, {0.405f, 0.06f, 0.265f});
                             }}}}};
  for (const char* arm : {Body::kLeftArm, Body::kRightArm}) {
    // The key changes with the flag because meshes are cached by key: the bare arm has radius
    // 0.068 and the sleeve 0.073. Left and right share one key and one mesh. The flag is captured
    // by value since the layer is run after this function has returned.
    parts.push_back({arm, {{sleeveless ? "braco.pele" : key + ".manga", sleeveless ? skin : body, [sleeveless](PieceBuilder& p) {
                             p.capsule({0, -0.16f, 0}, sleeveless ? 0.068f : 0.073f, 0.36f);
                           }}}});
  }
  for (const char* forearm : {Body::kLeftForeArm, Body::kRightForeArm}) {
    parts.push_back({forearm, {{longSleeves ? key + ".punho" : "antebraco.pele", longSleeves ? body : skin,
                                [](PieceBuilder& p) { p.capsule({0, -0.15f, 0}, 0.06f, 0.34f); }}}});
  }
  return parts;
}

std::vector<Part> Hoodie(const Colours& c) {
  std::vector<Part> parts = Shirt(c, "moletom", {0.5f, 0.52f, 0.55f, 1}, {0.35f, 0.36f, 0.4f, 1}, true, false);
  parts[0].layers.push_back({"moletom.capuz", c("moletom", {0.5f, 0.52f, 0.55f, 1}),
                             [](PieceBuilder& p) { p.blob({0, 0.52f, -0.12f}, {0.3f, 0.14f, 0.14f}); }});
  return parts;
}

// Hips frame: the pelvis box (0.34 x 0.2 x 0.24); legs down -y from their bones.
std::vector<Part> Trousers(const Colours& c, const std::string& key, const Vec4& colour, bool shorts, bool kneePads) {
  const auto cloth = c(key, colour);
  std::vector<Part> parts{{Body::kHips, {{key, cloth, [](PieceBuilder& p) { p.box({0, 0, 0}, {0.36f, 0.21f, 0.26f}); }}}}};
  for (const char* thigh : {Body::kLeftUpLeg, Body::kRightUpLeg}) {
    std::vector<PieceLayer> layers;
    if (shorts) {
      // Both capsules start 0.04 above the bone. The skin reaches down to -0.46 and the cloth,
      // 0.008 thicker, to -0.26, so the leg is bare below the hem.
      layers.push_back({"coxa.pele", c("pele", kSkin), [](PieceBuilder& p) { p.capsule({0, -0.21f, 0}, 0.089f, 0.5f); }});
      layers.push_back({key + ".curta", cloth, [](PieceBuilder& p) { p.capsule({0, -0.11f, 0}, 0.097f, 0.3f); }});
    } else {
      layers.push_back({key + ".coxa", cloth, [](PieceBuilder& p) { p.capsule({0, -0.21f, 0}, 0.091f, 0.5f); }});
    }
    parts.push_back({thigh, std::move(layers)});
  }
  for (const char* shin : {Body::kLeftLeg, Body::kRightLeg}) {
    std::vector<PieceLayer> layers{{shorts ? "canela.pele" : key + ".canela", shorts ? c("pele", kSkin) : cloth,
                                    [](PieceBuilder& p) { p.capsule({0, -0.2f, 0}, 0.075f, 0.46f); }}};
    if (kneePads) {
      layers.push_back({key + ".joelheira", c("joelheira", {0.25f, 0.25f, 0.27f, 1}),
                        [](PieceBuilder& p) { p.box({0, -0.04f, 0.06f}, {0.12f, 0.14f, 0.06f}); }});
    }
    parts.push_back({shin, std::move(layers)});
  }
  return parts;
}

// Foot frame: the stock boot box (0.11 x 0.1 x 0.26) 0.04 down, 0.06 forward.
std::vector<Part> Shoes(const Colours& c, const std::string& key, const Vec4& upper, const Vec4& sole, float height) {
  std::vector<Part> parts;
  for (const char* foot : {Body::kLeftFoot, Body::kRightFoot}) {
    parts.push_back({foot,
                     {{key, c(key, upper), [height](PieceBuilder& p) {
                         // Adding half the height to the centre and the whole to the size keeps
                         // the bottom at -0.07, where the sole begins. With height 0 the top is at
                         // 0.02; the boots' 0.08 raises it to 0.10.
                         p.box({0, -0.025f + height * 0.5f, 0.06f}, {0.12f, 0.09f + height, 0.27f});
                       }},
                      {key + ".sola", c(key + ".sola", sole), [](PieceBuilder& p) {
                         p.box({0, -0.085f, 0.065f}, {0.125f, 0.03f, 0.285f});
                         p.box({0, -0.03f, 0.07f}, {0.125f, 0.018f, 0.12f}, {0, 0, 0});  // side stripe
                       }}}});
  }
  return parts;
}

}  // namespace

void Dress(engine::World& world, GameObject& owner, const std::map<std::string, GameObject*>& bones,
           OutfitLists& lists) {
  auto& skin = owner.AddComponent<SkinAtivacao>();
  Wardrobe wardrobe(world, bones, skin);
  const Colours c{Visuals::Of(world)};

  // The selector and the keepers share these positions, so inserting an entry shifts the ones
  // after it. Index 0 is the bare head.
  lists.bones = {wardrobe.nothing("SemBone", Body::kHead),
                 wardrobe.model("BoneVermelho", {{Body::kHead, Cap(c, "bone.vermelho", {0.85f, 0.1f, 0.1f, 1}, 1)}}),
                 wardrobe.model("BonePreto", {{Body::kHead, Cap(c, "bone.preto", {0.08f, 0.08f, 0.09f, 1}, -1)}}),
                 wardrobe.model("Gorro", {{Body::kHead, Beanie(c)}})};
  lists.camisas = {
      wardrobe.model("Jaqueta", Shirt(c, "jaqueta", {0.12f, 0.16f, 0.38f, 1}, {0.9f, 0.9f, 0.92f, 1}, true, false)),
      wardrobe.model("CamisaTime", Shirt(c, "camisa.time", {0.8f, 0.12f, 0.1f, 1}, {0.98f, 0.98f, 0.98f, 1}, false, false)),
      wardrobe.model("Moletom", Hoodie(c)),
      wardrobe.model("Regata", Shirt(c, "regata", {0.95f, 0.95f, 0.93f, 1}, {0.1f, 0.45f, 0.8f, 1}, false, true))};
  lists.calcas = {wardrobe.model("Jeans", Trousers(c, "jeans", {0.16f, 0.2f, 0.32f, 1}, false, false)),
                  wardrobe.model("CalcaMoto", Trousers(c, "calca.moto", {0.07f, 0.07f, 0.08f, 1}, false, true)),
                  wardrobe.model("Bermuda", Trousers(c, "bermuda", {0.62f, 0.55f, 0.38f, 1}, true, false))};
  lists.tenis = {wardrobe.model("TenisBranco", Shoes(c, "tenis.branco", {0.95f, 0.95f, 0.95f, 1}, {0.8f, 0.1f, 0.1f, 1}, 0)),
                 wardrobe.model("Bota", Shoes(c, "bota", {0.1f, 0.08f, 0.07f, 1}, {0.03f, 0.03f, 0.03f, 1}, 0.08f)),
                 wardrobe.model("TenisCorrida", Shoes(c, "tenis.corrida", {0.15f, 0.35f, 0.85f, 1}, {0.97f, 0.97f, 0.97f, 1}, 0)),
                 wardrobe.model("TenisCano", Shoes(c, "tenis.cano", {0.8f, 0.1f, 0.12f, 1}, {0.97f, 0.97f, 0.97f, 1}, 0.06f))};
  lists.oculos = {wardrobe.nothing("SemOculos", Body::kHead),
                  wardrobe.model("OculosEscuros", {{Body::kHead, Glasses(c, "oculos.escuros", {0.05f, 0.05f, 0.05f, 1},
                                                                          {0.08f, 0.08f, 0.1f, 1}, 0.06f)}}),
                  wardrobe.model("Aviador", {{Body::kHead, Glasses(c, "oculos.aviador", {0.85f, 0.7f, 0.25f, 1},
                                                                    {0.2f, 0.4f, 0.25f, 1}, 0.062f)}}),
                  wardrobe.model("OculosRedondos", {{Body::kHead, Glasses(c, "oculos.redondos", {0.2f, 0.2f, 0.22f, 1},
                                                                           {0.45f, 0.7f, 0.95f, 1}, 0.05f)}})};
}

void Wear(engine::World& world, GameObject& rider, const std::map<std::string, GameObject*>& bones) {
  auto& keeper = rider.AddComponent<ManterObjetosPorCategoria>();
  Dress(world, rider, bones, keeper);
}

}  // namespace Ridcore::OutfitWear
