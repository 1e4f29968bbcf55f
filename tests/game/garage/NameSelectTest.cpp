/*
 * Checks how a player name is loaded into an input field and how its length decides whether it is
 * stored. Each test calls open() to build a wired field and form, then frame() before it looks at
 * the field or saves. Preferences carry the name between the form and the test.
 */
#include "game/garage/NameSelect.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/InputField.h"
#include "game/common/PrefKeys.h"
#include "tests/game/shell/TestWorld.h"

namespace Ridcore {
namespace {

struct NameSelectTest : ::testing::Test, testing::TestWorld {
  engine::GameObject& warning = world.CreateGameObject("Aviso");
  engine::InputField* field = nullptr;
  NameSelect* form = nullptr;

  void open() {
    engine::World::BuildScope scope(world);
    field = &world.CreateGameObject("Nome").AddComponent<engine::InputField>();
    form = &world.CreateGameObject("Formulario").AddComponent<NameSelect>();
    form->name = *field;
    form->warning = warning;
  }
};

// The count is in copies of the unit, not bytes: 32 copies of a two-byte character give 64 bytes.
std::string Repeat(const std::string& unit, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += unit;
  return out;
}

TEST_F(NameSelectTest, TheFieldStartsWithTheStoredNameOrGuest) {
  open();
  frame();
  EXPECT_EQ(field->text(), "Guest");
  prefs.SetString(PrefKeys::kPlayerName, "Zé Piloto");
  // Builds a second field and form in the same world and repoints both pointers, so the next check
  // reads the new field.
  open();
  frame();
  EXPECT_EQ(field->text(), "Zé Piloto");
}

TEST_F(NameSelectTest, NamesOfTwoToThirtyTwoUtf16UnitsAreStoredAsTyped) {
  struct Case {
    std::string name;
    bool accepted;
  };
  const Case cases[] = {
      {"ab", true},
      {Repeat("x", 32), true},
      {"a", false},
      {Repeat("x", 33), false},
      {"", false},
      {"   ", true},                      // untrimmed
      {"\xF0\x9F\x98\x80", true},         // one character above U+FFFF: 2 units
      {Repeat("\xF0\x9F\x98\x80", 16), true},
      {Repeat("\xF0\x9F\x98\x80", 16) + "x", false},
      {Repeat("\xC3\xA7", 32), true},     // 32 units, 64 bytes
  };
  open();
  frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A known earlier name goes in before each case, so a rejected name shows as "Anterior" left
    // in place.
    prefs.SetString(PrefKeys::kPlayerName, "Anterior");
    warning.SetActive(!c.accepted);
    field->setText(c.name);
    form->SaveName();
    EXPECT_EQ(prefs.GetString(PrefKeys::kPlayerName), c.accepted ? c.name : "Anterior");
    EXPECT_EQ(warning.activeSelf(), !c.accepted);
  }
}

}  // namespace
}  // namespace Ridcore
