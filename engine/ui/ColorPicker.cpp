/*
 * Builds a colour picker panel and runs its open, change, confirm and close cycle. Build creates
 * the widgets, connects their events to the picker and hides the panel. Create finds that panel
 * and opens it with a start colour and callbacks; slider events then go through onChannelChanged
 * and button clicks through confirm, both ending in notify. The open_ flag gates this path, so
 * events that arrive while the picker is closed change nothing.
 */
#include "engine/ui/ColorPicker.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Indexed by channel, in the same order as sliders_ and the components of color_.
constexpr const char* kChannelNames[4] = {"R", "G", "B", "A"};
const Vec4 kChannelColors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};

RectTransform& place(RectTransform& rt, Vec2 position, Vec2 size) {
  rt.setSizeDelta(size);
  rt.setAnchoredPosition(position);
  return rt;
}

Text& addLabel(World& world, Transform& parent, const std::string& name, const std::string& text, Vec2 position,
               Vec2 size) {
  RectTransform& rt = place(RectTransform::Create(world, name, &parent), position, size);
  Text& label = rt.gameObject().AddComponent<Text>();
  label.setText(text);
  label.setAlignment(TextAnchor::MiddleCenter);
  // Raycasts skip the label, so a press on the OK text lands on the button's own image beneath it.
  label.setRaycastTarget(false);
  return label;
}

Slider& addChannelSlider(World& world, Transform& parent, int channel, Vec2 position) {
  RectTransform& rt = place(RectTransform::Create(world, std::string(kChannelNames[channel]) + " Slider", &parent),
                            position, {200, 24});
  rt.gameObject().AddComponent<Image>().setColor({0.25f, 0.25f, 0.25f, 1});
  Slider& slider = rt.gameObject().AddComponent<Slider>();
  RectTransform& fill = RectTransform::Create(world, "Fill", &rt.transform());
  fill.setSizeDelta({0, 0});
  fill.setAnchoredPosition({0, 0});
  Image& fillImage = fill.gameObject().AddComponent<Image>();
  fillImage.setColor(kChannelColors[channel]);
  fillImage.setRaycastTarget(false);
  slider.setFillRect(&fill);
  return slider;
}

}  // namespace

ColorPicker& ColorPicker::Build(World& world, Transform& parent) {
  RectTransform& panel = place(RectTransform::Create(world, "Color Picker", &parent), {0, 0}, {300, 260});
  panel.gameObject().AddComponent<Image>().setColor({0.1f, 0.1f, 0.1f, 0.9f});
  ColorPicker& picker = panel.gameObject().AddComponent<ColorPicker>();
  Transform& root = panel.transform();

  picker.title_.reset(&addLabel(world, root, "Title", "", {0, 105}, {280, 30}));
  for (int channel = 0; channel < 4; ++channel) {
    // The four rows are 35 units apart, at y = 60, 25, -10 and -45.
    const float y = 60 - 35 * static_cast<float>(channel);
    addLabel(world, root, std::string(kChannelNames[channel]) + " Label", kChannelNames[channel], {-125, y}, {30, 24});
    Slider& slider = addChannelSlider(world, root, channel, {20, y});
    // The channel is captured by value because the loop variable has changed by the time a slider
    // moves.
    slider.onValueChanged().AddListener(picker, [&picker, channel](float v) { picker.onChannelChanged(channel, v); });
    picker.sliders_[channel].reset(&slider);
  }

  RectTransform& swatch = place(RectTransform::Create(world, "Preview", &root), {-70, -95}, {100, 40});
  picker.preview_.reset(&swatch.gameObject().AddComponent<Image>());

  RectTransform& ok = place(RectTransform::Create(world, "Confirm", &root), {70, -95}, {100, 40});
  ok.gameObject().AddComponent<Image>().setColor({0.3f, 0.5f, 0.3f, 1});
  Button& button = ok.gameObject().AddComponent<Button>();
  addLabel(world, ok.transform(), "Text", "OK", {0, 0}, {100, 40});
  button.onClick().AddListener(picker, [&picker] { picker.confirm(); });
  picker.confirm_.reset(&button);

  // Hidden once all handles are set. Create and Done pass true to FindObjectOfType so that they
  // still find the inactive panel.
  panel.gameObject().SetActive(false);
  return picker;
}

Slider& ColorPicker::channelSlider(int channel) const {
  if (channel < 0 || channel > 3) throw std::out_of_range("colour channel out of range");
  return *sliders_[channel];
}

bool ColorPicker::Create(World& world, Vec4 start, const std::string& title, ColorCallback onChanged,
                         ColorCallback onSelected, bool alphaEditable) {
  ColorPicker* picker = world.FindObjectOfType<ColorPicker>(true);
  if (!picker) {
    world.log().error("No colour picker in the scene");
    return false;
  }
  return picker->open(start, title, std::move(onChanged), std::move(onSelected), alphaEditable);
}

void ColorPicker::Done(World& world) {
  if (ColorPicker* picker = world.FindObjectOfType<ColorPicker>(true)) picker->close();
}

bool ColorPicker::open(Vec4 start, const std::string& title, ColorCallback onChanged, ColorCallback onSelected,
                       bool alphaEditable) {
  // A second open is refused before anything is stored, so the session in progress keeps its
  // colour and callbacks.
  if (open_) return false;
  // Out-of-range components are brought into 0..1, so a start red of 1.5 is shown and reported as
  // 1.
  color_ = glm::clamp(start, Vec4(0), Vec4(1));
  onChanged_ = std::move(onChanged);
  onSelected_ = std::move(onSelected);
  for (int channel = 0; channel < 4; ++channel) {
    Slider& slider = *sliders_[channel];
    // Set without notifying, so opening the picker does not call the change callback.
    slider.SetValueWithoutNotify(color_[channel]);
    // Channel 3 is alpha. When it is locked, its slider still takes the start alpha, and the
    // callbacks receive that value with the colour.
    slider.setInteractable(channel < 3 || alphaEditable);
  }
  title_->setText(title);
  preview_->setColor(color_);
  open_ = true;
  gameObject().SetActive(true);
  return true;
}

// Clears open_ before hiding the panel, so a slider event raised while it is being deactivated is
// ignored. Dropping the callbacks also releases whatever they captured. Closing twice is harmless
// because the second call returns at once.
void ColorPicker::close() {
  if (!open_) return;
  open_ = false;
  onChanged_ = nullptr;
  onSelected_ = nullptr;
  gameObject().SetActive(false);
}

// Updates the stored colour and the swatch before notifying, so a callback that reads color() or
// preview() sees the new value.
void ColorPicker::onChannelChanged(int channel, float value) {
  if (!open_) return;
  color_[channel] = value;
  preview_->setColor(color_);
  notify(onChanged_, "onColorChanged");
}

// Confirming leaves the picker open, so each further click reports the current colour again until
// Done is called.
void ColorPicker::confirm() {
  if (open_) notify(onSelected_, "onColorSelected");
}

// The callback parameter refers to onChanged_ or onSelected_, which close() empties. Without the
// local copy, a callback that calls Done would destroy the function object while it is still
// running.
void ColorPicker::notify(const ColorCallback& callback, const char* name) {
  if (!callback) return;
  const ColorCallback keep = callback;  // the callback may call Done
  world().invokeGuarded(*this, name, [&] { keep(color_); });
}

}  // namespace engine
