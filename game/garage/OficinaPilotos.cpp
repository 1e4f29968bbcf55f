/*
 * Turns a press of a part button into a slot change on the part-slot holder of the locally owned
 * model. Start loads the workshop's stored indices and hooks up the buttons. A press goes through
 * AlterarObjeto, which finds the holder, lets it cycle the slot, copies the resulting index back
 * and saves, and then through AtivarCamera if the part has a camera. The holder decides the index
 * and the records here follow it.
 */
#include "game/garage/OficinaPilotos.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsSystem.h"
#include "game/common/LocalOwnership.h"
#include "game/common/PrefKeys.h"

namespace Ridcore {

std::string OficinaPilotos::Key(const std::string& instanceID, const std::string& nome) {
  return PrefKeys::kPartCopyPrefix + instanceID + PrefKeys::kPartInfix + nome + PrefKeys::kPartSuffix;
}

void OficinaPilotos::Start() {
  if (instanceID.empty()) {
    world().log().error("Instance ID não foi configurado para OficinaPilotos!");
    return;
  }
  const engine::PlayerPrefs& prefs = engine::Prefs(world());
  for (PecaBotao& record : pecasBotoes) {
    const std::string key = Key(instanceID, record.nome);
    // Without a stored value the record keeps the index it already has.
    if (prefs.HasKey(key)) record.currentObjectIndex = prefs.GetInt(key);
  }
  // The listeners name their record by index: the list may still grow after start.
  for (size_t i = 0; i < pecasBotoes.size(); ++i) {
    const PecaBotao& record = pecasBotoes[i];
    if (engine::Button* button = record.botao.get()) {
      button->onClick().AddListener(*this, [this, i] {
        if (i >= pecasBotoes.size()) return;
        AlterarObjeto(pecasBotoes[i]);
        if (engine::Camera* camera = pecasBotoes[i].cameraParaAtivar.get()) AtivarCamera(camera);
      });
    }
    if (engine::Button* away = record.botaoDesativarCamera.get(); away && record.cameraParaAtivar) {
      away->onClick().AddListener(*this, [this, i] {
        if (i < pecasBotoes.size()) DesativarCamera(pecasBotoes[i].cameraParaAtivar.get());
      });
    }
  }
  if (!holder()) world().log().warning("ActivateFirstObjectOnly não foi encontrado!");
}

// Gives null while no local holder is found; the handle is then empty, so the next call searches
// again.
ActivateFirstObjectOnly* OficinaPilotos::holder() {
  ActivateFirstObjectOnly* current = activateFirstObjectScript.get();
  if (!current || !current->gameObject().activeInHierarchy()) {
    current = findLocallyOwned<ActivateFirstObjectOnly>(world());
    activateFirstObjectScript.reset(current);
  }
  return current;
}

void OficinaPilotos::AlterarObjeto(PecaBotao& pecaBotao) {
  ActivateFirstObjectOnly* target = holder();
  if (!target) return;
  target->AlterarObjeto(pecaBotao.nome);
  // The index is read back after the cycle instead of being counted here, so the copy follows the
  // holder; a name without a slot gives 0.
  const Peca* slot = target->slot(pecaBotao.nome);
  pecaBotao.currentObjectIndex = slot ? slot->activeObjectIndex : 0;
  engine::PlayerPrefs& prefs = engine::Prefs(world());
  for (const PecaBotao& record : pecasBotoes) prefs.SetInt(Key(instanceID, record.nome), record.currentObjectIndex);
  prefs.Save();
}

void OficinaPilotos::AtivarCamera(engine::Camera* novaCamera) {
  if (!novaCamera) return;
  engine::Camera* current = cameraAtivaAtual.get();
  if (current && current != novaCamera) current->gameObject().SetActive(false);
  novaCamera->gameObject().SetActive(true);
  cameraAtivaAtual.reset(novaCamera);
}

void OficinaPilotos::DesativarCamera(engine::Camera* camera) {
  if (!camera) return;
  camera->gameObject().SetActive(false);
  // Putting away a camera other than the current one keeps the handle, so AtivarCamera can still
  // hide the current one later.
  if (cameraAtivaAtual.get() == camera) cameraAtivaAtual.reset();
}

}  // namespace Ridcore
