#pragma once
// The state machine an Animator runs: parameters, states (each with a clip
// and its root motion) and the transitions between them. A controller is
// shared data: build it fully, then hand it to animators; it is not changed
// afterwards. One layer (layer 0).
//
// Root motion: a state's terms give the body a horizontal velocity of
//   sum over terms of (parameter value x term velocity)
// in the model's own axes (x right, z forward; bools count 1 or 0), turned by
// the animator object's rotation with the vertical part dropped. During a
// transition the two states' velocities blend by the transition's progress.
// A state without terms moves nothing (the body keeps its own motion).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/math/Math.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode {
  If,        // bool or trigger set
  IfNot,     // bool clear
  Greater,   // float/int above threshold
  Less,      // float/int below threshold
  Equals,    // int equal to threshold
  NotEqual,  // int different from threshold
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

// Fires when every condition holds and, with hasExitTime, once the source
// state's normalized time reaches exitTime. A transition without conditions
// needs an exit time. Triggers in its conditions are consumed when it fires.
struct AnimatorTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;       // normalized time of the source state
  float duration = 0.25f;   // seconds of cross-fade; 0 switches at once
};

struct RootMotionTerm {
  std::string parameter;
  Vec3 velocity{0, 0, 0};  // m/s per unit of the parameter, model axes
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be empty (no pose)
  float speed = 1;
  std::vector<AnimatorTransition> transitions;
  std::vector<RootMotionTerm> rootMotion;
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "Controller") : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  void AddParameter(AnimatorParameter parameter) { parameters_.push_back(std::move(parameter)); }
  void AddParameter(std::string name, AnimatorParameterType type) { AddParameter({std::move(name), type}); }
  // The first state added is the default one unless setDefaultState names another.
  void AddState(AnimatorState state) { states_.push_back(std::move(state)); }
  // Checked before the current state's own transitions; never to the current state itself.
  void AddAnyStateTransition(AnimatorTransition transition) { anyState_.push_back(std::move(transition)); }
  void setDefaultState(std::string name) { defaultState_ = std::move(name); }

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
  // Index of a state by name, or -1.
  int stateIndex(std::string_view name) const;
  int defaultStateIndex() const;
  // Pointer into the states, valid until the next AddState.
  AnimatorState* state(std::string_view name);
  // Every bone any state's clip animates, in first-seen order.
  std::vector<std::string> boneNames() const;

 private:
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> anyState_;
  std::string defaultState_;
};

}  // namespace engine
