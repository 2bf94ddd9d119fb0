#include "engine/render/gl/ShaderSources.h"

namespace engine::shaders {

// Mesh programs come in variants, by #define, each leaving out the work its draw does not need:
// TEXTURED (the material has a picture), GLOW_MAPPED (its glow is read through a picture),
// SHADOWED (the mesh lies inside the sun's shadow map), LAMPS (street lamps reach it), FOGGED (the
// fog shows on it) and FILTERED (the camera filters as it draws). The sun's diffuse term is worked out per vertex: the light is
// one direction, so a flat face gets the same value at every corner and a curved one blends
// smoothly between them. Fog, shadows and lamps stay per pixel (they change across a face).
//
// What the rigid and the skinned mesh vertex stages share: the attributes, the outputs, and
// Surface(), which fills the outputs from the vertex's place and unit normal in the world. Put
// before either of them.
const char* const kMeshVertexSurface = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uCameraPosition;
out vec3 vAway;
out float vDiffuse;
#if defined(TEXTURED) || defined(GLOW_MAPPED)
out vec2 vUv;
#endif
#ifdef SHADOWED
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vShadow;
#endif
#ifdef LAMPS
out vec3 vNormal;
#endif
void Surface(vec4 world, vec3 normal) {
    vAway = world.xyz - uCameraPosition;
    vDiffuse = max(dot(normal, uToLight), 0.0);
#if defined(TEXTURED) || defined(GLOW_MAPPED)
    vUv = aUv;
#endif
#ifdef SHADOWED
    vShadow = (uShadowMatrix * vec4(world.xyz + normal * uShadowNormalOffset, 1.0)).xyz;
#endif
#ifdef LAMPS
    vNormal = normal;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshVertex = R"(
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
void main() {
    Surface(uModel * vec4(aPosition, 1.0), normalize(uNormalMatrix * aNormal));
}
)";

const char* const kSkinnedMeshVertex = R"(
layout(location = 3) in uvec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform vec4 uJoints[192];  // 64 bones x 3 rows
mat4 Joint(uint i) {
    int r = int(i) * 3;
    return transpose(mat4(uJoints[r], uJoints[r + 1], uJoints[r + 2], vec4(0.0, 0.0, 0.0, 1.0)));
}
void main() {
    mat4 skin = Joint(aJoints.x) * aWeights.x + Joint(aJoints.y) * aWeights.y +
                Joint(aJoints.z) * aWeights.z + Joint(aJoints.w) * aWeights.w;
    Surface(skin * vec4(aPosition, 1.0), normalize(mat3(skin) * aNormal));
}
)";

// The sun's depth map: where each caster lies along the light, nothing else.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform mat4 uModel;
void main() {
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

const char* const kSkinnedShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in uvec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uViewProjection;
uniform vec4 uJoints[192];
mat4 Joint(uint i) {
    int r = int(i) * 3;
    return transpose(mat4(uJoints[r], uJoints[r + 1], uJoints[r + 2], vec4(0.0, 0.0, 0.0, 1.0)));
}
void main() {
    mat4 skin = Joint(aJoints.x) * aWeights.x + Joint(aJoints.y) * aWeights.y +
                Joint(aJoints.z) * aWeights.z + Joint(aJoints.w) * aWeights.w;
    gl_Position = uViewProjection * (skin * vec4(aPosition, 1.0));
}
)";

const char* const kShadowFragment = R"(
void main() {}
)";

// Sunlight reaches a surface unless the sun's depth map holds something nearer the sun: a
// comparison of four neighbouring map pixels, blended (soft edges for one lookup). Only sunlit
// faces look, and nothing outside the map is shadowed.
const char* const kMeshFragment = R"(
in vec3 vAway;
in float vDiffuse;
#if defined(TEXTURED) || defined(GLOW_MAPPED)
in vec2 vUv;
#endif
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
#ifdef GLOW_MAPPED
uniform sampler2D uEmissionMap;
#endif
#ifdef SHADOWED
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
float Sunlit() {
    if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
    return 1.0 - uShadowStrength * (1.0 - textureLod(uShadowMap, vShadow, 0.0));
}
#endif
#ifdef LAMPS
in vec3 vNormal;
uniform vec3 uCameraPosition;
uniform int uPointCount;
uniform vec4 uPointPositions[4];  // xyz; w: 1 / range^2
uniform vec3 uPointColors[4];
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFog;  // rgb colour; a: -(density^2) log2(e), so visibility is exp2(a distance^2); 0: no fog
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 base = uColor * texture(uTexture, vUv);
#else
    vec4 base = uColor;
