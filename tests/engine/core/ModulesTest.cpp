// The engine's modules as a host installs them: one order, a sentence for a module used before
// it is installed, and removal in the reverse order so later modules may still reach earlier ones.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Modules.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Labels.h"
#include "engine/ui/UiSystem.h"

namespace {

TEST(Modules, AModuleUsedBeforeItIsInstalledSaysWhich) {
    struct Case {
        const char* module;
        void (*use)(engine::World&);
    };
    const Case cases[] = {
        {"physics", [](engine::World& w) { w.CreateObject("Wall").AddComponent<engine::BoxCollider>(); }},
        {"audio", [](engine::World& w) { w.CreateObject("Speaker").AddComponent<engine::AudioSource>().Play(); }},
        {"input", [](engine::World& w) { engine::Input::Of(w).touchCount(); }},
        {"interface", [](engine::World& w) { engine::UiSystem::Of(w); }},
        {"labels", [](engine::World& w) { engine::Labels::Of(w); }},
    };
    for (const Case& c : cases) {
        engine::World world;
        try {
            c.use(world);
            ADD_FAILURE() << c.module << ": used without complaint";
        } catch (const std::logic_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("the ") + c.module +
                                                 " module is used before it is installed: the host installs the "
                                                 "engine's modules (engine::InstallModules) before anything uses them");
        }
        engine::World installed;
        engine::InstallModules(installed);
        EXPECT_NO_THROW(c.use(installed)) << c.module;
    }
}

// Records the order its frame start runs in and the order modules go.
struct Probe : engine::WorldSystem {
    Probe(std::vector<std::string>& to, std::string called) : journal(to), name(std::move(called)) {}
    ~Probe() override { journal.push_back("removed " + name); }
    void OnFrameStart() override { journal.push_back(name); }
    std::vector<std::string>& journal;
    std::string name;
};

TEST(Modules, HooksRunInInstallOrderAndModulesGoInReverse) {
    std::vector<std::string> journal;
    {
        engine::World world;
        engine::InstallModules(world);
        world.AddSystem<Probe>(journal, "first");
        world.AddSystem<Probe>(journal, "second");
        // The interface's listener sees a finger fed before the frame: Input went first.
        engine::Input::Of(world).FingerDown(1, {10, 10});
        world.Tick(1.0 / 60);
        EXPECT_EQ(engine::Input::Of(world).touchCount(), 1);
        EXPECT_THROW(engine::InstallModules(world), std::logic_error);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "removed second", "removed first"}));
}

} // namespace
