/*
 * Builds one rung from a bar, a credit picture and an amount label, then restyles those same
 * children whenever the status changes. init must create all three before its closing updateStatus
 * call, which uses them without a null check.
 */
#include "utils/comp/CCClimber.h"

#include "Util.h"

#include "engine/actions_composite.h"
#include "engine/actions_interval.h"

namespace {

constexpr engine::Color3B kGreyed{90, 90, 90};
// White as a tint leaves the picture's own colours unchanged.
constexpr engine::Color3B kLit{255, 255, 255};
constexpr engine::Color3B kCurrentValue{251, 203, 9};
const char* const kAheadFont = "qv/fnt/fnt11.fnt";
const char* const kPassedFont = "qv/fnt/fnt12.fnt";
constexpr float kBlinkHalfTime = 0.2f;

}  // namespace

CCClimber* CCClimber::create(int64_t value)
{
    return engine::createWith<CCClimber>([&](CCClimber& rung) {
        rung.value = value;
        return rung.init();
    });
}

bool CCClimber::init()
{
    if (!Node::init()) {
        return false;
    }
    bar = Util::create("qv/gfx/img_bonus3_bar.png", false);
    const engine::Size size = bar->getContentSize();
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    bar->setPosition(size.width / 2.0f, size.height / 2.0f);
    addChild(bar);
    credit = Util::create("qv/gfx/img_bonus3_credit.png", false);
    // Measured down from the bar picture's top edge: with a height of 60, the credit sits at y 38
    // and the label at 37.
    credit->setPosition(127.0f, size.height - 22.0f);
    addChild(credit);
    valueLabel = CCBMFontEx::create(value, kPassedFont, false);
    valueLabel->setPosition(100.0f, size.height - 23.0f);
    addChild(valueLabel);
    // Starts the rung greyed and replaces the font given to the label above with kAheadFont.
    updateStatus(kAhead);
    return true;
}

void CCClimber::updateStatus(int newStatus)
{
    status = newStatus;
    switch (status) {
    case kAhead:
        bar->setVisible(false);
        credit->setColor(kGreyed);
        valueLabel->setColor(kGreyed);
        valueLabel->setFntFile(kAheadFont);
        break;
    case kPassed:
        bar->setVisible(false);
        credit->setColor(kLit);
        valueLabel->setColor(kLit);
        valueLabel->setFntFile(kPassedFont);
        break;
    case kCurrent:
        bar->setVisible(true);
        // Blinks once over 0.4 seconds and ends with the bar opaque again.
        bar->runAction(engine::Sequence::create(engine::FadeOut::create(kBlinkHalfTime),
                                                engine::FadeIn::create(kBlinkHalfTime)));
        credit->setColor(kLit);
        valueLabel->setColor(kCurrentValue);
        break;
    // Another status is stored, but the look stays as it was.
    default:
        break;
    }
}