#endif
    float diffuse = vDiffuse;
#ifdef SHADOWED
    if (diffuse > 0.0) diffuse *= Sunlit();
#endif
    vec3 glow = uEmission;
#ifdef GLOW_MAPPED
    glow *= texture(uEmissionMap, vUv).rgb;
#endif
    vec3 light = uAmbient + uLightColor * diffuse;
#ifdef LAMPS
    // Street lamps: each fades with the square of what is left of its range.
    vec3 normal = normalize(vNormal);
    vec3 world = vAway + uCameraPosition;
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLamp = uPointPositions[i].xyz - world;
        float d2 = dot(toLamp, toLamp);
        float fade = max(1.0 - d2 * uPointPositions[i].w, 0.0);
        if (fade > 0.0) light += uPointColors[i] * (fade * fade * max(dot(normal, toLamp) * inversesqrt(d2), 0.0));
    }
#endif
    vec3 color = base.rgb * light + glow;
#ifdef FOGGED
    color = mix(uFog.rgb, color, exp2(uFog.a * dot(vAway, vAway)));
#endif
#ifdef FILTERED
    color = Filtered(color);
#endif
    fragColor = vec4(color, base.a);
}
)";

// The sky is drawn after the opaque meshes, at the far plane, where the depth test finds nothing
// drawn. The view direction is interpolated from the corners (it is linear across the screen).
// Its programs are built with and without FILTERED (the camera's colour filter).
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// A panorama: longitude across, elevation down.
const char* const kSkyFragment = R"(
#ifndef FILTERED
#define Filtered(c) (c)  // no filter: none of its work
#endif
in vec3 vDirection;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 fragColor;
const float kPi = 3.14159265;
void main() {
    vec3 dir = normalize(vDirection);
    vec2 uv = vec2(atan(dir.x, dir.z) / (2.0 * kPi) + 0.5, 0.5 - asin(clamp(dir.y, -1.0, 1.0)) / kPi);
    fragColor = vec4(Filtered(uColor.rgb * texture(uTexture, uv).rgb), 1.0);
}
)";

// A gradient by the height of the unit view direction, h: its rows run along
// sign(h) (1 - sqrt(1 - |h|)), which follows the elevation closely from the horizon to the poles,
// from straight up at the top to straight down at the bottom.
const char* const kSkyGradientFragment = R"(
#ifndef FILTERED
#define Filtered(c) (c)  // no filter: none of its work
#endif
in vec3 vDirection;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    float height = vDirection.y * inversesqrt(dot(vDirection, vDirection));
    float along = sign(height) * (1.0 - sqrt(max(1.0 - abs(height), 0.0)));
    fragColor = vec4(Filtered(uColor.rgb * texture(uTexture, vec2(0.5, 0.5 - 0.5 * along)).rgb), 1.0);
}
)";

const char* const kUnlitVertex = R"(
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

const char* const kUnlitFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = vColor * uColor * texture(uTexture, vUv);
    fragColor = vec4(Filtered(color.rgb), color.a);
}
)";

const char* const kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 ndc = aPosition / uScreenSize * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

const char* const kEffectVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A camera's colour filter, for the shaders of what it draws (a camera that clears its viewport
// filters its own pixels as it draws them, with no pass of its own) and for the pass that filters
// a viewport afterwards. Must stay the same as ColorFilterSettings' CPU version (ImageEffects).
const char* const kColorFilterFunction = R"(
uniform vec4 uFilterTint;    // rgb multiplies every pixel; a: 1 while the filter is on
uniform vec3 uFilterAdjust;  // saturation, contrast, brightness
vec3 Filtered(vec3 color) {
    if (uFilterTint.a < 0.5) return color;
    color = clamp(color, 0.0, 1.0) * uFilterTint.rgb;  // as a picture holds it, then filtered
    float luma = dot(color, vec3(0.299, 0.587, 0.114));
    color = mix(vec3(luma), color, uFilterAdjust.x);
    color = (color - 0.5) * uFilterAdjust.y + 0.5;
    return clamp(color * uFilterAdjust.z, 0.0, 1.0);
}
)";

const char* const kColorFilterFragment = R"(
uniform sampler2D uSource;
out vec4 fragColor;
void main() {
    fragColor = vec4(Filtered(texelFetch(uSource, ivec2(gl_FragCoord.xy), 0).rgb), 1.0);
}
)";

