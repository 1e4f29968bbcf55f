/*
 * Takes the panel's children at start, turns appended lines into rows, and sends by writing to the
 * local bike. A line is stored before any check, so lines() stays complete even when no row can be
 * built.
 */
#include "game/session/Console.h"

#include "engine/core/World.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/moto/ControladorDaMoto.h"

namespace Ridcore {

namespace {
// Passes a missing child on as null, which MessageAppend and MessageSend test for later.
engine::GameObject* ChildObject(const engine::Transform& parent, size_t index) {
  engine::Transform* child = parent.GetChild(index);
  return child ? &child->gameObject() : nullptr;
}
}  // namespace

void Console::Start() {
  scroll.reset(ChildObject(transform(), 0));
  message.reset(ChildObject(transform(), 2));
  started_ = true;
}

void Console::logOnce(const std::string& what) {
  // All messages share this flag: after the first problem, a different one on the same panel is
  // not logged.
  if (logged_) return;
  logged_ = true;
  world().log().warning("Console '" + gameObject().name() + "': " + what);
}

void Console::MessageAppend(const std::string& line) {
  lines_.push_back(line);
  if (!started_) {
    logOnce("painel de chat ainda não iniciado; linha não mostrada.");
    return;
  }
  const engine::GameObject* area = scroll.get();
  engine::Transform* content = area ? area->transform().GetChild(0) : nullptr;
  if (!content) {
    logOnce("painel de chat sem área de rolagem com conteúdo (filho 0); linha não mostrada.");
    return;
  }
  engine::GameObject* row = world().Instantiate(TextBoxPrefab, content);
  engine::Text* label = row ? row->GetComponentInChildren<engine::Text>(true) : nullptr;
  if (!label) {
    logOnce("modelo de linha '" + TextBoxPrefab + "' não encontrado ou sem texto; linha não mostrada.");
    // The row already sits under the content, so one without a label is removed again instead of
    // staying there blank.
    if (row) world().Destroy(*row);
    return;
  }
  label->setText(line);
}

void Console::MessageSend() {
  world().log().info("Sending Message...");
  // Needs no started_ test: until the handle is set there is no field, and the call ends below.
  const engine::GameObject* input = message.get();
  engine::InputField* field = input ? input->GetComponent<engine::InputField>() : nullptr;
  if (!field) {
    logOnce("painel de chat sem campo de texto (filho 2); nada enviado.");
    return;
  }
  ControladorDaMoto* bike = ControladorDaMoto::Owner(world());
  if (!bike) return;
  bike->message.setValue(engine::FixedString512(field->text()));
  field->setText("");
}

}  // namespace Ridcore
