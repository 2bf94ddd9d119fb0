#pragma once
// What a world's game asks of the application around it: to quit, to open an address in the
// system's browser, and to hear that the application went to the background or came back. The
// host sets the opener and reads the quit request. Each world owns one (World::application());
// the world's application calls forward to it.

#include <functional>
#include <string_view>

namespace engine {

class Log;

class Application {
public:
    /// `deliverPause` tells the world's active behaviours of a pause or a return.
    Application(Log& log, std::function<void(bool)> deliverPause);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    /// Opens an address in the system's browser (hosts set the opener; headless runs log it).
    void OpenURL(std::string_view address);
    void SetUrlOpener(std::function<void(std::string_view)> opener) { urlOpener_ = std::move(opener); }
    /// Tells every active behaviour that the application went to the background or came back.
    void SendApplicationPause(bool paused) { deliverPause_(paused); }

private:
    Log& log_;
    std::function<void(bool)> deliverPause_;
    bool quitRequested_ = false;
    std::function<void(std::string_view)> urlOpener_;
};

} // namespace engine
