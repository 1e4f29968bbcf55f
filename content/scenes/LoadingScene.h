#pragma once
// Scene 0: the loading screen with the consent popup.
//
//   Canvas/Fundo                      the loading screen
//   Canvas/GDPR_Popup                 the consent popup (hidden until asked)
//   Canvas/GDPR_Popup/Aceitar         accept
//   Canvas/GDPR_Popup/Cancelar        decline
//   Canvas/GDPR_Popup/Politica        opens the privacy policy
//   Loading                           the Loading component
//   FecharJogo                        quits on the back key

namespace engine {
class World;
}

namespace Ridcore::LoadingScene {

inline constexpr const char* kName = "Loading";
inline constexpr int kBuildIndex = 0;

inline constexpr const char* kPrivacyPolicyUrl = "https://ridcore.example/privacidade";

void Build(engine::World& world);

}  // namespace Ridcore::LoadingScene
