#pragma once
// Named shared assets of a World (materials, meshes, clips, sprites...), looked up by scene files.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Assets {
public:
    template <class T>
    void Add(std::string name, std::shared_ptr<T> asset) {
        byType_[std::type_index(typeid(T))][std::move(name)] = std::move(asset);
    }
    /// The asset of type T with this name, or nullptr.
    template <class T>
    std::shared_ptr<T> Find(std::string_view name) const {
        auto type = byType_.find(std::type_index(typeid(T)));
        if (type == byType_.end()) return nullptr;
        auto it = type->second.find(std::string(name));
        return it == type->second.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    template <class T>
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        auto type = byType_.find(std::type_index(typeid(T)));
        if (type != byType_.end())
            for (const auto& [name, asset] : type->second) names.push_back(name);
        return names;
    }

private:
    std::unordered_map<std::type_index, std::unordered_map<std::string, std::shared_ptr<void>>> byType_;
};

} // namespace engine
