// CCBMFontEx: a bitmap-font label that shows an amount of money and can count up to a higher amount.
#pragma once

#include "engine/label.h"

#include <cstdint>
#include <string>

class CCBMFontEx : public engine::Label {
public:
    // A new autoreleased label showing value as money text in the font fntFile, without a line-width limit.
    static CCBMFontEx* create(int64_t value, const char* fntFile, bool withDollar);

    // Moves the label to value: a higher value with animate counts up frame by frame, anything else is shown
    // at once; the value already shown changes nothing.
    void update2Value(int64_t value, bool animate);
    // Another bitmap font; the text stays.
    void setFntFile(const std::string& file);

    // The per-frame step of a count-up, and its end.
    void _updateVar(float dt);
    void _stopVar(float dt);

    int64_t getCurrent() const { return current; }
    int64_t getTarget() const { return target; }

private:
    void showCurrent();

    int64_t current = 0;
    int64_t target = 0;
    int64_t step = 0;
    bool withDollar = false;
};
