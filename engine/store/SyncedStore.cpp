/*
 * Keeps no values of its own and passes each operation to the wrapped store; if that store throws,
 * the callback is skipped.
 */
#include "engine/store/SyncedStore.h"

namespace engine {

SyncedStore::SyncedStore(std::unique_ptr<KeyValueStore> inner, std::function<void()> afterWrite)
    : inner_(std::move(inner)), afterWrite_(std::move(afterWrite)) {}

std::optional<int> SyncedStore::Read(std::string_view key) const {
    // Asked first so that a missing key stays distinct from a stored number.
    if (!inner_->HasKey(key)) return std::nullopt;
    return inner_->GetInt(key);
}

void SyncedStore::Write(std::string_view key, int value) {
    inner_->SetInt(key, value);
    if (afterWrite_) afterWrite_();
}

void SyncedStore::Erase(std::string_view key) {
    inner_->DeleteKey(key);
    if (afterWrite_) afterWrite_();
}

} // namespace engine
