// Feeds arbitrary bytes to the scenario loader the way a scenario file reaches it: read with the
// content limits, then checked as a run would check it first (top-level keys, every step, check
// and value, alone and then against the game's content) without running the game. Any crash,
// hang, leak, undefined behaviour or exception other than a scenario error is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ScenarioLoader.h"
#include "app/ScenarioTable.h"
#include "engine/core/JsonReader.h"
#include "engine/core/World.h"
#include "game/GameContent.h"

namespace {

engine::World* g_world = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    game::RegisterAllComponents();
    app::RegisterScenarioVocabulary();
    g_world = new engine::World();
    for (const std::string& error : game::LoadGameContent(*g_world, SNIPER_CONTENT_DIR)) {
        std::fprintf(stderr, "content error: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto json = engine::JsonReader::Parse(text, "fuzz.json");
    if (!json) return 0;
    try {
        app::ValidateScenario(json.value(), {});
        app::ValidateScenario(json.value(), {g_world});
    } catch (const app::ScenarioError&) {
        // a malformed scenario, said as such: what the loader is for
    }
    return 0;
}
