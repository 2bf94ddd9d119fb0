// Frame cost of a level-sized scene drawn with Mesa's software renderer: about 20,000
// triangles of boxes, spheres, capsules and cylinders on a ground plane, sky, fog, a sun that
// casts shadows (a 1024 map drawn every other frame, the top quality row), a depth-only gun camera, a trail, particles,
// and the interface (images, a radial gauge, texts, labels) on top, at 1280 x 720. The goal: at
// least 60 frames per second on this machine.
//
// Each measured frame is World::Tick (scene walk, frame building, interface, drawing) plus
// glFinish and the buffer swap. Prints the median and 90th-percentile frame times and the
// frames per second of the median, for the plain scene, the scene with its shadows switched
// off (what they cost), with the colour filter on, with the focus blur on and under the raised
// scope; then the heap allocations per frame of the renderer's
// drawing, of the frame building, and of a whole frame.
//
//   SDL_VIDEODRIVER=offscreen ./render_bench [--frames=300] [--screenshot=scene.png]
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "bench/AllocationCount.h"  // counts every heap allocation of the program
#include "tests/InstalledWorld.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorFilter.h"
#include "engine/render/FocusBlur.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/InterfaceDrawer.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScopeMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/Labels.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveShape;
using engine::Vec3;

// Besides the window, this size sets the canvas's reference resolution, the screenshot and the
// frames built for the allocation counts.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The material is shared: shapes given the same pointer all change when it is edited. Black
// emission, the default, adds no glow.
std::shared_ptr<engine::Material> MakeMaterial(Color color, Color emission = Color::Black()) {
    auto m = std::make_shared<engine::Material>();
    m->color = color;
    m->emission = emission;
    return m;
}

// The layer decides which camera draws the shape: the main camera leaves out layer 8 and the gun
// camera draws nothing else.
void AddShape(engine::World& world, PrimitiveShape shape, const Vec3& position, const Vec3& size,
              const std::shared_ptr<engine::Material>& material, int layer = 0) {
    GameObject& o = world.CreateObject("Prop");
    o.SetLayer(layer);
    o.transform().SetPosition(position);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.shape = shape;
    r.size = size;
    r.material = material;
}

/// Writes a label each frame, as the score display does.
struct ScoreLabels : engine::Behaviour {
    int score = 0;
    void Update() override {
        // A new score each frame (7, 14, 21...) changes the text every time, so its layout cannot
        // simply be reused from the frame before. The second label stays the same.
        score += 7;
        engine::Labels::Draw(world(), {20, 20, 300, 40}, "SCORE " + std::to_string(score),
                             {.fontSize = 35, .color = Color::Black(), .alignment = engine::TextAlignment::MiddleLeft});
        engine::Labels::Draw(world(), {20, 60, 300, 40}, "BEST 512 M.", {.fontSize = 20});
    }
};

/// Flies the trail's object in a circle so the trail keeps growing and fading.
struct Circler : engine::Behaviour {
    void Update() override {
        // Game time moves forward by the fixed 1/60 s given to Tick, so the path does not depend
        // on how fast frames are drawn. The circle has radius 8 around (0, 3, 30), and a lap takes
        // 2 pi seconds, about 377 frames.
        const float t = static_cast<float>(world().time().gameTime());
        transform().SetPosition({std::sin(t) * 8, 3, 30 + std::cos(t) * 8});
    }
};

