#pragma once
// Building blocks of the loading and menu screens: an overlay canvas scaled
// from 1920 x 1080, panels, labels, buttons and text fields placed by an
// anchor point in their parent and the offset of their centre from it.

#include <string>

#include "engine/math/Math.h"

namespace engine {
class Button;
class Canvas;
class InputField;
class RectTransform;
class Slider;
class Text;
class Toggle;
class Transform;
class World;
}  // namespace engine

namespace Ridcore::FrontDoorUi {

struct Place {
  engine::Vec2 anchor{0.5f, 0.5f};  // point of the parent's rectangle, 0..1
  engine::Vec2 offset{0, 0};        // of the element's centre from that point
  engine::Vec2 size{100, 100};
};

// A place covering the whole parent.
Place Fill();

inline const engine::Vec4 kPanelColour{0.08f, 0.09f, 0.12f, 0.92f};
inline const engine::Vec4 kButtonColour{0.93f, 0.55f, 0.12f, 1};
inline const engine::Vec4 kFieldColour{1, 1, 1, 1};
inline const engine::Vec4 kTrackColour{0.25f, 0.27f, 0.32f, 1};

engine::Canvas& MakeCanvas(engine::World& world, const std::string& name, int sortingOrder = 0,
                           engine::Transform* parent = nullptr);
// A rectangle without a graphic: groups elements and lets presses through.
engine::RectTransform& Group(engine::World& world, const std::string& name, engine::Transform& parent, const Place& place);
// A rectangle with a plain image, which catches presses.
engine::RectTransform& Panel(engine::World& world, const std::string& name, engine::Transform& parent,
                             const Place& place, const engine::Vec4& colour = kPanelColour);
engine::Text& Label(engine::World& world, const std::string& name, engine::Transform& parent, const Place& place,
                    const std::string& text, int fontSize = 36);
// A button with its caption in a child label named "Texto".
engine::Button& MakeButton(engine::World& world, const std::string& name, engine::Transform& parent,
                           const Place& place, const std::string& caption);
// A horizontal slider over [minValue, maxValue]: a track, its fill up to
// the value (child "Preenchimento") and a handle (child "Puxador"); a press
// or drag anywhere on the track sets the value.
engine::Slider& MakeSlider(engine::World& world, const std::string& name, engine::Transform& parent,
                           const Place& place, float minValue, float maxValue);
// An on/off switch: a box on the left (its check, child "Marca", shown
// while on) and the caption beside it in a child label named "Texto".
engine::Toggle& MakeToggle(engine::World& world, const std::string& name, engine::Transform& parent,
                           const Place& place, const std::string& caption);
// A one-line text field showing its text in a child label named "Texto".
engine::InputField& MakeInputField(engine::World& world, const std::string& name, engine::Transform& parent,
                                   const Place& place);

}  // namespace Ridcore::FrontDoorUi
