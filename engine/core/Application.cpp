/*
 * Hands an address to the opener if one is set, and otherwise writes it to the log, so an early
 * call still leaves a trace.
 */
#include "engine/core/Application.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

Application::Application(Log& log, std::function<void(bool)> deliverPause)
    : log_(log), deliverPause_(std::move(deliverPause)) {}

void Application::OpenURL(std::string_view address) {
    if (urlOpener_)
        urlOpener_(address);
    else
        log_.Write("Open address: " + std::string(address));
}

} // namespace engine
