/*
 * Drives several game Worlds and the services they talk to from one test thread. A peer is set up
 * with its templates, scenes and preferences, may be signed in, and then loads the riding scene.
 * Waiting is done by stepping: await uses stepUntil, which uses step, so a wait for one peer's
 * task advances the other peers as well. The RidingPeer getters look things up afresh on each call
 * and give null, -1 or 0 when there is nothing yet, so they can serve as polling conditions.
 */
#include "tests/game/session/RidingRig.h"

#include <thread>

#include "content/moto/MotoTemplates.h"
#include "content/scenes/RidingScene.h"
#include "engine/prefs/PrefsSystem.h"
#include "engine/services/QueryLobbiesOptions.h"
#include "game/common/PrefKeys.h"
#include "game/common/SceneIds.h"
#include "game/session/ServicesAccess.h"

namespace sessiontest {

// ---------------------------------------------------------------- peer

PlayerPrefs& RidingPeer::prefs() const { return Prefs(*world); }

Ridcore::OrvaneRelay* RidingPeer::session() const { return world->FindObjectOfType<Ridcore::OrvaneRelay>(); }

NetworkManager* RidingPeer::manager() const { return NetworkManager::Singleton(*world); }

GameObject* RidingPeer::loadingScreen() const {
  Ridcore::OrvaneRelay* s = session();
  return s ? s->loadingScreen.get() : nullptr;
}

int RidingPeer::activeScene() const {
  const Scene* scene = world->scenes().activeScene();
  return scene ? scene->buildIndex() : -1;
}

// The fallback text tells a preference that was never written from one holding an empty string.
std::string RidingPeer::error() const { return prefs().GetString(Ridcore::PrefKeys::kError, "<unset>"); }

NetworkObject* RidingPeer::bikeOf(uint64_t client) const {
  NetworkManager* m = manager();
  if (!m) return nullptr;
  for (NetworkObject* o : m->spawnedObjects()) {
    if (o->OwnerClientId() == client && o->templateName() != Ridcore::RidingScene::kSpawnerTemplate) return o;
  }
  return nullptr;
}

size_t RidingPeer::bikeCount() const {
  NetworkManager* m = manager();
  if (!m) return 0;
  size_t n = 0;
  for (NetworkObject* o : m->spawnedObjects()) n += o->templateName() != Ridcore::RidingScene::kSpawnerTemplate;
  return n;
}

// ---------------------------------------------------------------- rig

// The Worlds (their clients, drivers and pending calls) go before the server.
RidingRig::~RidingRig() {
  peers_.clear();
  observer_.reset();
}

RidingPeer& RidingRig::addPeer(const std::function<void(PlayerPrefs&)>& prepare, const PeerOptions& options) {
  auto peer = std::make_unique<RidingPeer>();
  RidingPeer& p = *peer;
  World& w = *p.world;
  w.log().addSink(p.log);
  Ridcore::MotoTemplates::Register(w);
  Ridcore::RidingScene::Register(w);
  w.scenes().registerScene(Ridcore::SceneIds::kMenu, "Menu", [](World&) {});
  // Capturing `p` by reference is sound because the peer stays at its heap address when its
  // pointer moves into the list below. The subscription is kept in the peer itself.
  p.loadWatch = w.scenes().sceneLoaded.subscribe([&p](const std::string&) { p.loads.push_back(p.activeScene()); });
  Ridcore::ConfigureServices(w, ServicesSettings{options.servicesUrl.empty() ? services.url() : options.servicesUrl, std::chrono::seconds(2),
                                                    std::chrono::seconds(5)});
  if (prepare) prepare(p.prefs());
  // The peer must be in the list before the sign-in below, because await steps only listed peers
  // and the new World would otherwise stand still until the timeout.
  peers_.push_back(std::move(peer));
  if (options.signedIn) {
    Services& client = Ridcore::ServicesOf(w);
    await(client.Initialize());
    await(client.authentication().SignInAnonymously());
  }
  // Requested last, so preferences, services and any sign-in are in place when the scene loads.
  w.scenes().LoadScene(Ridcore::SceneIds::kRiding);
  return p;
}

void RidingRig::step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) {
    for (auto& p : peers_) p->world->step(dt);
    services.world.step(dt);
  }
}

bool RidingRig::stepUntil(const std::function<bool()>& done, double dt, double wallSeconds) {
  // The limit is in wall-clock time because the services answer from their own threads, so the
  // number of frames needed varies. The condition is tested before the deadline, so a result that
  // arrives with the last step still counts.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    step(1, dt);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  return true;
}

void RidingRig::run(double seconds, double dt) {
  // The small slack absorbs rounding: ten additions of 0.1 give slightly less than 1.0, and
  // without it a run of 1 second would take an eleventh step.
  for (double t = 0; t < seconds - 1e-9; t += dt) {
    step(1, dt);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

engine::testing::ServicesTestRig::Player& RidingRig::observer() {
  // Signed in on first use and kept, so later calls reuse the same player.
  if (!observer_) observer_ = services.signedInPlayer();
  return *observer_;
}

std::vector<std::string> RidingRig::openLobbies() {
  std::vector<std::string> ids;
  for (const Lobby& lobby : await(observer().lobbies().QueryLobbies()).results) ids.push_back(lobby.id);
  return ids;
}

size_t RidingRig::requests(const std::string& route) const {
  // The closing quote is part of the search, so a longer route that merely begins with `route` is
  // not counted.
  const std::string field = "\"route\":\"" + route + "\"";
  size_t n = 0;
  for (const std::string& line : services.serverLines()) n += line.find(field) != std::string::npos;
  return n;
}

// ---------------------------------------------------------------- helper

void OnceWhen::Update() {
  if (done_ || !when_()) return;
  // Set before the action runs, so an action that leads back into Update cannot start itself
  // again.
  done_ = true;
  action_();
}

}  // namespace sessiontest