// Places a widget by its top left corner, measured right and down from the parent's top left
// corner.
GameObject& MakeRect(engine::World& world, GameObject& parent, float x, float y, float w, float h) {
    GameObject& o = world.CreateObject("Widget", &parent.transform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    // Anchor and pivot (0, 1) are the top left corner with y pointing up, hence the minus below: x
    // 1080, y 100 becomes (1080, -100).
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.anchoredPosition = {x, -y};
    rect.sizeDelta = {w, h};
    return o;
}

void BuildInterface(engine::World& world) {
    GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<engine::RectTransform>();
    // The reference resolution equals the window size, so the positions below can be read as
    // pixels of a 1280 x 720 screen.
    canvasObject.AddComponent<engine::Canvas>().referenceResolution = {kWidth, kHeight};
    for (int i = 0; i < 6; ++i) {
        // A column near the right edge: the last button starts at 100 + 5 * 90 = 550 and ends at
        // 620, within the 720 rows.
        auto& button = MakeRect(world, canvasObject, 1080, 100 + i * 90.0f, 160, 70).AddComponent<engine::Image>();
        button.color = Color{0.2f, 0.2f, 0.2f, 0.7f};
        // The label is a sibling of the button with the same rectangle, not its child, so moving
        // one does not move the other.
        auto& label = MakeRect(world, canvasObject, 1080, 100 + i * 90.0f, 160, 70).AddComponent<engine::Text>();
        // The last four labels mix two font sizes in one text through the size tag; the first two
        // are plain.
        label.text = i == 0 ? "FIRE" : i == 1 ? "ZOOM" : "<size=18>BUTTON</size> " + std::to_string(i);
        label.fontSize = 24;
        label.alignment = engine::TextAlignment::MiddleCenter;
    }
    // Centred on the screen: 540 + 100 = 640 and 260 + 100 = 360. The crosshair below shares that
    // centre, 630 + 10 and 350 + 10.
    auto& gauge = MakeRect(world, canvasObject, 540, 260, 200, 200).AddComponent<engine::Image>();
    gauge.type = engine::Image::Type::Filled;
    gauge.SetFillAmount(0.35f);
    gauge.color = Color{0, 1, 0, 0.5f};
    auto& crosshair = MakeRect(world, canvasObject, 630, 350, 20, 20).AddComponent<engine::Image>();
    crosshair.color = Color::Red();
    auto& briefing = MakeRect(world, canvasObject, 40, 560, 700, 140).AddComponent<engine::Text>();
    briefing.text = "Mission 3: the target crosses the square at noon. Wait for a clear shot, keep clear of the civilians "
                    "and leave before the guards reach the tower.";
    briefing.fontSize = 22;
    // The score object stands outside the canvas, because its labels are drawn through the world
    // with rectangles of their own.
    world.CreateObject("Score").AddComponent<ScoreLabels>();
}

// Builds the scene from fixed numbers with nothing random, so each run of the program draws the
// same level. Changing counts or positions here makes frame times incomparable with earlier ones.
void BuildLevel(engine::World& world) {
    const auto ground = MakeMaterial({0.35f, 0.5f, 0.25f, 1});
    const auto stone = MakeMaterial({0.6f, 0.6f, 0.58f, 1});
    const auto bark = MakeMaterial({0.4f, 0.28f, 0.15f, 1});
    const auto leaves = MakeMaterial({0.2f, 0.45f, 0.2f, 1});
    const auto skin = MakeMaterial({0.8f, 0.6f, 0.5f, 1});
    const auto metal = MakeMaterial({0.25f, 0.25f, 0.28f, 1});
    const auto glow = MakeMaterial({1, 0.8f, 0.3f, 1}, {1, 0.6f, 0.2f, 1});

    AddShape(world, PrimitiveShape::Plane, {0, 0, 60}, {30, 1, 30}, ground);  // 300 x 300
    // Twelve columns and ten rows, x from -60 to 50 and z from 15 to 123. The centre at 1.5 puts a
    // box 3 high on the ground.
    for (int i = 0; i < 120; ++i)  // houses, walls, crates
        AddShape(world, PrimitiveShape::Box, {-60 + (i % 12) * 10.0f, 1.5f, 15 + (i / 12) * 12.0f}, {4, 3, 4}, stone);
    for (int i = 0; i < 40; ++i) {  // trees: trunk and crown
        const Vec3 at{-70 + (i % 10) * 15.0f, 0, 20 + (i / 10) * 25.0f};
        AddShape(world, PrimitiveShape::Cylinder, at + Vec3{0, 2, 0}, {0.6f, 2, 0.6f}, bark);
    }
    // The crowns have a spacing of their own, 9 in x against 15 for the trunks, and there are 14
    // of them for 40 trunks.
    for (int i = 0; i < 14; ++i)
        AddShape(world, PrimitiveShape::Sphere, {-60 + i * 9.0f, 6, 45 + (i % 3) * 20.0f}, Vec3{5}, leaves);
    for (int i = 0; i < 8; ++i)  // people
        AddShape(world, PrimitiveShape::Capsule, {-10 + i * 3.0f, 1, 25 + (i % 2) * 6.0f}, {0.8f, 0.9f, 0.8f}, skin);

    GameObject& sun = world.CreateObject("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<engine::Light>();

    GameObject& eye = world.CreateObject("FPSCamera");
    eye.transform().SetPosition({0, 8, -10});
    eye.transform().SetEulerAngles({12, 0, 0});
    auto& main = eye.AddComponent<engine::Camera>();
    // All layers except 8, the rifle's. Without this the main camera would draw the rifle too, as
    // part of the level.
    main.cullingMask = ~(1 << 8);
    // The filter and the blur are attached here but switched off; main finds them on this object
    // and enables one at a time, so the first measurement runs without either.
    main.gameObject().AddComponent<engine::ColorFilter>().SetEnabled(false);
    auto& blur = main.gameObject().AddComponent<engine::FocusBlur>();
    blur.focalDistance = 30;
    blur.SetEnabled(false);

    GameObject& gunEye = world.CreateObject("GunCamera");
    gunEye.transform().SetPosition({0, 8, -10});
    auto& gun = gunEye.AddComponent<engine::Camera>();
    gun.depth = 1;
    // Clears depth but keeps the colours, so the rifle goes over the level's picture and is not
    // hidden by anything nearer in the level.
    gun.clearFlags = engine::ClearFlags::DepthOnly;
    gun.cullingMask = 1 << 8;
    gun.nearClipPlane = 0.01f;
    // The parts lie 0.12 apart and are 0.12 long, so they join into one bar. This camera sits
    // where the main one does but is not pitched, so the bar runs straight ahead, to the right and
    // below.
    for (int i = 0; i < 6; ++i)  // the rifle: stock, barrel, scope...
        AddShape(world, PrimitiveShape::Box, {0.3f, 7.7f, -9 + i * 0.12f}, {0.06f, 0.08f, 0.12f}, metal, 8);
    AddShape(world, PrimitiveShape::Cylinder, {0.3f, 7.8f, -8.6f}, {0.05f, 0.2f, 0.05f}, metal, 8);

    // Has no mesh: what shows is the trail and the sparks, and Circler's movement keeps both
    // changing.
    GameObject& bullet = world.CreateObject("Bullet");
    bullet.AddComponent<Circler>();
    bullet.AddComponent<engine::TrailRenderer>().startWidth = 0.3f;
    auto& sparks = bullet.AddComponent<engine::ParticleSystem>();
    sparks.material = glow;
    // 200 sparks a second that live for 1 s settle at about 200 alive at a time.
    sparks.emissionRate = 200;
    sparks.startLifetime = 1;
    sparks.startSize = 0.3f;

    engine::RenderSettings& settings = engine::RenderSettings::Of(world);
    settings.skybox = MakeMaterial({0.55f, 0.7f, 0.9f, 1});
    settings.fog = true;
    settings.fogColor = {0.7f, 0.75f, 0.8f, 1};
    settings.fogDensity = 0.006f;
}

struct Figures {
    double median = 0;
    double p90 = 0;
};

// Runs 30 frames more than asked and leaves those out of the figures. The world carries on from
// the previous measurement, so trail, particles and score are not reset between rows.
Figures Measure(engine::World& world, engine::GlContext& context, int frames) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames + 30; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // A fixed step, whatever the frame really took, so a slow machine simulates the same
        // sequence as a fast one.
        world.Tick(1.0 / 60);
        // Waits until the GL commands are carried out. Without it the clock could stop while
        // drawing is still queued, and that cost would slip into a later frame.
        glFinish();
        context.Present();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i >= 30) times.push_back(ms);  // the first frames upload meshes, fonts and programs
    }
    std::sort(times.begin(), times.end());
    // Picks from the sorted times without interpolating: of 300, entry 150 is the median and entry
    // 270 the 90th percentile. It needs at least one frame; main asks for 10 or more.
    return {times[times.size() / 2], times[times.size() * 9 / 10]};
}

