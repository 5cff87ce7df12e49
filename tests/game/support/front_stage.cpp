/*
 * Drives real scenes frame by frame in game time, and waits in real time just for worker threads.
 * SetUp fixes the frame length after the base stage is up, and the stepping loops then read the
 * engine's elapsed clock.
 */
#include "game/support/front_stage.h"

#include "engine/director.h"
#include "engine/testing/headless.h"

#include <algorithm>

namespace testsupport {

void FrontStage::SetUp()
{
    UiStage::SetUp();
    engine::headless::setFrameDt(kDt);
}

void FrontStage::enter(engine::Scene* scene)
{
    engine::Director::getInstance()->replaceScene(scene);
    engine::headless::step();
}

void FrontStage::stepSeconds(double seconds)
{
    const double end = engine::headless::elapsed() + seconds;
    // The 1e-9 margin keeps rounding in the sum from costing an extra frame.
    while (engine::headless::elapsed() < end - 1e-9) {
        engine::headless::step();
    }
}

double FrontStage::secondsUntil(const std::function<bool()>& condition, double limit)
{
    const double start = engine::headless::elapsed();
    while (!condition()) {
        // The condition is tested first, so one that comes true exactly at the limit still counts.
        if (engine::headless::elapsed() - start > limit + 1e-9) {
            return -1.0;
        }
        engine::headless::step();
    }
    return engine::headless::elapsed() - start;
}

bool FrontStage::awaitWorker(const std::function<bool()>& pending, std::chrono::milliseconds limit)
{
    while (pending()) {
        if (!engine::headless::waitForHandOver(limit)) {
            // On a timeout the answer may have just arrived, so pending has the last word.
            return !pending();
        }
    }
    return true;
}

std::vector<std::string> FrontStage::resourceErrors() const
{
    static const char* const kMarks[] = {"not loaded", "not found", "missing", "cannot be read", "cannot be loaded"};
    std::vector<std::string> errors;
    for (const std::string& line : log.lines()) {
        if (std::any_of(std::begin(kMarks), std::end(kMarks),
                        [&line](const char* mark) { return line.find(mark) != std::string::npos; })) {
            errors.push_back(line);
        }
    }
    return errors;
}

}  // namespace testsupport
