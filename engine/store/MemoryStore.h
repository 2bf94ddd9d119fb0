#pragma once
// A key-value store that lives only as long as the object: for tests and headless runs.

#include <map>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace engine {

class MemoryStore final : public KeyValueStore {
public:
    /// Every stored entry, sorted by key (tests compare whole contents).
    const std::map<std::string, int, std::less<>>& entries() const { return entries_; }

protected:
    std::optional<int> Read(std::string_view key) const override;
    void Write(std::string_view key, int value) override;
    void Erase(std::string_view key) override;

private:
    std::map<std::string, int, std::less<>> entries_;
};

} // namespace engine
