/*
 * Hands the light itself to the frame builder when collected.
 */
#include "engine/render/Light.h"

#include "engine/render/FrameBuilder.h"

namespace engine {

void Light::Collect(FrameBuilder& frame) { frame.AddLight(*this); }

} // namespace engine
