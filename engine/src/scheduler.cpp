/*
 * Calls updates in ascending priority and timers in the order they were scheduled, for targets
 * that can be paused. Each entry sits in a list and is counted in its target's record. Cancelling
 * only marks an entry; eraseCancelledIfIdle removes it once no run is in progress, so callbacks
 * can schedule and cancel while the lists are being walked. The frame tick holds back new and just
 * resumed entries until a later tick.
 */
#include "engine/scheduler.h"

#include "frame_tick.h"

#include <algorithm>

namespace engine {

Scheduler::Scheduler() = default;

Scheduler::~Scheduler()
{
    unscheduleAll();
}

// The paused argument counts only for a target without entries; otherwise the target keeps its
// state. A cancelled entry still counts until it is erased, so replacing a target's only entry
// does not change its pause state either.
Scheduler::TargetRecord& Scheduler::recordFor(const void* target, bool paused)
{
    auto [it, inserted] = records_.try_emplace(target);
    if (inserted || it->second.entries == 0) {
        it->second.paused = paused;
    }
    return it->second;
}

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, std::function<void(float)> callback)
{
    if (target == nullptr || !callback) {
        return;
    }
    // A target has at most one live update, so a second call replaces the first.
    if (Entry* existing = findUpdate(target)) {
        cancel(*existing);
    }
    TargetRecord& record = recordFor(target, paused);
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->callback = std::move(callback);
    entry->priority = priority;
    entry->bornTick = detail::currentFrameTick();
    entry->serial = nextSerial_++;
    ++record.entries;
    // Goes to a separate list because an insertion by priority would shift the entries under the
    // index loop in runUpdates.
    pendingUpdates_.push_back(std::move(entry));
    eraseCancelledIfIdle();
}

void Scheduler::unscheduleUpdate(const void* target)
{
    if (Entry* existing = findUpdate(target)) {
        cancel(*existing);
        eraseCancelledIfIdle();
    }
}

void Scheduler::schedule(std::function<void(float)> callback, const void* target, const ScheduleKey& key,
                         float interval, unsigned calls, float delay, bool paused)
{
    if (target == nullptr || !callback || calls == 0) {
        return;
    }
    // The same target and key replace the earlier timer, and the new one starts again with no
    // elapsed time.
    if (Entry* existing = findTimer(target, key)) {
        cancel(*existing);
    }
    TargetRecord& record = recordFor(target, paused);
    auto entry = std::make_unique<Entry>();
    entry->target = target;
    entry->key = key;
    entry->callback = std::move(callback);
    // Negative times become 0, which means a call in each eligible frame.
    entry->interval = std::max(0.0f, interval);
    entry->delay = std::max(0.0f, delay);
    entry->callsLeft = calls;
    entry->bornTick = detail::currentFrameTick();
    entry->serial = nextSerial_++;
    ++record.entries;
    timers_.push_back(std::move(entry));
    eraseCancelledIfIdle();
}

void Scheduler::scheduleOnce(std::function<void(float)> callback, const void* target, const ScheduleKey& key,
                             float delay, bool paused)
{
    schedule(std::move(callback), target, key, 0.0f, 1, delay, paused);
}

void Scheduler::unschedule(const ScheduleKey& key, const void* target)
{
    // Updates are not stored in timers_, so their reserved key is led to the update lists.
    if (key == ScheduleKey::updateKey()) {
        unscheduleUpdate(target);
        return;
    }
    if (Entry* existing = findTimer(target, key)) {
        cancel(*existing);
        eraseCancelledIfIdle();
    }
}

void Scheduler::unscheduleAllForTarget(const void* target)
{
    if (records_.find(target) == records_.end()) {
        return;
    }
    for (auto* list : {&updates_, &pendingUpdates_, &timers_}) {
        for (auto& entry : *list) {
            if (entry->target == target) {
                cancel(*entry);
            }
        }
    }
    eraseCancelledIfIdle();
}

void Scheduler::unscheduleAll()
{
    // During a run the entries stay in place, but those not yet reached are skipped because
    // isEligible checks the mark.
    for (auto* list : {&updates_, &pendingUpdates_, &timers_}) {
        for (auto& entry : *list) {
            cancel(*entry);
        }
    }
    eraseCancelledIfIdle();
}

void Scheduler::pauseTarget(const void* target)
{
    // A target without a record is ignored, so pausing before anything is scheduled is not
    // remembered.
    auto it = records_.find(target);
    if (it != records_.end()) {
        it->second.paused = true;
    }
}

void Scheduler::resumeTarget(const void* target)
{
    auto it = records_.find(target);
    // The tick is set only if the target was paused; a needless resume would otherwise cost it the
    // rest of this frame.
    if (it != records_.end() && it->second.paused) {
        it->second.paused = false;
        it->second.resumedTick = detail::currentFrameTick();
    }
}

bool Scheduler::isScheduled(const ScheduleKey& key, const void* target) const
{
    if (key == ScheduleKey::updateKey()) {
        return findUpdate(target) != nullptr;
    }
    return findTimer(target, key) != nullptr;
}

std::vector<ScheduleKey> Scheduler::getScheduledKeys(const void* target) const
{
    std::vector<ScheduleKey> keys;
    if (findUpdate(target) != nullptr) {
        keys.push_back(ScheduleKey::updateKey());
    }
    for (const auto& entry : timers_) {
        if (entry->target == target && !entry->cancelled) {
            keys.push_back(entry->key);
        }
    }
    return keys;
}

