#include "engine/platform/web/BrowserFrameLoop.h"

#include <emscripten.h>

#include <utility>

namespace engine {
namespace {

std::function<bool()> g_frame;

void OneFrame() {
    if (g_frame && !g_frame()) {
        emscripten_cancel_main_loop();
        g_frame = nullptr;
    }
}

} // namespace

void RunInBrowser(std::function<bool()> frame) {
    g_frame = std::move(frame);
    // 0 frames per second: at the display's rate; false: main goes on and returns.
    emscripten_set_main_loop(OneFrame, 0, false);
}

} // namespace engine
