/*
 * GLSL text for meshes, sky, unlit geometry, the flat overlay and the full-screen effects. The
 * strings carry no #version line, so one has to go in front when they are compiled. Stages meet by
 * matching names: both mesh vertex shaders write the same three outputs for one fragment shader,
 * and the sky's vertex shader serves two. The focus blur and composite shaders call Radius, so
 * kFocusRadius must precede them in the same source.
 */
#include "engine/render/ShaderSources.h"

namespace engine::shaders {

// Normals have their own matrix because uneven scale in uModel would tilt them off the surface.
// Their length does not matter here, since the fragment shader normalises them.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// A bone takes three rows, as the last row of an affine matrix is fixed: bone 2 reads uJoints[6]
// to uJoints[8], and transpose turns the rows into the columns GLSL expects. The array size must
// follow kMaxSkinJoints. The bones lead straight to world space, so there is no uModel. Weights
// must sum to 1, or w leaves 1 and the vertex is misplaced.
const char* const kSkinnedMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in uvec4 aJoints;
layout(location = 4) in vec4 aWeights;
uniform mat4 uViewProjection;
uniform vec4 uJoints[192];  // 64 bones x 3 rows
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
mat4 Joint(uint i) {
    int r = int(i) * 3;
    return transpose(mat4(uJoints[r], uJoints[r + 1], uJoints[r + 2], vec4(0.0, 0.0, 0.0, 1.0)));
}
void main() {
    mat4 skin = Joint(aJoints.x) * aWeights.x + Joint(aJoints.y) * aWeights.y +
                Joint(aJoints.z) * aWeights.z + Joint(aJoints.w) * aWeights.w;
    vec4 world = skin * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = mat3(skin) * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// uToLight points from the surface towards the light and must have unit length for the dot product
// to be a cosine. Emission is added before the fog, so distance hides glowing surfaces too. With
// density 0.01 at 100 units the exponent is -1 and about 37% of the surface colour remains;
// density 0 leaves it unchanged.
const char* const kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFog;  // rgb colour, a density (0: no fog)
out vec4 fragColor;
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 normal = normalize(vNormal);
    float diffuse = max(dot(normal, uToLight), 0.0);
    vec3 color = base.rgb * (uAmbient + uLightColor * diffuse) + uEmission;
    float fogAmount = uFog.a * distance(vWorldPosition, uCameraPosition);
    color = mix(uFog.rgb, color, exp(-fogAmount * fogAmount));
    fragColor = vec4(color, base.a);
}
)";

// The sky is drawn after the opaque meshes, at the far plane, where the depth test finds nothing
// drawn. The view direction is interpolated from the corners (it is linear across the screen).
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
in vec3 vDirection;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 fragColor;
const float kPi = 3.14159265;
void main() {
    vec3 dir = normalize(vDirection);
    vec2 uv = vec2(atan(dir.x, dir.z) / (2.0 * kPi) + 0.5, 0.5 - asin(clamp(dir.y, -1.0, 1.0)) / kPi);
    fragColor = vec4(uColor.rgb * texture(uTexture, uv).rgb, 1.0);
}
)";

// A gradient by the height of the unit view direction, h: its rows run along
// sign(h) (1 - sqrt(1 - |h|)), which follows the elevation closely from the horizon to the poles,
// from straight up at the top to straight down at the bottom.
const char* const kSkyGradientFragment = R"(
in vec3 vDirection;
uniform vec4 uColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    float height = vDirection.y * inversesqrt(dot(vDirection, vDirection));
    float along = sign(height) * (1.0 - sqrt(max(1.0 - abs(height), 0.0)));
    fragColor = vec4(uColor.rgb * texture(uTexture, vec2(0.5, 0.5 - 0.5 * along)).rgb, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix.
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
    fragColor = vColor * uColor * texture(uTexture, vUv);
}
)";

// Positions are pixels from the top-left, and y is negated because clip space runs upward: on an
// 800 by 600 screen, (400, 150) becomes (0, 0.5).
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

