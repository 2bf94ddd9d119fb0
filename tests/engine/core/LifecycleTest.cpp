/*
 * Builds small worlds, advances them by hand with Tick and checks which callbacks ran, in what
 * order and how often. Recorders write "label.Callback" lines into a shared journal, which a test
 * clears to look at one stretch of time and then compares whole or filtered. Other tests read
 * counters, or hold Refs that turn false once their target is removed. Callbacks caused directly
 * by adding, enabling or activating appear without a tick, while Start, the frame steps and
 * removals need one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "Recorder.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

using engine::GameObject;
using engine::World;
using testing_support::Counter;
using testing_support::Journal;
using testing_support::Recorder;

namespace {

constexpr double kFrame = 1.0 / 50.0;  // exactly one physics step per frame at scale 1

/// Runs every phase of the frame through one behaviour that also schedules a delayed call, a
/// sequence and a tween, and reads the order back.
class PhaseProbe : public Recorder {
public:
    using Recorder::Recorder;
    void Start() override {
        Recorder::Start();
        // A delay of zero still waits for the delayed-call phase: the call lands after Update in
        // this same frame, not inside Start.
        Invoke("Later", 0.0f, [this] { Note("DelayedCall"); });
        StartSequence(Waiter());
    }
    // Suspends at once, so its note is written when the next frame resumes it, between Update and
    // LateUpdate.
    engine::Sequence Waiter() {
        co_await engine::NextFrame();
        Note("Sequence");
    }
};

// Writes the world-level phases into the same journal as the behaviours, so that one list shows
// how the two interleave. It holds the journal by reference, so the journal must outlive the world
// that owns this system.
class EndOfFrameProbe : public engine::WorldSystem {
public:
    explicit EndOfFrameProbe(Journal& j) : journal(j) {}
    void OnPhysicsStep(float) override { journal.push_back("system.PhysicsStep"); }
    void OnDraw() override { journal.push_back("system.Draw"); }
    void OnEndOfFrame() override { journal.push_back("system.EndOfFrame"); }
    Journal& journal;
};

} // namespace

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    Journal journal;  // outlives the world: removal at teardown still writes to it
    World world;
    world.AddSystem<EndOfFrameProbe>(journal);
    GameObject& object = world.CreateObject("Probe");
    object.AddComponent<PhaseProbe>(&journal, "b");
    // Adding a component to an active object runs Awake and OnEnable inside AddComponent, before
    // any tick.
    EXPECT_EQ(journal, (Journal{"b.Awake", "b.OnEnable"}));

    journal.clear();
    world.Tick(kFrame);
    // Start comes before even the first FixedUpdate, so a behaviour is set up before its first
    // physics step.
    EXPECT_EQ(journal, (Journal{"b.Start", "b.FixedUpdate", "system.PhysicsStep", "b.Update", "b.DelayedCall",
                                "b.LateUpdate", "system.Draw", "system.EndOfFrame"}));

    journal.clear();
    world.Tick(kFrame);
    // Start and the delayed call do not come again. The sequence begun in the first frame now
    // passes its NextFrame wait and finishes.
    EXPECT_EQ(journal, (Journal{"b.FixedUpdate", "system.PhysicsStep", "b.Update", "b.Sequence", "b.LateUpdate",
                                "system.Draw", "system.EndOfFrame"}));
}

TEST(FrameOrder, BehavioursStepInCreationOrder) {
    Journal journal;  // outlives the world: removal at teardown still writes to it
    World world;
    GameObject& first = world.CreateObject("First");
    GameObject& second = world.CreateObject("Second");
    // Components are added in the reverse order of their objects, so the expected order can only
    // come from when the behaviours were made, not from when their objects were.
    second.AddComponent<Recorder>(&journal, "s");
    first.AddComponent<Recorder>(&journal, "f");
    journal.clear();
    world.Tick(kFrame);
    world.Tick(kFrame);
    Journal updates;
    // The dot matters: "s.FixedUpdate" and "s.LateUpdate" also end in "Update", but not in
    // ".Update".
    for (const auto& line : journal)
        if (line.ends_with(".Update")) updates.push_back(line);
    EXPECT_EQ(updates, (Journal{"s.Update", "f.Update", "s.Update", "f.Update"}));
}

TEST(Lifecycle, ObjectAuthoredInactiveWakesWhenFirstActivated) {
    Journal journal;  // outlives the world: removal at teardown still writes to it
    World world;
    GameObject& root = world.CreateObject("Level_03");
    root.SetActive(false);
    GameObject& target = world.CreateObject("Target", &root.transform());
    auto& disabled = target.AddComponent<Recorder>(&journal, "disabled");
    // Disabled before it has ever woken, which separates waking (needs an active object) from
    // enabling (needs the flag as well).
    disabled.SetEnabled(false);
    target.AddComponent<Recorder>(&journal, "enabled");
    world.Tick(kFrame);
    EXPECT_TRUE(journal.empty()) << "nothing runs under an inactive root";

    root.SetActive(true);
    EXPECT_EQ(journal, (Journal{"disabled.Awake", "enabled.Awake", "enabled.OnEnable"}))
        << "creation runs even for the disabled behaviour; OnEnable only for the enabled one";

    // Clearing here leaves only what the tick adds, so the first line must be the pending Start.
    journal.clear();
    world.Tick(kFrame);
    EXPECT_EQ(journal.front(), "enabled.Start");

    journal.clear();
    // OnEnable is written by this call and Start by the tick after it, which is why they are the
    // first two lines.
    disabled.SetEnabled(true);
    world.Tick(kFrame);
    EXPECT_EQ(journal.at(0), "disabled.OnEnable");
    EXPECT_EQ(journal.at(1), "disabled.Start") << "the first-frame step waits until the behaviour is enabled";

    journal.clear();
    root.SetActive(false);
    root.SetActive(true);
    // Both behaviours are disabled before either is enabled again, each pass in the order they
    // were added. Neither Awake nor Start comes back.
    EXPECT_EQ(journal, (Journal{"disabled.OnDisable", "enabled.OnDisable", "disabled.OnEnable", "enabled.OnEnable"}))
        << "re-activation wakes nothing twice";
}

// Of the three ticks, the first finds the counter disabled and counts nothing. The second gives
// Start and one update, the third only an update: 1 start, 2 updates. Awake ran once, when the
// component was added.
TEST(Lifecycle, StartRunsOnceBeforeTheFirstUpdateEvenAcrossDisabling) {
    World world;
    auto& counter = world.CreateObject("C").AddComponent<Counter>();
    counter.SetEnabled(false);
    world.Tick(kFrame);
    EXPECT_EQ(counter.starts, 0);
    counter.SetEnabled(true);
    world.Tick(kFrame);
    counter.SetEnabled(false);
    counter.SetEnabled(true);
    world.Tick(kFrame);
    EXPECT_EQ(counter.starts, 1);
    EXPECT_EQ(counter.updates, 2);
    EXPECT_EQ(counter.awakes, 1);
}

TEST(Lifecycle, BehaviourCreatedDuringAnUpdateStepsFromTheNextFrame) {
    struct Spawner : engine::Behaviour {
        Counter* spawned = nullptr;
        void Update() override {
            // The check keeps it to one child; without it every frame would add another and move
            // the pointer to a counter that has not stepped yet.
            if (!spawned) spawned = &world().CreateObject("Child").AddComponent<Counter>();
        }
    };
    World world;
    auto& spawner = world.CreateObject("Spawner").AddComponent<Spawner>();
    world.Tick(kFrame);
    ASSERT_NE(spawner.spawned, nullptr);
    // The child was made while the updates of this frame were running, so it must wait. The next
    // tick gives it Start and then its first update.
    EXPECT_EQ(spawner.spawned->updates, 0);
    world.Tick(kFrame);
    EXPECT_EQ(spawner.spawned->starts, 1);
    EXPECT_EQ(spawner.spawned->updates, 1);
}

TEST(Removal, AtTheEndOfTheFrameAndAfterADelay) {
    Journal journal;  // outlives the world: removal at teardown still writes to it
    World world;
    GameObject& now = world.CreateObject("Now");
    now.AddComponent<Recorder>(&journal, "now");
    GameObject& later = world.CreateObject("Later");
    GameObject& child = world.CreateObject("Child", &later.transform());
    auto& childRecorder = child.AddComponent<Recorder>(&journal, "child");
    // The Refs are taken while the targets live, and turn false on removal. A plain reference
    // would dangle and could not be asked.
    engine::Ref<GameObject> nowRef(now), laterRef(later), childRef(child);
    engine::Ref<Recorder> childBehaviour(childRecorder);

    world.Destroy(now);
    world.Destroy(later, 1.0f);
    EXPECT_TRUE(nowRef) << "removal waits for the end of the frame";
    world.Tick(kFrame);
    EXPECT_FALSE(nowRef);
    EXPECT_EQ(world.Find("Now"), nullptr);
    EXPECT_TRUE(laterRef);

    // The tick above already used 0.02 s, so 48 more make 49 x 0.02 = 0.98 s.
    for (int i = 0; i < 48; ++i) world.Tick(kFrame);  // 0.98 s of the 1 s
    EXPECT_TRUE(laterRef);
    // These two ticks reach 1.00 and 1.02 s. Checking only after the second keeps rounding in the
    // summed time from deciding the result.
    world.Tick(kFrame);
    world.Tick(kFrame);
    EXPECT_FALSE(laterRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(childBehaviour) << "and so do their components";
    // Each recorder must hear OnDestroy exactly once, whether its own object was destroyed or its
    // parent's.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "now.OnDestroy"), 1);
}

TEST(Removal, AnObjectRemovedDuringUpdateFinishesItsFrame) {
    struct Remover : engine::Behaviour {
        engine::Ref<GameObject> victim;
        void Update() override {
            // The Ref turns false once the victim is removed, so later frames would not destroy it
            // again.
            if (victim) world().Destroy(*victim);
        }
    };
    Journal journal;  // outlives the world: removal at teardown still writes to it
    World world;
    // Made before the victim, so its Update runs first and the victim is already marked for
    // removal when its own Update is due.
    auto& remover = world.CreateObject("Remover").AddComponent<Remover>();
    auto& victim = world.CreateObject("Victim").AddComponent<Recorder>(&journal, "v");
    remover.victim = &victim.gameObject();
    engine::Ref<Recorder> victimRef(victim);
    journal.clear();
    world.Tick(kFrame);
    EXPECT_FALSE(victimRef);
    // The marked victim still gets Update and LateUpdate; OnDisable and OnDestroy follow at the
    // end of the frame.
    EXPECT_EQ(journal, (Journal{"v.Start", "v.FixedUpdate", "v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
}

TEST(Messages, UpwardMessagesReachEveryAncestorAndNeedNoReceiver) {
    struct Receiver : engine::Behaviour {
        std::vector<float> got;
        void Awake() override {
            // Handlers are registered in Awake, so they are in place as soon as AddComponent
            // returns. The argument must hold a float, hence the f on the numbers sent below.
            OnMessage("ApplyDamage", [this](const engine::MessageArg& a) { got.push_back(std::get<float>(a)); });
        }
    };
    World world;
    GameObject& root = world.CreateObject("Character");
    GameObject& spine = world.CreateObject("Spine", &root.transform());
    GameObject& head = world.CreateObject("Head", &spine.transform());
    auto& atRoot = root.AddComponent<Receiver>();
    auto& atHead = head.AddComponent<Receiver>();
    head.SendMessageUpwards("ApplyDamage", 25.0f);
    head.SendMessageUpwards("DoHit");  // nobody listens: nothing happens
    EXPECT_EQ(atHead.got, (std::vector<float>{25.0f}));
    EXPECT_EQ(atRoot.got, (std::vector<float>{25.0f}));
    // The spine has no receiver of its own, yet the message passes on to the root, whose count
    // rises to 2. The head lies below the sender and stays at 1.
    spine.SendMessageUpwards("ApplyDamage", 5.0f);
    EXPECT_EQ(atHead.got.size(), 1u) << "upward only";
    EXPECT_EQ(atRoot.got.size(), 2u);
}

TEST(Hierarchy, ReparentingKeepsTheWorldPoseOrTheLocalPose) {
    World world;
    GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(engine::math::Euler(0, 90, 0));
    GameObject& child = world.CreateObject("Child");
    child.transform().SetPosition({0, 0, 5});

    // With true the world position is kept, so the local pose has to be worked out anew under the
    // turned and shifted parent.
    child.transform().SetParent(&parent.transform(), true);
    EXPECT_NEAR(glm::distance(child.transform().position(), engine::Vec3(0, 0, 5)), 0, 1e-4);
    // Detaching with the world pose kept makes the local position (0,0,5) again, the starting
    // point for the next call, which keeps local values instead.
    child.transform().SetParent(nullptr, true);
    child.transform().SetParent(&parent.transform(), false);
    // Local (0,0,5) under a parent yawed 90 degrees lands at +X 5 from the parent.
    EXPECT_NEAR(glm::distance(child.transform().position(), engine::Vec3(15, 0, 0)), 0, 1e-4);
    EXPECT_EQ(world.Find("Parent/Child"), &child);
    EXPECT_EQ(parent.transform().Find("Child"), &child.transform());
    // The child left the list of roots when it got a parent, so only the parent remains.
    EXPECT_EQ(world.roots().size(), 1u);
}

TEST(Hierarchy, FindSkipsInactiveObjectsUnlessAsked) {
    World world;
    GameObject& root = world.CreateObject("Root");
    GameObject& hidden = world.CreateObject("Hidden", &root.transform());
    hidden.SetTag("Enemy");
    hidden.SetActive(false);
    // The same object is looked up by name, by path and by tag; only the call that includes
    // inactive objects may see it until it is activated.
    EXPECT_EQ(world.Find("Hidden"), nullptr);
    EXPECT_EQ(world.FindIncludingInactive("Root/Hidden"), &hidden);
    EXPECT_EQ(world.FindWithTag("Enemy"), nullptr);
    hidden.SetActive(true);
    EXPECT_EQ(world.FindWithTag("Enemy"), &hidden);
}

namespace {

/// Counts the frame steps it gets; the class in between overrides Update only.
struct UpdatesOnly : engine::Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
};
// Adds one step to an inherited one, so its hooks must combine what both classes override.
struct AndLateUpdates : UpdatesOnly {
    int lateUpdates = 0;
    void LateUpdate() override { ++lateUpdates; }
};
struct StepsOutOfReach : engine::Behaviour {
    int fixedUpdates = 0;

private:
    void FixedUpdate() override { ++fixedUpdates; }  // hidden: counts as a step all the same
};

} // namespace

TEST(Lifecycle, EachBehaviourGetsTheStepsItsClassesOverrideHowEverItWasMade) {
    EXPECT_EQ(engine::HooksOf<UpdatesOnly>(), engine::Behaviour::kUpdate);
    EXPECT_EQ(engine::HooksOf<AndLateUpdates>(), engine::Behaviour::kUpdate | engine::Behaviour::kLateUpdate);
    // Only the FixedUpdate bit is compared: the override is private, and this check asks no more
    // than that it is noticed.
    EXPECT_EQ(engine::HooksOf<StepsOutOfReach>() & engine::Behaviour::kFixedUpdate, engine::Behaviour::kFixedUpdate);

    // Registers in the process-wide registry, so the name stays known after this test ends.
    engine::ComponentRegistry::Global().Add<AndLateUpdates>("AndLateUpdates");
    World world;
    GameObject& o = world.CreateObject("O");
    auto& added = o.AddComponent<AndLateUpdates>();
    // One is added by type and one built by name through the registry; both must step alike. The
    // downcast is valid because the factory registered above makes exactly this type.
    auto& built = static_cast<AndLateUpdates&>(
        o.AttachComponent(engine::ComponentRegistry::Global().Find("AndLateUpdates")->create()));
    auto& hidden = o.AddComponent<StepsOutOfReach>();
    for (int i = 0; i < 3; ++i) world.Tick(kFrame);
    for (const AndLateUpdates* b : {&added, &built}) {
        EXPECT_EQ(b->updates, 3);
        EXPECT_EQ(b->lateUpdates, 3);
    }
    // Each frame holds one physics step, so three ticks give three FixedUpdates.
    EXPECT_EQ(hidden.fixedUpdates, 3);

    // Removing behaviours keeps the others stepping, in order, in the same frame and after.
    world.Destroy(added);
    // The first tick still steps the destroyed behaviour and removes it at the end; the second
    // runs without it. The others go from 3 to 5. From here on the reference to the removed one
    // must not be used.
    world.Tick(kFrame);
    world.Tick(kFrame);
    EXPECT_EQ(built.updates, 5);
    EXPECT_EQ(built.lateUpdates, 5);
    EXPECT_EQ(hidden.fixedUpdates, 5);
}

namespace {
/// Runs a change of the test's during its Update, between the other behaviours' steps.
class Switcher : public Recorder {
public:
    using Recorder::Recorder;
    std::function<void()> change;
    void Update() override {
        Recorder::Update();
        // The exchange empties the member before the call, so a change runs once and the function
        // being run is not the one stored in the member.
        if (change) std::exchange(change, nullptr)();
    }
};
} // namespace

// The frame's loops skip behaviours by marks kept beside its lists: whatever switches behaviours
// on and off (during the loop, before and after the one switching; started late; removed, with
// the lists closing their gaps), the steps must go to exactly the behaviours running, in order.
TEST(FrameOrder, OnlyRunningBehavioursStepWhateverSwitchesThemMidFrame) {
    Journal journal;
    World world;
    // The name serves as both object name and journal label. Creation order a, s, b, c, d is the
    // step order, with the switcher in the middle so that it can affect behaviours on both sides
    // of it.
    auto make = [&](const char* name) -> Recorder& { return world.CreateObject(name).AddComponent<Recorder>(&journal, name); };
    Recorder& a = make("a");
    Switcher& s = world.CreateObject("s").AddComponent<Switcher>(&journal, "s");
    Recorder& b = make("b");
    Recorder& c = make("c");
    c.SetEnabled(false);  // never started yet
    Recorder& d = make("d");

    // One tick of the test: "before" runs ahead of the tick, "during" inside the switcher's
    // Update, and "updates" lists who must step.
    struct Frame {
        const char* what;
        std::function<void()> before, during;
        Journal updates;
    };
    // The rows build on each other and cannot be reordered. In the second, c is enabled mid-frame
    // but has not started, so it steps from the third. In the fourth, a comes back after its turn
    // has passed. In the fifth, b has started before and lies ahead, so it steps at once, while
    // the destroyed c finishes its frame. After that row c is gone and must not be touched.
    const std::vector<Frame> frames{
        {"all but the disabled one", nullptr, nullptr, {"a.Update", "s.Update", "b.Update", "d.Update"}},
        {"one after the switcher turned off, one never started turned on",
         nullptr, [&] { b.SetEnabled(false); c.SetEnabled(true); }, {"a.Update", "s.Update", "d.Update"}},
        {"the late starter runs", nullptr, nullptr, {"a.Update", "s.Update", "c.Update", "d.Update"}},
        {"one before the switcher back on, one after hidden",
         [&] { a.SetEnabled(false); }, [&] { a.SetEnabled(true); d.gameObject().SetActive(false); },
         {"s.Update", "c.Update"}},
        {"removed ones leave gaps that close", [&] { world.Destroy(c.gameObject()); }, [&] { b.SetEnabled(true); },
         {"a.Update", "s.Update", "b.Update", "c.Update"}},
        {"after the gaps closed", [&] { d.gameObject().SetActive(true); }, nullptr, {"a.Update", "s.Update", "b.Update", "d.Update"}},
    };
    for (const Frame& frame : frames) {
        if (frame.before) frame.before();
        s.change = frame.during;
        journal.clear();
        world.Tick(kFrame);
        Journal updates;
        for (const auto& line : journal)
            if (line.ends_with(".Update")) updates.push_back(line);
        EXPECT_EQ(updates, frame.updates) << frame.what;
    }
}
