#pragma once
// GLSL 3.30 core sources of the renderer's programs.

namespace engine::shaders {

// Lit / unlit / emissive meshes with the directional light, its shadow map and fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth-only pass of shadow casters into the light's map.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// A full-screen sky gradient with the sun's glow, behind the scene.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Camera-facing particle quads expanded on the CPU.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Canvas quads: solid, font coverage or image.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::shaders