// Needs no vertex buffer: vertices 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle
// that covers the whole viewport without a diagonal seam.
const char* const kEffectVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Reads the source pixel at the target's own coordinates, so both must share one pixel layout.
// Values may leave 0..1 between steps and are clamped only at the end: contrast 2 takes 0.75 to 1
// and 0.25 to 0.
const char* const kColorFilterFragment = R"(
uniform sampler2D uSource;
uniform vec4 uTint;
uniform vec3 uSaturationContrastBrightness;
out vec4 fragColor;
void main() {
    vec3 color = texelFetch(uSource, ivec2(gl_FragCoord.xy), 0).rgb * uTint.rgb;
    float luma = dot(color, vec3(0.299, 0.587, 0.114));
    color = mix(vec3(luma), color, uSaturationContrastBrightness.x);
    color = (color - 0.5) * uSaturationContrastBrightness.y + 0.5;
    fragColor = vec4(clamp(color * uSaturationContrastBrightness.z, 0.0, 1.0), 1.0);
}
)";

// Blur radius in full-resolution pixels at `uv`, from the depth buffer and the focus settings
// (near plane, far plane, focal distance, focal range).
const char* const kFocusRadius = R"(
uniform sampler2D uDepth;
uniform vec4 uFocus;
uniform float uMaxRadius;
float Radius(vec2 uv) {
    float z = texture(uDepth, uv).r * 2.0 - 1.0;
    float n = uFocus.x;
    float f = uFocus.y;
    float distanceAlong = 2.0 * n * f / (f + n - z * (f - n));
    float away = abs(distanceAlong - uFocus.z);
    return uMaxRadius * smoothstep(uFocus.w * 0.5, uFocus.w * 1.5, away);
}
)";

// Run once per direction, chosen by uStep. The first pass stores its radius in alpha as a share of
// uMaxRadius, and the second reads it back from there. Nine samples spread over the radius, with
// weights falling from 1 at the centre to about 0.14 at the ends; dividing by their sum keeps the
// brightness. Clamping to uBounds keeps neighbouring viewports from bleeding in.
const char* const kFocusBlurFragment = R"(
uniform sampler2D uSource;
uniform int uFirstPass;       // 1: radius from depth; 0: radius from the source's alpha
uniform vec2 uStep;           // one full-resolution pixel along the blur, in texture units
uniform vec2 uUvPerFragment;  // texture units per pixel of this pass's target
uniform vec4 uBounds;         // the viewport's texture-unit rectangle, half a pixel inside
out vec4 fragColor;
void main() {
    vec2 uv = gl_FragCoord.xy * uUvPerFragment;
    float radius = uFirstPass == 1 ? Radius(uv) : texture(uSource, uv).a * uMaxRadius;
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    for (int i = -4; i <= 4; ++i) {
        float t = float(i) / 4.0;
        float w = exp(-2.0 * t * t);
        vec2 at = clamp(uv + uStep * (t * radius), uBounds.xy, uBounds.zw);
        sum += texture(uSource, at).rgb * w;
        weights += w;
    }
    fragColor = vec4(sum / weights, radius / max(uMaxRadius, 0.0001));
}
)";

// The sharp picture is fetched pixel for pixel, while the blurred one is sampled by texture
// coordinate and so may be smaller. A radius of 1 pixel mixes them half and half.
const char* const kFocusCompositeFragment = R"(
uniform sampler2D uSharp;
uniform sampler2D uBlurred;
uniform vec2 uTargetSize;
out vec4 fragColor;
void main() {
    vec2 uv = gl_FragCoord.xy / uTargetSize;
    vec3 sharp = texelFetch(uSharp, ivec2(gl_FragCoord.xy), 0).rgb;
    vec3 blurred = texture(uBlurred, uv).rgb;
    // Two pixels of radius and more: all blur; below, a blend so focus has no hard edge.
    fragColor = vec4(mix(sharp, blurred, clamp(Radius(uv) * 0.5, 0.0, 1.0)), 1.0);
}
)";

} // namespace engine::shaders
