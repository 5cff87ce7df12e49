// An ordered map from strip position to symbol, kept as a sorted array: a built strip holds every
// position from 0 to N - 1, so a lookup is a direct index and the spin never walks a tree.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vornhalt::slots {

// A number no earlier call has given, for stamping the writes of strips.
inline std::uint64_t nextStripStamp()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

template <class Value>
class StripMap {
public:
    using value_type = std::pair<int, Value>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear()
    {
        entries_.clear();
        stamp_ = nextStripStamp();
    }

    // Changes with every write, and only then: what was made from the values of a map with the same
    // stamp (this map or a copy of it) still holds.
    std::uint64_t stamp() const { return stamp_; }

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // The value at a position, inserted as Value() when the position is not there yet. It counts as a
    // write: the value is written through the reference right away.
    Value& operator[](int position)
    {
        stamp_ = nextStripStamp();
        if (isDenseAt(position)) {
            return entries_[static_cast<std::size_t>(position)].second;
        }
        auto at = lowerBound(position);
        if (at == entries_.end() || at->first != position) {
            at = entries_.insert(at, value_type(position, Value()));
        }
        return at->second;
    }

    const_iterator find(int position) const
    {
        if (isDenseAt(position)) {
            return entries_.begin() + position;
        }
        const auto at = std::lower_bound(entries_.begin(), entries_.end(), position, keyBelow);
        return at != entries_.end() && at->first == position ? at : entries_.end();
    }

    // The value at a position, for reading: a position that is not there reads as Value() and is not
    // inserted. Built strips hold every position, so this is a direct index.
    const Value& valueAt(int position) const
    {
        if (isDenseAt(position)) {
            return entries_[static_cast<std::size_t>(position)].second;
        }
        const const_iterator at = find(position);
        if (at != end()) {
            return at->second;
        }
        static const Value absent{};
        return absent;
    }

    std::size_t count(int position) const { return find(position) != entries_.end() ? 1 : 0; }

private:
    static bool keyBelow(const value_type& entry, int position) { return entry.first < position; }

    bool isDenseAt(int position) const
    {
        return position >= 0 && static_cast<std::size_t>(position) < entries_.size() &&
               entries_[static_cast<std::size_t>(position)].first == position;
    }

    typename std::vector<value_type>::iterator lowerBound(int position)
    {
        return std::lower_bound(entries_.begin(), entries_.end(), position, keyBelow);
    }

    std::vector<value_type> entries_;
    std::uint64_t stamp_ = 0;
};

}  // namespace vornhalt::slots
