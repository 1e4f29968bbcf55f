/*
 * Turns named controls into injected touches. A press looks up the control's rectangle, keeps a
 * finger for it in a map and sends a touch at the rectangle's centre; later moves and the release
 * use the same finger id until the finger is erased. Lookup goes to the bike's components while
 * there is a local bike and to the on-foot HUD otherwise. Joystick moves asked for while the
 * finger is still landing stay in the map until the frame-start hook sends them.
 */
#include "apps/game/ControlPad.h"

#include <array>
#include <utility>

#include "content/moto/BikeEffectButtons.h"
#include "content/onfoot/OnFootHud.h"
#include "engine/core/World.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h"
#include "game/moto/AudioSystem.h"
#include "game/moto/ControladorCelular.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore {

namespace {

// A control without a row here cannot be named in a script, and Name gives "?" for it, which is
// also the text the on-foot lookup would then search for.
constexpr std::array<std::pair<ControlPad::Control, const char*>, 14> kNames{{
    {ControlPad::Control::Throttle, "throttle"},
    {ControlPad::Control::SecondThrottle, "throttle2"},
    {ControlPad::Control::Brake, "brake"},
    {ControlPad::Control::Left, "left"},
    {ControlPad::Control::Right, "right"},
    {ControlPad::Control::Wheelie, "wheelie"},
    {ControlPad::Control::Joystick, "joystick"},
    {ControlPad::Control::Jump, "jump"},
    {ControlPad::Control::Sprint, "sprint"},
    {ControlPad::Control::Fly, "fly"},
    {ControlPad::Control::Aim, "aim"},
    {ControlPad::Control::Shoulder, "shoulder"},
    {ControlPad::Control::Sparks, "sparks"},
    {ControlPad::Control::Cut, "cut"},
}};

// A control counts as hidden when a parent object is inactive too, so switching off a whole button
// group makes its buttons unpressable.
const engine::RectTransform* Shown(const engine::Component* control) {
  if (!control || !control->gameObject().activeInHierarchy()) return nullptr;
  return control->gameObject().GetComponent<engine::RectTransform>();
}

}  // namespace

ControlPad::ControlPad(engine::World& world) : world_(world), driver_(world) {}

std::optional<ControlPad::Control> ControlPad::Parse(std::string_view name) {
  for (const auto& [control, text] : kNames) {
    if (name == text) return control;
  }
  return std::nullopt;
}

const char* ControlPad::Name(Control control) {
  for (const auto& [c, text] : kNames) {
    if (c == control) return text;
  }
  return "?";
}

ControladorCelular* ControlPad::controls() const {
  ControladorDaMoto* bike = ControladorDaMoto::Owner(world_);
  return bike ? bike->GetComponent<ControladorCelular>() : nullptr;
}

const engine::RectTransform* ControlPad::find(Control control) const {
  const ControladorCelular* c = controls();
  if (!c) return OnFootHud::FindForScript(world_, Name(control));
  switch (control) {
    case Control::Throttle: return Shown(c->forward.get());
    case Control::SecondThrottle: return Shown(c->wheelie1.get());
    case Control::Brake: return Shown(c->backward.get());
    case Control::Left: return Shown(c->left.get());
    case Control::Right: return Shown(c->right.get());
    case Control::Wheelie: return Shown(c->wheelie.get());
    case Control::Joystick: return Shown(c->joystick.get());
    case Control::Sparks: return Shown(BikeEffectButtons::SparksButton(c->gameObject()));
    case Control::Cut: {
      const AudioSystem* sound = c->GetComponentInChildren<AudioSystem>();
      return sound ? Shown(sound->corteBtn.get()) : nullptr;
    }
    // Jump, Sprint, Fly, Aim and Shoulder end here: they belong to the on-foot HUD and cannot be
    // found while a local bike exists.
    default: return nullptr;
  }
  return nullptr;
}

bool ControlPad::press(Control control) {
  const engine::RectTransform* rect = find(control);
  if (!rect) return false;
  const engine::Vec2 centre = rect->screenRect().center();
  // A new finger takes the centre as its origin and waits one frame before it may drag. A finger
  // already down keeps its origin and its wait; just its position changes.
  auto [it, added] = fingers_.try_emplace(control, Finger{centre, centre, 1, false});
  if (added) {
    driver_.touchBegan(fingerId(control), centre);
  } else {
    it->second.position = centre;
    driver_.touchMoved(fingerId(control), centre);
  }
  return true;
}

// Works from the finger map rather than from find(), so a control that was hidden while held can
// still be let go.
bool ControlPad::release(Control control) {
  auto it = fingers_.find(control);
  if (it == fingers_.end()) return false;
  driver_.touchEnded(fingerId(control), it->second.position);
  fingers_.erase(it);
  return true;
}

bool ControlPad::moveJoystick(engine::Vec2 deflection) {
  const ControladorCelular* c = controls();
  const engine::FloatingJoystick* stick = c ? c->joystick.get() : nullptr;
  const engine::RectTransform* area = find(Control::Joystick);
  if (!area || (c && !stick)) return false;
  // A finger that is already down is not pressed again: that would drag it back to the centre
  // before the new deflection.
  if (!held(Control::Joystick) && !press(Control::Joystick)) return false;
  Finger& finger = fingers_.at(Control::Joystick);
  // The stick's background appears under the finger; its radius on the
  // screen is the unit of deflection.
  // On foot the stick stays put: its own half size is the unit.
  const engine::RectTransform* background = stick ? stick->background() : area;
  engine::Vec2 radius{120, 120};
  if (background) radius = background->screenRect().size() * 0.5f;
  // Measured from the origin, not from the last position, so repeated calls do not add up. With
  // the origin at x=200 and a background 240 wide, a deflection of -0.6 puts the finger at 200 -
  // 0.6 * 120 = 128.
  finger.position = finger.origin + deflection * radius;
  if (finger.framesToWait > 0) {
    finger.movePending = true;
  } else {
    driver_.touchMoved(fingerId(Control::Joystick), finger.position);
  }
  return true;
}

void ControlPad::onFrameStart() {
  for (auto& [control, finger] : fingers_) {
    // The frame in which the finger lands just uses up the wait; a pending move goes out at the
    // start of the following frame.
    if (finger.framesToWait > 0) {
      --finger.framesToWait;
      continue;
    }
    if (finger.movePending) {
      finger.movePending = false;
      driver_.touchMoved(fingerId(control), finger.position);
    }
  }
}

}  // namespace Ridcore
