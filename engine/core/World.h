#pragma once
// One running game: the loaded scene's objects, the clocks, the screen, the scheduler of delayed
// calls and sequences, the tweens and the modules (physics, drawing, audio) that take part in the
// frame. It owns the scene registry (SceneRegistry) and the application services (Application)
// and forwards their calls. Tests build as many isolated worlds as they like.
//
// The frame, World::Tick(realSeconds), always runs in this order:
//   1. clocks advance (real time; game time = real time, capped by maxFrameStep, x time scale),
//      then each module's OnFrameStart (input turns the events fed since the last frame into
//      this frame's state; interface taps call their listeners here)
//   2. a pending scene change replaces the scene
//   3. first-frame steps: Start of every behaviour enabled since the last frame
//   4. physics steps, while the accumulator of game time holds a whole physics step:
//        FixedUpdate of every behaviour, then each module's OnPhysicsStep (physics steps and
//        delivers its contacts there); past 25 steps in one frame the backlog is dropped
//   5. frame steps: Update of every behaviour
//   6. due delayed calls, then due sequences
//   7. tweens
//   8. after-update steps: LateUpdate of every behaviour
//   9. drawing: each module's OnDraw
//  10. end-of-frame removals, then each module's OnEndOfFrame
// Behaviours step in creation order (scene file order, then order of creation). A behaviour
// created during a frame takes its first steps in the next frame.
//
// The modules' hooks in each phase run in the order the host installed them, which is always
// (engine::InstallModules, engine/Modules.h): Input, UiSystem, Labels, PhysicsSystem,
// AudioSystem, RenderSettings, QualitySettings; then the window host's RenderSystem and the
// host's own modules. They are removed in the reverse order when the world goes.

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/TypeId.h"

namespace engine {

class Template;
class Assets;

/// A module that takes part in the frame loop. The host installs the engine's in one order
/// (engine::InstallModules, engine/Modules.h), then its own with World::AddSystem; their hooks
/// run in the order they were installed, and they are removed in the reverse order.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    /// At the start of each frame, right after the clocks advance, before any behaviour step.
    virtual void OnFrameStart() {}
    /// After the behaviours' FixedUpdate of each physics step; `stepSeconds` of game time.
    virtual void OnPhysicsStep(float /*stepSeconds*/) {}
    /// After LateUpdate.
    virtual void OnDraw() {}
    /// After the end-of-frame removals.
    virtual void OnEndOfFrame() {}
    /// Before the objects of the old scene are removed by a scene change.
    virtual void OnSceneUnloading() {}
};

class World {
public:
    using SceneBuilder = SceneRegistry::SceneBuilder;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// Runs one frame of `realSeconds` of real time (see the order above).
    void Tick(double realSeconds);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    /// The screen the world draws on and lays its interface out for; set by the host.
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    Tweens& tweens() { return tweens_; }
    Assets& assets() { return *assets_; }
    const Assets& assets() const { return *assets_; }
    SceneRegistry& scenes() { return scenes_; }
    const SceneRegistry& scenes() const { return scenes_; }
    Application& application() { return application_; }
    const Application& application() const { return application_; }

