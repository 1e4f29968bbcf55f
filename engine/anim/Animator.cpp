/*
 * Compiles a controller into index-based tables and plays it on a skeleton. Compiling turns
 * parameter names into slots, transition destinations into state indices and clip curves into bone
 * indices, so per-frame work needs no name lookups. evaluate() then advances the state clocks,
 * completes or starts a transition, moves the transform when no hook is set, and samples the clips
 * into a pose. deliverRootMotion() gives the hook a velocity built from the same states and
 * parameters. A current_ of -1 means no state is playing, and a next_ of -1 means no cross-fade is
 * running.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

}  // namespace

Animator::Animator(GameObject& owner) : Behaviour(owner) {}

// The system keeps a plain pointer to this animator, so each add needs the matching remove in
// OnDisable.
void Animator::OnEnable() { world().system<AnimationSystem>().add(*this); }

void Animator::OnDisable() { world().system<AnimationSystem>().remove(*this); }

// Ids can come out negative because the unsigned hash is reinterpreted as int; do not confuse them
// with slot indices, where negative means not found.
int Animator::StringToHash(std::string_view name) {
  // FNV-1a, 32 bits.
  uint32_t hash = 2166136261u;
  for (char c : name) {
    // Going through uint8_t gives bytes above 127 the same hash whether char is signed or not.
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int>(hash);
}

// ---------------------------------------------------------------- binding

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  compile();
}

// Rebuilds all runtime data from controller_. Parameters come first because transitions and root
// terms look up their slots, and states_ must be filled before Rebind() indexes it in step with
// the controller's states.
void Animator::compile() {
  parameters_.clear();
  states_.clear();
  anyState_.clear();
  // Forgetting the warned ids lets a new controller report its own missing parameters.
  warnedIds_.clear();
  current_ = next_ = -1;
  if (!controller_) {
    skeleton_ = Skeleton();
    return;
  }
  for (const AnimatorParameter& p : controller_->parameters()) {
    const int id = StringToHash(p.name);
    // Slots are found by id alone, so the first declaration wins and a later one with the same
    // hash is dropped.
    if (slotIndex(id) >= 0) {
      world().log().error("Animator on '" + name() + "': parameter '" + p.name + "' is declared twice");
      continue;
    }
    parameters_.push_back(ParameterSlot{id, p.name, p.type});
  }
  resetParameters();
  for (const AnimatorState& state : controller_->states()) {
    StateRuntime runtime;
    runtime.transitions = compileTransitions(state.transitions);
    for (const RootMotionTerm& term : state.rootMotion) {
      runtime.rootMotion.push_back(RootTerm{slotIndex(StringToHash(term.parameter)), term.velocity});
    }
    states_.push_back(std::move(runtime));
  }
  anyState_ = compileTransitions(controller_->anyStateTransitions());
  Rebind();
  // A controller without states yields -1 here, which leaves the animator idle.
  enterState(controller_->defaultStateIndex(), 0);
}

// Resolves names to indices and keeps the source order, which decides priority when several
// transitions hold at once. Needs parameters_ to be filled already.
std::vector<Animator::Transition> Animator::compileTransitions(const std::vector<AnimatorTransition>& source) {
  std::vector<Transition> out;
  for (const AnimatorTransition& t : source) {
    const int destination = controller_->stateIndex(t.destination);
    // Without a destination there is nothing to enter, so the whole transition is left out.
    if (destination < 0) {
      world().log().error("Animator on '" + name() + "': transition to unknown state '" + t.destination + "'");
      continue;
    }
    Transition compiled{destination, {}, t.hasExitTime, t.exitTime, std::max(0.0f, t.duration)};
    for (const AnimatorCondition& c : t.conditions) {
      const int parameter = slotIndex(StringToHash(c.parameter));
      // The condition is kept with slot -1, which never holds, so the transition cannot fire.
      // Dropping just the condition would let it fire more easily than written.
      if (parameter < 0) {
        world().log().error("Animator on '" + name() + "': condition on unknown parameter '" + c.parameter + "'");
      }
      compiled.conditions.push_back(Condition{parameter, c.mode, c.threshold});
    }
    out.push_back(std::move(compiled));
  }
  return out;
}

void Animator::Rebind() {
  if (!controller_) return;
  const std::vector<std::string> missing = skeleton_.bind(transform(), controller_->boneNames());
  for (const std::string& bone : missing) {
    world().log().warning("Animator on '" + name() + "': bone '" + bone + "' not found");
  }
  const auto& states = controller_->states();
  for (size_t s = 0; s < states.size(); ++s) {
    // Runs parallel to the clip's curves, one entry per curve, so unbound curves get -1 instead of
    // being skipped. Clearing first keeps a repeated Rebind() from appending a second set.
    std::vector<int>& bones = states_[s].curveBones;
    bones.clear();
    if (!states[s].clip) continue;
    for (const BoneCurve& curve : states[s].clip->curves()) {
      const int index = skeleton_.indexOf(curve.bone);
      bones.push_back(index >= 0 && skeleton_.bone(static_cast<size_t>(index)) ? index : -1);
    }
  }
}

void Animator::resetParameters() {
  const auto& defaults = controller_->parameters();
  for (ParameterSlot& slot : parameters_) {
    for (const AnimatorParameter& p : defaults) {
      if (p.name != slot.name) continue;
      slot.floatValue = p.defaultFloat;
      slot.intValue = p.defaultInt;
      // Triggers start unset whatever default was declared, so none fires merely because a
      // controller was bound.
      slot.boolValue = p.type == AnimatorParameterType::Trigger ? false : p.defaultBool;
      slot.dampVelocity = 0;
      break;
    }
  }
}

// ---------------------------------------------------------------- parameters

int Animator::slotIndex(int id) const {
  for (size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

// Finds a parameter by id and exact type, or returns null after warning. The pointer goes into
// parameters_, so it must not be kept across compile().
const Animator::ParameterSlot* Animator::slot(int id, AnimatorParameterType type, std::string_view name) const {
  const int index = slotIndex(id);
  if (index >= 0 && parameters_[static_cast<size_t>(index)].type == type) {
    return &parameters_[static_cast<size_t>(index)];
  }
  // One entry per id silences later misses too, even when they ask for a different type. The list
  // is mutable so that const getters can warn.
  if (std::find(warnedIds_.begin(), warnedIds_.end(), id) == warnedIds_.end()) {
    warnedIds_.push_back(id);
    const std::string label = name.empty() ? "id " + std::to_string(id) : "'" + std::string(name) + "'";
    world().log().warning("Animator on '" + this->name() + "': no " + TypeName(type) + " parameter " + label);
  }
  return nullptr;
}

Animator::ParameterSlot* Animator::slot(int id, AnimatorParameterType type, std::string_view name) {
  // as_const selects the const overload; without it this would call itself forever. Casting const
  // away is valid because this object is not const here.
  return const_cast<ParameterSlot*>(std::as_const(*this).slot(id, type, name));
}

void Animator::setFloat(int id, std::string_view name, float value) {
  if (auto* s = slot(id, AnimatorParameterType::Float, name)) {
    s->floatValue = value;
    s->dampVelocity = 0;
  }
}

void Animator::dampFloat(int id, std::string_view name, float value, float dampTime, float deltaTime) {
  if (auto* s = slot(id, AnimatorParameterType::Float, name)) {
    // The slot keeps the velocity between calls, so repeated calls continue one smooth motion
    // toward the target.
    s->floatValue = math::SmoothDamp(s->floatValue, value, s->dampVelocity, dampTime, deltaTime);
  }
}

float Animator::getFloat(int id, std::string_view name) const {
  const auto* s = slot(id, AnimatorParameterType::Float, name);
  return s ? s->floatValue : 0.0f;
}

// Shared by bools and triggers; the type passed in keeps SetBool from touching a trigger and
// SetTrigger from touching a bool.
void Animator::setFlag(int id, std::string_view name, AnimatorParameterType type, bool value) {
  if (auto* s = slot(id, type, name)) s->boolValue = value;
}

bool Animator::getBool(int id, std::string_view name) const {
  const auto* s = slot(id, AnimatorParameterType::Bool, name);
  return s && s->boolValue;
}

void Animator::setInteger(int id, std::string_view name, int value) {
  if (auto* s = slot(id, AnimatorParameterType::Int, name)) s->intValue = value;
}

int Animator::getInteger(int id, std::string_view name) const {
  const auto* s = slot(id, AnimatorParameterType::Int, name);
  return s ? s->intValue : 0;
}

// Reads any parameter as a number for comparisons and root motion. A slot of -1 counts as 0, so a
// root term with an unknown parameter adds no velocity.
float Animator::parameterValue(int slotIndex) const {
  if (slotIndex < 0) return 0.0f;
  const ParameterSlot& s = parameters_[static_cast<size_t>(slotIndex)];
  switch (s.type) {
    case AnimatorParameterType::Float:
      return s.floatValue;
    case AnimatorParameterType::Int:
      return static_cast<float>(s.intValue);
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger:
      return s.boolValue ? 1.0f : 0.0f;
  }
  return 0.0f;
}

// ---------------------------------------------------------------- states

void Animator::enterState(int state, float time) {
  current_ = state;
  currentTime_ = time;
  next_ = -1;
  transitionElapsed_ = transitionDuration_ = 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  const int state = controller_ && layer == 0 ? controller_->stateIndex(stateName) : -1;
  if (state < 0) {
    world().log().warning("Animator on '" + name() + "': no state '" + std::string(stateName) + "' on layer " +
                          std::to_string(layer));
    return;
  }
  const auto& clip = controller_->states()[static_cast<size_t>(state)].clip;
  // State time is kept in seconds: 0.5 on a 2 s clip starts at 1 s. A state without a clip counts
  // as 1 s long, matching normalizedTime().
  enterState(state, normalizedTime * (clip ? clip->length() : 1.0f));
}

float Animator::stateSpeed(int state) const { return controller_->states()[static_cast<size_t>(state)].speed; }

float Animator::normalizedTime(int state, float time) const {
  const auto& clip = controller_->states()[static_cast<size_t>(state)].clip;
  return clip ? time / clip->length() : time;
}

// Progress of the cross-fade from 0 to 1: 0.1 s into a 0.25 s transition gives 0.4.
float Animator::transitionWeight() const {
  if (next_ < 0) return 0.0f;
  return transitionDuration_ > 0 ? math::Clamp01(transitionElapsed_ / transitionDuration_) : 1.0f;
}

// During a cross-fade this still describes the state being left; the next one is reported once the
// fade completes.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (layer != 0 || current_ < 0) return info;
  const AnimatorState& state = controller_->states()[static_cast<size_t>(current_)];
  info.name = state.name;
  info.nameHash = StringToHash(state.name);
  info.normalizedTime = normalizedTime(current_, currentTime_);
  info.length = state.clip ? state.clip->length() : 0.0f;
  return info;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
  if (layer != 0 || current_ < 0) return {};
  const auto& clip = controller_->states()[static_cast<size_t>(current_)].clip;
  if (!clip) return {};
  // Only the outgoing clip is listed, with its remaining share: 0.6 when the transition weight is
  // 0.4.
  return {AnimatorClipInfo{clip, 1.0f - transitionWeight()}};
}

bool Animator::IsInTransition(int layer) const { return layer == 0 && next_ >= 0; }

bool Animator::holds(const Condition& c) const {
  if (c.parameter < 0) return false;
  const ParameterSlot& s = parameters_[static_cast<size_t>(c.parameter)];
  const float value = parameterValue(c.parameter);
  switch (c.mode) {
    case AnimatorConditionMode::If:
      // If and IfNot read the flag itself; the other modes compare the value as a float, with
      // bools and triggers as 1 or 0.
      return s.boolValue;
    case AnimatorConditionMode::IfNot:
      return !s.boolValue;
    case AnimatorConditionMode::Greater:
      return value > c.threshold;
    case AnimatorConditionMode::Less:
      return value < c.threshold;
    case AnimatorConditionMode::Equals:
      return value == c.threshold;
    case AnimatorConditionMode::NotEqual:
      return value != c.threshold;
  }
  return false;
}

bool Animator::holds(const Transition& t) const {
  if (t.hasExitTime) {
    // State time is not wrapped, so once a looping clip passes an exit time of 0.8 the test stays
    // true on later loops, until the conditions hold too.
    if (normalizedTime(current_, currentTime_) < t.exitTime) return false;
  } else if (t.conditions.empty()) {
    return false;
  }
  for (const Condition& c : t.conditions) {
    if (!holds(c)) return false;
  }
  return true;
}

void Animator::consumeTriggers(const Transition& t) {
  for (const Condition& c : t.conditions) {
    if (c.parameter < 0) continue;
    ParameterSlot& s = parameters_[static_cast<size_t>(c.parameter)];
    if (s.type == AnimatorParameterType::Trigger) s.boolValue = false;
  }
}

// Starts at most one transition. Needs a valid current_, which evaluate() checks.
void Animator::tryStartTransition() {
  const Transition* fired = nullptr;
  for (const Transition& t : anyState_) {
    // Skipping the current state keeps a lasting condition from restarting it every frame. A
    // state's own transitions have no such check and may lead back to it.
    if (t.destination != current_ && holds(t)) {
      fired = &t;
      break;
    }
  }
  if (!fired) {
    for (const Transition& t : states_[static_cast<size_t>(current_)].transitions) {
      if (holds(t)) {
        fired = &t;
        break;
      }
    }
  }
  if (!fired) return;
  // Only the transition that fired uses up its triggers; a trigger tested by others stays set
  // until one of them fires or it is reset.
  consumeTriggers(*fired);
  if (fired->duration <= 0) {
    enterState(fired->destination, 0);
    return;
  }
  next_ = fired->destination;
  nextTime_ = 0;
  transitionElapsed_ = 0;
  transitionDuration_ = fired->duration;
}

// ---------------------------------------------------------------- evaluation

void Animator::evaluate(float deltaTime) {
  if (current_ < 0) return;
  currentTime_ += deltaTime * stateSpeed(current_);
  if (next_ >= 0) {
    nextTime_ += deltaTime * stateSpeed(next_);
    transitionElapsed_ += deltaTime;
    // The next state keeps the time it gathered during the fade. With a 0.25 s duration, 0.1 s
    // frames and speed 1, the third frame reaches 0.3 and enters the state at 0.3 s, not 0.
    if (transitionElapsed_ >= transitionDuration_) {
      const float time = nextTime_;
      enterState(next_, time);
    }
  } else {
    tryStartTransition();
  }

  if (!applyRootMotion && hasRootMotion()) {
    transform().setPosition(transform().position() + rootVelocity() * deltaTime);
  }

  // Only posing needs bones, so states and root motion have already advanced by this point.
  if (skeleton_.empty()) return;
  // Both poses start from the bones' present placement, so a bone that just one clip animates
  // blends with that placement.
  skeleton_.capture(base_);
  pose_ = base_;
  sampleInto(current_, currentTime_, pose_);
  if (next_ >= 0) {
    nextPose_ = base_;
    sampleInto(next_, nextTime_, nextPose_);
    pose_.blendToward(nextPose_, transitionWeight());
  }
  skeleton_.apply(pose_);
}

void Animator::sampleInto(int state, float time, Pose& pose) const {
  const auto& clip = controller_->states()[static_cast<size_t>(state)].clip;
  if (!clip) return;
  const float t = clip->clipTime(time);
  const std::vector<int>& bones = states_[static_cast<size_t>(state)].curveBones;
  const std::vector<BoneCurve>& curves = clip->curves();
  // A state without a clip returned above, leaving the pose as captured; unbound curves are passed
  // over here.
  for (size_t i = 0; i < curves.size() && i < bones.size(); ++i) {
    const int bone = bones[i];
    if (bone < 0) continue;
    curves[i].sampleRotation(t, pose.rotations[static_cast<size_t>(bone)]);
    curves[i].samplePosition(t, pose.positions[static_cast<size_t>(bone)]);
  }
}

// ---------------------------------------------------------------- root motion

bool Animator::hasRootMotion() const {
  if (current_ < 0) return false;
  if (!states_[static_cast<size_t>(current_)].rootMotion.empty()) return true;
  return next_ >= 0 && !states_[static_cast<size_t>(next_)].rootMotion.empty();
}

Vec3 Animator::localRootVelocity(int state) const {
  Vec3 velocity(0.0f);
  for (const RootTerm& term : states_[static_cast<size_t>(state)].rootMotion) {
    // A parameter of 0.5 with a term of (0, 0, 4) adds (0, 0, 2).
    velocity += parameterValue(term.parameter) * term.velocity;
  }
  return velocity;
}

Vec3 Animator::rootVelocity() const {
  if (current_ < 0) return Vec3(0.0f);
  Vec3 local = localRootVelocity(current_);
  // A state without terms counts as zero, so fading into it slows the body: (0, 0, 2) at weight
  // 0.25 becomes (0, 0, 1.5).
  if (next_ >= 0) local = math::Lerp(local, localRootVelocity(next_), transitionWeight());
  Vec3 velocity = math::Rotate(transform().rotation(), local);
  // Dropped after the rotation, so a tilted object loses the vertical share of its speed rather
  // than having it turned into horizontal speed.
  velocity.y = 0;
  return velocity;
}

// Passes a velocity, not a distance, so the step length is not needed. State times move only in
// evaluate() or Play(), so several fixed steps in a row can see the same blend.
void Animator::deliverRootMotion() {
  if (!applyRootMotion || !hasRootMotion()) return;
  const Vec3 velocity = rootVelocity();
  world().invokeGuarded(*this, "applyRootMotion", [&] { applyRootMotion(velocity); });
}

}  // namespace engine
