// The scheduler: per-frame updates, repeating and one-shot callbacks, keyed by (target, key), paused per target.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Identifies an entry of a target: a member function or a name.
class ScheduleKey {
public:
    static ScheduleKey of(const std::string& name) { return ScheduleKey("n:" + name); }
    template <class T>
    static ScheduleKey of(void (T::*method)(float))
    {
        std::string bytes(sizeof(method), '\0');
        std::memcpy(bytes.data(), &method, sizeof(method));
        return ScheduleKey("m:" + bytes);
    }
    // The key of a target's per-frame update.
    static ScheduleKey updateKey() { return ScheduleKey("u:"); }

    bool operator==(const ScheduleKey& other) const { return id_ == other.id_; }
    bool operator!=(const ScheduleKey& other) const { return id_ != other.id_; }

private:
    explicit ScheduleKey(std::string id) : id_(std::move(id)) {}
    std::string id_;
};

class Scheduler {
public:
    static constexpr unsigned REPEAT_FOREVER = std::numeric_limits<unsigned>::max();

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A per-frame update, called every frame with dt, by priority ascending, then registration order.
    // Scheduling the update of a target again replaces it.
    void scheduleUpdate(const void* target, int priority, bool paused, std::function<void(float)> callback);
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused)
    {
        scheduleUpdate(static_cast<const void*>(target), priority, paused, [target](float dt) { target->update(dt); });
    }
    void unscheduleUpdate(const void* target);

    // A repeating entry: first call when its time reaches delay, then every interval (0: every frame), at
    // most once per frame; `calls` limits the number of calls. Callbacks receive the time since their
    // previous call (or since they were made). Scheduling a key again replaces the entry, starting at 0.
    void schedule(std::function<void(float)> callback, const void* target, const ScheduleKey& key, float interval,
                  unsigned calls, float delay, bool paused);
    void scheduleOnce(std::function<void(float)> callback, const void* target, const ScheduleKey& key, float delay,
                      bool paused);
    void unschedule(const ScheduleKey& key, const void* target);
    // Removes the target's update, repeating entries and one-shots.
    void unscheduleAllForTarget(const void* target);
    // Removes every entry of every target.
    void unscheduleAll();

    // Paused entries neither fire nor gain time.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);

    bool isScheduled(const ScheduleKey& key, const void* target) const;
    // The live keys of a target: its update key first if it has one, then its timers in creation order.
    std::vector<ScheduleKey> getScheduledKeys(const void* target) const;

    // Frame phases: every per-frame update, then every timer.
    void runUpdates(float dt);
    void runTimers(float dt);

private:
    struct TargetRecord {
        bool paused = false;
        // The tick of the last resume: no time is given in the frame of a resume after its start point.
        std::uint64_t resumedTick = 0;
        // Entries of the target not yet erased.
        unsigned entries = 0;
    };
    struct Entry {
        const void* target = nullptr;
        ScheduleKey key = ScheduleKey::updateKey();
        std::function<void(float)> callback;
        int priority = 0;
        double interval = 0.0;
        double delay = 0.0;
        unsigned callsLeft = REPEAT_FOREVER;
        double elapsed = 0.0;
        double sinceLastCall = 0.0;
        bool fired = false;
        bool cancelled = false;
        std::uint64_t bornTick = 0;
        std::uint64_t serial = 0;
    };

    TargetRecord& recordFor(const void* target, bool paused);
    bool isEligible(const Entry& entry, std::uint64_t tick) const;
    void cancel(Entry& entry);
    Entry* findTimer(const void* target, const ScheduleKey& key) const;
    Entry* findUpdate(const void* target) const;
    void mergePendingUpdates();
    void eraseCancelledIfIdle();

    std::unordered_map<const void*, TargetRecord> records_;
    std::vector<std::unique_ptr<Entry>> updates_;
    std::vector<std::unique_ptr<Entry>> pendingUpdates_;
    std::vector<std::unique_ptr<Entry>> timers_;
    std::uint64_t nextSerial_ = 0;
    int running_ = 0;
    bool hasCancelled_ = false;
    bool erasing_ = false;
};

}  // namespace engine
