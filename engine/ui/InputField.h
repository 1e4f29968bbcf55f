#pragma once
// A one-line text input. A press on it selects it and starts editing; while
// editing, typed text is appended (control characters and ill-formed UTF-8
// are dropped), Backspace removes the last whole character, and Return ends
// the edit. Editing also ends when the selection moves elsewhere. Ending an
// edit raises onEndEdit with the text. Every change of the text, typed or
// set, raises onValueChanged.

#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable, public ISelectHandler, public IDeselectHandler {
 public:
  explicit InputField(GameObject& owner) : Selectable(owner) {}

  const std::string& text() const { return text_; }
  void setText(std::string text);
  bool isFocused() const { return focused_; }

  UiEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UiEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

  // The label that shows the text, and the graphic shown while it is empty.
  void setTextComponent(Text* label);
  void setPlaceholder(Graphic* placeholder);

  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void endEdit();
  void refreshLabel();

  std::string text_;
  bool focused_ = false;
  Handle<Text> label_;
  Handle<Graphic> placeholder_;
  UiEvent<const std::string&> onValueChanged_;
  UiEvent<const std::string&> onEndEdit_;
};

}  // namespace engine
