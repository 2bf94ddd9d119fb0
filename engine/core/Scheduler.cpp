/*
 * Runs delayed calls and coroutine sequences against a World's clocks. Push stores a call in a
 * pool slot and a small key in a min-heap, which RunDueCalls drains in due order. Start takes over
 * a coroutine and runs it to its first wait; the awaiters record in the promise what they wait
 * for, and RunDueSequences resumes the innermost coroutine of a chain once that is due. Stop
 * leaves its entry in running_ for a later step to erase, so loops over the list are not
 * disturbed.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// ---- Sequence awaiters ------------------------------------------------------------------------

void Sequence::Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
}

// Links parent and child both ways: Leaf walks down through child, Advance climbs back through
// parent. The child inherits the world because its own waits read the clock from there.
std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    parent.promise().wait = {SequenceWait::Kind::Child, 0, 0};
    parent.promise().child = handle_;
    handle_.promise().parent = parent;
    handle_.promise().world = parent.promise().world;
    return handle_;  // run the child at once, up to its first wait
}

void WaitSeconds::await_suspend(Sequence::Handle handle) const noexcept {
    auto& promise = handle.promise();
    // The deadline is fixed when the wait begins: at game time 10, a wait of 2 seconds is due at
    // 12, however the time scale changes meanwhile.
    promise.wait = {SequenceWait::Kind::GameSeconds, promise.world->time().gameTime() + seconds, 0};
}

void WaitRealSeconds::await_suspend(Sequence::Handle handle) const noexcept {
    auto& promise = handle.promise();
    promise.wait = {SequenceWait::Kind::RealSeconds, promise.world->time().realTime() + seconds, 0};
}

void NextFrame::await_suspend(Sequence::Handle handle) const noexcept {
    auto& promise = handle.promise();
    // Stores the current frame number; IsDue asks for a greater one, so a wait begun in frame 7
    // ends in frame 8 at the earliest.
    promise.wait = {SequenceWait::Kind::Frame, 0, promise.world->time().frameCount()};
}

// ---- Delayed calls ----------------------------------------------------------------------------

Scheduler::~Scheduler() { Clear(); }

// The standard heap functions keep the largest element in front, so ordering by "later" puts the
// earliest there. With equal due times, order 3 runs before order 5.
bool Scheduler::Later(const Key& a, const Key& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

void Scheduler::Push(double due, Call call) {
    std::uint32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<std::uint32_t>(pool_.size());
        pool_.push_back(std::move(call));
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        // The slot index, not an address, goes into the key, since pool_ may reallocate as it
        // grows.
        pool_[slot] = std::move(call);
    }
    queue_.push_back({due, nextCallOrder_++, slot});
    std::push_heap(queue_.begin(), queue_.end(), Later);
}

void Scheduler::Invoke(Behaviour& owner, std::string name, double dueGameTime, std::function<void()> operation) {
    Push(dueGameTime, {owner.id(), &owner, std::move(name), std::move(operation)});
}

void Scheduler::After(double dueGameTime, std::function<void()> operation) {
    Push(dueGameTime, {ObjectId{}, nullptr, {}, std::move(operation)});
}

void Scheduler::Cancel(const Behaviour& owner, std::string_view name) {
    // Cancelled calls stay queued without an operation and are dropped when due.
    for (Call& c : pool_)
        if (c.ownerPtr == &owner && c.owner == owner.id() && c.name == name) c.operation = nullptr;
}

void Scheduler::CancelAll(const Behaviour& owner) {
    for (Call& c : pool_)
        if (c.ownerPtr == &owner && c.owner == owner.id()) c.operation = nullptr;
}

void Scheduler::CancelBehaviourCalls() {
    for (Call& c : pool_)
        if (c.ownerPtr) c.operation = nullptr;
}

bool Scheduler::IsPending(const Behaviour& owner, std::string_view name) const {
    return std::any_of(pool_.begin(), pool_.end(), [&](const Call& c) {
        return c.ownerPtr == &owner && c.owner == owner.id() && c.name == name && c.operation;
    });
}

void Scheduler::RunDueCalls(double gameTime) {
    // A call may schedule more calls; those that are already due run in this pass too, in order.
    while (!queue_.empty() && queue_.front().due <= gameTime) {
        std::pop_heap(queue_.begin(), queue_.end(), Later);
        const std::uint32_t slot = queue_.back().slot;
        queue_.pop_back();
        // Moved out before the call runs, because the operation may itself call Push, which can
        // reallocate pool_ or refill this very slot.
        std::function<void()> operation = std::move(pool_[slot].operation);
        const bool ownerAlive = pool_[slot].ownerPtr == nullptr || Object::IsAlive(pool_[slot].owner);
        pool_[slot].operation = nullptr;
        // With ownerPtr cleared, Cancel and IsPending no longer match the freed slot, although its
        // name is still there.
        pool_[slot].ownerPtr = nullptr;
        pool_[slot].owner = {};
        freeSlots_.push_back(slot);  // free before running: the call may schedule another
        if (operation && ownerAlive) operation();
    }
}

// ---- Sequences --------------------------------------------------------------------------------

static Sequence::Handle Leaf(Sequence::Handle root) {
    Sequence::Handle h = root;
    while (h.promise().child) h = h.promise().child;
    return h;
}

// Resuming the leaf may run it to its end or into new children, so the innermost coroutine is
// looked up again each round. If A awaits B and B ends, B is unlinked and A resumed; the loop
// stops when the current leaf is suspended at a wait or the root has ended.
bool Scheduler::Advance(Sequence::Handle root, Sequence::Handle leaf) {
    leaf.resume();
    for (;;) {
        Sequence::Handle current = Leaf(root);
        if (!current.done()) return true;
        Sequence::Handle parent = current.promise().parent;
        if (!parent) return false;  // the root ended
        // The child's frame belongs to the Sequence temporary inside the parent's frame; it is
        // destroyed when the parent's co_await finishes.
        parent.promise().child = {};
        // The link had to be cleared first: resuming the parent destroys the child's frame, and
        // Leaf would otherwise follow a dead handle.
        parent.resume();
    }
}

std::uint64_t Scheduler::Start(Behaviour& owner, Sequence sequence, World& world) {
    if (!sequence.valid()) return 0;
    Sequence::Handle root = sequence.Release();
    root.promise().world = &world;
    std::uint64_t id = nextSequenceId_++;
    // Listed before its first run, so that Stop and StopAllOf can already find it from inside the
    // sequence's own code.
    running_.push_back({id, owner.id(), &owner, root});
    resuming_.push_back(id);
    bool waiting = Advance(root, root);
    resuming_.pop_back();
    // Searched again by id, since the sequence may have started others and so reallocated
    // running_.
    auto it = std::find_if(running_.begin(), running_.end(), [id](const Running& r) { return r.id == id; });
    if (!waiting || it->stopped) {
        Kill(*it);
        running_.erase(it);
        return 0;
    }
    return id;
}

void Scheduler::Kill(Running& running) {
    // Destroying the root is enough for the whole chain: each awaited Sequence lives in its
    // parent's frame and destroys its own coroutine with it.
    if (running.root) running.root.destroy();
    running.root = {};
    running.stopped = true;
}

void Scheduler::Stop(std::uint64_t id) {
    for (Running& r : running_)
        if (r.id == id) {
            // Destroying a coroutine that is not suspended is undefined behaviour, so one that is
            // running is only marked. resuming_ holds several ids when one sequence starts
            // another.
            if (std::find(resuming_.begin(), resuming_.end(), id) != resuming_.end())
                r.stopped = true;  // running right now: destroyed once it suspends
            else Kill(r);
        }
}

void Scheduler::StopAllOf(const Behaviour& owner) {
    for (Running& r : running_)
        if (r.ownerPtr == &owner && r.owner == owner.id()) Stop(r.id);
}

void Scheduler::StopAllOn(const GameObject& object) {
    for (Running& r : running_) {
        // The liveness check must precede the use of ownerPtr, which dangles once the owner is
        // gone. RunDueSequences kills such entries.
        if (r.stopped || !Object::IsAlive(r.owner)) continue;
        if (&r.ownerPtr->gameObject() == &object) Stop(r.id);
    }
}

static bool IsDue(const SequenceWait& wait, const Time& time) {
    switch (wait.kind) {
    case SequenceWait::Kind::None: return true;
    case SequenceWait::Kind::GameSeconds: return time.gameTime() >= wait.until;
    case SequenceWait::Kind::RealSeconds: return time.realTime() >= wait.until;
    case SequenceWait::Kind::Frame: return time.frameCount() > wait.frame;
    // A coroutine awaiting a child is resumed by Advance when that child ends, not by the clock.
    case SequenceWait::Kind::Child: return false;
    }
    return false;
}

void Scheduler::RunDueSequences(const Time& time) {
    // Sequences started during this pass wait for the next frame. Entries are reached by index:
    // a resumed sequence may start others, which grows the vector.
    const std::size_t count = running_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (running_[i].stopped) continue;
        if (!Object::IsAlive(running_[i].owner)) {
            Kill(running_[i]);
            continue;
        }
        Sequence::Handle root = running_[i].root;
        Sequence::Handle leaf = Leaf(root);
        if (!IsDue(leaf.promise().wait, time)) continue;
        const std::uint64_t id = running_[i].id;
        resuming_.push_back(id);
        bool waiting = Advance(root, leaf);
        resuming_.pop_back();
        // The entry is read again through its index, as a reference taken before Advance could
        // dangle.
        if (!waiting || running_[i].stopped) Kill(running_[i]);
    }
    // Erased only after the loop, so that the indices stay valid during the pass.
    std::erase_if(running_, [](const Running& r) { return r.stopped; });
}

std::size_t Scheduler::runningSequences() const {
    return static_cast<std::size_t>(std::count_if(running_.begin(), running_.end(), [](const Running& r) { return !r.stopped; }));
}

// The id counters are not reset, so an id kept from before cannot match a sequence started
// afterwards.
void Scheduler::Clear() {
    for (Running& r : running_) Kill(r);
    running_.clear();
    queue_.clear();
    pool_.clear();
    freeSlots_.clear();
}

} // namespace engine
