/*
 * Ties each drawing component type to the name that scene files use for it, in the registry the
 * caller passes in.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorFilter.h"
#include "engine/render/FocusBlur.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine::render {

// The strings are a contract with existing scene files: changing one breaks the scenes that use
// it, while the C++ class can be renamed freely, as SceneRenderSettings shows with its shorter
// name.
void RegisterComponents(ComponentRegistry& registry) {
    registry.Add<Camera>("Camera");
    registry.Add<Light>("Light");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    registry.Add<LineRenderer>("LineRenderer");
    registry.Add<TrailRenderer>("TrailRenderer");
    registry.Add<ParticleSystem>("ParticleSystem");
    registry.Add<FocusBlur>("FocusBlur");
    registry.Add<ColorFilter>("ColorFilter");
    registry.Add<SceneRenderSettings>("RenderSettings");
}

} // namespace engine::render
