#pragma once
// A colour picker panel: a title, red, green, blue and alpha sliders, a
// preview swatch and a confirm button, made of this toolkit's widgets.
//
// The panel lives in the scene (Build makes one) and stays hidden until
// Create opens it. While open, moving a slider updates the colour and calls
// the change callback with it; the confirm button calls the select callback
// with the colour shown. Done closes the panel (without selecting).
// Callbacks run guarded (what they throw is logged) and must stay valid
// until Done.

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

class Transform;

class ColorPicker : public Behaviour {
 public:
  using ColorCallback = std::function<void(Vec4)>;

  explicit ColorPicker(GameObject& owner) : Behaviour(owner) {}

  // A hidden picker panel centred in `parent` (a canvas or a panel in one).
  static ColorPicker& Build(World& world, Transform& parent);

  // Opens the World's picker (the first one, shown or hidden) at `start`.
  // False, with nothing changed, when there is none (logged as an error) or
  // it is already open.
  static bool Create(World& world, Vec4 start, const std::string& title, ColorCallback onChanged,
                     ColorCallback onSelected, bool alphaEditable);
  // Closes the World's picker if it is open.
  static void Done(World& world);

  bool isOpen() const { return open_; }
  Vec4 color() const { return color_; }

  // The widgets: channel 0..3 = red, green, blue, alpha.
  Slider& channelSlider(int channel) const;
  Image& preview() const { return *preview_; }
  Text& title() const { return *title_; }
  Button& confirmButton() const { return *confirm_; }

 private:
  bool open(Vec4 start, const std::string& title, ColorCallback onChanged, ColorCallback onSelected,
            bool alphaEditable);
  void close();
  void onChannelChanged(int channel, float value);
  void confirm();
  void notify(const ColorCallback& callback, const char* name);

  Handle<Slider> sliders_[4];
  Handle<Image> preview_;
  Handle<Text> title_;
  Handle<Button> confirm_;
  Vec4 color_{1, 1, 1, 1};
  bool open_ = false;
  ColorCallback onChanged_;
  ColorCallback onSelected_;
};

}  // namespace engine
