#pragma once
// Keeps listed objects active while at least one of their tags is borne by
// an active object: one pass at start and one every `intervaloVerificacao`
// seconds of game time. An object named by several pairs is active when
// any of its tags is found.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include <string>
#include <vector>

namespace Ridcore {

class AtivadorPorTagLista : public engine::Behaviour {
 public:
  explicit AtivadorPorTagLista(engine::GameObject& owner) : engine::Behaviour(owner) {}

  struct TagObjectPair {
    std::string tagProcurada;
    engine::Handle<engine::GameObject> objetoEncontrado;  // found in the last pass
    engine::Handle<engine::GameObject> objetoParaAtivar;
  };

  std::vector<TagObjectPair> listaTagsObjetos;
  float intervaloVerificacao = 0.5f;

  // One pass over the list (what the routine runs).
  void VerificarTags();

 protected:
  void Start() override;

 private:
  engine::Routine Verificar();
};

}  // namespace Ridcore
