/*
 * Wraps a building function, or a JSON description turned into one, as a named recipe. Build runs
 * it and guards against endless recursion through a per-thread stack of the templates under
 * construction.
 */
#include "engine/core/Template.h"

#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<Template> Template::FromBuilder(std::string name, Builder builder) {
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<Template>(new Template(std::move(name), std::move(builder)));
}

std::shared_ptr<Template> Template::FromJson(std::string name, nlohmann::json description, std::string source) {
    auto shared = std::make_shared<const nlohmann::json>(std::move(description));
    // The lambda shares ownership of the parsed description, so copies are built without
    // duplicating it. Fixups run after the whole tree exists, since a reference may point to an
    // object built later; the scope is the new root.
    std::shared_ptr<Template> recipe = FromBuilder(std::move(name), [shared, source](World& world) -> GameObject& {
        LoadContext context(&world.assets(), [&world](std::string_view n) { return world.FindTemplate(n); });
        GameObject& root = SceneLoader::BuildObject(world, *shared, nullptr, context, "");
        context.SetScope({&root});
        context.RunFixups();
        return root;
    });
    recipe->description_ = shared;
    return recipe;
}

namespace {
// The templates being built right now, outermost first: a template that (through others) holds
// an instance of itself would otherwise recurse until the stack overflows.
thread_local std::vector<const Template*> g_building;
} // namespace

GameObject& Template::Build(World& world) const {
    // If A holds B and B holds A, the second Build of A finds itself on the stack and reports "A
    // -> B -> A". Without a cycle, a build is refused once kMaxNesting (32) others are in
    // progress.
    if (std::find(g_building.begin(), g_building.end(), this) != g_building.end() || g_building.size() >= kMaxNesting) {
        std::string chain;
        for (const Template* t : g_building) chain += Excerpt(t->name()) + " -> ";
        chain += Excerpt(name_);
        const bool cycle = std::find(g_building.begin(), g_building.end(), this) != g_building.end();
        throw FieldError(cycle ? fmt::format("template {} contains itself: {}", Excerpt(name_), chain)
                               : fmt::format("templates nested deeper than {}: {}", kMaxNesting, Excerpt(chain, 400)));
    }
    g_building.push_back(this);
    // Pops the entry on return and also when the builder throws; a leftover entry would make the
    // next Build of this template look like a cycle.
    struct Pop {
        ~Pop() { g_building.pop_back(); }
    } pop;
    return builder_(world);
}

} // namespace engine
