/*
 * Starts an endless coroutine that makes a tag pass and then waits. Each pass collects its results
 * in a local table and switches objects only at its end, so several pairs can vote on one object.
 */
#include "game/sceneutil/AtivadorPorTagLista.h"

#include "engine/core/GameObject.h"

#include <utility>
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace Ridcore {

void AtivadorPorTagLista::Start() {
  // The negated comparison also catches NaN, which a plain <= 0 test would let through.
  if (!(intervaloVerificacao > 0)) {
    intervaloVerificacao = 0.1f;
    world().log().warning("[AtivadorPorTagLista] intervaloVerificacao <= 0! Ajustando para 0.1f automaticamente.");
  }
  StartCoroutine(Verificar());
}

engine::Routine AtivadorPorTagLista::Verificar() {
  for (;;) {
    VerificarTags();
    co_await engine::WaitForSeconds(intervaloVerificacao);
  }
}

void AtivadorPorTagLista::VerificarTags() {
  // Each controlled object once, in order of first appearance, with its flag.
  std::vector<std::pair<engine::GameObject*, bool>> controlled;
  auto entry = [&controlled](engine::GameObject* object) -> std::pair<engine::GameObject*, bool>* {
    for (auto& e : controlled) {
      if (e.first == object) return &e;
    }
    return nullptr;
  };
  for (const auto& pair : listaTagsObjetos) {
    engine::GameObject* object = pair.objetoParaAtivar.get();
    if (object && !entry(object)) controlled.emplace_back(object, false);
  }
  for (auto& pair : listaTagsObjetos) {
    // An empty tag counts as not found, which also clears objetoEncontrado.
    engine::GameObject* found = pair.tagProcurada.empty() ? nullptr : world().FindWithTag(pair.tagProcurada);
    pair.objetoEncontrado = found;
    if (!found) continue;
    world().log().info("[AtivadorPorTagLista] Encontrou '" + found->name() + "' (Tag: " + pair.tagProcurada + ").");
    // entry gives null for a pair without an object, as none was added to the table. Flags are
    // only raised here, so one found and one missing tag give true in either order.
    if (auto* e = entry(pair.objetoParaAtivar.get())) e->second = true;
  }
  // Switching waits until all lookups are done, so no search in this pass depends on an object the
  // pass itself switched.
  for (auto& [object, on] : controlled) {
    object->SetActive(on);
    world().log().info(std::string("[AtivadorPorTagLista] ") + (on ? "Ativando" : "Desativando") + " '" +
                       object->name() + "'.");
  }
}

}  // namespace Ridcore
