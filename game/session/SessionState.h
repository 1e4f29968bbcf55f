#pragma once
// What one session of the riding scene captured when it started, shared by
// its start, keep-alive and leave routines. Those routines outlive the
// session component (a pending service call resumes after the component was
// destroyed), so they read these values instead of the component.

#include <string>

#include "engine/core/Handle.h"

namespace engine {
class World;
}

namespace Ridcore {

class OrvaneRelay;

struct SessionState {
  SessionState(engine::World& world, OrvaneRelay& component, int mode);

  engine::World& world;
  engine::Handle<OrvaneRelay> component;
  // The session mode ("Mode"): 0 online host, 1 online client, 2 offline.
  int mode;
  // This peer hosts the session (modes 0 and 2).
  bool host;
  // The host's lobby once created; the client's lobby (the one under "ID").
  std::string lobbyId;
  // The peer is in the lobby (created or joined), so leaving has a lobby
  // request to make.
  bool inLobby = false;
  // The signed-in player, captured when the client joined its lobby.
  std::string playerId;
  // The leave has run (or the start failed and cleaned up): it runs once.
  bool left = false;

  // The session may go on: its component lives and it has not left.
  bool live() const;
};

}  // namespace Ridcore
