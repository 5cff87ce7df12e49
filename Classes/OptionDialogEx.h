// OptionDialogEx: the options dialog: the player's id, the sound, music and notification switches kept in
// the settings store, and the feedback and rate buttons that talk to the host.
#pragma once

#include "ModalDialog.h"

namespace engine {
class Ref;
}  // namespace engine

class OptionDialogEx : public ModalDialog {
public:
    static OptionDialogEx* create();

    bool init() override;

    void menuClose(engine::Ref* sender);
    void menuEmail(engine::Ref* sender);
    void menuRate(engine::Ref* sender);
    // Each switch negates what is stored (not what it shows), stores and flushes it at once.
    void onTapSoundToggle(engine::Ref* sender);
    void onTapMusicToggle(engine::Ref* sender);
    void onTapNotifyToggle(engine::Ref* sender);
};
