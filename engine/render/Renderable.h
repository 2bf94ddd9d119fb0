#pragma once
// A component that puts something into each frame: a camera, a light, a mesh, a line, a trail,
// particles. FrameBuilder calls Collect once per frame for each enabled one on an active object,
// in scene order, after every LateUpdate.

#include "engine/core/Component.h"

namespace engine {

class FrameBuilder;

class Renderable : public Component {
public:
    virtual void Collect(FrameBuilder& frame) = 0;
};

} // namespace engine
