#pragma once
// Scene 1: the menu. The garage screen shows the bike carousel over two
// showroom bikes (bike 1 locked until its unlock link is opened), the name
// form and the play buttons; the online screen lists open lobbies and holds
// the host form.
//
//   Canvas/Garagem/Anterior, Proximo        carousel steps -1 / +1
//   Canvas/Garagem/Selecionar, Jogar         select the shown bike / ride offline
//   Canvas/Garagem/Bloqueado/Desbloquear     unlock the shown bike (opens its link)
//   Canvas/Garagem/Nome, SalvarNome          the name field and its save button
//   Canvas/Garagem/Online, Opcoes            open the online screen / the menu panel
//   Canvas/Online/Recarregar                 refresh the lobby list
//   Canvas/Online/Salas/Content              the lobby rows (template kRowTemplate)
//   Canvas/Online/NomeSala                   the host form's lobby name
//   Canvas/Online/Menos, Jogadores, Mais     the host form's player count
//   Canvas/Online/Hospedar                   host a lobby
//   Canvas/PainelMenu/Anuncios, Sair, Fechar the menu panel
//   Canvas/Atualizacao/Ok                    closes the update notice
//   Canvas/SemConexao/Tentar                 restarts at the loading scene

#include "engine/math/Math.h"

namespace engine {
class World;
}

namespace Ridcore::MenuScene {

inline constexpr const char* kName = "Menu";
inline constexpr int kBuildIndex = 1;

// The lobby row: its children "Nome", "Jogadores" and "Indicador"; a press joins.
inline constexpr const char* kRowTemplate = "LinhaSala";
// Fill ranges of the row's indicator and the sprite names they show.
inline constexpr const char* kIndicatorEmpty = "SalaVazia";
inline constexpr const char* kIndicatorHalf = "SalaMeia";
inline constexpr const char* kIndicatorFull = "SalaCheia";

inline constexpr int kBikeCount = 2;
inline constexpr const char* kUnlockUrl = "https://ridcore.example/desbloquear/1";
inline constexpr int kDefaultPlayers = 4;
inline constexpr int kMinPlayers = 2;
inline constexpr int kMaxPlayers = 10;

// Registers the row template (RegisterFrontDoorScenes calls it).
void RegisterTemplates(engine::World& world);
void Build(engine::World& world);

}  // namespace Ridcore::MenuScene
