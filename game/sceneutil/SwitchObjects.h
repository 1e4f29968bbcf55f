#pragma once
// Shows or hides a list of objects together by a held flag; all are hidden
// when the component starts.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include <vector>

namespace Ridcore {

class SwitchObjects : public engine::Behaviour {
 public:
  explicit SwitchObjects(engine::GameObject& owner) : engine::Behaviour(owner) {}

  bool s = false;
  std::vector<engine::Handle<engine::GameObject>> objects;

  void Switch();

 protected:
  void Start() override { apply(); }

 private:
  void apply();
};

}  // namespace Ridcore
