/*
 * Loads the bike test scene into a World of its own and rides it frame by frame, so tests can
 * steer a bike and measure its motion. The constructor returns after the bike's first frame. From
 * then on frames, run and runUntil all advance through step(), which applies any held controls
 * first.
 */
#include "BikeScene.h"

#include <stdexcept>
#include <string>

#include "content/GameContent.h"
#include "content/scenes/BikeTestScene.h"

namespace mototest {

using namespace engine;

BikeScene::BikeScene(const Setup& setup) {
  world_->log().addSink(log_);
  Ridcore::RegisterGameContent(*world_, {});
  if (setup.beforeLoad) setup.beforeLoad(*world_);
  pad_ = &world_->system<Ridcore::ControlPad>();
  world_->scenes().LoadScene(Ridcore::BikeTestScene::kName);
  // The load happens at the end of the first frame; the bike starts in the next.
  world_->step(kFrame);
  bike_.reset(world_->FindObjectOfType<Ridcore::ControladorDaMoto>());
  if (!bike_) throw std::runtime_error("the test scene has no bike");
  if (setup.bikeTemplate) {
    const Transform& street = bike_->transform();
    GameObject* other = world_->Instantiate(setup.bikeTemplate, street.position(), street.rotation());
    if (!other) throw std::runtime_error(std::string("no bike template ") + setup.bikeTemplate);
    // Done after the replacement has taken over the position and rotation, which are read from
    // this bike.
    world_->Destroy(bike_->gameObject());
    bike_.reset(other->GetComponent<Ridcore::ControladorDaMoto>());
  }
  // Last chance to adjust the bike, swapped or not, before its first frame.
  if (setup.beforeStart) setup.beforeStart(*bike_);
  world_->step(kFrame);
}

void BikeScene::holdControls(const Ridcore::ControladorDaMoto::Controls& controls) {
  // Switched off so the on-screen controls do not compete with the held ones.
  if (auto* onScreen = bike_->GetComponent<Ridcore::ControladorCelular>()) onScreen->setEnabled(false);
  held_ = controls;
}

void BikeScene::step() {
  if (held_) bike_->applyControls(*held_);
  world_->step(kFrame);
}

void BikeScene::frames(int count) {
  for (int i = 0; i < count; ++i) step();
}

// Adding 0.5 rounds to the nearest frame.
void BikeScene::run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }

bool BikeScene::runUntil(const std::function<bool()>& done, double maxSeconds) {
  // Measured on the world's clock, so a paused world never reaches it.
  const double end = world_->time().time() + maxSeconds;
  while (!done()) {
    if (world_->time().time() >= end) return false;
    step();
  }
  return true;
}

float BikeScene::speed() const { return bike_->rb ? math::Magnitude(bike_->rb->velocity()) : 0.0f; }
float BikeScene::forwardSpeed() const {
  return bike_->rb ? bike_->transform().InverseTransformDirection(bike_->rb->velocity()).z : 0.0f;
}
// Signed, so 350 degrees reads as -10.
float BikeScene::yaw() const { return math::SignedAngle180(bike_->transform().eulerAngles().y); }
float BikeScene::roll() const { return math::SignedAngle180(bike_->transform().eulerAngles().z); }
float BikeScene::pitch() const { return math::SignedAngle180(bike_->transform().eulerAngles().x); }

}  // namespace mototest
