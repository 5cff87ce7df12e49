/*
 * Turns the command line into RunnerOptions, going through the arguments once from left to right.
 * Each kind of value has a small strict parser that accepts the whole text or refuses it, and the
 * first mistake ends the parse with a message and no options. Scripted shots, taps and back keys
 * pile up in the order given, while the other settings keep their last value.
 */
#include "runner_options.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace desktop {

namespace {

// The largest window or surface side the runner accepts.
constexpr int kLargestSide = 8192;

// The whole text must be the number: "12px" stops at 'p' and fails, and so do an empty text, a
// leading space or a plus sign. `value` may already have been written when this returns false, so
// callers must check the result first.
template <class Number>
bool parseNumber(std::string_view text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc() && stop == end;
}

// from_chars also reads "inf" and "nan", hence the isfinite check; a time of 0 is allowed.
bool parseTime(std::string_view text, double& time)
{
    return parseNumber(text, time) && std::isfinite(time) && time >= 0.0;
}

// "960x640" splits at index 3 into 960 and 640. With a second 'x', as in "1x2x3", the height text
// is "2x3" and is refused. The options change only once both sides have passed.
bool parseSize(std::string_view text, RunnerOptions& options)
{
    const std::size_t cross = text.find('x');
    if (cross == std::string_view::npos) {
        return false;
    }
    int width = 0;
    int height = 0;
    if (!parseNumber(text.substr(0, cross), width) || !parseNumber(text.substr(cross + 1), height) || width <= 0 ||
        height <= 0 || width > kLargestSide || height > kLargestSide) {
        return false;
    }
    options.width = width;
    options.height = height;
    return true;
}

// "T:FILE.png"
bool parseShot(std::string_view text, RunnerOptions& options)
{
    // Only the first colon separates, so "2:a:b.png" gives time 2 and the file "a:b.png".
    const std::size_t colon = text.find(':');
    ScheduledShot shot;
    if (colon == std::string_view::npos || !parseTime(text.substr(0, colon), shot.time) || colon + 1 == text.size()) {
        return false;
    }
    shot.file = std::string(text.substr(colon + 1));
    options.shots.push_back(shot);
    return true;
}

// "T:X,Y"
bool parseTap(std::string_view text, RunnerOptions& options)
{
    const std::size_t colon = text.find(':');
    // The search starts at the colon, so a comma before it is never taken for the separator. In
    // "1.5:100,200" the colon is at 3 and the comma at 7, which leaves three characters for x.
    const std::size_t comma = text.find(',', colon == std::string_view::npos ? 0 : colon);
    ScheduledTap tap;
    // The npos checks must stay first: npos + 1 wraps to 0, and the later substr calls would read
    // the wrong part. The pixel is not compared with the window size, which a later --size may
    // still change.
    if (colon == std::string_view::npos || comma == std::string_view::npos ||
        !parseTime(text.substr(0, colon), tap.time) ||
        !parseNumber(text.substr(colon + 1, comma - colon - 1), tap.x) ||
        !parseNumber(text.substr(comma + 1), tap.y) || !std::isfinite(tap.x) || !std::isfinite(tap.y)) {
        return false;
    }
    options.taps.push_back(tap);
    return true;
}

}  // namespace

std::optional<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& arguments, std::string& error)
{
    RunnerOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--headless") {
            options.headless = true;
            continue;
        }
        // Only sets a flag and goes on, so a mistake further along is still reported.
        if (name == "--help" || name == "-h") {
            options.helpAsked = true;
            continue;
        }
        // Checked before looking for a value, so an unknown last argument is reported as unknown
        // and not as lacking one. A new option with a value needs an entry here and its own branch
        // below, or it falls into the final else and overwrites caBundle.
        if (name != "--size" && name != "--seconds" && name != "--shot" && name != "--tap" && name != "--back" &&
            name != "--config-url" && name != "--asset-url" && name != "--ca-bundle") {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (i + 1 == arguments.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        // Takes the next argument whatever it looks like: in "--shot --headless" the second word
        // is the shot's value and fails as a bad one.
        const std::string& value = arguments[++i];
        double seconds = 0.0;
        bool understood = false;
        if (name == "--size") {
            understood = parseSize(value, options);
        } else if (name == "--seconds") {
            understood = parseTime(value, seconds);
            // Stored even when parsing failed, which does no harm because the check below then
            // discards all the options.
            options.seconds = seconds;
        } else if (name == "--shot") {
            understood = parseShot(value, options);
        } else if (name == "--tap") {
            understood = parseTap(value, options);
        } else if (name == "--back") {
            understood = parseTime(value, seconds);
            options.backKeys.push_back(seconds);
        } else {
            understood = !value.empty();
            // Picks the field by reference, so the three text settings share one emptiness check
            // and one assignment.
            std::string& setting =
                name == "--config-url" ? options.configUrl : name == "--asset-url" ? options.assetUrl : options.caBundle;
            setting = value;
        }
        if (!understood) {
            error = "bad value for " + name + ": " + value;
            return std::nullopt;
        }
    }
    return options;
}

const char* runnerUsage()
{
    // Adjacent literals join into one static string, which the caller must not free. The default
    // size is written out here and must follow the defaults in RunnerOptions.
    return "usage: grevo [--size WxH] [--headless] [--seconds S] [--config-url URL] [--asset-url URL]\n"
           "             [--ca-bundle FILE] [--shot T:FILE.png]... [--tap T:X,Y]... [--back T]...\n"
           "  --size WxH         window (or headless surface) size in pixels, 960x640 by default\n"
           "  --headless         no window and no sound: frames of 1/60 s drawn offscreen, as fast as they go\n"
           "                     (waiting for the pictures and answers the game is loading)\n"
           "  --seconds S        end the game after S seconds of game time\n"
           "  --config-url URL   base URL of the remote configuration (the package id is appended)\n"
           "  --asset-url URL    base URL of the asset packs when the configuration names none\n"
           "  --ca-bundle FILE   trust the certificate authorities in FILE (PEM) for the game's HTTPS\n"
           "  --shot T:FILE.png  write a screenshot of the frame at T seconds (repeatable)\n"
           "  --tap T:X,Y        touch the window pixel X,Y (y down, as in screenshots) at T seconds (repeatable)\n"
           "  --back T           press the back key at T seconds (repeatable)\n"
           "In a window the mouse is the touch and Esc the back key. Without --config-url and --asset-url the\n"
           "game reads GREVO_CONFIG_URL and GREVO_ASSET_URL; unset, it runs offline.\n";
}

}  // namespace desktop