// The draw and triangle counts are those of the renderer's last frame, not averages. They are read
// here, after Measure has returned. A median of 12.5 ms prints as 80 fps.
void Report(const char* what, const Figures& f, const engine::Renderer& renderer) {
    fmt::print("{:<28} median {:6.2f} ms ({:6.1f} fps)   90% {:6.2f} ms   draws {:4d}   triangles {:6d}\n", what,
               f.median, 1000.0 / f.median, f.p90, renderer.stats().drawCalls, renderer.stats().triangles);
}

} // namespace

int main(int argc, char** argv) {
    int frames = 300;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        // Text that is not a number reads as 0 and is raised to 10, as is any smaller count.
        // Arguments that match neither option are ignored.
        if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::max(10, std::atoi(argv[i] + 9));
        if (std::strncmp(argv[i], "--screenshot=", 13) == 0) screenshot = argv[i] + 13;
    }

    engine::GlContextOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.highDpi = false;
    // With vsync on, the buffer swap could wait for the display, and the times would show its
    // refresh rate instead of the cost of drawing.
    options.vsync = false;
    auto context = engine::GlContext::Create(options);
    if (!context) {
        std::fprintf(stderr, "render_bench: %s\n", context.error().c_str());
        return 1;
    }
    // Needs the context created above, because the renderer makes its GL calls in it.
    auto renderer = engine::Renderer::Create();
    if (!renderer) {
        std::fprintf(stderr, "render_bench: %s\n", renderer.error().c_str());
        return 1;
    }
    fmt::print("{} at {} x {}\n", context.value()->description(), context.value()->drawableWidth(),
               context.value()->drawableHeight());
    {
        // The world lives in this inner block because its render system holds a plain pointer to
        // the renderer, so it has to be gone before the renderer is reset at the end.
        test_support::InstalledWorld world;
        world.screen().SetSize({static_cast<float>(context.value()->drawableWidth()),
                                static_cast<float>(context.value()->drawableHeight())});
        engine::UiSystem::Of(world);
        auto& system = world.AddSystem<engine::RenderSystem>(world, renderer.value().get());
        BuildLevel(world);
        BuildInterface(world);

        Report("level, fog, sky, interface", Measure(world, *context.value(), frames), *renderer.value());
        if (!screenshot.empty()) {
            // Draws one more frame and does not present it, so the capture reads a picture that
            // has not been swapped away.
            world.Tick(1.0 / 60);
            const std::string error = renderer.value()->Capture(kWidth, kHeight).SavePng(screenshot);
            if (!error.empty()) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
        }
        fmt::print("  (frame built: {} meshes, {} cameras; {} shadow casters)\n", system.frame().meshes.size(),
                   system.frame().cameras.size(), renderer.value()->stats().shadowCasters);
        // Shadows are off for this row alone and come back on before the next, so each later row
        // differs from the first by one feature.
        engine::QualitySettings::Of(world).SetShadows(false);
        Report("  - shadows", Measure(world, *context.value(), frames), *renderer.value());
        engine::QualitySettings::Of(world).SetShadows(true);
        // Looks the camera up by the name BuildLevel gives it; the two strings must stay the same.
        engine::GameObject* eye = world.Find("FPSCamera");
        eye->GetComponent<engine::ColorFilter>()->SetEnabled(true);
        Report("  + colour filter", Measure(world, *context.value(), frames), *renderer.value());
        eye->GetComponent<engine::ColorFilter>()->SetEnabled(false);
        eye->GetComponent<engine::FocusBlur>()->SetEnabled(true);
        Report("  + focus blur", Measure(world, *context.value(), frames), *renderer.value());
        eye->GetComponent<engine::FocusBlur>()->SetEnabled(false);
        {
            // The raised scope: a black surround with a vignetted rim and a mil reticle over
            // the whole screen, on a canvas of its own.
            engine::GameObject& scope = world.CreateObject("Scope");
            auto& rect = scope.AddComponent<engine::RectTransform>();
            // Anchors at opposite corners with no extra size stretch the rectangle over the whole
            // screen at any resolution.
            rect.anchorMin = {0, 0};
            rect.anchorMax = {1, 1};
            rect.sizeDelta = {0, 0};
            scope.AddComponent<engine::Canvas>();
            scope.AddComponent<engine::ScopeMask>();
            scope.AddComponent<engine::Reticle>();
            Report("  + scope overlay", Measure(world, *context.value(), frames), *renderer.value());
            world.Destroy(scope);
            // Builds a new frame after the scope is destroyed; the drawing count below uses the
            // frame this tick leaves in the system.
            world.Tick(1.0 / 60);
        }

        engine::Renderer& draw = *renderer.value();
        // Draws the frame that is already built, without a tick, so allocations of scripts and
        // frame building stay out of this count.
        const double drawing = allocations::Count([&] { draw.Draw(system.frame()); });
        // A builder apart from the render system's own, so building can be counted alone and the
        // system's frame stays as it is.
        engine::FrameBuilder builder;
        const double building = allocations::Count([&] { builder.Build(world, kWidth, kHeight); });
        engine::InterfaceDrawer interface;
        engine::DrawList2D overlay;
        const engine::Vec2 screen{kWidth, kHeight};
        const double interfaceDrawing = allocations::Count([&] {
            // The list is kept outside the lambda, so it must be emptied first or a repeated call
            // would add to the shapes of the last one.
            overlay.Clear();
            interface.Draw(world, screen, overlay);
        });
        // A full tick also runs the scripts, so it includes the strings ScoreLabels builds.
        const double whole = allocations::Count([&] { world.Tick(1.0 / 60); });
        fmt::print("heap allocations per frame: drawing {:.1f}, frame building {:.1f}, interface {:.1f}, whole frame {:.1f}\n",
                   drawing, building, interfaceDrawing, whole);
    }
    // Frees the renderer's GL objects while the context still exists.
    renderer.value().reset();
    return 0;
}
