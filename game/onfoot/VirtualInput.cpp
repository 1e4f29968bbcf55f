/*
 * Maps input names to on-screen controls and looks the name up again on each query, so readers
 * hold no pointer to a control. Sticks and buttons have separate maps, so one name may stand in
 * both. GetAxisRaw then asks the stick first and GetButton the button first. Until a control has
 * entered itself, reads of its name give the neutral value.
 */
#include "game/onfoot/VirtualInput.h"

#include "engine/core/World.h"
#include "game/onfoot/VirtualAnalog.h"
#include "game/onfoot/VirtualButton.h"

namespace Ridcore {

VirtualInput::Registry& VirtualInput::registry(engine::World& world) { return world.statics<Registry>(); }

VirtualAnalog* VirtualInput::analog(engine::World& world, const std::string& name) {
  auto& analogs = registry(world).analogs;
  // Uses find because operator[] would insert an empty entry for each unknown name that is asked
  // for.
  auto it = analogs.find(name);
  return it == analogs.end() ? nullptr : it->second.get();
}

VirtualButton* VirtualInput::button(engine::World& world, const std::string& name) {
  auto& buttons = registry(world).buttons;
  auto it = buttons.find(name);
  return it == buttons.end() ? nullptr : it->second.get();
}

void VirtualInput::AddAxis(engine::World& world, const std::string& name, VirtualAnalog& analog) {
  registry(world).analogs[name] = engine::Handle<VirtualAnalog>(analog);
}

// Drops one name only; a stick entered under its two axes and its button needs one call for each.
void VirtualInput::RemoveAxis(engine::World& world, const std::string& name) { registry(world).analogs.erase(name); }

void VirtualInput::AddButton(engine::World& world, const std::string& name, VirtualButton& button) {
  registry(world).buttons[name] = engine::Handle<VirtualButton>(button);
}

void VirtualInput::RemoveButton(engine::World& world, const std::string& name) {
  registry(world).buttons.erase(name);
}

float VirtualInput::GetAxis(engine::World& world, const std::string& name) {
  const VirtualAnalog* a = analog(world, name);
  // The name serves twice: it finds the stick, then tells the stick which of its axes to return. A
  // stick's button name therefore reads 0 here.
  return a ? a->GetAxis(name) : 0.0f;
}

float VirtualInput::GetAxisRaw(engine::World& world, const std::string& name) {
  if (const VirtualAnalog* a = analog(world, name)) {
    const float raw = a->GetAxisRaw(name);
    // A centred stick falls through, so a held button of the same name can still give 1. A button
    // never gives -1.
    if (raw != 0) return raw;
  }
  const VirtualButton* b = button(world, name);
  return b && b->Get() ? 1.0f : 0.0f;
}

bool VirtualInput::GetButton(engine::World& world, const std::string& name) {
  if (const VirtualButton* b = button(world, name); b && b->Get()) return true;
  const VirtualAnalog* a = analog(world, name);
  return a && a->GetButton(name);
}

// Sticks are not asked, so a press of a stick's own button shows in GetButton but makes no edge
// here.
bool VirtualInput::GetButtonDown(engine::World& world, const std::string& name) {
  const VirtualButton* b = button(world, name);
  return b && b->GetDown();
}

bool VirtualInput::GetButtonUp(engine::World& world, const std::string& name) {
  const VirtualButton* b = button(world, name);
  return b && b->GetUp();
}

bool VirtualInput::GetKey(engine::World& world, const std::string& name) {
  const VirtualButton* b = button(world, name);
  return b && b->Get();
}

bool VirtualInput::GetKeyDown(engine::World& world, const std::string& name) { return GetButtonDown(world, name); }

bool VirtualInput::GetKeyUp(engine::World& world, const std::string& name) { return GetButtonUp(world, name); }

std::vector<std::string> VirtualInput::GetActiveAnalogs(engine::World& world) {
  std::vector<std::string> ids;
  for (const auto& [name, handle] : registry(world).analogs) {
    // The idle id of -100 fails this test, as does any negative pointer id. A stick under three
    // names adds its id three times, so test for membership instead of counting.
    if (const VirtualAnalog* a = handle.get(); a && a->GetId() >= 0) ids.push_back(std::to_string(a->GetId()));
  }
  return ids;
}

}  // namespace Ridcore
