/*
 * Runs a scene: owns its objects, steps them through each frame and makes their lifecycle calls.
 * Tick fixes the order, from clocks and modules through Start, physics, updates, due calls and
 * tweens to drawing and removals. Behaviours are listed in behaviours_ and once more for each hook
 * they use; removing one leaves a null gap, closed in FlushRemovals or UnloadScene, so slot
 * numbers hold during a frame's loops. Destroy only queues, while RemoveNow and RemoveComponentNow
 * do the work.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Assets.h"
#include "engine/core/Template.h"

namespace engine {
namespace {
/// More physics steps than this in one frame are dropped rather than run late ("spiral of death").
constexpr int kMaxPhysicsStepsPerFrame = 25;
} // namespace

World::World()
    : assets_(std::make_unique<Assets>()),
      scenes_(*this,
              [this] {
                  for (auto& system : systems_) system->OnSceneUnloading();
                  UnloadScene();
              }),
      application_(log_, [this](bool paused) {
          ForEachRunning(behaviours_, [paused](Behaviour& b) { b.OnApplicationPause(paused); });
      }) {}

World::~World() {
    // Remove the scene first so OnDisable/OnDestroy still see every module.
    for (auto& system : systems_) system->OnSceneUnloading();
    UnloadScene();
    scheduler_.Clear();
    // Later modules may hold on to earlier ones (the interface to input) until they go.
    while (!systems_.empty()) {
        // Modules go newest first. The index entry is cleared before the module is destroyed, so
        // systemIndex_ does not point at it while its destructor runs.
        std::replace(systemIndex_.begin(), systemIndex_.end(), systems_.back().get(), static_cast<WorldSystem*>(nullptr));
        systems_.pop_back();
    }
}

void World::ModuleNotInstalled(std::string_view module) {
    throw std::logic_error(fmt::format("the {} module is used before it is installed: the host installs the "
                                       "engine's modules (engine::InstallModules) before anything uses them",
                                       module));
}

// ---- The frame --------------------------------------------------------------------------------

void World::Tick(double realSeconds) {
    AdvanceClocks(realSeconds);
    StartModulesFrame();
    scenes_.ApplyPendingSceneChange();
    RunStartSteps();
    RunPhysicsSteps();
    RunUpdates();
    // Due calls and tweens come between Update and LateUpdate, so LateUpdate sees the poses they
    // leave.
    scheduler_.RunDueCalls(time_.gameTime());
    scheduler_.RunDueSequences(time_);
    tweens_.Advance(time_.deltaTime());
    RunLateUpdates();
    Draw();
    // Removals wait until after drawing: an object queued by Destroy during Update still gets this
    // frame's LateUpdate and Draw.
    FlushRemovals();
    EndModulesFrame();
}

// Module loops go by index here and below: a module may install another one during its hook.
void World::StartModulesFrame() {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnFrameStart();
}

void World::EndModulesFrame() {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnEndOfFrame();
}

void World::AdvanceClocks(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    ++time_.frameCount_;
    time_.realDelta_ = realSeconds;
    time_.realTime_ += realSeconds;
    // Only game time is capped. With a maxFrameStep_ of 0.1 and a time scale of 0.5, a frame of 2
    // s adds 2 s to real time but 0.05 s to game time.
    double capped = std::min(realSeconds, static_cast<double>(time_.maxFrameStep_));
    time_.gameDelta_ = static_cast<float>(capped * time_.timeScale_);
    time_.gameTime_ += capped * time_.timeScale_;
}

void World::RunStartSteps() {
    // Start may enable more behaviours; they start in this same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i].get();
        if (!b || !b->startQueued_) continue;
        // Cleared even when Start is not run now, so that enabling the behaviour later can queue
        // it again.
        b->startQueued_ = false;
        if (b->started_ || !b->isEnabledAndActive_) continue;
        b->started_ = true;
        // Marked before Start runs, because Start may destroy the behaviour, and marking it
        // afterwards could touch an object that is gone.
        MarkRunning(*b);
        b->Start();
    }
    startQueue_.clear();
}

void World::RunPhysicsSteps() {
    // Game time is saved up and spent in whole steps, and the rest carries over. With a step of
    // 0.02, a frame of 0.05 and nothing saved, two steps run and about 0.01 stays for the next
    // frame.
    time_.physicsAccumulator_ += time_.gameDelta_;
    int steps = 0;
    while (time_.physicsAccumulator_ >= static_cast<double>(time_.physicsStep_)) {
        // At the limit all saved time is thrown away, whole steps and fraction alike, so a slow
        // frame hands no backlog to the next. physicsTime_ counts only steps that ran, so it falls
        // behind game time here.
        if (steps == kMaxPhysicsStepsPerFrame) {
            time_.physicsAccumulator_ = 0;
            break;
        }
        const float step = time_.physicsStep_;  // a FixedUpdate may change it for later steps
        time_.inPhysicsStep_ = true;
        ForEachRunning(kFixedUpdateList, [](Behaviour& b) { b.FixedUpdate(); });
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnPhysicsStep(step);
        time_.inPhysicsStep_ = false;
        time_.physicsAccumulator_ -= step;
        time_.physicsTime_ += step;
        ++steps;
    }
}

void World::RunUpdates() {
    ForEachRunning(kUpdateList, [](Behaviour& b) { b.Update(); });
}

void World::RunLateUpdates() {
    ForEachRunning(kLateUpdateList, [](Behaviour& b) { b.LateUpdate(); });
}

void World::Draw() {
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnDraw();
}

void World::FlushRemovals() {
    // OnDestroy may remove more; those go in this same pass.
    for (std::size_t i = 0; i < removeComponentQueue_.size(); ++i)
        if (Component* c = removeComponentQueue_[i].get()) RemoveComponentNow(*c);
    removeComponentQueue_.clear();
    for (std::size_t i = 0; i < removeQueue_.size(); ++i)
        if (GameObject* object = removeQueue_[i].get()) RemoveNow(*object);
    removeQueue_.clear();
    // Most frames remove nothing: then the object list is not walked at all.
    if (objectsDied_) {
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
        objectsDied_ = false;
    }
    if (behavioursHaveGaps_) CloseBehaviourGaps();
}

void World::CloseBehaviourGaps() {
    std::erase(behaviours_, nullptr);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
    for (std::size_t list = 0; list < kHookLists; ++list) {
        std::vector<Behaviour*>& hooked = hookLists_[list];
        std::vector<std::uint8_t>& running = hookRunning_[list];
        std::size_t kept = 0;
        for (std::size_t i = 0; i < hooked.size(); ++i) {
            if (!hooked[i]) continue;
            // A behaviour and its running mark share one slot number, so they move down together
            // and keep their order. [A, null, B] becomes [A, B], and B's slot goes from 2 to 1.
            // Since entries shift, this must not run while a loop is walking the lists.
            hooked[kept] = hooked[i];
            running[kept] = running[i];
            hooked[kept]->hookSlots_[list] = kept;
            ++kept;
        }
        hooked.resize(kept);
        running.resize(kept);
    }
    behavioursHaveGaps_ = false;
}

void World::MarkRunning(Behaviour& b) {
    const std::uint8_t runs = b.started_ && b.isEnabledAndActive_;
    for (std::size_t list = 0; list < kHookLists; ++list) {
        // This number may be stale: once the behaviour is forgotten and the gaps are closed, the
        // slot may lie past the end or belong to another behaviour.
        const std::size_t slot = b.hookSlots_[list];
        // A behaviour already taken out of the lists has no marks to keep.
        if ((b.hooks_ & (1u << list)) && slot < hookLists_[list].size() && hookLists_[list][slot] == &b)
            hookRunning_[list][slot] = runs;
    }
}

// Nulls the entries instead of erasing them, so the other slot numbers stay right and a loop by
// index keeps its place. Call it once at most for a behaviour: after the gaps close, its old slots
// may belong to others.
void World::ForgetBehaviour(Behaviour& b) {
    behaviours_[b.slot_] = nullptr;
    for (std::size_t list = 0; list < kHookLists; ++list)
        if (b.hooks_ & (1u << list)) {
            hookLists_[list][b.hookSlots_[list]] = nullptr;
            hookRunning_[list][b.hookSlots_[list]] = 0;
        }
    behavioursHaveGaps_ = true;
}

// ---- Lifecycle --------------------------------------------------------------------------------

void World::OnComponentAttached(Component& component) {
    ++structureVersion_;
    if (auto* b = component.As<Behaviour>()) {
        // Unlike slot_, which changes when gaps close, order_ keeps the order of attachment.
        b->order_ = nextBehaviourOrder_++;
        b->slot_ = behaviours_.size();
        behaviours_.push_back(b);
        for (std::size_t list = 0; list < kHookLists; ++list) {
            // Each bit of hooks_ stands for one list: a value of 5 joins lists 0 and 2.
            if (!(b->hooks_ & (1u << list))) continue;
            b->hookSlots_[list] = hookLists_[list].size();
            hookLists_[list].push_back(b);
            hookRunning_[list].push_back(0);  // not started yet
        }
    }
    GameObject& object = component.gameObject();
    // On an object that is inactive or still being built the component is only registered;
    // Activate wakes it later.
    if (!object.live_ || !object.activeInHierarchy_) return;
    // Set before the call, so that if Awake turns the object off and on again, Activate does not
    // wake this component twice.
    component.awoken_ = true;
    component.Awake();
    if (component.enabled_ && object.activeInHierarchy_ && !component.removed_) EnableComponent(component);
}

void World::EnableComponent(Component& component) {
    ++structureVersion_;
    if (component.isEnabledAndActive_) return;
    component.isEnabledAndActive_ = true;
    if (auto* b = component.As<Behaviour>(); b && b->started_) MarkRunning(*b);
    component.OnEnable();
    // A behaviour switched off and on before its Start is queued just once, thanks to
    // startQueued_.
    if (auto* b = component.As<Behaviour>(); b && !b->started_ && !b->startQueued_) {
        b->startQueued_ = true;
        startQueue_.emplace_back(b);
    }
}

void World::DisableComponent(Component& component) {
    ++structureVersion_;
    if (!component.isEnabledAndActive_) return;
    // Cleared before OnDisable, so a second call from inside it returns early instead of running
    // it again.
    component.isEnabledAndActive_ = false;
    if (auto* b = component.As<Behaviour>()) MarkRunning(*b);
    component.OnDisable();
}

void World::OnEnabledChanged(Component& component) {
    ++structureVersion_;
    GameObject& object = component.gameObject();
    // While the object is inactive nothing runs here; Activate reads enabled_ when the object
    // comes on.
    if (!object.live_ || !object.activeInHierarchy_ || !component.awoken_ || component.removed_) return;
    if (component.enabled_)
        EnableComponent(component);
    else
        DisableComponent(component);
}

static bool ParentActive(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    return !parent || parent->gameObject().activeInHierarchy();
}

void World::OnActiveChanged(GameObject& object) {
    ++structureVersion_;
    if (!object.live_ || object.dead_) return;
    // The object's own flag is not enough: a child switched on under an inactive parent stays off
    // until the parent's Activate reaches it.
    if (object.activeSelf_ && ParentActive(object))
        Activate(object);
    else
        Deactivate(object);
}

void World::Activate(GameObject& object) {
    ++structureVersion_;
    if (object.activeInHierarchy_ || object.dead_) return;
    // Set before the components wake, so their hooks see the object as active and a nested
    // Activate returns at once.
    object.activeInHierarchy_ = true;
    // Awake or OnEnable may add components or deactivate the object: walk by index, re-check.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_) return;
        Component& c = *object.components_[i];
        if (c.removed_) continue;
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        if (c.enabled_ && object.activeInHierarchy_ && !c.removed_) EnableComponent(c);
    }
    // A copy, because hooks run on a child may re-parent it or add siblings, which changes the
    // real list.
    const std::vector<Transform*> children = object.transform_.children();
    for (Transform* child : children) {
        if (!object.activeInHierarchy_) return;
        GameObject& childObject = child->gameObject();
        if (childObject.activeSelf_ && childObject.live_) Activate(childObject);
    }
}

void World::Deactivate(GameObject& object) {
    ++structureVersion_;
    // Stopping here is enough, as everything below an inactive object is inactive already.
    if (!object.activeInHierarchy_) return;
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) DisableComponent(*object.components_[i]);
    scheduler_.StopAllOn(object);
    const std::vector<Transform*> children = object.transform_.children();
    for (Transform* child : children) Deactivate(child->gameObject());
}

void World::OnParentChanged(Transform& transform, Transform* oldParent) {
    ++structureVersion_;
    GameObject& object = transform.gameObject();
    // The link has already changed when this runs. Root to child leaves roots_, child to root
    // joins at its end, and a move between two parents touches neither. The new parent may differ
    // in being active, hence the call at the end.
    if (!oldParent) std::erase(roots_, &object);
    if (!transform.parent()) roots_.push_back(&object);
    OnActiveChanged(object);
}

void World::EndBuilding(const std::vector<GameObject*>& builtRoots) {
    ++structureVersion_;
    // A count, not a flag: objects created while it is above zero start out not live and stay
    // asleep.
    --building_;
    for (GameObject* root : builtRoots) {
        // Mark the whole copy live first, so a component's Awake sees its siblings as live too.
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->live_ = true;
            for (Transform* child : o->transform_.children()) stack.push_back(&child->gameObject());
        }
    }
    // A separate loop, so that all the built roots are live before the first Awake runs.
    for (GameObject* root : builtRoots)
        if (root->activeSelf_ && ParentActive(*root)) Activate(*root);
}

// ---- Objects ----------------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, Transform* parent) {
    ++structureVersion_;
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) {
        // Linked directly, not through SetParent: there is no earlier pose to keep, and a new
        // transform starts dirty, so its world pose will be computed on first reading.
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
    } else {
        roots_.push_back(&object);
    }
    if (!building_) {
        object.live_ = true;
        if (ParentActive(object)) object.activeInHierarchy_ = true;  // no components yet to wake
    }
    return object;
}

GameObject* World::FindIn(const std::vector<GameObject*>& roots, std::string_view nameOrPath,
                          bool includeInactive) const {
    // "Gun/Muzzle" gives the head "Gun" and the rest "Muzzle". With a path the head must name a
    // root; a plain name may match at any depth.
    std::string_view head = nameOrPath, rest;
    if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        head = nameOrPath.substr(0, slash);
        rest = nameOrPath.substr(slash + 1);
    }
    auto usable = [&](const GameObject& o) { return !o.dead_ && (includeInactive || o.activeInHierarchy_); };
    if (!rest.empty()) {
        for (GameObject* root : roots) {
            if (root->name_ != head || !usable(*root)) continue;
            if (Transform* found = root->transform_.Find(rest); found && usable(found->gameObject()))
                return &found->gameObject();
        }
        return nullptr;
    }
    // A plain name: depth-first through the scene in order.
    std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // This passes over the whole subtree too, which is right for inactive objects, as nothing
        // below them is active.
        if (!usable(*o)) continue;
        if (o->name_ == head) return o;
        const auto& children = o->transform_.children();
        // Pushed in reverse, so the first child is popped first and the search follows scene
        // order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return nullptr;
}

GameObject* World::Find(std::string_view nameOrPath) const { return FindIn(roots_, nameOrPath, false); }

GameObject* World::FindIncludingInactive(std::string_view nameOrPath) const {
    return FindIn(roots_, nameOrPath, true);
}

GameObject* World::FindWithTag(std::string_view tag) const {
    return FindWithTag(tag, [](GameObject&) { return true; });
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    FindWithTag(tag, [&](GameObject& object) {
        found.push_back(&object);
        return false;
    });
    return found;
}

// ---- Removal ----------------------------------------------------------------------------------

void World::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds > 0) {
        // The delay is in game time, so it stretches with the time scale. The reference lets the
        // call do nothing if the object has gone by then.
        Ref<GameObject> ref(object);
        scheduler_.After(time_.gameTime() + delaySeconds, [this, ref] {
            if (ref) Destroy(*ref);
        });
        return;
    }
    if (object.removalPending_ || object.dead_) return;
    // Set at once, so repeated calls queue the object only once. It stays active until the queue
    // is flushed.
    object.removalPending_ = true;
    removeQueue_.emplace_back(object);
}

void World::Destroy(Component& component, float delaySeconds) {
    ++structureVersion_;
    if (delaySeconds > 0) {
        Ref<Component> ref(component);
        scheduler_.After(time_.gameTime() + delaySeconds, [this, ref] {
            if (ref) Destroy(*ref);
        });
        return;
    }
    if (component.removed_) return;
    // From here on Activate and OnEnabledChanged leave the component alone, until FlushRemovals
    // takes it out.
    component.removed_ = true;
    removeComponentQueue_.emplace_back(component);
}

void World::DestroyImmediate(GameObject& object) {
    // The subtree is freed before this method returns, so the caller must not use pointers into it
    // afterwards.
    RemoveNow(object);
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
}

void World::RemoveNow(GameObject& object) {
    ++structureVersion_;
    if (object.dead_) return;
    // The hooks called below may free this very object through DestroyImmediate; the reference
    // shows whether that happened.
    Ref<GameObject> self(object);
    Deactivate(object);  // OnDisable through the subtree
    // OnDestroy, children first.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Parents are listed before their children and the list is then walked backwards. P with
        // children A and B gives P, B, A, so OnDestroy runs on A, B, P.
        order.push_back(o);
        for (Transform* child : o->transform_.children()) stack.push_back(&child->gameObject());
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        // Set before the hooks, so a nested RemoveNow on this object returns early.
        o->dead_ = true;
        objectsDied_ = true;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_) {
                c.awoken_ = false;
                c.OnDestroy();
            }
        }
    }
    if (!self) return;
    // Detach the subtree from the scene, then forget every object in it.
    Transform& t = object.transform_;
    if (t.parent_)
        std::erase(t.parent_->children_, &t);
    else
        std::erase(roots_, &object);
    t.parent_ = nullptr;
    for (GameObject* o : order) ForgetObject(*o);
}

void World::ForgetObject(GameObject& object) {
    // Deactivate did this for active objects, but OnDestroy may have scheduled something since.
    scheduler_.StopAllOn(object);
    for (auto& c : object.components_)
        if (auto* b = c->As<Behaviour>()) ForgetBehaviour(*b);
}

void World::RemoveComponentNow(Component& component) {
    ++structureVersion_;
    GameObject& object = component.gameObject();
    DisableComponent(component);
    if (component.awoken_) {
        component.awoken_ = false;
        component.OnDestroy();
    }
    if (auto* b = component.As<Behaviour>()) {
        scheduler_.StopAllOf(*b);
        ForgetBehaviour(*b);
    }
    std::erase_if(object.components_, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
}

// ---- Templates --------------------------------------------------------------------------------

GameObject& World::Instantiate(const Template& recipe, const Vec3& position, const Quat& rotation, Transform* parent) {
    // The copy sleeps while it is built, placed and parented, so its Awake already sees the final
    // pose and parent.
    BeginBuilding();
    GameObject& root = recipe.Build(*this);
    root.transform_.SetPositionAndRotation(position, rotation);
    // Keeping the world pose makes position and rotation world values, whatever the parent.
    if (parent) root.transform_.SetParent(parent, true);
    EndBuilding({&root});
    return root;
}

void World::AddTemplate(std::string name, std::shared_ptr<const Template> recipe) {
    templates_[std::move(name)] = std::move(recipe);
}

void World::ShareContentOf(const World& other) {
    // The map is copied but the templates are shared: a name added to one world later does not
    // appear in the other.
    templates_ = other.templates_;
    *assets_ = *other.assets_;
}

std::shared_ptr<const Template> World::FindTemplate(std::string_view name) const {
    auto it = templates_.find(std::string(name));
    return it == templates_.end() ? nullptr : it->second;
}

// ---- Scenes -----------------------------------------------------------------------------------

void World::UnloadScene() {
    // Copy: removal edits the root list.
    const std::vector<GameObject*> roots = roots_;
    for (GameObject* root : roots) {
        Ref<GameObject> ref(root);
        if (ref) RemoveNow(*root);
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->dead_; });
    removeQueue_.clear();
    removeComponentQueue_.clear();
    startQueue_.clear();
    CloseBehaviourGaps();
    // Scheduled calls and tweens end with the scene, so a delayed Destroy does not carry over into
    // the next one.
    scheduler_.Clear();
    tweens_.Clear();
}

} // namespace engine
