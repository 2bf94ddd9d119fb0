#pragma once
// The event stream of one run: every analytics event, log line, scene load and store write, in
// the order they happened, each stamped with the frame and the clocks. The stream is counted in
// memory (the scenario runner's expectations read it: how often each text was seen, and the
// latest entries), optionally written to a file as JSON lines, and hashed (without its wall-clock
// fields) so two runs can be compared. Memory grows with the distinct texts, not with the length
// of the run.
//
//   {"frame":3,"game_time":0.05,"real_time":0.05,"kind":"log","line":"level no.15"}
//   {"frame":3,"game_time":0.05,"real_time":0.05,"kind":"analytics","event":"level_started_Level_Started_0","level":0,"wall_time":1767139200.25}
//   {"frame":0,"game_time":0,"real_time":0,"kind":"scene","scene":"Game_Play"}
//   {"frame":9,"game_time":0.15,"real_time":0.15,"kind":"store","key":"Unlocked","value":1}
//   {"frame":9,"game_time":0.15,"real_time":0.15,"kind":"trace","values":{"time_scale":0.01}}
//
// Trace lines (chosen fields, every frame) go to the file only: they are neither kept nor hashed,
// so tracing a run does not change its hash.

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class KeyValueStore;
class World;
} // namespace engine

namespace game {
class AnalyticsService;
struct AnalyticsEvent;
} // namespace game

namespace app {

class EventRecorder {
public:
    enum class Kind { Analytics, Log, Scene, Store };
    struct Entry {
        Kind kind;
        std::uint64_t frame;
        std::string text;  ///< event name, log line, scene name or store key
        int value = 0;     ///< store writes: the value written; analytics: the level
    };

    /// Listens to the world's log and scene loads, the store's writes and the analytics events.
    /// The recorder must outlive none of them being used: Detach (or the destructor) stops it.
    EventRecorder(engine::World& world, engine::KeyValueStore& store, game::AnalyticsService& analytics);
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    /// Also writes each entry to `file` as one JSON line. Throws std::runtime_error naming the
    /// file when it cannot be created.
    void WriteTo(const std::filesystem::path& file);
    /// Hands the lines written so far to the file (for a file read while the run goes on).
    void Flush() {
        if (out_.is_open()) out_.flush();
    }
    /// Flushes and closes the file. Throws std::runtime_error naming the file and the cause when
    /// any line could not be written (a full disk): a run whose stream was lost must not pass.
    void CloseFile();
    void Detach();
    /// A restarted game: StopListening before its old world goes, ListenTo its new world after.
    /// The counts, the file and the hash carry on across the restart; the store and analytics
    /// stay the same objects.
    void StopListening();
    void ListenTo(engine::World& world);
    /// Writes one trace line of `values` (to the file only).
    void Trace(const nlohmann::ordered_json& values);

    /// How many entries of each kind the recorder keeps for messages ("latest: ...").
    static constexpr std::size_t kRecent = 8;
    /// The latest entries of one kind, oldest first (at most kRecent).
    const std::deque<Entry>& recent(Kind kind) const { return recent_[static_cast<std::size_t>(kind)]; }
    /// Entries of one kind whose text equals `text`.
    std::size_t Count(Kind kind, std::string_view text) const;
    /// Entries of one kind.
    std::size_t Total(Kind kind) const { return totals_[static_cast<std::size_t>(kind)]; }
    /// Each distinct text of one kind with how often it was seen, in text order.
    void ForEachText(Kind kind, const std::function<void(const std::string& text, std::size_t count)>& visit) const;
    /// FNV-1a hash of every JSON line so far, without the wall-clock fields.
    std::uint64_t hash() const { return hash_; }

private:
    void Record(Kind kind, std::string text, int value, nlohmann::ordered_json fields, double wallTime = -1);
    /// Keeps the first write failure of the file, with the system's cause.
    void NoteWriteFailure();

    engine::World* world_ = nullptr;
    engine::KeyValueStore* store_ = nullptr;
    game::AnalyticsService* analytics_;
    int logSink_ = 0;
    std::array<std::deque<Entry>, 4> recent_;
    std::array<std::map<std::string, std::size_t, std::less<>>, 4> counts_;
    std::array<std::size_t, 4> totals_{};
    std::ofstream out_;
    std::filesystem::path file_;
    std::string writeError_;  // the first failure, with its cause
    std::uint64_t hash_ = 14695981039346656037ull;
};

} // namespace app