bool Scheduler::isEligible(const Entry& entry, std::uint64_t tick) const
{
    // Both tick comparisons are strict: an entry scheduled or a target resumed in tick 7 is first
    // served in tick 8.
    if (entry.cancelled || entry.bornTick >= tick) {
        return false;
    }
    auto it = records_.find(entry.target);
    return it != records_.end() && !it->second.paused && it->second.resumedTick < tick;
}

void Scheduler::runUpdates(float dt)
{
    mergePendingUpdates();
    const std::uint64_t tick = detail::currentFrameTick();
    // While running_ is above zero nothing is erased, so the entry being called stays alive even
    // if it cancels itself.
    ++running_;
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        Entry& entry = *updates_[i];
        if (isEligible(entry, tick)) {
            entry.callback(dt);
        }
    }
    --running_;
    eraseCancelledIfIdle();
}

void Scheduler::runTimers(float dt)
{
    const std::uint64_t tick = detail::currentFrameTick();
    ++running_;
    // New timers are appended and are not eligible in this frame; entries are erased only after the phase.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        // The entry is a heap object of its own, so this pointer stays valid when a callback
        // schedules a timer and timers_ reallocates.
        Entry* entry = timers_[i].get();
        if (!isEligible(*entry, tick)) {
            continue;
        }
        // Time is added only for eligible entries, so a paused timer keeps its progress and does
        // not catch up.
        entry->elapsed += dt;
        entry->sinceLastCall += dt;
        // The first call waits for the delay, later ones for the interval.
        const double deadline = entry->fired ? entry->interval : entry->delay;
        if (entry->elapsed < deadline - detail::kDeadlineTolerance) {
            continue;
        }
        // The callback gets the real time since its last call. With delay and interval 0.5 and
        // frames of 0.2, it fires at 0.6 and carries 0.1 over, so the next call comes after two
        // more frames and gets about 0.4.
        const float passed = static_cast<float>(entry->sinceLastCall);
        // The excess carries over, at most one interval; a slightly early firing keeps its small debt.
        entry->elapsed = std::min(entry->elapsed - deadline, entry->interval);
        entry->sinceLastCall = 0.0;
        entry->fired = true;
        // The last call is cancelled before the callback runs, so the callback sees the key as
        // free and may schedule it again.
        if (entry->callsLeft != REPEAT_FOREVER && --entry->callsLeft == 0) {
            cancel(*entry);
        }
        entry->callback(passed);
    }
    --running_;
    eraseCancelledIfIdle();
}

void Scheduler::cancel(Entry& entry)
{
    // The callback is not destroyed here because it may be the one now running.
    if (!entry.cancelled) {
        entry.cancelled = true;
        hasCancelled_ = true;
    }
}

Scheduler::Entry* Scheduler::findTimer(const void* target, const ScheduleKey& key) const
{
    if (records_.find(target) == records_.end()) {
        return nullptr;
    }
    // Cancelled entries are skipped, as one may still be in the list beside its replacement.
    for (const auto& entry : timers_) {
        if (entry->target == target && !entry->cancelled && entry->key == key) {
            return entry.get();
        }
    }
    return nullptr;
}

Scheduler::Entry* Scheduler::findUpdate(const void* target) const
{
    if (records_.find(target) == records_.end()) {
        return nullptr;
    }
    // An update scheduled since the last merge is still in the pending list, so both are searched.
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (const auto& entry : *list) {
            if (entry->target == target && !entry->cancelled) {
                return entry.get();
            }
        }
    }
    return nullptr;
}

void Scheduler::mergePendingUpdates()
{
    for (auto& entry : pendingUpdates_) {
        // Finds the place behind equal priorities, so they run in the order of scheduling: 5 put
        // into 0, 5, 5, 10 lands before the 10. This relies on updates_ being sorted.
        auto position = std::upper_bound(updates_.begin(), updates_.end(), entry->priority,
                                         [](int priority, const std::unique_ptr<Entry>& other) {
                                             return priority < other->priority;
                                         });
        updates_.insert(position, std::move(entry));
    }
    pendingUpdates_.clear();
}

void Scheduler::eraseCancelledIfIdle()
{
    // Destroying a callback may release objects whose destructors unschedule again: collect first, then
    // destroy once the lists are consistent, and repeat while new cancellations appear.
    while (running_ == 0 && hasCancelled_ && !erasing_) {
        hasCancelled_ = false;
        erasing_ = true;
        std::vector<std::unique_ptr<Entry>> removed;
        for (auto* list : {&updates_, &pendingUpdates_, &timers_}) {
            // The partition must be stable to keep updates_ sorted by priority and timers_ in
            // scheduling order.
            auto keep = std::stable_partition(list->begin(), list->end(),
                                              [](const std::unique_ptr<Entry>& entry) { return !entry->cancelled; });
            for (auto it = keep; it != list->end(); ++it) {
                removed.push_back(std::move(*it));
            }
            list->erase(keep, list->end());
        }
        for (const auto& entry : removed) {
            auto record = records_.find(entry->target);
            // The record goes with its last entry, and the pause state with it.
            if (record != records_.end() && --record->second.entries == 0) {
                records_.erase(record);
            }
        }
        // The callbacks are destroyed here with erasing_ still set, so a nested call only marks
        // entries and leaves them to the next round of the loop.
        removed.clear();
        erasing_ = false;
    }
}

}  // namespace engine
