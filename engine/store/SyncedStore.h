#pragma once
// A store that tells someone after each write has reached the store underneath: the browser's
// folder of saves lives in memory and is copied to the browser's storage from there, so each
// durable write of the store below starts a copy.
//
//   engine::SyncedStore store(std::make_unique<engine::SqliteStore>(folder), [] { SyncFolder(); });

#include <functional>
#include <memory>

#include "engine/store/KeyValueStore.h"

namespace engine {

class SyncedStore final : public KeyValueStore {
public:
    /// `afterWrite` runs after each SetInt and DeleteKey, once `inner` has returned from it.
    SyncedStore(std::unique_ptr<KeyValueStore> inner, std::function<void()> afterWrite);

    std::string_view unsavedReason() const override { return inner_->unsavedReason(); }
    KeyValueStore& inner() { return *inner_; }

protected:
    std::optional<int> Read(std::string_view key) const override;
    void Write(std::string_view key, int value) override;
    void Erase(std::string_view key) override;

private:
    std::unique_ptr<KeyValueStore> inner_;
    std::function<void()> afterWrite_;
};

} // namespace engine
