/*
 * Shows one model per part slot and carries the choice across runs in the preferences. Start reads
 * the stored indices into the slots and passes each slot to Show, which hides all its models
 * before showing one; AlterarObjeto then steps a single slot on and calls Store. Reading and
 * writing both build their names with Key, so what one writes the other finds.
 */
#include "game/garage/ActivateFirstObjectOnly.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/LocalOwnership.h"
#include "game/common/PrefKeys.h"
#include "game/garage/IndexCycle.h"

namespace Ridcore {

// Slot "farol" of holder "7" gives "Activate_7_Peca_farol_Index".
std::string ActivateFirstObjectOnly::Key(std::string_view instanceID, std::string_view nome) {
  std::string key = PrefKeys::kPartShownPrefix;
  key.append(instanceID).append(PrefKeys::kPartInfix).append(nome).append(PrefKeys::kPartSuffix);
  return key;
}

const Peca* ActivateFirstObjectOnly::slot(std::string_view nome) const {
  for (const Peca& peca : pecas) {
    if (peca.nome == nome) return &peca;
  }
  return nullptr;
}

void ActivateFirstObjectOnly::Start() {
  // Without an id the models stay as the scene set them, as Show is not reached.
  if (instanceID.empty()) {
    world().log().error("Instance ID não foi configurado para ActivateFirstObjectOnly!");
    return;
  }
  if (simulatesHere(gameObject())) {
    const engine::PlayerPrefs& prefs = engine::Prefs(world());
    for (Peca& peca : pecas) {
      const std::string key = Key(instanceID, peca.nome);
      // A slot with no stored value keeps the index the scene set.
      if (prefs.HasKey(key)) peca.activeObjectIndex = prefs.GetInt(key);
    }
  }
  for (Peca& peca : pecas) Show(peca);
}

void ActivateFirstObjectOnly::Show(Peca& peca) {
  if (peca.objetos.empty()) {
    world().log().warning("A peça '" + peca.nome + "' ou sua lista de objetos está nula.");
    return;
  }
  for (const auto& model : peca.objetos) {
    if (engine::GameObject* object = model.get()) {
      object->SetActive(false);
    } else {
      world().log().warning("Objeto nulo encontrado na lista de '" + peca.nome + "'.");
    }
  }
  if (!IndexCycle::inRange(peca.activeObjectIndex, peca.objetos.size())) {
    world().log().warning("Índice ativo fora do alcance para a peça '" + peca.nome + "'.");
    // Four models and a stored 6 give 2, a stored -1 gives 3; the preference itself is rewritten
    // only at the next Store.
    peca.activeObjectIndex = IndexCycle::wrap(peca.activeObjectIndex, peca.objetos.size());
  }
  if (engine::GameObject* shown = peca.objetos[static_cast<size_t>(peca.activeObjectIndex)].get()) {
    shown->SetActive(true);
  } else {
    world().log().warning("O índice ativo da peça '" + peca.nome + "' aponta para um objeto nulo.");
  }
}

void ActivateFirstObjectOnly::AlterarObjeto(std::string_view nomePeca) {
  Peca* peca = nullptr;
  for (Peca& candidate : pecas) {
    if (candidate.nome == nomePeca) {
      peca = &candidate;
      break;
    }
  }
  if (!peca || peca->objetos.empty()) return;

  const size_t count = peca->objetos.size();
  // An index out of range names nothing to hide, and next wraps it before stepping: 7 in a list of
  // 3 becomes 1, then 2.
  if (!IndexCycle::inRange(peca->activeObjectIndex, count)) {
    world().log().warning("Índice ativo fora do alcance para a peça '" + peca->nome + "'.");
  } else if (engine::GameObject* current = peca->objetos[static_cast<size_t>(peca->activeObjectIndex)].get()) {
    current->SetActive(false);
  } else {
    world().log().warning("Objeto ativo nulo na peça '" + peca->nome + "'.");
  }
  peca->activeObjectIndex = IndexCycle::next(peca->activeObjectIndex, count);
  // A null entry is not skipped: the slot shows nothing and its index is stored all the same.
  if (engine::GameObject* shown = peca->objetos[static_cast<size_t>(peca->activeObjectIndex)].get()) {
    shown->SetActive(true);
  } else {
    world().log().warning("Novo objeto ativo nulo na peça '" + peca->nome + "'.");
  }
  Store();
}

void ActivateFirstObjectOnly::Store() {
  engine::PlayerPrefs& prefs = engine::Prefs(world());
  for (const Peca& peca : pecas) prefs.SetInt(Key(instanceID, peca.nome), peca.activeObjectIndex);
  prefs.Save();
}

}  // namespace Ridcore
