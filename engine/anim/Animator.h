#pragma once
// Plays an AnimatorController on the bones under its object.
//
// Parameters are addressed by name or by integer id (StringToHash(name), a
// fixed 32-bit hash, so ids can be computed once and kept). Using a
// parameter the controller lacks, or one of another type, does nothing and
// logs one warning per animator and id. The damped SetFloat moves the value
// toward the target with math::SmoothDamp (critically damped, one velocity
// per parameter); the plain SetFloat sets the value and stops that velocity.
//
// Evaluation runs in AnimationSystem after Update and the routines, before
// the rigs and LateUpdate: the state time advances, then the first
// transition that holds starts (any-state ones first); the current state's
// clip, cross-faded with the next state's during a transition, poses the
// bones. Bones the playing clips do not animate keep their placement.
//
// Root motion (the velocity rule is in AnimatorController.h) acts while the
// current or the next state has root-motion terms:
//  - with the applyRootMotion hook set, the hook receives rootVelocity() in
//    every fixed step, before the physics step; the game writes it to its
//    rigid body's horizontal velocity and keeps the vertical one;
//  - without a hook, the animator moves its own transform by
//    rootVelocity() x frame time during evaluation.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Behaviour.h"

namespace engine {

struct AnimatorClipInfo {
  std::shared_ptr<const AnimationClip> clip;
  float weight = 1;
};

struct AnimatorStateInfo {
  std::string name;
  int nameHash = 0;
  float normalizedTime = 0;  // state time / clip length; grows past 1 on loops
  float length = 0;          // clip length in seconds (0 without a clip)
  bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public Behaviour {
 public:
  explicit Animator(GameObject& owner);

  // Binds the controller: finds its bones under this object, sets every
  // parameter to its default and enters the default state.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
  // Finds the bones again after the model's hierarchy changed.
  void Rebind();

  // ---- Parameters ----
  static int StringToHash(std::string_view name);

  void SetFloat(std::string_view name, float value) { setFloat(StringToHash(name), name, value); }
  void SetFloat(int id, float value) { setFloat(id, {}, value); }
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    dampFloat(StringToHash(name), name, value, dampTime, deltaTime);
  }
  void SetFloat(int id, float value, float dampTime, float deltaTime) { dampFloat(id, {}, value, dampTime, deltaTime); }
  float GetFloat(std::string_view name) const { return getFloat(StringToHash(name), name); }
  float GetFloat(int id) const { return getFloat(id, {}); }
  void SetBool(std::string_view name, bool value) { setFlag(StringToHash(name), name, AnimatorParameterType::Bool, value); }
  void SetBool(int id, bool value) { setFlag(id, {}, AnimatorParameterType::Bool, value); }
  bool GetBool(std::string_view name) const { return getBool(StringToHash(name), name); }
  bool GetBool(int id) const { return getBool(id, {}); }
  void SetInteger(std::string_view name, int value) { setInteger(StringToHash(name), name, value); }
  void SetInteger(int id, int value) { setInteger(id, {}, value); }
  int GetInteger(std::string_view name) const { return getInteger(StringToHash(name), name); }
  int GetInteger(int id) const { return getInteger(id, {}); }
  void SetTrigger(std::string_view name) { setFlag(StringToHash(name), name, AnimatorParameterType::Trigger, true); }
  void SetTrigger(int id) { setFlag(id, {}, AnimatorParameterType::Trigger, true); }
  void ResetTrigger(std::string_view name) { setFlag(StringToHash(name), name, AnimatorParameterType::Trigger, false); }
  void ResetTrigger(int id) { setFlag(id, {}, AnimatorParameterType::Trigger, false); }

  // ---- States (layer 0 is the only layer) ----
  // Switches to the state at once (no cross-fade) at the given normalized
  // time. An unknown state is logged and changes nothing.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The current state's clip, or none (no state, no clip, another layer).
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
  bool IsInTransition(int layer) const;
  int layerCount() const { return 1; }

  // ---- Root motion ----
  bool hasRootMotion() const;
  // Horizontal world velocity the playing states ask for (zero without terms).
  Vec3 rootVelocity() const;
  std::function<void(Vec3)> applyRootMotion;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;

  struct ParameterSlot {
    int id = 0;
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;
    float dampVelocity = 0;
  };
  struct Condition {
    int parameter = -1;  // slot index; -1 never holds
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
  };
  struct Transition {
    int destination = -1;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;
  };
  struct RootTerm {
    int parameter = -1;
    Vec3 velocity{0, 0, 0};
  };
  struct StateRuntime {
    std::vector<int> curveBones;  // skeleton bone per clip curve, -1 unbound
    std::vector<Transition> transitions;
    std::vector<RootTerm> rootMotion;
  };

  // Called by AnimationSystem.
  void evaluate(float deltaTime);
  void deliverRootMotion();

  void compile();
  std::vector<Transition> compileTransitions(const std::vector<AnimatorTransition>& source);
  void resetParameters();
  void enterState(int state, float time);
  void tryStartTransition();
  bool holds(const Transition& transition) const;
  bool holds(const Condition& condition) const;
  void consumeTriggers(const Transition& transition);
  float stateSpeed(int state) const;
  float normalizedTime(int state, float time) const;
  float transitionWeight() const;
  Vec3 localRootVelocity(int state) const;
  void sampleInto(int state, float time, Pose& pose) const;
  // Parameter access by id; `name` (empty when called by id) labels the warning.
  void setFloat(int id, std::string_view name, float value);
  void dampFloat(int id, std::string_view name, float value, float dampTime, float deltaTime);
  float getFloat(int id, std::string_view name) const;
  void setFlag(int id, std::string_view name, AnimatorParameterType type, bool value);
  bool getBool(int id, std::string_view name) const;
  void setInteger(int id, std::string_view name, int value);
  int getInteger(int id, std::string_view name) const;
  int slotIndex(int id) const;
  ParameterSlot* slot(int id, AnimatorParameterType type, std::string_view name);
  const ParameterSlot* slot(int id, AnimatorParameterType type, std::string_view name) const;
  float parameterValue(int slotIndex) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<ParameterSlot> parameters_;
  std::vector<StateRuntime> states_;
  std::vector<Transition> anyState_;
  Skeleton skeleton_;
  Pose base_;
  Pose pose_;
  Pose nextPose_;

  int current_ = -1;
  float currentTime_ = 0;
  int next_ = -1;
  float nextTime_ = 0;
  float transitionElapsed_ = 0;
  float transitionDuration_ = 0;

  mutable std::vector<int> warnedIds_;
};

}  // namespace engine