// The focus blur works at a quarter of the scene's size. First each quarter-size pixel becomes
// the mean of the 4 x 4 scene pixels it covers (four bilinear taps, each landing on the corner
// between four pixels and so reading all four at once) and keeps in alpha how far towards blur it
// lies, worked out from one depth sample; then it is blurred across and down with pairs of
// bilinear taps; last, the full-size picture mixes the sharp pixel with the blurred one, upscaled
// by bilinear filtering.
const char* const kFocusReduceFragment = R"(
uniform sampler2D uSource;
uniform sampler2D uDepth;
uniform vec2 uTexel;         // one scene pixel, in texture units
uniform vec4 uBounds;        // where a tap may land: the viewport, one pixel inside, texture units
uniform ivec4 uDepthBounds;  // the viewport's first and last pixel
uniform vec4 uFocus;         // near plane, far plane, focal distance, focal range
uniform float uMaxRadius;    // blur radius away from focus, full-size pixels
out vec4 fragColor;
float Blend(float depth) {
    float z = depth * 2.0 - 1.0;
    float n = uFocus.x;
    float f = uFocus.y;
    float distanceAlong = 2.0 * n * f / (f + n - z * (f - n));
    float away = abs(distanceAlong - uFocus.z);
    // Two pixels of radius and more: all blur; below, a blend so focus has no hard edge.
    return clamp(uMaxRadius * 0.5 * smoothstep(uFocus.w * 0.5, uFocus.w * 1.5, away), 0.0, 1.0);
}
vec3 Tap(vec2 uv) {
    return texture(uSource, clamp(uv, uBounds.xy, uBounds.zw)).rgb;
}
void main() {
    // The centre of this pixel's block of scene pixels, which is a corner between four of them.
    vec2 centre = gl_FragCoord.xy * 4.0 * uTexel;
    vec3 sum = Tap(centre - uTexel) + Tap(centre + uTexel) + Tap(centre + vec2(uTexel.x, -uTexel.y)) +
               Tap(centre + vec2(-uTexel.x, uTexel.y));
    ivec2 inside = clamp(ivec2(gl_FragCoord.xy) * 4 + 1, uDepthBounds.xy, uDepthBounds.zw);
    fragColor = vec4(sum * 0.25, Blend(texelFetch(uDepth, inside, 0).r));
}
)";

// One direction of the blur at quarter size, PAIRS pairs of taps besides the centre; the blend
// towards blur in alpha is carried on from the centre.
const char* const kFocusBlurFragment = R"(
uniform sampler2D uSource;
uniform vec2 uStep;           // one pixel along the blur, in texture units
uniform vec2 uUvPerFragment;  // texture units per pixel of this pass's target
uniform vec4 uBounds;         // the viewport's texture-unit rectangle, half a pixel inside
uniform float uCentreWeight;  // weight of the tap at the centre
uniform vec2 uTaps[PAIRS];    // on each side: x pixels from the centre, y weight
out vec4 fragColor;
void main() {
    vec2 uv = gl_FragCoord.xy * uUvPerFragment;
    vec4 centre = texture(uSource, uv);
    vec3 sum = centre.rgb * uCentreWeight;
    for (int i = 0; i < PAIRS; ++i) {
        vec2 along = uStep * uTaps[i].x;
        sum += (texture(uSource, clamp(uv + along, uBounds.xy, uBounds.zw)).rgb +
                texture(uSource, clamp(uv - along, uBounds.xy, uBounds.zw)).rgb) * uTaps[i].y;
    }
    fragColor = vec4(sum, centre.a);
}
)";

// The whole blur at quarter size in one pass when it is small (a variance of at most half a pixel
// each way): four bilinear taps at (+-d, +-d) pixels, each reading a 2 x 2 group, weigh the
// pixels of each direction d/2, 1 - d, d/2, a variance of d. Alpha is carried on from the centre.
const char* const kFocusSmallBlurFragment = R"(
uniform sampler2D uSource;
uniform vec2 uUvPerFragment;  // texture units per pixel of this pass's target
uniform vec4 uBounds;         // the viewport's texture-unit rectangle, half a pixel inside
uniform vec2 uSpread;         // d pixels each way, in texture units
out vec4 fragColor;
vec3 Tap(vec2 uv) {
    return texture(uSource, clamp(uv, uBounds.xy, uBounds.zw)).rgb;
}
void main() {
    vec2 uv = gl_FragCoord.xy * uUvPerFragment;
    vec3 sum = Tap(uv + uSpread) + Tap(uv - uSpread) + Tap(uv + vec2(uSpread.x, -uSpread.y)) +
               Tap(uv + vec2(-uSpread.x, uSpread.y));
    fragColor = vec4(sum * 0.25, texelFetch(uSource, ivec2(gl_FragCoord.xy), 0).a);
}
)";

