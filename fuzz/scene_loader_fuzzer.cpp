// Feeds arbitrary bytes to the scene and template loader the way a content file reaches it: read
// with the content limits, then checked as a scene ({"objects": [...]}) or as a template file (one
// object, registered under its "name", checked alone and through an instance of itself) against
// the game's own components, templates and assets. Any crash, hang, leak, undefined behaviour or
// exception other than a load error is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/JsonReader.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/GameContent.h"

namespace {

engine::World* g_world = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    game::RegisterAllComponents();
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
    engine::World& world = *g_world;
    if (json->is_object() && json->contains("objects")) {
        engine::SceneLoader::Check(world, json.value(), "fuzz.json");
        return 0;
    }
    // A template file: its name is the template's, so it may name itself (a cycle).
    std::string templateName = "Fuzz";
    if (json->is_object())
        if (auto name = json->find("name"); name != json->end() && name->is_string()) templateName = name->get<std::string>();
    const std::shared_ptr<const engine::Template> previous = world.FindTemplate(templateName);
    world.AddTemplate(templateName, engine::Template::FromJson(templateName, json.value(), templateName + ".json"));
    engine::SceneLoader::Check(world, engine::Json{{"objects", engine::Json::array({json.value()})}}, templateName + ".json");
    engine::SceneLoader::Check(world, engine::Json{{"objects", {{{"template", templateName}}}}}, "scene.json");
    world.AddTemplate(templateName, previous);
    return 0;
}
