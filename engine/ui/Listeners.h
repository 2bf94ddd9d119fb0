#pragma once
// A list of callbacks bound in code: `button.onClick.AddListener([this] { Play(); });`.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Listeners {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a callback; returns an id for RemoveListener.
    std::size_t AddListener(Listener listener) {
        entries_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void RemoveListener(std::size_t id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t count() const { return entries_.size(); }

    /// Calls every listener in the order added. Listeners added or removed by a listener take
    /// effect from the next call.
    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) e.call(args...);
    }

private:
    struct Entry {
        std::size_t id;
        Listener call;
    };
    std::vector<Entry> entries_;
    std::size_t nextId_ = 1;
};

} // namespace engine
