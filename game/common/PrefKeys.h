#pragma once
// Keys of the preferences the game stores, and their defaults where every
// reader shares one.

namespace Ridcore::PrefKeys {

inline constexpr const char* kConsent = "npa";            // int: -1 unset, 0 accepted, 1 declined
inline constexpr const char* kMode = "Mode";              // int: 0 host, 1 join, 2 offline
inline constexpr const char* kLobbyName = "LobbyName";    // string
inline constexpr const char* kLobbyMaxPlayers = "LobbyMaxPlayers";  // int
inline constexpr const char* kLobbyId = "ID";             // string
inline constexpr const char* kError = "error";            // string, written only
inline constexpr const char* kBikeId = "IdBike";          // int
inline constexpr const char* kSelected = "Selected";      // int
inline constexpr const char* kBikeUnlockedPrefix = "bikeUnlocked";  // + bike index, int 1 = unlocked
inline constexpr const char* kPlayerName = "playername";  // string
inline constexpr const char* kJoystickMode = "jm";        // int: 1 joystick, 0 buttons
inline constexpr const char* kBalance = "Saldo";          // int
inline constexpr const char* kAddBalanceClicks = "AdicionarSaldoButtonClickCount";  // int
inline constexpr const char* kButtonClickedPrefix = "ButtonClicked_";  // + object name, int 1 used
inline constexpr const char* kRenderDistance = "RenderDistance";  // float 100..1000
inline constexpr const char* kFarClip = "fardacamera";    // float
inline constexpr const char* kControlsId = "idcontros";   // int
inline constexpr const char* kUpdateNotice = "message";   // int: 1 shows the notice once
// Workshop part slots: "Activate_" + holder id + "_Peca_" + slot name + "_Index"
// (what a holder shows) and "Oficina_" + workshop id + "_Peca_" + part name +
// "_Index" (the workshop's own copy); ints, the shown model's index.
inline constexpr const char* kPartShownPrefix = "Activate_";
inline constexpr const char* kPartCopyPrefix = "Oficina_";
inline constexpr const char* kPartInfix = "_Peca_";
inline constexpr const char* kPartSuffix = "_Index";
// "CorMoto_" + holder id: string "r,g,b,a", the bike's confirmed paint.
inline constexpr const char* kBikeColourPrefix = "CorMoto_";
// The outfit: ints, the worn model of each category.
inline constexpr const char* kCap = "BoneSelecionado";
inline constexpr const char* kShirt = "CamisaSelecionada";
inline constexpr const char* kTrousers = "CalcaSelecionada";
inline constexpr const char* kSneakers = "TenisSelecionado";
inline constexpr const char* kGlasses = "OculosSelecionado";

inline constexpr const char* kDefaultLobbyName = "Error.Name.null";
inline constexpr int kDefaultLobbyMaxPlayers = 5;
inline constexpr const char* kDefaultPlayerName = "Guest";

}  // namespace Ridcore::PrefKeys
