// The garage on the real bikes and riders: the workshop's part variants and
// paint on the bike templates and the menu's showroom bikes, the workshop
// bay of the riding scene, and the outfit on the rider, across a restart
// and between a host and a joined peer.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "content/BikeHud.h"
#include "content/GameContent.h"
#include "content/city/CityLayout.h"
#include "content/garage/PartVariants.h"
#include "content/garage/WorkshopBooth.h"
#include "content/look/Showroom.h"
#include "content/moto/MotoTemplates.h"
#include "content/options/OptionsPanel.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkTransport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/EventSystem.h"
#include "game/common/HoldStill.h"
#include "game/common/Tags.h"
#include "game/garage/AcionarBotao.h"
#include "game/garage/ActivateFirstObjectOnly.h"
#include "game/garage/BikeColour.h"
#include "game/garage/ManterObjetosPorCategoria.h"
#include "tests/game/moto/HostedBike.h"

namespace {

using namespace engine;
using Ridcore::ActivateFirstObjectOnly;
using Ridcore::BikeColour;
namespace Moto = Ridcore::MotoTemplates;

// A World with the game's templates on a ground, its preferences in `path`
// (a second one on the same file is the game restarted), or in memory.
struct Stage {
  // Shared with the World as a log sink, so a test can search the captured lines. Declared before
  // the World, it is destroyed after it.
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  std::unique_ptr<World> world = std::make_unique<World>();
  NetworkManager* manager = nullptr;

