#pragma once
// An engine service that runs inside a World's frame (physics, input, UI,
// animation, audio, networking, rendering). Each hook runs at its place in
// the frame order; systems run in ascending `order` within a hook.

namespace engine {

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual int order() const { return 0; }

  // Start of frame, after posted main-thread work: input sampling, network receive.
  virtual void onFrameStart() {}
  // Inside each fixed step, after every FixedUpdate: the physics step and its contacts.
  virtual void onFixedStep(float /*fixedDelta*/) {}
  // After the fixed steps, before Update: UI events.
  virtual void onUIEvents() {}
  // After Update and the routines, before LateUpdate: animation and rig solve.
  virtual void onAnimate(float /*deltaTime*/) {}
  // After LateUpdate: immediate-mode GUI frame begins / ends around OnGUI.
  virtual void onGUIBegin() {}
  virtual void onGUIEnd() {}
  // End of frame, after destroys and scene loads: network send, render, audio.
  virtual void onFrameEnd() {}
};

}  // namespace engine
