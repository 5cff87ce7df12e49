// The timeline of a spin on screen, the same on every machine: when the reels rise, scroll and stop, how a
// stopping reel and its result column move, when the result is shown, and the fire spin's overlays.
#pragma once

namespace vornhalt::slots {

// Start. Reel i rises from kReelStartInterval x i after the spin is accepted, then scrolls kReelScrollStep
// points down in every frame, whatever the frame's time.
inline constexpr float kReelStartInterval = 0.1f;
inline constexpr float kRiseTime = 0.3f;
inline constexpr float kRiseHeight = 30.0f;
inline constexpr int kReelScrollStep = 40;

// Stop. From kStopAfterLastStart after the last reel's start, reel i waits kReelStopInterval x i, stops
// scrolling, and drops to the dip, springs to the bounce and settles at its rest, one stop step each.
inline constexpr float kStopAfterLastStart = 1.0f;
inline constexpr float kReelStopInterval = 0.4f;
inline constexpr float kStopStepTime = 0.1f;
inline constexpr float kReelDipY = 80.0f;
inline constexpr float kReelBounceY = 100.0f;

// The result column slides from above onto the cells while the old items slide a window lower and away;
// then each result item dips and comes back, one stop step each. The stop sound plays as the slide ends.
inline constexpr float kResultSlideTime = 0.3f;
inline constexpr float kResultDipDepth = 20.0f;

// Result. Shown kResultAfterLastStart after the last reel's start; the spin is over kSpinOverPause after
// the presentation's own time. Every win-line step runs kWinLineDelay after the result is shown.
inline constexpr double kResultAfterLastStart = 3.3;
inline constexpr float kSpinOverPause = 0.5f;
inline constexpr float kWinLineDelay = 0.1f;

// Fire spin. Reel i's overlay starts to slide in at kFireOverlayInterval x i and slides on down and away
// kFireOverlayTime later; the result is shown kFireResultTime after the spin was accepted.
inline constexpr float kFireOverlayInterval = 0.3f;
inline constexpr float kFireOverlaySlideTime = 0.3f;
inline constexpr float kFireOverlayTime = 6.0f;
inline constexpr float kFireResultTime = 3.0f;

}  // namespace vornhalt::slots
