#pragma once
// A value between minValue and maxValue, set by code or by pressing and
// dragging along the slider's rectangle.
//
// Every assignment clamps to the range (and rounds with wholeNumbers);
// onValueChanged is raised only when the stored value actually changes.
// Changing the range or wholeNumbers re-applies the value the same way.
// The optional fill and handle rectangles follow the value through their
// anchors.

#include "engine/core/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable,
               public IPointerDownHandler,
               public IDragHandler,
               public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  explicit Slider(GameObject& owner) : Selectable(owner) {}

  float minValue() const { return minValue_; }
  void setMinValue(float value);
  float maxValue() const { return maxValue_; }
  void setMaxValue(float value);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool whole);
  Direction direction() const { return direction_; }
  void setDirection(Direction direction);

  float value() const { return value_; }
  void setValue(float value) { set(value, true); }
  void SetValueWithoutNotify(float value) { set(value, false); }
  // The value's place in the range, 0..1 (0 for an empty range).
  float normalizedValue() const;
  void setNormalizedValue(float normalized);
  UiEvent<float>& onValueChanged() { return onValueChanged_; }

  void setFillRect(RectTransform* fill);
  void setHandleRect(RectTransform* handle);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

 private:
  void set(float value, bool notify);
  float clampValue(float value) const;
  void followPointer(const PointerEventData& eventData);
  void updateVisuals();

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Direction direction_ = Direction::LeftToRight;
  Handle<RectTransform> fill_;
  Handle<RectTransform> handle_;
  UiEvent<float> onValueChanged_;
};

}  // namespace engine
