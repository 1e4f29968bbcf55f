#pragma once
// A small draggable window with the measured frame rate. Every frame adds
// timeScale / frame time; a sampler, at start and then every `frequency`
// seconds of game time, shows the mean of those (fixed-point, nbDecimal
// decimals clamped to 0..10, in the World's culture) and picks the band
// colour: green at 30 and above, red above 10, yellow at 10 and below and
// for a sample with no frames (or frames at time scale 0), which shows the
// culture's not-a-number text. The window (id 0, no title) is drawn in every
// GUI pass, tinted by the band when updateColor; with allowDrag any point of
// it drags it, and startRect keeps where it was left.

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"

namespace Ridcore {

class FPSDisplay : public engine::Behaviour {
 public:
  explicit FPSDisplay(engine::GameObject& owner) : engine::Behaviour(owner) {}

  static inline const engine::Vec4 kGreen{0, 1, 0, 1};
  static inline const engine::Vec4 kRed{1, 0, 0, 1};
  static inline const engine::Vec4 kYellow{1, 0.92156863f, 0.015686275f, 1};

  engine::Rect startRect{10, 10, 220, 90};
  bool updateColor = true;
  bool allowDrag = true;
  float frequency = 0.5f;
  int nbDecimal = 1;

  float GetFps() const { return fps_; }
  const std::string& text() const { return sFPS_; }
  const engine::Vec4& color() const { return color_; }

 protected:
  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  engine::Routine sampler();
  void sample();

  float accum_ = 0;
  int frames_ = 0;
  engine::Vec4 color_{1, 1, 1, 1};
  std::string sFPS_;
  std::optional<engine::GuiStyle> style_;
  float fps_ = 0;
};

}  // namespace Ridcore
