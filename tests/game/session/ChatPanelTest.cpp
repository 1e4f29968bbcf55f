// The chat panel and the name plates: a host World with its bike and the
// client's bike, and a client World joined over loopback UDP, each with the
// riding scene's chat panel, a follow camera and the plate keeper.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/ChaseCamera.h"
#include "content/GameContent.h"
#include "content/hud/ChatPanel.h"
#include "content/moto/MotoTemplates.h"
#include "engine/core/World.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkObject.h"
#include "engine/net/NetworkTransport.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdater.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/city/LocalPlayerTag.h"
#include "game/city/Minimap.h"
#include "game/common/LocalOwnership.h"
#include "game/common/Tags.h"
#include "game/moto/ControladorDaMoto.h"
#include "game/session/Console.h"
#include "game/session/ShowNames.h"
#include "game/session/TextBox.h"

namespace {

using namespace engine;
using Ridcore::ControladorDaMoto;
using Ridcore::Console;
namespace Moto = Ridcore::MotoTemplates;

// The rows of a chat panel (the children of its scrolling area's content), as text.
std::vector<std::string> Rows(const Console& console) {
  std::vector<std::string> rows;
  // The helpers reach the panel's parts by child index: 0 is the scrolling area, whose own child 0
  // holds the rows, 1 is the send button and 2 the input field. Changing the order in which the
  // panel is built breaks them all.
  const Transform* content = console.transform().GetChild(0)->GetChild(0);
  for (size_t i = 0; i < content->childCount(); ++i) {
    const GameObject& row = content->GetChild(i)->gameObject();
    // EXPECT, because the ASSERT macros return without a value and do not compile in a function
    // that returns one.
    EXPECT_NE(row.GetComponent<Ridcore::TextBox>(), nullptr);
    rows.push_back(row.GetComponent<Text>()->text());
  }
  return rows;
}

// One player's side of the session. The world owns the objects, and the raw pointers here only
// point into it, so they must not be used after it is gone.
struct Peer {
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  std::unique_ptr<World> world = std::make_unique<World>();
  NetworkManager* manager = nullptr;
  Console* console = nullptr;
  Ridcore::Minimap* minimap = nullptr;

  explicit Peer(const std::string& name) {
    world->log().addSink(log);
    // This stored name is what the tests later expect in front of the rider's chat lines and on
    // the rider's name plate.
    Prefs(*world).SetString("playername", name);
    Ridcore::RegisterGameContent(*world, {});
    GameObject& ground = world->CreateGameObject("Chao");
    // The box is 1 m high and centred at -0.5, so its top lies at y = 0. Bikes spawned at the
    // wheel radius therefore start with their wheels on the ground.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().setSize({400, 1, 400});
    Ridcore::ChaseCamera::Build(*world);
    GameObject& canvas = RectTransform::Create(*world, "HUD").gameObject();
    canvas.AddComponent<Canvas>();
    console = &Ridcore::ChatPanel::Build(*world, canvas.transform());
    GameObject& hudSystems = world->CreateGameObject("Placas");
    hudSystems.AddComponent<Ridcore::ShowNames>();
    hudSystems.AddComponent<Ridcore::LocalPlayerTag>();
    RectTransform& map = RectTransform::Create(*world, "Minimapa", &canvas.transform());
    minimap = &map.gameObject().AddComponent<Ridcore::Minimap>();
    minimap->ReferencePoints = {{2, 2, 0}, {1, 1, 0}};  // 2 map units per metre
    minimap->player.reset(&RectTransform::Create(*world, "Mapa", &map.transform()));
    minimap->UserPrefab = Moto::kMinimapMarker;
    GameObject& network = world->CreateGameObject("Network");
    network.AddComponent<NetworkTransport>();
    manager = &network.AddComponent<NetworkManager>();
    // Both peers register the bike's template, since each world has to hold a bike for each rider.
    manager->AddNetworkTemplate(Moto::kStreetBike);
  }

