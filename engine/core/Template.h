#pragma once
// An object template: a recipe from which fresh copies of an object are built. A copy's internal
// references (between its own objects and components) resolve inside the copy.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class World;

class Template {
public:
    /// Builds the copy's root (with its children and components) as a root object of `world`.
    /// Called between World::BeginBuilding and EndBuilding.
    using Builder = std::function<GameObject&(World&)>;

    /// A template from code.
    static std::shared_ptr<Template> FromBuilder(std::string name, Builder builder);
    /// A template from its scene-file description (an object with components and children);
    /// `source` names the file for error messages. The description is checked when the
    /// template is loaded, so building a copy cannot fail.
    static std::shared_ptr<Template> FromJson(std::string name, nlohmann::json description, std::string source);

    /// Instances of templates inside templates may nest this deep.
    static constexpr std::size_t kMaxNesting = 32;

    const std::string& name() const { return name_; }
    /// The scene-file description a template read from content was made from (what its copies
    /// are built from, already checked); null for a template built by code.
    const nlohmann::json* description() const { return description_.get(); }
    /// Throws FieldError naming the templates when this one (through the instances it holds)
    /// contains itself, or when instances nest deeper than kMaxNesting.
    GameObject& Build(World& world) const;

private:
    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    std::string name_;
    Builder builder_;
    std::shared_ptr<const nlohmann::json> description_;
};

} // namespace engine
