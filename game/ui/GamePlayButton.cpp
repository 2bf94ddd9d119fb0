/*
 * Turns an operation name from the scene file into a member function pointer at load, then into a
 * click listener at Start. One table serves both the lookup and the list of names in the error
 * text.
 */
#include "game/ui/GamePlayButton.h"

#include <array>
#include <utility>

#include "engine/core/World.h"
#include "game/ui/GamePlay_UI_Handler.h"

namespace game {
namespace {
using H = GamePlay_UI_Handler;
// The size is written out: a twelfth entry does not compile until 11 is raised, and a size above
// the number of entries would add ones with an empty name and a null pointer.
const std::array<std::pair<std::string_view, void (H::*)()>, 11> kOperations = {{
    {"OnObjectiveOk", &H::OnObjectiveOk},
    {"OnTapPause", &H::OnTapPause},
    {"OnTapResume", &H::OnTapResume},
    {"OnTapNext", &H::OnTapNext},
    {"OnTapRestart", &H::OnTapRestart},
    {"OnTapRestart_Success", &H::OnTapRestart_Success},
    {"OnTapHome", &H::OnTapHome},
    {"HeadShotScore", &H::HeadShotScore},
    {"BodyShotScore", &H::BodyShotScore},
    {"Lev_Fail_Text", &H::Lev_Fail_Text},
    {"Lev_Fail_Wait", &H::Lev_Fail_Wait},
}};
} // namespace

GamePlayOperation GamePlayOperation::Find(std::string_view name) {
    for (const auto& [known, call] : kOperations)
        if (known == name) return {std::string(name), call};
    return {std::string(name), nullptr};
}

std::string GamePlayOperation::Names() {
    std::string names;
    for (const auto& entry : kOperations) names += (names.empty() ? "" : ", ") + std::string(entry.first);
    return names;
}

void GamePlayButton::Start() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        world().log().Write(engine::PathOf(gameObject()) + ": GamePlayButton needs a Button on its object");
        return;
    }
    const auto call = operation.call;
    button->onClick.AddListener([call] {
        // The screen is looked up at each click, so a click without one does nothing.
        if (GamePlay_UI_Handler* handler = GamePlay_UI_Handler::instance.get()) (handler->*call)();
    });
}

} // namespace game

void engine::FieldCodec<game::GamePlayOperation>::Read(const Json& v, game::GamePlayOperation& out, LoadContext&) {
    if (!v.is_string()) ThrowExpected("name of a screen operation", v);
    out = game::GamePlayOperation::Find(v.get<std::string>());
    // Stops a null pointer at load, because the click listener calls through it unchecked.
    if (!out.call)
        throw FieldError(fmt::format("unknown screen operation {} (known: {})", v.dump(), game::GamePlayOperation::Names()));
}
