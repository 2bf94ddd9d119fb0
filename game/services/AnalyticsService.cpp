/*
 * Sends each event first to the file, if one is open, then to memory and last to the observer. A
 * failed write ends only the file part.
 */
#include "game/services/AnalyticsService.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

namespace game {

AnalyticsService::AnalyticsService(const std::filesystem::path& file, ErrorSink errors)
    : file_(file), errors_(std::move(errors)) {
    // A folder that cannot be created does not throw here; its cause is kept to explain a failed
    // open.
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    out_.open(file, std::ios::app | std::ios::binary);
    if (!out_)
        throw std::runtime_error("cannot open the analytics file " + file.string() + " for appending" +
                                 (ec ? " (" + ec.message() + ")" : std::string()));
}

void AnalyticsService::Send(std::string name, int level, double gameTime) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    AnalyticsEvent event{std::move(name), level, gameTime, std::chrono::duration<double>(now).count()};
    if (out_.is_open()) {
        // Cleared so that an error left by an earlier call is not reported as the cause of this
        // write.
        errno = 0;
        out_ << ToJsonLine(event) << '\n';
        out_.flush();  // an event is on disk once sent, even if the game is killed right after
        if (!out_) {
            writeError_ = "cannot write the analytics file " + file_.string() + ": " +
                          (errno ? std::strerror(errno) : "write failed") + "; later events are kept in memory only";
            // Closing makes the is_open test fail from now on, so later events skip the file and
            // the error is reported once.
            out_.close();
            if (errors_) errors_(writeError_);
        }
    }
    events_.push_back(std::move(event));
    if (observer_) observer_(events_.back());
}

std::string AnalyticsService::ToJsonLine(const AnalyticsEvent& event) {
    nlohmann::json line = {
        {"event", event.name}, {"level", event.level}, {"game_time", event.gameTime}, {"wall_time", event.wallTime}};
    return line.dump();
}

} // namespace game
