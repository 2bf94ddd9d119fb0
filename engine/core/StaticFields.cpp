/*
 * Keeps a flat list of named statics and looks them up by full name or by the part after the last
 * dot. Lookups scan linearly, while lists of names are returned sorted, whatever the order of
 * registration.
 */
#include "engine/core/StaticFields.h"

#include <algorithm>

namespace engine {
namespace {
std::string_view FieldPart(std::string_view fullName) {
    const std::size_t dot = fullName.rfind('.');
    return dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
}
} // namespace

StaticFields& StaticFields::Global() {
    static StaticFields table;
    return table;
}

// Removing an equal name first keeps full names unique, which Find relies on.
void StaticFields::Add(StaticField field) {
    std::erase_if(fields_, [&](const StaticField& f) { return f.name == field.name; });
    fields_.push_back(std::move(field));
}

// An exact match wins. With "A.isDead" and "B.isDead" registered, "isDead" is ambiguous and gives
// nullptr. The pointer refers into fields_, so a later Add may invalidate it.
const StaticField* StaticFields::Find(std::string_view name) const {
    for (const StaticField& f : fields_)
        if (f.name == name) return &f;
    if (name.find('.') != std::string_view::npos) return nullptr;
    const StaticField* only = nullptr;
    for (const StaticField& f : fields_) {
        if (FieldPart(f.name) != name) continue;
        if (only) return nullptr;
        only = &f;
    }
    return only;
}

std::vector<std::string> StaticFields::Matching(std::string_view fieldName) const {
    std::vector<std::string> names;
    for (const StaticField& f : fields_)
        if (FieldPart(f.name) == fieldName) names.push_back(f.name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> StaticFields::Names() const {
    std::vector<std::string> names;
    for (const StaticField& f : fields_) names.push_back(f.name);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace engine
