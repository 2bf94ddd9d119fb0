#pragma once
// The time-ordered queue of delayed calls and the list of running sequences of one World.
// Both are serviced once per frame, after the frame steps, and both end with their owner.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class Behaviour;
class GameObject;
class Time;
class World;

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // ---- Delayed calls ----------------------------------------------------------------------
    /// Runs `operation` once game time reaches `dueGameTime`, if `owner` still exists.
    void Invoke(Behaviour& owner, std::string name, double dueGameTime, std::function<void()> operation);
    /// Runs `operation` once game time reaches `dueGameTime`; owned by the world (timed removals).
    void After(double dueGameTime, std::function<void()> operation);
    void Cancel(const Behaviour& owner, std::string_view name);
    void CancelAll(const Behaviour& owner);
    /// Cancels the pending calls of every behaviour (a level that is being left); the world's
    /// own timed removals stay.
    void CancelBehaviourCalls();
    bool IsPending(const Behaviour& owner, std::string_view name) const;
    /// Runs every call due at `gameTime`, earliest first (ties in order of scheduling).
    void RunDueCalls(double gameTime);
    std::size_t pendingCalls() const { return queue_.size(); }

    // ---- Sequences --------------------------------------------------------------------------
    /// Runs the sequence up to its first wait; keeps it if it waits. Returns its id (0 if done).
    std::uint64_t Start(Behaviour& owner, Sequence sequence, World& world);
    void Stop(std::uint64_t id);
    void StopAllOf(const Behaviour& owner);
    /// Ends the sequences of every behaviour on `object` (it was deactivated or removed).
    void StopAllOn(const GameObject& object);
    /// Resumes every sequence whose wait is over.
    void RunDueSequences(const Time& time);
    std::size_t runningSequences() const;

    /// Drops everything (scene change).
    void Clear();

private:
    struct Call {
        ObjectId owner;  // {} for world-owned calls
        const Behaviour* ownerPtr = nullptr;
        std::string name;
        std::function<void()> operation;  // empty once cancelled or run
    };
    // The heap orders small keys; the calls themselves stay put in a pool of reused slots.
    struct Key {
        double due;
        std::uint64_t order;
        std::uint32_t slot;
    };
    struct Running {
        std::uint64_t id;
        ObjectId owner;
        const Behaviour* ownerPtr;
        Sequence::Handle root;
        bool stopped = false;
    };

    static bool Later(const Key& a, const Key& b);
    void Push(double due, Call call);
    /// Resumes `leaf` and then every parent whose child ended, until one waits; false once the
    /// whole sequence ended.
    bool Advance(Sequence::Handle root, Sequence::Handle leaf);
    void Kill(Running& running);

    std::vector<Key> queue_;  // a min-heap on (due, order)
    std::vector<Call> pool_;
    std::vector<std::uint32_t> freeSlots_;
    std::uint64_t nextCallOrder_ = 0;
    std::vector<Running> running_;
    std::uint64_t nextSequenceId_ = 1;
    std::vector<std::uint64_t> resuming_;  // sequences running right now; never destroyed mid-run
};

} // namespace engine