  explicit Stage(const std::string& path = {}) {
    world->log().addSink(log);
    // The preferences open before any content is registered or any bike is made, so the stored
    // choices are there by the time a bike looks for them.
    if (!path.empty()) world->system<PrefsSystem>().open(path);
    Ridcore::RegisterGameContent(*world, {});
    GameObject& ground = world->CreateGameObject("Chao");
    ground.transform().setPosition({0, -0.5f, 0});
    // One metre thick and centred at y = -0.5, so its top lies at y = 0. A bike made at the
    // default height of one wheel radius therefore starts with its wheels touching the ground.
    ground.AddComponent<BoxCollider>().setSize({400, 1, 400});
    GameObject& network = world->CreateGameObject("Network");
    network.AddComponent<NetworkTransport>();
    manager = &network.AddComponent<NetworkManager>();
    manager->AddNetworkTemplate(Moto::kStreetBike);
  }
  PlayerPrefs& prefs() { return Prefs(*world); }
  GameObject& bike(const char* name = Moto::kStreetBike, Vec3 at = {0, Moto::kWheelRadius, 0}) {
    return *world->Instantiate(name, at, math::kIdentity);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world->step(1.0 / 60);
  }
};

// A preferences file named after the running test, so tests don't read each other's choices. It is
// removed on construction, in case an earlier run left one behind, and again on destruction.
// Declare it before every Stage that opens it, so that those Worlds are gone before the file is
// deleted.
struct PrefsFile {
  std::string path = ::testing::TempDir() + "garage-content-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
  PrefsFile() { std::remove(path.c_str()); }
  ~PrefsFile() { std::remove(path.c_str()); }
};

// The shown model of each slot, by name; "" when none or several are shown.
std::vector<std::string> ShownParts(const GameObject& model) {
  const auto* holder = model.GetComponentInChildren<ActivateFirstObjectOnly>();
  std::vector<std::string> names;
  if (!holder) return names;
  for (const Ridcore::Peca& slot : holder->pecas) {
    std::string shown;
    int count = 0;
    for (const auto& object : slot.objetos) {
      if (object->activeSelf()) {
        shown = object->name();
        ++count;
      }
    }
    // Each slot adds exactly one entry, even an empty one, so positions match the order of pecas
    // and callers can rely on [0] being the exhaust. With two models active the count is 2 and the
    // entry is "", which fails a comparison with either name.
    names.push_back(count == 1 ? shown : "");
  }
  return names;
}

// Searches the whole bike with an explicit stack and returns the material of the first object with
// the part's name, or null when no object has it. The raw pointer serves to compare identity: two
// parts share a paint exactly when their pointers are equal.
Material* PaintOf(GameObject& bike, const char* part = Ridcore::PartVariants::kFairing) {
  std::vector<Transform*> open{&bike.transform()};
  while (!open.empty()) {
    Transform* t = open.back();
    open.pop_back();
    if (t->gameObject().name() == part) return t->gameObject().GetComponent<MeshRenderer>()->sharedMaterial().get();
    for (Transform* child : t->children()) open.push_back(child);
  }
  return nullptr;
}

TEST(GarageContent, EachSlotCyclesItsModelsAndTheChoiceShowsOnTheMenuBikeAndInTheRideAfterARestart) {
  PrefsFile file;
  {
    // The inner block ends this World before the second one opens the same file, which is what
    // makes the second a restart.
    Stage first(file.path);
    GameObject& bike = first.bike();
    first.frames(2);
    EXPECT_EQ(ShownParts(bike), (std::vector<std::string>{"Escapamento", "Banco", "Carenagem"}));
    ActivateFirstObjectOnly& holder = *bike.GetComponent<ActivateFirstObjectOnly>();
    struct Step {
      const char* slot;
      std::vector<std::string> shown;
    };
    // The rows build on each other, as each press starts from the state the previous row left.
    // Three presses on the exhaust go sport, double, stock; the fourth leaves it on sport. Every
    // slot ends on a model other than its stock one, so a restart that lost the choices could not
    // pass by showing the defaults.
    for (const Step& step : std::vector<Step>{
             {"Escapamento", {"EscapamentoEsportivo", "Banco", "Carenagem"}},
             {"Escapamento", {"EscapamentoDuplo", "Banco", "Carenagem"}},
             {"Escapamento", {"Escapamento", "Banco", "Carenagem"}},  // round to the stock one
             {"Escapamento", {"EscapamentoEsportivo", "Banco", "Carenagem"}},
             {"Banco", {"EscapamentoEsportivo", "BancoTouring", "Carenagem"}},
             {"Banco", {"EscapamentoEsportivo", "BancoSolo", "Carenagem"}},
             {"Carenagem", {"EscapamentoEsportivo", "BancoSolo", "CarenagemEsportiva"}},
             {"Carenagem", {"EscapamentoEsportivo", "BancoSolo", "CarenagemClassica"}},
         }) {
      holder.AlterarObjeto(step.slot);
      EXPECT_EQ(ShownParts(bike), step.shown) << step.slot;
    }
  }
  Stage restarted(file.path);
  GameObject& ride = restarted.bike();
  // Uses the same preferences as the street bike but must still show the stock parts: choices are
  // kept per bike model.
  GameObject& sport = restarted.bike(Moto::kSportBike, {5, Moto::kWheelRadius, 0});
  GameObject& showroom = Ridcore::Showroom::BikeOnShow(*restarted.world, 0);
  Ridcore::PartVariants::FitShowpiece(*restarted.world, showroom, 0);
  restarted.frames(2);
  const std::vector<std::string> chosen{"EscapamentoEsportivo", "BancoSolo", "CarenagemClassica"};
  EXPECT_EQ(ShownParts(ride), chosen);
  EXPECT_EQ(ShownParts(showroom), chosen) << "the menu's bike 0 is the street bike";
  EXPECT_EQ(ShownParts(sport), (std::vector<std::string>{"Escapamento", "Banco", "Carenagem"}));
}

TEST(GarageContent, EveryBikeCopyPaintsItsBodyworkWithAPaintOfItsOwn) {
  Stage s;
  GameObject& a = s.bike();
  GameObject& b = s.bike(Moto::kStreetBike, {5, Moto::kWheelRadius, 0});
  s.frames(1);
  Material* paintA = PaintOf(a);
  Material* paintB = PaintOf(b);
  ASSERT_TRUE(paintA && paintB);
  EXPECT_NE(paintA, paintB);
  EXPECT_EQ(PaintOf(a, "Paralama"), paintA) << "the front cowl is bodywork too";
  EXPECT_EQ(a.GetComponent<BikeColour>()->paint.get(), paintA);
  // A copy of the value, not a reference, so the check after repainting the first bike compares
  // with the colour from before.
  const Vec4 before = paintB->color();
  paintA->setColor({0, 0.5f, 1, 1});
  EXPECT_EQ(paintB->color(), before);
  EXPECT_EQ(before, Moto::kStreetLook.paint);
}

TEST(GarageContent, TheStoredPaintAndOutfitGoOnThisPeersBikeOnlyNotOnAnotherRidersCopy) {
  // Two Worlds with separate in-memory preferences stand for two players. Their stored paints and
  // shirts differ, so a choice applied on the wrong peer shows up as a wrong colour or name.
  Stage host, client;
  host.prefs().SetString("CorMoto_MotoRua", "0.100,0.900,0.100,1.000");
  host.prefs().SetInt("CamisaSelecionada", 2);
  client.prefs().SetString("CorMoto_MotoRua", "0.000,0.500,1.000,1.000");
  client.prefs().SetInt("CamisaSelecionada", 1);
  ASSERT_TRUE(Ridcore::testing::HostBikeAndJoin(*host.world, *host.manager, *client.world, *client.manager,
                                                [&](int n) {
                                                  // Both Worlds advance one frame at a time in turn,
                                                  // so neither side runs ahead while the client joins.
                                                  for (int i = 0; i < n; ++i) {
                                                    host.frames(1);
                                                    client.frames(1);
                                                  }
                                                }));
  GameObject& own = host.world->FindObjectOfType<BikeColour>()->gameObject();
  GameObject& copy = client.world->FindObjectOfType<BikeColour>()->gameObject();
  EXPECT_EQ(PaintOf(own)->color(), Vec4(0.1f, 0.9f, 0.1f, 1));
  EXPECT_EQ(PaintOf(copy)->color(), Moto::kStreetLook.paint) << "the client's paint is not the host's rider's";
  // Joins the names of all active shirts of all riders in a World. Equality with a single name
  // thus also proves that just one shirt is on.
  auto worn = [](World& world) {
    std::string shirts;
    for (const auto* keeper : world.FindObjectsOfType<Ridcore::ManterObjetosPorCategoria>()) {
      for (const auto& shirt : keeper->camisas) {
        if (shirt->activeSelf()) shirts += shirt->name();
      }
    }
    return shirts;
  };
  EXPECT_EQ(worn(*host.world), "Moletom");
  // The client's own stored index 1 would be CamisaTime, so Jaqueta shows that its choice did not
  // leak onto the host's rider.
  EXPECT_EQ(worn(*client.world), "Jaqueta") << "another rider's copy wears the first shirt";

  // A booth on the client never takes the host rider's bike, even tagged and within reach.
  copy.setTag(Ridcore::Tags::kPlayer);
  GameObject& boothObject = client.world->CreateGameObject("Cabine");
  // Placed exactly on the bike, so neither distance nor tag can be the reason the booth ignores
  // it; what remains is that the bike belongs to the other peer.
  boothObject.transform().setPosition(copy.transform().position());
  auto& booth = boothObject.AddComponent<Ridcore::AcionarBotao>();
  booth.tagDoAlvo = Ridcore::Tags::kPlayer;
  client.frames(2);
  EXPECT_FALSE(booth.alvoProximo);
  EXPECT_FALSE(booth.motoRigidbody.alive());
}

TEST(GarageContent, TheRiderInTheRideWearsEachStoredChoiceWithItsSleevesLegsAndSecondShoe) {
  struct Case {
    const char* key;
    int index;
    const char* model;
    std::vector<std::string> followers;  // pieces on other bones that come with it
  };
  for (const Case& c : std::vector<Case>{
           {"BoneSelecionado", 3, "Gorro", {}},
           {"CamisaSelecionada", 1, "CamisaTime",
            {"CamisaTime.mixamorig:LeftArm", "CamisaTime.mixamorig:RightArm", "CamisaTime.mixamorig:LeftForeArm"}},
           {"CalcaSelecionada", 2, "Bermuda", {"Bermuda.mixamorig:LeftUpLeg", "Bermuda.mixamorig:RightLeg"}},
           {"TenisSelecionado", 1, "Bota", {"Bota.mixamorig:RightFoot"}},
           {"OculosSelecionado", 2, "Aviador", {}},
       }) {
    Stage s;
    // Set before the bike is made, on a fresh Stage for each case, so no choice carries over from
    // the case before.
    s.prefs().SetInt(c.key, c.index);
    GameObject& bike = s.bike();
    s.frames(3);
    size_t followersShown = 0;
    // The followers hang from other bones than the main model, so the whole bike is searched by
    // name. Only active ones count, and a missing piece leaves the count short just as a hidden
    // one does.
    std::vector<Transform*> open{&bike.transform()};
    while (!open.empty()) {
      Transform* t = open.back();
      open.pop_back();
      for (const std::string& follower : c.followers) {
        if (t->gameObject().name() == follower && t->gameObject().activeSelf()) ++followersShown;
      }
      for (Transform* child : t->children()) open.push_back(child);
    }
    EXPECT_EQ(followersShown, c.followers.size()) << c.key;
    const auto* keeper = bike.GetComponentInChildren<Ridcore::ManterObjetosPorCategoria>();
    ASSERT_TRUE(keeper) << c.key;
    // Starts false, so a model absent from all five lists fails the same way as one that is
    // present but switched off.
    bool modelShown = false;
    for (const auto* list : {&keeper->bones, &keeper->camisas, &keeper->calcas, &keeper->tenis, &keeper->oculos}) {
      for (const auto& model : *list) {
        if (model->name() == c.model) modelShown = model->activeSelf();
      }
    }
    EXPECT_TRUE(modelShown) << c.key;
  }
}

// The riding scene's bay with its HUD neighbours and this peer's bike in it.
struct Bay {
  Stage s;
  GameObject* bike = nullptr;
  explicit Bay(const std::string& path = {}) : s(path) {
    s.world->system<EventSystem>();
    Ridcore::BikeHud::Build(*s.world);
    Ridcore::OptionsPanel::AddToRidingScene(*s.world, 4);
    Ridcore::WorkshopBooth::Build(*s.world);
    const Vec3 at = Ridcore::CityLayout::Default().anchor(Ridcore::CityLayout::kAnchorWorkshop)->position;
    bike = &s.bike(Moto::kStreetBike, at + Vec3(0, Moto::kWheelRadius, -1));
    // The tag goes on before the frames run: the booth looks for its target by tag, and the enter
    // button is expected to be showing once the Bay is built.
    bike->setTag(Ridcore::Tags::kPlayer);
    s.frames(3);
  }
  // Splits at the first slash: the World finds the root and the root's transform finds the rest.
  // "CanvasCabine/EntrarOficina" gives the root "CanvasCabine" and the child "EntrarOficina". The
  // path needs a slash and must name an existing object, since the results are dereferenced
  // unchecked.
  GameObject& find(const std::string& path) {
    const auto slash = path.find('/');
    GameObject* root = s.world->Find(path.substr(0, slash));
    return root->transform().Find(path.substr(slash + 1))->gameObject();
  }
  // Invokes the click handler directly, without touch input or a frame step, so the checks after a
  // press see what the handler did at once.
  void press(const std::string& path) { find(path).GetComponent<Button>()->onClick().Invoke(); }
};

TEST(GarageContent, TheBayHoldsTheBikePutsTheRespawnControlsAwayAndPaintsThisBike) {
  PrefsFile file;
  {
    Bay bay(file.path);
    // Fetched while the canvas is still on and kept as a reference, so its state can be checked
    // after the bay switches it off.
    GameObject& options = *bay.s.world->Find("CanvasOpcoes");
    Rigidbody& body = *bay.bike->GetComponent<Rigidbody>();
    EXPECT_TRUE(bay.find("CanvasCabine/EntrarOficina").activeSelf());
    bay.press("CanvasCabine/EntrarOficina");
    EXPECT_TRUE(Ridcore::HoldStill::isHeld(body, Ridcore::HoldStill::kWorkshop));
    EXPECT_FALSE(options.activeSelf());

    bay.press("PersonalizacaoOficina/CanvasOficina/Painel/Escapamento");
    EXPECT_EQ(ShownParts(*bay.bike)[0], "EscapamentoEsportivo");
    bay.press("PersonalizacaoOficina/CanvasOficina/Painel/Cor");
    auto* picker = bay.s.world->FindObjectOfType<ColorPicker>();
    ASSERT_TRUE(picker->isOpen());
    // Channel 1 is green. Only it moves, so the confirmed colour keeps the red 0.750 and blue
    // 0.080 the bike already had, as the log line below shows.
    picker->channelSlider(1).setValue(0.6f);
    picker->confirmButton().onClick().Invoke();
    EXPECT_NEAR(PaintOf(*bay.bike)->color().y, 0.6f, 1e-6);
    EXPECT_TRUE(bay.s.log->contains("Cor confirmada: RGBA(0.750, 0.600, 0.080, 1.000)", LogLevel::Info));

    bay.press("CanvasCabineSaida/SairOficina");
    EXPECT_FALSE(Ridcore::HoldStill::isHeld(body, Ridcore::HoldStill::kWorkshop));
    EXPECT_TRUE(options.activeSelf());
    EXPECT_FALSE(picker->isOpen());
  }
  Stage restarted(file.path);
  GameObject& bike = restarted.bike();
  restarted.frames(2);
  EXPECT_EQ(PaintOf(bike)->color(), Vec4(0.75f, 0.6f, 0.08f, 1));
  EXPECT_EQ(ShownParts(bike)[0], "EscapamentoEsportivo");
}

}  // namespace