    // ---- Objects --------------------------------------------------------------------------
    /// Creates an active object (a root, or a child of `parent`). Its components wake as they are added.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Objects without a parent, in scene order.
    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Objects alive, active or not (those marked for removal go at the end of the frame).
    std::size_t objectCount() const { return objects_.size(); }
    /// The first active object with this name, or a path from a root ("Level_03/Target_A").
    GameObject* Find(std::string_view nameOrPath) const;
    /// Like Find, but also finds inactive objects.
    GameObject* FindIncludingInactive(std::string_view nameOrPath) const;
    /// The first active object with this tag, in scene order.
    GameObject* FindWithTag(std::string_view tag) const;
    /// The first of those that `accept(GameObject&)` takes; nothing is allocated.
    template <class Accept>
    GameObject* FindWithTag(std::string_view tag, Accept&& accept) const {
        for (GameObject* root : roots_)
            if (GameObject* found = FindTagged(*root, tag, accept)) return found;
        return nullptr;
    }
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    /// The first active-and-enabled component of type T in scene order, or nullptr.
    template <class T>
    T* FindObjectOfType() const {
        for (GameObject* root : roots_)
            for (T* t : root->GetComponentsInChildren<T>())
                if (t->enabled()) return t;
        return nullptr;
    }
    /// Every enabled component of type T on active objects (or every one, if asked), in scene order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        FindObjectsOfType(found, includeInactive);
        return found;
    }
    /// The same into `found` (emptied first), which keeps its memory: for queries run often.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& found, bool includeInactive = false) const {
        found.clear();
        for (GameObject* root : roots_) root->CollectInChildren(found, includeInactive);
        if (!includeInactive) std::erase_if(found, [](const T* t) { return !t->enabled(); });
    }
    /// Changes whenever what the scene queries above may find changes: an object made or removed,
    /// a component added, removed, enabled or disabled, an object (de)activated or moved to
    /// another parent. A query's result may be kept while this stays the same.
    std::uint64_t structureVersion() const { return structureVersion_; }

    /// Components that list themselves while they run (Enlist in OnEnable, Delist in OnDisable),
    /// in the order they were enabled: a scene-wide look-up for code that asks every frame or
    /// step, without walking the scene. Each class has its own list; only a class's own Enlist
    /// calls put components in it (a derived class that enlists goes in its own class's list).
    template <class T>
    const std::vector<T*>& Enlisted() const {
        return ListOf<T>().items;
    }
    template <class T>
    void Enlist(T& component) {
        ListOf<T>().items.push_back(&component);
    }
    template <class T>
    void Delist(T& component) {
        std::erase(ListOf<T>().items, &component);
    }

    /// Removes at the end of this frame, or after `delaySeconds` of game time.
    void Destroy(GameObject& object, float delaySeconds = 0);
    void Destroy(Component& component, float delaySeconds = 0);
    /// Removes now: OnDisable, OnDestroy, then the memory. Never call it on an object whose
    /// behaviour is running the current step unless that behaviour returns right after.
    void DestroyImmediate(GameObject& object);

    // ---- Templates ------------------------------------------------------------------------
    /// Builds a fresh copy of a template at a world pose; its references resolve inside the copy.
    GameObject& Instantiate(const Template& recipe, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    void AddTemplate(std::string name, std::shared_ptr<const Template> recipe);
    /// Takes on `other`'s templates and assets (shared, not copied), e.g. for a scratch world
    /// that checks content.
    void ShareContentOf(const World& other);
    std::shared_ptr<const Template> FindTemplate(std::string_view name) const;

    // ---- Building (scene loader, templates) -------------------------------------------------
    /// While building, added components don't wake; EndBuilding wakes the built roots'
    /// hierarchies in pre-order (Awake then OnEnable per component, in component order).
    void BeginBuilding() { ++building_; }
    void EndBuilding(const std::vector<GameObject*>& builtRoots);
    bool building() const { return building_ > 0; }

    // ---- Scenes (SceneRegistry) -----------------------------------------------------------
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
        scenes_.RegisterScene(std::move(name), buildIndex, std::move(builder));
    }
    bool HasScene(std::string_view name) const { return scenes_.HasScene(name); }
    std::string_view SceneAtBuildIndex(int buildIndex) const { return scenes_.SceneAtBuildIndex(buildIndex); }
    /// Replaces the scene at the start of the next frame (see SceneRegistry::LoadScene).
    void LoadScene(std::string_view name) { scenes_.LoadScene(name); }
    void LoadScene(int buildIndex) { scenes_.LoadScene(buildIndex); }
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name) { return scenes_.LoadSceneAsync(name); }
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int buildIndex) { return scenes_.LoadSceneAsync(buildIndex); }
    /// Loads a scene now (outside a frame: used by hosts to open the first scene).
    void LoadSceneNow(std::string_view name) { scenes_.LoadSceneNow(name); }
    const std::string& activeScene() const { return scenes_.activeScene(); }
    int activeSceneBuildIndex() const { return scenes_.activeSceneBuildIndex(); }
    void SetSceneLoadedListener(std::function<void(const std::string&)> listener) {
        scenes_.SetSceneLoadedListener(std::move(listener));
    }

    // ---- Modules ----------------------------------------------------------------------------
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        const TypeId id = TypeIdOf<T>();
        if (id >= systemIndex_.size()) systemIndex_.resize(id + 1, nullptr);
        systemIndex_[id] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        const TypeId id = TypeIdOf<T>();
        return id < systemIndex_.size() ? static_cast<T*>(systemIndex_[id]) : nullptr;
    }

    /// Thrown by a module's Of(world) when the host has not installed it: says which module.
    [[noreturn]] static void ModuleNotInstalled(std::string_view module);

    // ---- Application services (Application) ------------------------------------------------
    void Quit() { application_.Quit(); }
    bool quitRequested() const { return application_.quitRequested(); }
    void OpenURL(std::string_view address) { application_.OpenURL(address); }
    void SetUrlOpener(std::function<void(std::string_view)> opener) { application_.SetUrlOpener(std::move(opener)); }
    void SendApplicationPause(bool paused) { application_.SendApplicationPause(paused); }

