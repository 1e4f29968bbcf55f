/*
 * Gathers the strings used to find scene objects, so each spelling is kept in one place and must
 * equal the scene's text.
 */
#pragma once
// Tags and object names the scenes provide and the code looks up.

namespace Ridcore::Tags {

inline constexpr const char* kSpawner = "Spawner";
inline constexpr const char* kMultiplayerObj = "MultiplayerObj";
inline constexpr const char* kLoadingScreen = "LoadingScreen";
inline constexpr const char* kBackward = "Backward";
inline constexpr const char* kLeft = "Left";
inline constexpr const char* kRight = "Right";
inline constexpr const char* kPlayer = "Player";
// The constant's name and its text differ here, so search the scenes for "Alvo".
inline constexpr const char* kTarget = "Alvo";
inline constexpr const char* kGround = "Ground";
inline constexpr const char* kMainCamera = "MainCamera";
inline constexpr const char* kTrackedLimb = "TrackedLimb";
inline constexpr const char* kRagdoll = "Ragdoll";

// These three are object names, not tags. The hips bone includes its "mixamorig:" prefix, so
// "Hips" alone would not equal it.
inline constexpr const char* kCameraCanvasName = "Canvas CAMERA";
inline constexpr const char* kWalkerCameraName = "Camera";
inline constexpr const char* kHipsBoneName = "mixamorig:Hips";

}  // namespace Ridcore::Tags
