#pragma once
// The chat panel of the riding scene.
//
// Chat has no channel of its own: MessageSend writes the typed text into the
// replicated `message` of the local bike, and every peer's copy of that
// bike appends "name: text" here through MessageAppend (the sender's own
// line arrives the same way). Each line is a row built from the line
// template under the content of the scrolling area.
//
// The panel's children are fixed: the scrolling area first (its first child
// is the content that receives the rows), a second child this code does not
// use, and the text input third. A panel missing them, or one asked to add a
// line before it started, logs it once and adds no row.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace Ridcore {

class Console : public engine::Behaviour {
 public:
  explicit Console(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // Template of one chat line: a text label (and a TextBox).
  std::string TextBoxPrefab;
  // Taken at start: the panel's child 0 and child 2.
  engine::Handle<engine::GameObject> scroll;
  engine::Handle<engine::GameObject> message;

  // Adds a line ("name: text") to the panel.
  void MessageAppend(const std::string& line);
  // The send control's handler: the input's text becomes the local bike's
  // chat message and the input is cleared. Without a local bike nothing is
  // sent and the input keeps its text.
  void MessageSend();

  // Every line appended, in order (also those the panel could not show).
  const std::vector<std::string>& lines() const { return lines_; }

 protected:
  void Start() override;

 private:
  void logOnce(const std::string& what);

  std::vector<std::string> lines_;
  bool started_ = false;
  bool logged_ = false;
};

}  // namespace Ridcore