  InputField& input() const { return *console->transform().GetChild(2)->gameObject().GetComponent<InputField>(); }
  Button& send() const { return *console->transform().GetChild(1)->gameObject().GetComponent<Button>(); }
  NetworkTransport& transport() const { return *manager->gameObject().GetComponent<NetworkTransport>(); }
  // The bike this peer does not simulate.
  ControladorDaMoto* otherBike() const {
    // With two riders there is at most one such bike, so the first hit is the answer. Until the
    // other rider's bike has arrived the result is null, which SetUp uses as its waiting
    // condition.
    for (ControladorDaMoto* bike : world->FindObjectsOfType<ControladorDaMoto>()) {
      if (!Ridcore::simulatesHere(bike->gameObject())) return bike;
    }
    return nullptr;
  }
};

// Brings up a complete two-player session before each test: the host starts and gets its bike, the
// client joins, and then the host spawns the client's bike. Both worlds run in this thread and
// advance only through step().
class ChatPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system pick a free port. The client can be given the real one only after the
    // host has started, which fixes the order of the calls below.
    host.transport().SetConnectionData("127.0.0.1", 0);
    ASSERT_TRUE(host.manager->StartHost());
    step(2);
    // The host's bike exists before the client connects, so the client has to receive an object
    // that was spawned earlier. Owner 0 is the host and 1 the first client.
    spawn({0, Moto::kWheelRadius, 0}, 0);
    client.transport().SetConnectionData("127.0.0.1", host.manager->driver()->localPort());
    ASSERT_TRUE(client.manager->StartClient());
    ASSERT_TRUE(stepUntil([&] { return client.manager->IsConnectedClient() && client.otherBike(); }));
    spawn({8, Moto::kWheelRadius, 20}, 1);
    // Both directions must be done: the client knows its own bike, and the host sees that bike as
    // one it does not simulate.
    ASSERT_TRUE(stepUntil([&] { return ControladorDaMoto::Owner(*client.world) && host.otherBike(); }));
    step(5);  // the copies start and get their names
  }

  void spawn(Vec3 at, uint64_t owner) {
    GameObject* bike = host.world->Instantiate(Moto::kStreetBike, at, math::kIdentity);
    ASSERT_NE(bike, nullptr);
    bike->GetComponent<NetworkObject>()->SpawnAsPlayerObject(owner);
  }
  // The worlds take turns with equal frames. What one sends is handled only when the other steps,
  // so stepping one alone would stall the exchange.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      host.world->step(kFrame);
      client.world->step(kFrame);
    }
  }
  bool stepUntil(const std::function<bool()>& done, int maxFrames = 600) {
    // The condition is checked before each step and once more for the result, so it must have no
    // side effects. The default of 600 frames is 12 s of game time.
    for (int i = 0; i < maxFrames && !done(); ++i) step();
    return done();
  }

  static constexpr double kFrame = 0.02;
  // Members are destroyed in reverse order, so the client goes before the host it is connected to.
  Peer host{"Ana"};
  Peer client{"Bruno"};
};

TEST_F(ChatPanelTest, ALineSentFromOneWorldShowsAsARowOnEveryPeer) {
  host.input().setText("olá, pessoal");
  host.send().onClick().Invoke();
  // The field is cleared by the click itself, before any frame runs.
  EXPECT_EQ(host.input().text(), "");
  ASSERT_TRUE(stepUntil([&] { return !Rows(*client.console).empty(); }, 120));
  EXPECT_EQ(Rows(*client.console), std::vector<std::string>{"Ana: olá, pessoal"});
  EXPECT_EQ(Rows(*host.console), std::vector<std::string>{"Ana: olá, pessoal"});  // the sender's own line

  // The same text again from the same rider, a one-letter text and an empty one add no row anywhere.
  host.input().setText("olá, pessoal");
  host.send().onClick().Invoke();
  for (const char* text : {"k", ""}) {
    client.input().setText(text);
    client.send().onClick().Invoke();
  }
  // This valid line is sent last and marks the end of the wait. The ten further frames then give a
  // row that should not exist time to appear before the exact comparison.
  client.input().setText("bora");
  client.send().onClick().Invoke();
  ASSERT_TRUE(stepUntil([&] { return Rows(*host.console).size() == 2; }, 120));
  step(10);
  const std::vector<std::string> expected{"Ana: olá, pessoal", "Bruno: bora"};
  EXPECT_EQ(Rows(*host.console), expected);
  EXPECT_EQ(Rows(*client.console), expected);
}

TEST_F(ChatPanelTest, NamePlatesFloatAboveOtherRidersWhateverTheirLeanAndFaceAwayFromTheCamera) {
  // Lean the client's bike hard on the host, where it is a copy (its pose comes from the owner).
  ControladorDaMoto* copy = host.otherBike();
  ASSERT_NE(copy, nullptr);
  ControladorDaMoto* own = ControladorDaMoto::Owner(*client.world);
  ASSERT_NE(own, nullptr);
  // The pose is set on the client, which owns the bike; the 20 frames after it, 0.4 s, let it
  // reach the host's copy.
  own->transform().setRotation(math::Euler(0, 40, 35));
  step(20);
  ASSERT_TRUE(copy->NamePlate.alive());
  const Transform& plate = *copy->NamePlate->transform().GetChild(0);
  // The offset is 2.5 m along the world's up axis. A plate that leaned 35 degrees with the bike
  // would sit about 1.4 m to the side and fail.
  EXPECT_LT(math::Distance(plate.position(), copy->transform().position() + Vec3(0, 2.5f, 0)), 1e-3f);
  const Camera* camera = Camera::main(*host.world);
  ASSERT_NE(camera, nullptr);
  const Vec3 away = math::Normalized(plate.position() - camera->transform().position());
  // A dot product above 0.999 allows a deviation of about 2.6 degrees from the line of sight.
  EXPECT_GT(math::Dot(plate.forward(), away), 0.999f);
  EXPECT_EQ(plate.gameObject().GetComponent<Text>()->text(), "Bruno");
  // The rider's own bike has no plate.
  EXPECT_FALSE(ControladorDaMoto::Owner(*host.world)->NamePlate.alive());
}

