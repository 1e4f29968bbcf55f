#pragma once
// The riding scene's chat panel: a scrolling area of chat lines (each a row
// built from the kLine template), a send button and the text input, in the
// child order the chat code expects.

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace Ridcore {
class Console;
}

namespace Ridcore::ChatPanel {

inline constexpr const char* kLine = "LinhaChat";

// Builds the panel under `canvas` (and registers the line template).
Console& Build(engine::World& world, engine::Transform& canvas);

}  // namespace Ridcore::ChatPanel
