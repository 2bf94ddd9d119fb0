#pragma once
// The bodies of the renderer's shaders (without the #version header, see ShaderProgram.h).

namespace engine::shaders {

/// Lit, fogged surfaces: base colour x texture, one directional light with its shadow, street
/// lamps, ambient, emission; built in variants by #define (TEXTURED, GLOW_MAPPED, SHADOWED, LAMPS,
/// FOGGED, FILTERED), each leaving out what its draws do not need.
/// The vertex stage comes as kMeshVertexSurface (what both kinds share) followed by kMeshVertex
/// or kSkinnedMeshVertex.
extern const char* const kMeshVertexSurface;
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// The same surfaces on skinned meshes: each vertex moved by up to four bones of the palette
/// uJoints (three rows of a 3x4 matrix per bone), then lit by kMeshFragment.
extern const char* const kSkinnedMeshVertex;
/// The sun's depth map: position only, rigid and skinned; the fragment stage writes nothing but depth.
extern const char* const kShadowVertex;
extern const char* const kSkinnedShadowVertex;
extern const char* const kShadowFragment;
/// The sky: a full-viewport triangle coloured by view direction.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkyGradientFragment;
/// Lines, trails and particles: vertex colour x material colour x texture, no lighting.
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;
/// Flat drawing in screen pixels.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;
/// Image effects: a full-viewport triangle reading the picture by pixel.
extern const char* const kEffectVertex;
/// Filtered(color): the camera's colour filter; put before the fragment bodies of the mesh, sky,
/// unlit and colour filter programs.
extern const char* const kColorFilterFunction;
extern const char* const kColorFilterFragment;
/// The focus blur's first pass: the scene at a quarter of its size (each pixel the mean of the
/// 4 x 4 it covers), with the blend towards blur, from depth, in alpha.
extern const char* const kFocusReduceFragment;
/// One direction of the focus blur at quarter size, in PAIRS (a #define) pairs of bilinear taps a
/// side and a centre tap; alpha carried on.
extern const char* const kFocusBlurFragment;
/// The same in one pass, for a blur of at most half a pixel's variance each way.
extern const char* const kFocusSmallBlurFragment;
/// The least blend towards blur in each 32 x 32 tile of the scene.
extern const char* const kFocusTileFragment;
/// The rectangle around the tiles that need the sharp picture (INSIDE, a #define) or the viewport
/// around it, as triangles.
extern const char* const kFocusRegionVertex;
/// Full resolution: the blurred picture upscaled or, with MIXED (a #define), mixed with the sharp
/// one by the blend in the blurred picture's alpha.
extern const char* const kFocusCompositeFragment;

} // namespace engine::shaders
