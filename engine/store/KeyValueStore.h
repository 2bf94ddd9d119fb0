#pragma once
// The persistent store of named 32-bit integers that holds the player's progress between runs.
// Reads of an absent key give the caller's default; writes are accepted and take effect at once.

#include <functional>
#include <optional>
#include <string_view>

namespace engine {

class KeyValueStore {
public:
    /// Called after each SetInt with the key and the value written (scenario runners record these).
    using WriteObserver = std::function<void(std::string_view key, int value)>;

    KeyValueStore() = default;
    virtual ~KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    /// The stored value, or `defaultValue` if the key is absent. Keys are case-sensitive, taken literally.
    int GetInt(std::string_view key, int defaultValue = 0) const { return Read(key).value_or(defaultValue); }
    /// Stores `value` under `key` (replacing any earlier value), then tells the observer.
    void SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const { return Read(key).has_value(); }
    /// Removes the key if present; the observer is not told (it records values written).
    void DeleteKey(std::string_view key) { Erase(key); }

    /// Why writes do not reach storage (the store fell back to memory); empty while they do, and
    /// always for stores meant to live in memory.
    virtual std::string_view unsavedReason() const { return {}; }

    /// Replaces the write observer; an empty function removes it.
    void SetWriteObserver(WriteObserver observer) { observer_ = std::move(observer); }

protected:
    virtual std::optional<int> Read(std::string_view key) const = 0;
    virtual void Write(std::string_view key, int value) = 0;
    virtual void Erase(std::string_view key) = 0;

private:
    WriteObserver observer_;
};

} // namespace engine
