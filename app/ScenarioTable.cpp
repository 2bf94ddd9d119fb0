/*
 * Keeps step types and checks in two vectors served by the same templates: adding replaces by
 * name, finding scans linearly, and listing sorts a copy of the names.
 */
#include "app/ScenarioTable.h"

#include <algorithm>

namespace app {
namespace {
template <class T>
void Put(std::vector<T>& entries, std::string name, auto value) {
    // Erasing first lets a later registration replace an earlier one of the same name; it must
    // come before the push, which moves name away.
    std::erase_if(entries, [&](const T& e) { return e.name == name; });
    entries.push_back({std::move(name), std::move(value)});
}

// The pointer refers into the vector itself, so a later Put on that vector can invalidate it; an
// unknown name gives nullptr.
template <class T>
auto Lookup(const std::vector<T>& entries, std::string_view name) -> decltype(&entries.front().value) {
    for (const T& e : entries)
        if (e.name == name) return &e.value;
    return nullptr;
}

template <class T>
std::vector<std::string> Names(const std::vector<T>& entries) {
    std::vector<std::string> names;
    for (const T& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

ScenarioTable& ScenarioTable::Global() {
    static ScenarioTable table;
    return table;
}

void ScenarioTable::AddStep(std::string name, StepType type) { Put(steps_, std::move(name), std::move(type)); }
void ScenarioTable::AddCheck(std::string name, Check check, Validator validate) {
    Put(checks_, std::move(name), CheckType{std::move(check), std::move(validate)});
}

const StepType* ScenarioTable::FindStep(std::string_view name) const { return Lookup(steps_, name); }
const CheckType* ScenarioTable::FindCheck(std::string_view name) const { return Lookup(checks_, name); }

std::vector<std::string> ScenarioTable::StepNames() const { return Names(steps_); }
std::vector<std::string> ScenarioTable::CheckNames() const { return Names(checks_); }

} // namespace app
