#include "engine/gl/ShaderSources.h"

#include <string>

namespace engine::gl {

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
uniform mat4 uViewProj;
uniform float uTileSize;
uniform vec3 uEye;
uniform float uFogDensity;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#if VERTEX_FOG
out float vFog;
#endif
#if BAKED
layout(location = 10) in vec2 aLightUv;
out vec2 vLightUv;
#endif
void main() {
#if BAKED
    vLightUv = aLightUv;
#endif
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Unit length here: exact across a flat face, near enough across a smooth one, and one
    // square root less on every pixel.
    vNormal = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    // A material with a tile size repeats its texture every uTileSize metres of the scaled
    // object, projected along the face's main axis: a stretched box wall keeps its wallpaper
    // at paper size, and the pattern moves with the object.
    vec3 p = aPosition * vec3(length(iModel0.xyz), length(iModel1.xyz), length(iModel2.xyz));
    vec3 a = abs(aNormal);
    vec2 planar = a.x >= a.y && a.x >= a.z ? p.zy : (a.y >= a.z ? p.xz : p.xy);
    vUv = uTileSize > 0.0 ? planar / uTileSize : aUv;
#if VERTEX_FOG
    // Fog varies slowly across a face: once per corner is as good as once per pixel.
    vec3 toEye = uEye - vWorld;
    vFog = exp(-dot(toEye, toEye) * uFogDensity * uFogDensity);
#endif
    gl_Position = uViewProj * world;
}
)";

// Blinn-Phong over LIGHTS lights, every kind in one branch-free form: a directional light comes
// as a point far away with a reach beyond the world, a point light as a spot whose cone is the
// whole sphere. Light w components: direction.w = 1 / range², spot = (cos outer, cos inner).
// One program per light count, texturing and feature set: a software rasteriser runs a loop with
// a constant bound and no data-dependent branch many times faster than a loop that breaks on a
// uniform, and every square root and power left out of the loop is a saving on each lit pixel.
// SPOTS 0 leaves the cone out (no light of the batch is a spot), SPECULAR 0 the highlight, and
// VERTEX_FOG 1 takes the fog from the vertex stage: the cheap tier of a software rasteriser.
// BAKED 1 lights a baked room mesh from its lightmap, the LIGHTS then being lights not baked.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
#if VERTEX_FOG
in float vFog;
#endif
#if BAKED
in vec2 vLightUv;
uniform sampler2D uLightmap;
uniform vec3 uChannels[3];
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uOpacity;
uniform sampler2D uTexture;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
#if LIGHTS > 0
uniform vec4 uLightPos[LIGHTS];
uniform vec4 uLightDir[LIGHTS];
uniform vec3 uLightColor[LIGHTS];
uniform vec2 uLightSpot[LIGHTS];
#endif
uniform float uSpecular;
uniform float uShininess;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 albedo = uColor;
#if TEXTURED
    albedo *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
#endif
    vec3 n = vNormal;
    vec3 toEye = uEye - vWorld;
    if (dot(n, toEye) < 0.0) n = -n;  // thin or open shapes are lit from the side that is seen
#if SPECULAR || !VERTEX_FOG
    float eyeDistance2 = dot(toEye, toEye);
#endif
#if SPECULAR
    vec3 v = toEye * inversesqrt(max(eyeDistance2, 1e-8));
#endif
#if BAKED
    // The lamps' shares, square-root coded in 0..2, and the ambient light's openness.
    vec4 map = texture(uLightmap, vLightUv);
    vec3 share = map.rgb * map.rgb * 2.0;
    vec3 lit = albedo.rgb * (uAmbient * map.a + uChannels[0] * share.r + uChannels[1] * share.g +
                             uChannels[2] * share.b);
#else
    vec3 lit = uAmbient * albedo.rgb;
#endif
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist2 = max(dot(d, d), 1e-8);
        vec3 l = d * inversesqrt(dist2);
        float k = clamp(1.0 - dist2 * uLightDir[i].w, 0.0, 1.0);
        float attenuation = k * k;
#if SPOTS
        attenuation *= smoothstep(uLightSpot[i].x, uLightSpot[i].y, dot(-l, uLightDir[i].xyz));
#endif
        float diffuse = max(dot(n, l), 0.0);
#if SPECULAR
        // Schlick's stand-in for pow(x, shininess): one division instead of a log and an exp.
        float x = max(dot(n, normalize(l + v)), 0.0);
        float spec = diffuse > 0.0 ? x / (uShininess - uShininess * x + x) * uSpecular : 0.0;
        lit += (albedo.rgb * diffuse + vec3(spec)) * uLightColor[i] * attenuation;
#else
        lit += albedo.rgb * (diffuse * attenuation) * uLightColor[i];
#endif
    }
#endif
    lit += uEmission;
#if VERTEX_FOG
    float fog = vFog;
#else
    float fog = exp(-eyeDistance2 * uFogDensity * uFogDensity);
#endif
    fragColor = vec4(mix(uFogColor, lit, fog), albedo.a * uOpacity);
}
)";

std::string MeshDefines(int lights, bool textured, bool spots, bool cheap, bool baked) {
    std::string d = "#define LIGHTS " + std::to_string(lights) + "\n#define TEXTURED " +
                    (textured ? "1" : "0") + "\n#define SPOTS " + (spots ? "1" : "0") +
                    "\n#define SPECULAR " + (cheap ? "0" : "1") + "\n#define VERTEX_FOG " +
                    (cheap ? "1" : "0") + "\n#define BAKED " + (baked ? "1" : "0") + "\n";
    return d;
}

const char* const kQuadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* const kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform int uKind;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    vec4 c = uKind == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
    if (uFogDensity > 0.0) {
        float f = length(uEye - vWorld) * uFogDensity;
        c.rgb = mix(uFogColor, c.rgb, exp(-f * f));
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace engine::gl
