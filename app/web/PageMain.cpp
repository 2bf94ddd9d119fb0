// The game in a browser page. The player's saves and analytics live in a folder kept in the
// browser's storage (read in before the game starts, copied back after each save and when the
// page is hidden); the content and the font are preloaded into the page's files; the window host
// draws with WebGL 2 and the browser runs the frames. The page (index.html) shows the loading
// bar until the first frame and any failure said here.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "app/EventRecorder.h"
#include "app/FieldPath.h"
#include "app/GameHost.h"
#include "engine/core/GameObject.h"
#include "engine/platform/WindowHost.h"
#include "engine/platform/web/BrowserFrameLoop.h"
#include "engine/platform/web/PersistentFolder.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/SyncedStore.h"
#include "engine/ui/UiSystem.h"

// In page/page.js.
extern "C" {
void sniper_page_first_frame();
void sniper_page_ended();
void sniper_page_failed(const char* text);
}

namespace {

constexpr const char* kSaveFolder = "/data";
constexpr const char* kContentFolder = "/content";
constexpr const char* kFirstScene = "MainMenu";
/// The run's event stream as JSON lines (as --events writes it), for the page's tests.
constexpr const char* kEventsFile = "/tmp/events.jsonl";

struct Page {
    std::unique_ptr<app::GameHost> host;
    std::unique_ptr<app::EventRecorder> events;
    std::unique_ptr<engine::WindowHost> window;
    bool shown = false;
};

/// Lives as long as the page: the browser calls the frames after main has returned.
Page* g_page = nullptr;

void Fail(const std::string& message) {
    std::fprintf(stderr, "sniper: %s\n", message.c_str());
    sniper_page_failed(message.c_str());
}

bool Frame() {
    const bool more = g_page->window->RunFrame();
    g_page->events->Flush();
    if (!g_page->shown) {
        g_page->shown = true;
        sniper_page_first_frame();
    }
    if (!more) sniper_page_ended();
    return more;
}

void Start(const char* folderError) {
    if (*folderError)
        std::fprintf(stderr, "sniper: the saved progress could not be read from the browser's storage (%s)\n", folderError);
    try {
        auto page = std::make_unique<Page>();
        app::HostOptions options;
        options.contentDir = kContentFolder;
        options.analyticsFile = std::filesystem::path(kSaveFolder) / game::AnalyticsService::kFileName;
        options.echoLog = true;
        options.deviceAudio = true;
        auto log = [](std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); };
        auto store = std::make_unique<engine::SyncedStore>(std::make_unique<engine::SqliteStore>(kSaveFolder, log),
                                                           engine::SyncPersistentFolder);
        page->host = std::make_unique<app::GameHost>(options, std::move(store));
        page->events = std::make_unique<app::EventRecorder>(page->host->world(), page->host->store(), page->host->analytics());
        page->events->WriteTo(kEventsFile);
        page->host->OpenScene(kFirstScene);

        engine::WindowHostOptions window;
        window.window.openGlEs = true;
        window.window.visible = true;
        // The browser paces the frames (requestAnimationFrame): no swap interval, no waiting.
        window.window.vsync = false;
        window.paceFrames = false;
        auto host = engine::WindowHost::Create(page->host->world(), window);
        if (!host) return Fail("the game cannot draw in this browser: " + host.error());
        page->window = std::move(host.value());
        g_page = page.release();
        engine::RunInBrowser(Frame);
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}

} // namespace

// For the page's tests, which tap and read as a player would but need to know where things are.
extern "C" {

/// Where the centre of the active widget at `path` is, as a fraction of the screen's width
/// (`axis` 0) or height (`axis` 1, downwards); -1 when there is no such active widget.
EMSCRIPTEN_KEEPALIVE double sniper_page_widget_centre(const char* path, int axis) {
    if (!g_page) return -1;
    engine::World& world = g_page->host->world();
    const engine::GameObject* object = world.Find(path);
    if (!object) return -1;
    const engine::UiSystem& ui = engine::UiSystem::Of(world);
    const std::optional<engine::Vec2> centre = ui.ScreenCentre(*object);
    if (!centre) return -1;
    const engine::Vec2 screen = world.screen().size();
    return axis == 0 ? centre->x / screen.x : centre->y / screen.y;
}

/// A field's value as JSON text, by the names scenarios use ("Gun.Clip"); an error starts with
/// "!" and says what is missing.
EMSCRIPTEN_KEEPALIVE const char* sniper_page_field(const char* name) {
    static std::string text;
    if (!g_page) return "!the game has not started";
    try {
        text = app::FieldPath::Parse(name).Get(g_page->host->world()).dump();
    } catch (const std::exception& e) {
        text = std::string("!") + e.what();
    }
    return text.c_str();
}

/// The saved value of `key`, or `absent` when the store has none.
EMSCRIPTEN_KEEPALIVE int sniper_page_saved(const char* key, int absent) {
    return g_page ? g_page->host->store().GetInt(key, absent) : absent;
}

} // extern "C"

int main() {
    engine::MountPersistentFolder(kSaveFolder, Start);
    return 0;
}
