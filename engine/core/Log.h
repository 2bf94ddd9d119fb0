#pragma once
// The debug log: plain text lines. The game writes to it through a World's log; tests and the
// scenario runner read it back through sinks.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// `text` as it may appear in a message: whole when at most `maxBytes` long, else its first
/// `maxBytes` bytes (never splitting a UTF-8 character), "...", and the full length in bytes.
/// Content, saves and scenarios may hold values of any size; messages stay a line.
std::string Excerpt(std::string_view text, std::size_t maxBytes = 80);

class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    /// Writes one line to every sink (and to stderr when echo is on).
    void Write(std::string_view line);
    /// Adds a receiver of every later line; returns its id for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int id);
    /// Echo to stderr; on by default in the app, off in tests.
    void SetEcho(bool echo) { echo_ = echo; }

private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    int nextId_ = 1;
    bool echo_ = false;
};

} // namespace engine
