#pragma once
// Binds the Button on its object to one operation of the scene's screen controller
// (GamePlay_UI_Handler.instance), named in the scene file: {"type": "GamePlayButton",
// "operation": "OnTapPause"}. Unknown names are errors when the scene is loaded.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"

namespace game {

class GamePlay_UI_Handler;

/// An operation of the screen controller that a button may call.
struct GamePlayOperation {
    std::string name;
    void (GamePlay_UI_Handler::*call)() = nullptr;

    /// The operation of this name, or one with a null `call`.
    static GamePlayOperation Find(std::string_view name);
    /// The names buttons may use, for error messages.
    static std::string Names();
};

class GamePlayButton : public engine::Behaviour {
public:
    GamePlayOperation operation;

    static void Fields(engine::FieldSet<GamePlayButton>& f) {
        f("operation", &GamePlayButton::operation, engine::FieldFlags::Required);
    }

protected:
    void Start() override;
};

} // namespace game

template <>
struct engine::FieldCodec<game::GamePlayOperation> {
    static void Read(const Json& v, game::GamePlayOperation& out, LoadContext&);
    static Json Write(const game::GamePlayOperation& v) { return v.name; }
};