TEST_F(ChatPanelTest, OnlyTheLocallyRiddenBikeIsTaggedThePlayer) {
  for (const Peer* p : {&host, &client}) {
    int tagged = 0;
    for (ControladorDaMoto* bike : p->world->FindObjectsOfType<ControladorDaMoto>()) {
      const bool local = Ridcore::simulatesHere(bike->gameObject());
      EXPECT_EQ(bike->gameObject().CompareTag(Ridcore::Tags::kPlayer), local);
      tagged += local ? 1 : 0;
    }
    // Without this count, a world with no bikes at all would pass the check in the loop.
    EXPECT_EQ(tagged, 1);
  }
}

TEST_F(ChatPanelTest, TheMinimapPlacesTheLocalAndTheOtherRider) {
  step(3);
  ControladorDaMoto* own = ControladorDaMoto::Owner(*host.world);
  ControladorDaMoto* other = host.otherBike();
  ASSERT_TRUE(own && other && other->UserInstance.alive());
  const Vec3 o = own->transform().position();
  const Vec3 p = other->transform().position();
  // The marker hangs on the map itself and not on the moving picture, so its position is relative
  // to the local rider at the centre.
  EXPECT_EQ(other->UserInstance->transform().parent(), &host.minimap->transform());
  const Vec2 marker = other->UserInstance->anchoredPosition();
  // World x and z become map x and y at 2 units per metre. Bikes standing near their spawn points,
  // (0, 0) and (8, 20), put the marker near (16, 40).
  EXPECT_NEAR(marker.x, (p.x - o.x) * 2, 0.05f);
  EXPECT_NEAR(marker.y, (p.z - o.z) * 2, 0.05f);
  // The picture moves against the rider, which keeps the rider's own place at the centre: at x = 3
  // m it would be shifted by -6.
  const Vec2 picture = host.minimap->player->anchoredPosition();
  EXPECT_NEAR(picture.x, -o.x * 2, 0.05f);
  EXPECT_NEAR(picture.y, -o.z * 2, 0.05f);
}

TEST(ChatPanel, ManyLinesKeepTheNewestInSight) {
  World world;
  InputDriver(world).setScreenSize(1280, 720);
  world.system<CanvasUpdater>();  // the layout pass
  GameObject& canvas = RectTransform::Create(world, "HUD").gameObject();
  canvas.AddComponent<Canvas>();
  Console& console = Ridcore::ChatPanel::Build(world, canvas.transform());
  // The console has to start before it can add rows; the next test covers a line that comes too
  // early.
  world.step(0.02);
  for (int i = 0; i < 20; ++i) console.MessageAppend("Ana: linha " + std::to_string(i));
  // The new rows need some frames to be laid out and for the view to follow them to the end.
  for (int i = 0; i < 3; ++i) world.step(0.02);
  const auto* view = console.transform().GetChild(0)->gameObject().GetComponent<ScrollRect>();
  ASSERT_NE(view, nullptr);
  const Rect shown = view->gameObject().GetComponent<RectTransform>()->screenRect();
  const Rect last = console.transform().GetChild(0)->GetChild(0)->GetChild(19)->gameObject().GetComponent<RectTransform>()->screenRect();
  // 0 is the bottom end of the scroll range. The rectangles are compared as well, since the
  // position alone does not prove that row 19, the last of 20, lies inside the view.
  EXPECT_NEAR(view->verticalNormalizedPosition(), 0, 1e-3f);
  EXPECT_GE(last.yMin(), shown.yMin() - 1e-2f);
  EXPECT_LE(last.yMax(), shown.yMax() + 1e-2f);
}

// A panel without its children, or asked to add a line before it started,
// logs it once and adds no row.
TEST(ChatPanel, APanelMissingItsChildrenOrNotStartedLogsOnceAndSkips) {
  World world;
  auto log = std::make_shared<CaptureLogSink>();
  world.log().addSink(log);
  auto& bare = world.CreateGameObject("ChatVazio").AddComponent<Console>();
  // No frame has run yet, so this line meets a console that has not started.
  bare.MessageAppend("Ana: antes do início");
  world.step(0.02);
  bare.MessageAppend("Ana: oi");
  bare.MessageAppend("Ana: oi de novo");
  // Sending also has to cope with the missing input field, and must not log the missing children
  // again.
  bare.MessageSend();
  world.step(0.02);
  EXPECT_EQ(log->count("ainda não iniciado"), 1u);
  EXPECT_EQ(log->count("Console 'ChatVazio'"), 1u);
  // The three appended lines are kept even though none got a row, the one from before the start
  // included.
  EXPECT_EQ(bare.lines().size(), 3u);
}

}  // namespace
