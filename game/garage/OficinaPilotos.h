#pragma once
// The workshop's part buttons. Each cycles one slot of the part-slot holder
// of the locally owned model and shows that part's close-up camera; a second
// button per part puts the camera away. The workshop shows at most one of
// the cameras it showed itself. It keeps its own stored copy of each part's
// index under "Oficina_" + instanceID + "_Peca_" + part name + "_Index".
//
// The holder is this peer's own (never another rider's), and is looked up
// again whenever the one found last is gone or hidden: the bike is spawned
// after the workshop starts, a respawn replaces it, and the menu shows one
// bike of several at a time.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "game/garage/ActivateFirstObjectOnly.h"
#include "game/garage/PecaBotao.h"

namespace Ridcore {

class OficinaPilotos : public engine::Behaviour {
 public:
  explicit OficinaPilotos(engine::GameObject& owner) : engine::Behaviour(owner) {}

  // Names this workshop in its keys; set in the scene.
  std::string instanceID;
  std::vector<PecaBotao> pecasBotoes;
  // The holder driven (internal).
  engine::Handle<ActivateFirstObjectOnly> activateFirstObjectScript;
  // The camera this workshop showed last (internal).
  engine::Handle<engine::Camera> cameraAtivaAtual;

  // Cycles the record's slot on the holder and stores every record's copy.
  void AlterarObjeto(PecaBotao& pecaBotao);
  void AtivarCamera(engine::Camera* novaCamera);
  void DesativarCamera(engine::Camera* camera);

  static std::string Key(const std::string& instanceID, const std::string& nome);

 protected:
  void Start() override;

 private:
  ActivateFirstObjectOnly* holder();
};

}  // namespace Ridcore
