/*
 * Keeps a value within a range and shows it through the anchors of the fill and handle rectangles.
 * Code and pointer input both end in set(), which clamps, ignores an unchanged value, updates the
 * visuals and then notifies. Pointer positions become a 0..1 fraction along the slider's axis,
 * flipped for reversed directions.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {

bool vertical(Slider::Direction d) {
  return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
bool reversed(Slider::Direction d) {
  return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}

}  // namespace

float Slider::clampValue(float value) const {
  float v = math::Clamp(value, minValue_, maxValue_);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::set(float value, bool notify) {
  const float v = clampValue(value);
  // This early return also stops a listener that writes the same value back from raising the event
  // again.
  if (v == value_) return;
  value_ = v;
  updateVisuals();
  if (notify) onValueChanged_.Invoke(v);
}

void Slider::setMinValue(float value) {
  minValue_ = value;
  set(value_, true);
  // set() returns early when the value still fits, yet its place in the range has shifted: 5 in
  // 0..10 sits at 0.5, but at 0.375 once the minimum is 2.
  updateVisuals();
}

void Slider::setMaxValue(float value) {
  maxValue_ = value;
  set(value_, true);
  updateVisuals();
}

void Slider::setWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  set(value_, true);
}

void Slider::setDirection(Direction direction) {
  direction_ = direction;
  updateVisuals();
}

float Slider::normalizedValue() const {
  if (math::Approximately(minValue_, maxValue_)) return 0;
  return math::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::setNormalizedValue(float normalized) {
  setValue(math::LerpUnclamped(minValue_, maxValue_, math::Clamp01(normalized)));
}

void Slider::setFillRect(RectTransform* fill) {
  fill_.reset(fill);
  updateVisuals();
}

void Slider::setHandleRect(RectTransform* handle) {
  handle_.reset(handle);
  updateVisuals();
}

void Slider::updateVisuals() {
  const int axis = vertical(direction_) ? 1 : 0;
  const float n = normalizedValue();
  if (RectTransform* fill = fill_.get()) {
    Vec2 min(0, 0), max(1, 1);
    if (reversed(direction_)) {
      // At n = 0.25 a reversed fill spans 0.75..1, growing from the far end.
      min[axis] = 1 - n;
    } else {
      max[axis] = n;
    }
    fill->setAnchors(min, max);
  }
  if (RectTransform* handle = handle_.get()) {
    Vec2 min(0, 0), max(1, 1);
    // Equal anchors make the handle a point along the axis, so its length there comes from its
    // sizeDelta, while it stretches with its parent across the axis.
    min[axis] = max[axis] = reversed(direction_) ? 1 - n : n;
    handle->setAnchors(min, max);
  }
}

void Slider::followPointer(const PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  const RectTransform& rt = rectTransform();
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, eventData.position, eventData.pressCamera, local)) {
    return;
  }
  const Rect r = rt.rect();
  const int axis = vertical(direction_) ? 1 : 0;
  const float extent = r.size()[axis];
  if (extent <= 0) return;
  // Local x is relative to the pivot, so the minimum edge is subtracted: in a rectangle spanning
  // -100..100, x = 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
  float n = math::Clamp01((local[axis] - r.min()[axis]) / extent);
  if (reversed(direction_)) n = 1 - n;
  setNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& eventData) { followPointer(eventData); }
void Slider::OnDrag(PointerEventData& eventData) { followPointer(eventData); }

}  // namespace engine
