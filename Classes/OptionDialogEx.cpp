/*
 * Builds the options dialog on the ModalDialog shape and keeps three on/off switches in step with
 * the settings store. createSwitch() shows a stored value, and a tap runs a handler that flips
 * that value through flipStoredSwitch(), which also writes it out; sound and music then pass the
 * new value through volumeFor() to the audio engine. The other buttons send a message to the host
 * or close the dialog, and closing has nothing left to save.
 */
#include "OptionDialogEx.h"

#include "Util.h"
#include "bridge/SendMessageWithParams.h"

#include "engine/audio_engine.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/menu_item_toggle.h"
#include "engine/settings_store.h"
#include "engine/sprite.h"

#include <string>

namespace {

constexpr const char* kSoundKey = "sound_on";
constexpr const char* kMusicKey = "music_on";
constexpr const char* kNotifyKey = "notify_on";
constexpr const char* kOnImage = "qv/gfx/toggle_on.png";
constexpr const char* kOffImage = "qv/gfx/toggle_off.png";
// The toggle's states: on first, off second.
constexpr std::size_t kOnState = 0;
constexpr std::size_t kOffState = 1;

engine::SettingsStore& settings()
{
    return *engine::SettingsStore::getInstance();
}

bool storedSwitch(const char* key)
{
    // A key that was never stored reads as on, so the first flip of a fresh setting stores false.
    return settings().getBoolForKey(key, true);
}

// Stores the negation of the stored switch and flushes; the new value.
bool flipStoredSwitch(const char* key)
{
    const bool on = !storedSwitch(key);
    settings().setBoolForKey(key, on);
    settings().flush();
    return on;
}

float volumeFor(bool on)
{
    // Full or silent, with no level remembered: switching off and on again gives 1.0 whatever the
    // volume was before.
    return on ? 1.0f : 0.0f;
}

void playButton()
{
    Util::playEffect("qv/sfx/button", false);
}

engine::MenuItemSprite* toggleState(const char* image, const char* pressedImage)
{
    // Each call makes its own sprites, because a node can have only one parent and both pictures
    // appear in both states.
    return engine::MenuItemSprite::create(Util::create(image, false), Util::create(pressedImage, false));
}

// A two-state switch showing the stored value of key.
template <class Handler>
engine::MenuItemToggle* createSwitch(OptionDialogEx* dialog, Handler handler, const char* key, const engine::Vec2& at)
{
    // The list order must match kOnState and kOffState. Each state's pressed picture is the other
    // state's normal one, so a held switch already previews the result.
    engine::MenuItemToggle* toggle = engine::MenuItemToggle::createWithCallback(
        engine::menuHandler(dialog, handler), {toggleState(kOnImage, kOffImage), toggleState(kOffImage, kOnImage)});
    // The toggle changes its own picture on a tap while the handler flips the store; starting from
    // the stored value is what keeps the two in agreement.
    toggle->setSelectedIndex(storedSwitch(key) ? kOnState : kOffState);
    toggle->setPosition(at);
    return toggle;
}

}  // namespace

OptionDialogEx* OptionDialogEx::create()
{
    return engine::createWithInit<OptionDialogEx>();
}

bool OptionDialogEx::init()
{
    if (!_initShape()) {
        return false;
    }
    engine::Sprite* background = Util::create("qv/gfx/img_dialog_bg.png", false);
    background->setPosition(477.5f, 324.5f);
    content->addChild(background);
    engine::Label* playerId = engine::Label::createWithSystemFont("UID:" + settings().getStringForKey("uuid", ""),
                                                                  "Arial", 20, engine::TextHAlignment::CENTER);
    playerId->setPosition(background->getContentSize().width / 2.0f, 40.0f);
    background->addChild(playerId);
    engine::Sprite* title = Util::create("qv/gfx/img_option_title.png", false);
    title->setPosition(466.5f, 518.5f);
    content->addChild(title);
    engine::Sprite* text = Util::create("qv/gfx/img_option_context.png", false);
    text->setPosition(327.0f, 309.0f);
    content->addChild(text);

    engine::Menu* menu = _addFilteredMenu();

    engine::MenuItemSprite* feedback = Util::cretaeMenuItem(this, "qv/gfx/btn_email.png", &OptionDialogEx::menuEmail, false);
    feedback->setPosition(621.5f, 189.0f);
    menu->addChild(feedback);
    engine::MenuItemSprite* rate = Util::cretaeMenuItem(this, "qv/gfx/btn_rate.png", &OptionDialogEx::menuRate, false);
    rate->setPosition(621.5f, 240.0f);
    menu->addChild(rate);
    engine::MenuItemSprite* close = Util::cretaeMenuItem(this, "qv/gfx/btn_close.png", &OptionDialogEx::menuClose, false);
    close->setPosition(781.5f, 550.5f);
    menu->addChild(close);
    menu->addChild(createSwitch(this, &OptionDialogEx::onTapSoundToggle, kSoundKey, {620.5f, 302.0f}));
    menu->addChild(createSwitch(this, &OptionDialogEx::onTapMusicToggle, kMusicKey, {620.5f, 361.0f}));
    menu->addChild(createSwitch(this, &OptionDialogEx::onTapNotifyToggle, kNotifyKey, {620.5f, 418.0f}));

    // Opening the dialog also applies the stored switches, so what is heard agrees with what they
    // show even before a tap.
    engine::AudioEngine::getInstance()->setEffectsVolume(volumeFor(storedSwitch(kSoundKey)));
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(volumeFor(storedSwitch(kMusicKey)));
    _dropIn();
    return true;
}

void OptionDialogEx::menuClose(engine::Ref*)
{
    playButton();
    _slideOutAndRemove();
}

void OptionDialogEx::menuEmail(engine::Ref*)
{
    playButton();
    SendMessageWithParams("feedback");
}

void OptionDialogEx::menuRate(engine::Ref*)
{
    playButton();
    SendMessageWithParams("goAppStore");
    // Set on every tap, whatever the host does with the message.
    settings().setBoolForKey("rate_bool", true);
    settings().flush();
}

void OptionDialogEx::onTapSoundToggle(engine::Ref*)
{
    // Heard at the volume in force before the tap.
    playButton();
    // Turning sound off therefore clicks at 1.0 and then mutes; turning it on clicks at 0.0 and
    // then restores 1.0.
    engine::AudioEngine::getInstance()->setEffectsVolume(volumeFor(flipStoredSwitch(kSoundKey)));
}

void OptionDialogEx::onTapMusicToggle(engine::Ref*)
{
    playButton();
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(volumeFor(flipStoredSwitch(kMusicKey)));
}

void OptionDialogEx::onTapNotifyToggle(engine::Ref*)
{
    playButton();
    // Only the stored flag changes here; neither the audio engine nor the host is told.
    flipStoredSwitch(kNotifyKey);
}
