// Util: the static helpers every part of the game shares (layout, text and number lists, money text, sprites
// and menu items, sounds, action factories, the clock).
#pragma once

#include "engine/color.h"
#include "engine/menu_item.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Action;
class ActionInterval;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class Util {
public:
    // The fixed layout space, centred in the design area.
    static constexpr float kLayoutWidth = 960.0f;
    static constexpr float kLayoutHeight = 640.0f;

    // Read from the current design resolution on every call: the margins of the centred layout, and the
    // scale that makes a layout-sized picture cover the whole design area.
    static float offsetX();
    static float offsetY();
    static float scale();

    // Decimal text of v: "-" in front of negative values, no grouping, no leading zeros.
    static std::string int2Str(int64_t v);
    // The digits of v grouped by three with "," from the right; "$" in front when withDollar is set.
    static std::string formatMoney2(int64_t v, bool withDollar);

    // Splits at ","; every piece is read like atoi, and the piece after the last "," always counts,
    // so "1,2," gives [1, 2, 0] and "" gives [0].
    static std::vector<int> string2symbols(const std::string& s);
    // Splits at ","; every piece is read as a decimal int, an empty last piece is dropped ("" gives []).
    static std::vector<int> string2VecInt(const std::string& s);
    // As string2VecInt, reading floats.
    static std::vector<float> string2VecFt(const std::string& s);
    // The signed decimal number at the start of s (after blanks); 0 when there is none.
    static int64_t atollEx(const std::string& s);
    // As atollEx, within the range of int.
    static int atoiEx(const std::string& s);

    // A new sprite of the loaded sprite frame called name when fromFrame is set, else of the image file name.
    // A missing frame or image gives the engine's empty sprite (size 0 x 0, drawing nothing).
    static engine::Sprite* create(const std::string& name, bool fromFrame);

    // The tint of a menu item's pressed and disabled images.
    static constexpr engine::Color3B kMenuItemPressedTint{90, 90, 90};
    // A new menu item of three sprites of the image name (normal, pressed, disabled; the last two tinted
    // grey) that calls callback with itself as sender when tapped. Autoreleased and in no menu yet.
    static engine::MenuItemSprite* cretaeMenuItem(const std::string& name, engine::MenuCallback callback,
                                                  bool fromFrame);
    // The same, calling handler on target (which is not retained).
    template <class Target, class Sender>
    static engine::MenuItemSprite* cretaeMenuItem(Target* target, const std::string& name,
                                                  void (Target::*handler)(Sender*), bool fromFrame)
    {
        return cretaeMenuItem(name, engine::menuHandler(target, handler), fromFrame);
    }

    // Sound names come without extension; ".mp3" is appended. Muting works through the volumes.
    static void playBackMusic(const char* name, bool loop);
    // Stops the music and keeps it loaded.
    static void stopBackMusic();
    static void preloadEffect(const char* name);
    // Plays at pitch 1, pan 0 and gain 1; the id of the playing effect (0 when nothing plays).
    static unsigned playEffect(const char* name, bool loop);

    // One squash and stretch of d seconds: the node goes to scale (1, 1 + b) in the first half and to
    // (1 + a, 1) in the second, and stays there.
    static engine::ActionInterval* wave(float a, float b, float d);
    // For ever: the wave, then a pause of delay seconds.
    static engine::Action* waveForEver(float delay, float a, float b, float d);
    // A copy of the image at the point of parent, added with the tag in place of the one before it, that
    // glows once: it grows to twice its size and fades out in 0.5 s, drawn additively, then goes.
    static void breathOnce(engine::Node* parent, const std::string& image, const engine::Vec2& at, int tag);

    // The process-wide instance that carries the clock; created on the first call, never destroyed.
    static Util* sharedInstance();
    // Seconds since the Unix epoch.
    int64_t getREALTIME() const;

private:
    Util() = default;
};
