#pragma once
// The ears of the scene, usually on the main camera. With several enabled, the first enabled
// one hears.

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
