#pragma once
// Types a message set in the scene editor into a text widget whenever it is enabled, after a
// start delay and at a slower letter pace.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

namespace game {

class AutoType : public engine::Behaviour {
public:
    /// Pause after each letter, seconds of scaled time.
    float letterPause = 0.2f;
    /// Delay before the first letter, seconds of scaled time.
    float StartTime = 0.5f;
    /// The widget typed into.
    engine::Ref<engine::Text> guiText;
    /// The message as set in the scene editor.
    std::string message1;
    /// The message being typed (copied from message1 when enabled).
    std::string message;

    static void Fields(engine::FieldSet<AutoType>& f) {
        f("letterPause", &AutoType::letterPause, engine::FieldRange::AtLeast(0))(
            "StartTime", &AutoType::StartTime, engine::FieldRange::AtLeast(0))("guiText", &AutoType::guiText)(
            "message1", &AutoType::message1)("message", &AutoType::message);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Sequence TypeText();
    std::uint64_t typing_ = 0;
};

} // namespace game
