/*
 * Turns callbacks from a world's log, its scene loads, a key-value store and an analytics service
 * into one stream of JSON lines. Each callback ends in Record, which stamps the entry from the
 * current world's clocks, adds it to the running hash, writes it if a file is open, then updates
 * the counts and the recent entries. The callbacks capture the recorder's own address, so Detach
 * has to run while the objects it is hooked to still exist.
 */
#include "app/EventRecorder.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/services/AnalyticsService.h"

namespace app {
namespace {
const char* KindName(EventRecorder::Kind kind) {
    switch (kind) {
    case EventRecorder::Kind::Analytics: return "analytics";
    case EventRecorder::Kind::Log: return "log";
    case EventRecorder::Kind::Scene: return "scene";
    case EventRecorder::Kind::Store: return "store";
    }
    return "";
}

// The byte is xored in before the multiplication, which is the FNV-1a order; swapping the two
// gives different hashes. Reading through unsigned char keeps bytes above 127 from being
// sign-extended into the upper bits.
void Mix(std::uint64_t& hash, std::string_view bytes) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
}
} // namespace

EventRecorder::EventRecorder(engine::World& world, engine::KeyValueStore& store, game::AnalyticsService& analytics)
    : store_(&store), analytics_(&analytics) {
    ListenTo(world);
    store.SetWriteObserver([this](std::string_view key, int value) {
        Record(Kind::Store, std::string(key), value, {{"key", key}, {"value", value}});
    });
    analytics.SetObserver([this](const game::AnalyticsEvent& e) {
        Record(Kind::Analytics, e.name, e.level, {{"event", e.name}, {"level", e.level}}, e.wallTime);
    });
}

EventRecorder::~EventRecorder() { Detach(); }

void EventRecorder::Detach() {
    // A null store_ marks the recorder as detached, so the destructor may follow an explicit
    // Detach. analytics_ keeps its old pointer and must not be used afterwards.
    if (!store_) return;
    StopListening();
    store_->SetWriteObserver({});
    analytics_->SetObserver({});
    store_ = nullptr;
}

void EventRecorder::StopListening() {
    if (!world_) return;
    world_->log().RemoveSink(logSink_);
    world_->SetSceneLoadedListener({});
    world_ = nullptr;
}

void EventRecorder::ListenTo(engine::World& world) {
    // Unhooks the previous world first; in the constructor world_ is still null and this does
    // nothing.
    StopListening();
    world_ = &world;
    logSink_ = world.log().AddSink([this](std::string_view line) { Record(Kind::Log, std::string(line), 0, {{"line", line}}); });
    world.SetSceneLoadedListener([this](const std::string& scene) { Record(Kind::Scene, scene, 0, {{"scene", scene}}); });
}

void EventRecorder::WriteTo(const std::filesystem::path& file) {
    file_ = file;
    out_.open(file, std::ios::trunc | std::ios::binary);
    if (!out_) throw std::runtime_error("cannot create the events file " + file.string());
}

void EventRecorder::CloseFile() {
    if (!out_.is_open()) return;
    // Cleared so that a cause left by an earlier call is not reported as the reason for this
    // flush.
    errno = 0;
    out_.flush();
    NoteWriteFailure();
    out_.close();
    if (!writeError_.empty()) throw std::runtime_error(writeError_);
}

void EventRecorder::NoteWriteFailure() {
    // A failed stream stays failed, so without the second test a later call would replace the
    // first cause.
    if (out_ || !writeError_.empty()) return;
    writeError_ = "cannot write the events file " + file_.string() + ": " + (errno ? std::strerror(errno) : "write failed");
}

std::size_t EventRecorder::Count(Kind kind, std::string_view text) const {
    const auto& counts = counts_[static_cast<std::size_t>(kind)];
    const auto it = counts.find(text);
    return it == counts.end() ? 0 : it->second;
}

void EventRecorder::ForEachText(Kind kind, const std::function<void(const std::string&, std::size_t)>& visit) const {
    for (const auto& [text, count] : counts_[static_cast<std::size_t>(kind)]) visit(text, count);
}

void EventRecorder::Trace(const nlohmann::ordered_json& values) {
    if (!out_.is_open() || !world_) return;
    const engine::Time& time = world_->time();
    nlohmann::ordered_json line = {{"frame", time.frameCount()},
                                   {"game_time", time.gameTime()},
                                   {"real_time", time.realTime()},
                                   {"kind", "trace"},
                                   {"values", values}};
    out_ << line.dump() << '\n';
}

void EventRecorder::Record(Kind kind, std::string text, int value, nlohmann::ordered_json fields, double wallTime) {
    // Between the worlds of a restart (a store write while the old one goes) the clocks read 0.
    const engine::Time idle;
    const engine::Time& time = world_ ? world_->time() : idle;
    nlohmann::ordered_json line = {{"frame", time.frameCount()},
                           {"game_time", time.gameTime()},
                           {"real_time", time.realTime()},
                           {"kind", KindName(kind)}};
    line.update(fields);
    // Dumped before wall_time is added below; moving that step up would make the hash differ
    // between identical runs.
    const std::string stable = line.dump();
    Mix(hash_, stable);
    Mix(hash_, "\n");
    if (out_.is_open()) {
        // The default of -1 means the entry has no wall time.
        if (wallTime >= 0) line["wall_time"] = wallTime;
        errno = 0;
        out_ << line.dump() << '\n';
        NoteWriteFailure();
    }
    ++totals_[static_cast<std::size_t>(kind)];
    ++counts_[static_cast<std::size_t>(kind)][text];
    auto& recent = recent_[static_cast<std::size_t>(kind)];
    // text is moved away here, so it has to be counted first.
    recent.push_back({kind, time.frameCount(), std::move(text), value});
    // With kRecent at 8, the ninth entry pushes out the first.
    if (recent.size() > kRecent) recent.pop_front();
}

} // namespace app
