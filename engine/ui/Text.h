#pragma once
// A text label. The text (UTF-8) is shown exactly as given: markup-like
// sequences such as "<b>" are plain characters, so text from other players
// cannot restyle the panel it appears in.

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
 public:
  explicit Text(GameObject& owner);

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor alignment) { alignment_ = alignment; }

  void AddDrawCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const override;

 private:
  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
