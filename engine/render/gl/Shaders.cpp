/*
 * Holds the GLSL sources of the mesh, shadow, sky, particle and UI programs as vertex and fragment
 * pairs. Names and types of a pair's out and in variables must match for it to link. Uniforms are
 * found by name at run time, and GL ignores a set to location -1, so a name changed on one side
 * only fails silently.
 */
#include "engine/render/gl/Shaders.h"

namespace engine::shaders {

// Attribute locations follow GlMesh's constants. uUvTransform holds scale in xy and offset in zw:
// u = 0.5 with scale 2 and offset 0.1 becomes 1.1.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightSpace;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightClip;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vLightClip = uLightSpace * world;
  gl_Position = uViewProjection * world;
}
)";

// Lights the base colour, adds emission, then mixes in fog, so emission ignores shadows but still
// fades with distance. Points outside the shadow map count as lit. The depth bias grows from
// uShadowBias on faces towards the light to three times that at grazing angles. Fog's f is the
// share of surface colour kept: with start 10 and end 50, a distance of 30 keeps half. Ambient
// runs from 0.6 on undersides to 1.0 on tops.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightClip;
uniform vec4 uColor;
uniform int uHasAlbedo;
uniform sampler2D uAlbedo;
uniform int uUnlit;
uniform vec3 uEmission;
uniform int uHasEmissionMap;
uniform sampler2D uEmissionMap;
uniform int uLightEnabled;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadowMode;        // 0 none, 1 hard, 2 soft
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform sampler2DShadow uShadowMap;
uniform int uFogMode;           // -1 off, 0 linear, 1 exponential, 2 exponential squared
uniform vec3 uFogColor;
uniform vec3 uFogParams;        // density, start, end
uniform vec3 uCameraPosition;
out vec4 fragColor;

float lightVisibility(float slope) {
  if (uShadowMode == 0) return 1.0;
  vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
  if (p.z > 1.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0) return 1.0;
  p.z -= uShadowBias * (1.0 + 2.0 * slope);
  float lit;
  if (uShadowMode == 1) {
    lit = texture(uShadowMap, p);
  } else {
    // Four taps, each a bilinear 2x2 comparison: a soft edge 3 texels wide
    // for the price of four lookups.
    lit = 0.0;
    for (int y = -1; y <= 1; y += 2)
      for (int x = -1; x <= 1; x += 2)
        lit += texture(uShadowMap, p + vec3(vec2(x, y) * uShadowTexel * 0.9, 0.0));
    lit *= 0.25;
  }
  return mix(1.0, lit, uShadowStrength);
}

void main() {
  vec4 base = uColor;
  if (uHasAlbedo != 0) base *= texture(uAlbedo, vUv);
  vec3 rgb = base.rgb;
  if (uUnlit == 0) {
    // Ambient from the sky above reads brighter on tops than on undersides,
    // so unlit faces of one colour still tell apart.
    vec3 n0 = normalize(vNormal);
    vec3 light = uAmbient * (0.8 + 0.2 * n0.y);
    if (uLightEnabled != 0) {
      vec3 n = normalize(vNormal);
      float ndl = max(dot(n, -uLightDirection), 0.0);
      float slope = 1.0 - ndl;
      light += uLightColor * ndl * (ndl > 0.0 ? lightVisibility(slope) : 1.0);
    }
    rgb *= light;
  }
  vec3 emission = uEmission;
  if (uHasEmissionMap != 0) emission *= texture(uEmissionMap, vUv).rgb;
  rgb += emission;
  if (uFogMode >= 0) {
    float d = length(vWorld - uCameraPosition);
    float f;
    if (uFogMode == 0) f = (uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-4);
    else if (uFogMode == 1) f = exp(-uFogParams.x * d);
    else f = exp(-(uFogParams.x * d) * (uFogParams.x * d));
    rgb = mix(uFogColor, rgb, clamp(f, 0.0, 1.0));
  }
  fragColor = vec4(rgb, base.a);
}
)";

// uLightModel already combines the light-space and model matrices, so each caster needs a single
// uniform.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModel;
void main() { gl_Position = uLightModel * vec4(aPosition, 1.0); }
)";

// Empty because the rasteriser writes the depth by itself and the shadow map needs no colour.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Builds one triangle from gl_VertexID without vertex attributes: ids 0, 1 and 2 give (-1, -1),
// (3, -1) and (-1, 3), which covers the whole viewport. Depth comes out as exactly 1.0, so it
// passes against a cleared far plane with GL_LEQUAL but not with GL_LESS.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Turns each pixel into a view direction, so the matrix must leave out the camera's translation.
// Exponents below 1 crowd the gradient near the horizon: at d.y = 0.1 the zenith share is already
// about 0.28. The high power draws the sun's disc, the low one its glow.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewRotationProjection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform int uSunEnabled;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec4 w = uInverseViewRotationProjection * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(w.xyz / w.w);
  vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.55)) : mix(uHorizon, uGround, pow(-d.y, 0.35));
  if (uSunEnabled != 0) {
    float s = max(dot(d, uToSun), 0.0);
    c += uSunColor * (pow(s, 900.0) * 3.0 + pow(s, 12.0) * 0.18);
  }
  fragColor = vec4(c, 1.0);
}
)";

// Takes corners already placed in world space, so there is no model matrix.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Without a texture, a particle is a round dot: full alpha up to r = 0.4, half at 0.7, none from
// 1.0 outwards. Nearly invisible fragments are dropped before blending.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uHasTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uHasTexture != 0) {
    c *= texture(uTexture, vUv);
  } else {
    float r = length(vUv * 2.0 - 1.0);
    c.a *= 1.0 - smoothstep(0.4, 1.0, r);
  }
  if (c.a <= 0.003) discard;
  fragColor = c;
}
)";

// Vertices lie flat at z = 0; uTransform alone decides where that plane ends up.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uTransform * vec4(aPosition, 0.0, 1.0);
}
)";

// Font coverage sits in the red channel and scales only alpha: coverage 0.5 on a colour with alpha
// 0.8 gives 0.4. Images tint all four channels.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform int uKind;              // 0 solid, 1 font coverage, 2 image
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uKind == 1) c.a *= texture(uTexture, vUv).r;
  else if (uKind == 2) c *= texture(uTexture, vUv);
  fragColor = c;
}
)";

}  // namespace engine::shaders
