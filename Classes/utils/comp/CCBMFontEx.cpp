/*
 * Shows a money amount and raises it in steps picked by the size of the difference. An update
 * stores the target, then either jumps to it or schedules a per-frame step and a one-time end.
 * Both timers work on the same current and target, and the end sets the exact target however far
 * the steps got.
 */
#include "utils/comp/CCBMFontEx.h"

#include "Util.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>

namespace {

struct CountUpBand {
    uint64_t upTo;
    float seconds;
    int64_t step;
};

// The first band whose bound the difference does not exceed; the last one takes everything above.
constexpr CountUpBand kBands[] = {
    {100, 0.5f, 1},
    {1000, 1.0f, 3},
    {10000, 1.5f, 11},
    {100000, 2.0f, 111},
    {std::numeric_limits<uint64_t>::max(), 2.0f, 1111},
};

// The last bound is the uint64_t maximum, so the search always finds a band: 1000 gets step 3,
// 1001 gets step 11.
const CountUpBand& bandFor(uint64_t difference)
{
    return *std::find_if(std::begin(kBands), std::end(kBands),
                         [difference](const CountUpBand& band) { return difference <= band.upTo; });
}

// to - from for to >= from, exact over the whole 64-bit range.
uint64_t distance(int64_t from, int64_t to)
{
    // Unsigned subtraction wraps, so -5 to 3 gives 8.
    return static_cast<uint64_t>(to) - static_cast<uint64_t>(from);
}

}  // namespace

CCBMFontEx* CCBMFontEx::create(int64_t value, const char* fntFile, bool withDollar)
{
    auto* label = new (std::nothrow) CCBMFontEx();
    if (label == nullptr) {
        return nullptr;
    }
    label->current = value;
    label->target = value;
    label->withDollar = withDollar;
    if (!label->initWithBMFont(Util::formatMoney2(value, withDollar), fntFile != nullptr ? fntFile : "")) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

void CCBMFontEx::update2Value(int64_t value, bool animate)
{
    if (value == current) {
        return;
    }
    target = value;
    if (target < current || !animate) {
        _stopVar(0.0f);
        return;
    }
    // Drops the timers of an earlier count-up so that its end cannot carry over into this one.
    unscheduleAll();
    stopAllActions();
    const CountUpBand& band = bandFor(distance(current, target));
    step = band.step;
    schedule(&CCBMFontEx::_updateVar);
    // Caps the duration: a difference of 50000 needs 451 steps of 111, and whatever is left after
    // 2 seconds is jumped.
    scheduleOnce(&CCBMFontEx::_stopVar, band.seconds);
}

void CCBMFontEx::setFntFile(const std::string& file)
{
    setBMFontFilePath(file);
}

void CCBMFontEx::_updateVar(float)
{
    // Compared as a distance, so a count-up that ends near the 64-bit limit never overflows.
    if (distance(current, target) < static_cast<uint64_t>(step)) {
        current = target;
        unschedule(&CCBMFontEx::_updateVar);
    } else {
        current += step;
    }
    showCurrent();
}

void CCBMFontEx::_stopVar(float)
{
    unschedule(&CCBMFontEx::_updateVar);
    current = target;
    showCurrent();
}

void CCBMFontEx::showCurrent()
{
    setString(Util::formatMoney2(current, withDollar));
}
