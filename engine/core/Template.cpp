#include "engine/core/Template.h"

#include "engine/core/SceneLoader.h"

namespace engine {

std::shared_ptr<Template> Template::FromBuilder(std::string name, Builder builder) {
    return std::shared_ptr<Template>(new Template(std::move(name), std::move(builder)));
}

std::shared_ptr<Template> Template::FromJson(std::string name, nlohmann::json description, std::string source) {
    auto shared = std::make_shared<const nlohmann::json>(std::move(description));
    return FromBuilder(std::move(name), [shared, source](World& world) -> GameObject& {
        LoadContext context(&world.assets(), [&world](std::string_view n) { return world.FindTemplate(n); });
        GameObject& root = SceneLoader::BuildObject(world, *shared, nullptr, context, "");
        context.SetScope({&root});
        context.RunFixups();
        return root;
    });
}

GameObject& Template::Build(World& world) const { return builder_(world); }

} // namespace engine
