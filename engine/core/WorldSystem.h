#pragma once
// An engine service that runs inside a World's frame (physics, input, UI,
// animation, audio, networking, rendering). Each hook runs at its place in
// the frame order; systems run in ascending `order` within a hook.

namespace engine {

// The systems' orders within each hook, in one place (lower runs first).
// Systems of equal order run in the order they were made.
namespace SystemOrder {
inline constexpr int kFeedsInput = -2000;   // sends input events (on-screen controls) before input samples them
inline constexpr int kInput = -1000;        // samples the devices at frame start
inline constexpr int kAnimation = -200;     // poses bodies before the physics step and the frame's UI layout
inline constexpr int kCanvasLayout = -100;  // lays out canvases after animation, before UI events reach them
inline constexpr int kDefault = 0;          // everything else: physics, UI events, particles, GUI, ads
inline constexpr int kNetwork = 100;        // receives after input and the default systems; sends after the frame
inline constexpr int kAudio = 200;          // mixes last, after the network has sent
}  // namespace SystemOrder

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual int order() const { return SystemOrder::kDefault; }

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