private:
    template <class Accept>
    static GameObject* FindTagged(GameObject& object, std::string_view tag, Accept& accept) {
        if (object.dead_ || !object.activeInHierarchy_) return nullptr;  // nor anything below it
        if (object.tag_ == tag && accept(object)) return &object;
        for (Transform* child : object.transform_.children())
            if (GameObject* found = FindTagged(child->gameObject(), tag, accept)) return found;
        return nullptr;
    }

    // The lifecycle hooks of objects and components, called as they change.
    friend class GameObject;
    friend class Component;
    friend class Transform;
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    void OnParentChanged(Transform& transform, Transform* oldParent);

    // Frame phases, in order.
    void AdvanceClocks(double realSeconds);
    void StartModulesFrame();
    void RunStartSteps();
    void RunPhysicsSteps();
    void RunUpdates();
    void RunLateUpdates();
    void Draw();
    void FlushRemovals();
    void EndModulesFrame();

    /// Lists of the behaviours that have a frame step, one per step, in creation order.
    enum HookList : std::size_t { kFixedUpdateList, kUpdateList, kLateUpdateList, kHookLists };

    template <class Step>
    static void ForEachRunning(const std::vector<Behaviour*>& list, Step&& step) {
        const std::size_t count = list.size();  // behaviours added during the loop wait a frame
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* b = list[i];
            if (b && b->started_ && b->isEnabledAndActive_) step(*b);
        }
    }
    /// The same over a hook list, reading its running marks first: a level keeps most of its
    /// behaviours switched off (the other levels, hidden panels), and the marks sit side by side
    /// where each behaviour's own flags are one memory fetch apiece.
    template <class Step>
    void ForEachRunning(HookList hook, Step&& step) {
        const std::size_t count = hookLists_[hook].size();  // behaviours added during the loop wait a frame
        for (std::size_t i = 0; i < count; ++i) {
            // The next mark set (a step may add behaviours, and the marks move with the list).
            const std::uint8_t* marks = hookRunning_[hook].data();
            const void* next = std::memchr(marks + i, 1, count - i);
            if (!next) return;
            i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - marks);
            Behaviour* b = hookLists_[hook][i];
            if (b && b->started_ && b->isEnabledAndActive_) step(*b);
        }
    }
    /// Sets the running marks of `b` in its hook lists (started, enabled and active).
    void MarkRunning(Behaviour& b);
    void ForgetBehaviour(Behaviour& behaviour);
    void CloseBehaviourGaps();

    void Activate(GameObject& object);    // object became active in the hierarchy
    void Deactivate(GameObject& object);  // object stopped being active in the hierarchy
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void RemoveNow(GameObject& object);
    void RemoveComponentNow(Component& component);
    void ForgetObject(GameObject& object);
    /// Removes the scene's objects, delayed calls and tweens (modules are told first by the caller).
    void UnloadScene();
    GameObject* FindIn(const std::vector<GameObject*>& roots, std::string_view nameOrPath, bool includeInactive) const;

    Time time_;
    Screen screen_;
    Log log_;
    Random random_;
    Scheduler scheduler_;
    Tweens tweens_;
    std::unique_ptr<Assets> assets_;

    struct EnlistedList {
        virtual ~EnlistedList() = default;
    };
    template <class T>
    struct EnlistedOf final : EnlistedList {
        std::vector<T*> items;
    };
    template <class T>
    EnlistedOf<T>& ListOf() const {
        const TypeId id = TypeIdOf<T>();
        if (id >= enlisted_.size()) enlisted_.resize(id + 1);
        std::unique_ptr<EnlistedList>& list = enlisted_[id];
        if (!list) list = std::make_unique<EnlistedOf<T>>();
        return static_cast<EnlistedOf<T>&>(*list);
    }
    // By class id; before the objects, so it outlives anything they do as they go.
    mutable std::vector<std::unique_ptr<EnlistedList>> enlisted_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> hookLists_[kHookLists];
    // Beside each hook list: whether its behaviour runs (set whenever it may have changed).
    std::vector<std::uint8_t> hookRunning_[kHookLists];
    bool behavioursHaveGaps_ = false;
    bool objectsDied_ = false;  // objects_ holds removed objects to let go of
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<GameObject>> removeQueue_;
    std::vector<Ref<Component>> removeComponentQueue_;
    std::uint64_t nextBehaviourOrder_ = 1;
    int building_ = 0;

    std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemIndex_;  // by the class id each was added as (TypeId.h)

    std::uint64_t structureVersion_ = 1;

    // Last: they reach back into the world above.
    SceneRegistry scenes_;
    Application application_;
};

} // namespace engine
