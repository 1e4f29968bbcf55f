/*
 * Edits a string from the frame's keyboard input while the field is focused. Selection sets the
 * focus; Update builds the edited text and passes it to setText, which refreshes the label and
 * placeholder before telling listeners. Return, deselection and disabling all finish through
 * endEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The typed text without control characters; empty when it is not well-formed UTF-8.
std::string printable(const std::string& typed) {
  if (!Utf8::isValid(typed)) return {};
  std::string out;
  for (char c : typed) {
    // Bytes of multi-byte characters are 0x80 or more and must pass; as a signed char they would
    // compare as negative and be dropped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) out.push_back(c);
  }
  return out;
}

}  // namespace

void InputField::setText(std::string text) {
  // Update calls this in each focused frame, so unchanged text must not raise the event.
  if (text == text_) return;
  text_ = std::move(text);
  refreshLabel();
  onValueChanged_.Invoke(text_);
}

void InputField::setTextComponent(Text* label) {
  label_.reset(label);
  refreshLabel();
}

void InputField::setPlaceholder(Graphic* placeholder) {
  placeholder_.reset(placeholder);
  refreshLabel();
}

void InputField::refreshLabel() {
  if (Text* label = label_.get()) label->setText(text_);
  if (Graphic* placeholder = placeholder_.get()) placeholder->setEnabled(text_.empty());
}

void InputField::OnSelect() {
  if (IsInteractable()) focused_ = true;
}

void InputField::OnDeselect() { endEdit(); }

void InputField::OnDisable() { endEdit(); }

void InputField::endEdit() {
  // Raises the event once per edit, as the focus is cleared before listeners run and later calls
  // return here.
  if (!focused_) return;
  focused_ = false;
  onEndEdit_.Invoke(text_);
}

void InputField::Update() {
  if (!focused_) return;
  const Input* input = world().findSystem<Input>();
  if (!input) return;
  std::string edited = text_ + printable(input->inputString());
  // Typed text is appended first, so Backspace in the same frame removes from it.
  if (input->GetKeyDown(KeyCode::Backspace) && !edited.empty()) {
    edited = std::string(Utf8::truncateBytes(edited, edited.size() - 1));
  }
  // Stored before Return is handled, so onEndEdit reports this frame's typing too.
  setText(std::move(edited));
  if (input->GetKeyDown(KeyCode::Return) || input->GetKeyDown(KeyCode::KeypadEnter)) {
    EventSystem* events = world().findSystem<EventSystem>();
    if (events && events->currentSelectedGameObject() == &gameObject()) {
      events->SetSelectedGameObject(nullptr);  // deselecting ends the edit
    } else {
      endEdit();
    }
  }
}

}  // namespace engine
