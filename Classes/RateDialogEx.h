// RateDialogEx: the modal prompt that asks the player to rate the app; rate it sends the player to the
// store page and ends the prompting for good, no thanks closes it and starts the count of launches again.
#pragma once

#include "ModalDialog.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

class RateDialogEx : public ModalDialog {
public:
    static RateDialogEx* create();

    // The settings ask for the prompt: "rate_counter" is at least 6 and "rate_bool" is false.
    static bool isDue();
    // parent already holds a rate dialog (one that is still closing included).
    static bool isOpenIn(const engine::Node* parent);
    // Adds a new rate dialog to parent at zOrder when the prompt is due and parent holds none yet, so a
    // second reason to prompt while one is open adds no second dialog. The dialog added, or null.
    static RateDialogEx* openIfDue(engine::Node* parent, int zOrder);

    bool init() override;

    // Sends "goAppStore" and stops the prompting; the dialog stays open.
    void menuRateIt(engine::Ref* sender);
    // Runs menuClose.
    void menuNoThanks(engine::Ref* sender);
    // Sets the launch count back to 0, then slides the dialog out and removes it.
    void menuClose(engine::Ref* sender);
};
