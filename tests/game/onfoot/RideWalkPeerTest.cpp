// The ride/walk switch with two peers: a host World riding its own bike and
// a client World joined to it over loopback UDP.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/moto/MotoTemplates.h"
#include "content/scenes/FrontDoorUi.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkTransport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/common/GameScripts.h"
#include "game/common/HoldStill.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/onfoot/AtivarPersonagem.h"
#include "game/onfoot/PERSONAGEMANDAR.h"
#include "tests/game/moto/HostedBike.h"

namespace {

using namespace engine;
using Ridcore::ControladorDaMoto;
using Ridcore::HoldStill;

constexpr const char* kBikeTag = "Moto";

// One peer: the game's content, a ground, a network manager that spawns
// street bikes, and the switch wired to a walker stand-in and a button.
struct Peer {
  std::unique_ptr<World> world = std::make_unique<World>();
  NetworkManager* manager = nullptr;
  GameObject* walker = nullptr;
  Button* button = nullptr;
  Ridcore::PERSONAGEMANDAR* modes = nullptr;
  Ridcore::AtivarPersonagem* offer = nullptr;

  Peer() {
    Ridcore::RegisterGameContent(*world, {});
    Ridcore::testing::AddFlatGround(*world, 400);
    manager = &Ridcore::testing::AddBikeNetwork(*world);

    walker = &world->CreateGameObject("Pedestre");
    walker->SetActive(false);
    Canvas& hud = Ridcore::FrontDoorUi::MakeCanvas(*world, "HUD");
    button = &Ridcore::FrontDoorUi::MakeButton(*world, "Descer", hud.transform(), {}, "Descer");
    GameObject& switcher = world->CreateGameObject("Troca");
    modes = &switcher.AddComponent<Ridcore::PERSONAGEMANDAR>();
    modes->skinPersonagem.reset(walker);
    modes->tagsMotosOutraCena = {kBikeTag};
    modes->botaoAtivarDesativar.reset(button);
    offer = &switcher.AddComponent<Ridcore::AtivarPersonagem>();
    offer->personagem = Handle<Transform>(walker->transform());
    offer->tagsDoAlvo = {kBikeTag};
    offer->botao.reset(button);
  }

  ControladorDaMoto& bike() const { return *world->FindObjectOfType<ControladorDaMoto>(); }
  Rigidbody& body() const { return *bike().rb; }
};

class RideWalkPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Ridcore::testing::HostBikeAndJoin(*host.world, *host.manager, *client.world, *client.manager,
                                                  [this](int frames) { step(frames); }));
    for (Peer* peer : {&host, &client}) peer->bike().gameObject().setTag(kBikeTag);
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      host.world->step(kFrame);
      client.world->step(kFrame);
    }
  }

  static constexpr double kFrame = 0.02;
  Peer host;
  Peer client;
};

}  // namespace

TEST_F(RideWalkPeerTest, TheOtherPeerSeesTheParkedBikeWhereItStopped) {
  step(2);
  ASSERT_EQ(host.modes->motoAtual.get(), &host.bike().gameObject());
  host.body().setVelocity({0, 0, 6});
  step(25);  // rolling: the copy trails the owner by its interpolation buffer
  host.button->onClick().Invoke();
  ASSERT_TRUE(host.body().isKinematic());
  const Vec3 parkedAt = host.bike().transform().position();
  ASSERT_GT(parkedAt.z, 1) << "the bike had moved";
  step(50);
  EXPECT_LT(math::Distance(host.bike().transform().position(), parkedAt), 1e-3f);
  EXPECT_LT(math::Distance(client.bike().transform().position(), parkedAt), 0.02f)
      << "the parked bike's sync goes on: the copy stands where the owner stopped";
}

TEST_F(RideWalkPeerTest, AnotherPeersBikeFoundByTagIsNeverTouched) {
  // On the client the only bike carrying the tag is the host's; the client
  // starts on foot, so an own bike would be parked at once.
  client.walker->SetActive(true);
  client.modes->setEnabled(false);
  client.modes->setEnabled(true);
  GameObject& copy = client.bike().gameObject();
  std::vector<bool> enabledBefore;
  for (Behaviour* script : Ridcore::GameScriptsOn(copy)) enabledBefore.push_back(script->enabled());
  step(5);
  for (int press = 0; press < 2; ++press) {
    client.button->onClick().Invoke();
    step(2);
  }
  EXPECT_EQ(client.modes->motoAtual.get(), nullptr);
  EXPECT_EQ(client.offer->alvoAtual.get(), nullptr);
  EXPECT_FALSE(HoldStill::isHeld(*copy.GetComponent<Rigidbody>()));
  std::vector<bool> enabledAfter;
  for (Behaviour* script : Ridcore::GameScriptsOn(copy)) enabledAfter.push_back(script->enabled());
  EXPECT_EQ(enabledAfter, enabledBefore);
}