// For each 32 x 32 tile of the scene, the least blend towards blur among the quarter-size pixels
// its upscale reads (8 x 8 and the ring around them, kept inside the viewport).
const char* const kFocusTileFragment = R"(
uniform sampler2D uBlurred;
uniform ivec4 uBounds;  // the viewport's first and last quarter-size pixel
out vec4 fragColor;
void main() {
    ivec2 first = ivec2(gl_FragCoord.xy) * 8 - 1;
    float least = 1.0;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            least = min(least, texelFetch(uBlurred, clamp(first + ivec2(x, y), uBounds.xy, uBounds.zw), 0).a);
        }
    }
    fragColor = vec4(least);
}
)";

// The two parts of the full-size blend. The rectangle around the tiles that need the sharp
// picture (a blend below 1) is found here, by every vertex alike, as left, bottom, right, top
// fractions of the viewport; then INSIDE draws that rectangle (two triangles) and otherwise the
// viewport around it (four bands of two triangles each, or the whole viewport as one triangle
// when no tile needs the sharp picture). Unused corners meet in a point and draw nothing.
const char* const kFocusRegionVertex = R"(
uniform sampler2D uTiles;
uniform ivec4 uTileBounds;     // the viewport's first and last tile
uniform vec4 uTileToViewport;  // xy: a tile's size, zw: where tile 0 starts, in viewport fractions
void main() {
    ivec2 low = uTileBounds.zw + 1;
    ivec2 high = uTileBounds.xy;
    for (int y = uTileBounds.y; y <= uTileBounds.w; ++y) {
        for (int x = uTileBounds.x; x <= uTileBounds.z; ++x) {
            if (texelFetch(uTiles, ivec2(x, y), 0).r < 1.0) {
                low = min(low, ivec2(x, y));
                high = max(high, ivec2(x, y) + 1);
            }
        }
    }
    bool empty = high.x <= low.x;
    vec4 rect = clamp(vec4(vec2(low), vec2(high)) * uTileToViewport.xyxy + uTileToViewport.zwzw, 0.0, 1.0);

    const int kCorners[6] = int[6](0, 1, 2, 2, 1, 3);
    int band = gl_VertexID / 6;
    int c = kCorners[gl_VertexID - band * 6];
    vec2 corner = vec2(float(c & 1), float(c >> 1));
    vec4 box = vec4(0.0);  // left, bottom, right, top
#ifdef INSIDE
    if (!empty) box = rect;
#else
    if (empty) {
        if (gl_VertexID < 3) box = vec4(0.0, 0.0, 2.0, 2.0);
        corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 0.5;
    } else if (band == 0) {
        box = vec4(0.0, 0.0, 1.0, rect.y);
    } else if (band == 1) {
        box = vec4(0.0, rect.w, 1.0, 1.0);
    } else if (band == 2) {
        box = vec4(0.0, rect.y, rect.x, rect.w);
    } else {
        box = vec4(rect.z, rect.y, 1.0, rect.w);
    }
#endif
    gl_Position = vec4(mix(box.xy, box.zw, corner) * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Full size: away from focus the blurred picture, upscaled; with MIXED (where some pixel is in
// focus) a mix of the sharp picture and the blurred one by the blend.
const char* const kFocusCompositeFragment = R"(
uniform sampler2D uSharp;
uniform sampler2D uBlurred;
uniform vec2 uUvPerFragment;  // the blurred picture's texture units per scene pixel
uniform vec4 uBounds;         // the viewport in the blurred picture, half a pixel inside
out vec4 fragColor;
void main() {
    vec4 blurred = texture(uBlurred, clamp(gl_FragCoord.xy * uUvPerFragment, uBounds.xy, uBounds.zw));
#ifdef MIXED
    fragColor = vec4(mix(texelFetch(uSharp, ivec2(gl_FragCoord.xy), 0).rgb, blurred.rgb, blurred.a), 1.0);
#else
    fragColor = vec4(blurred.rgb, 1.0);
#endif
}
)";

} // namespace engine::shaders
