// ConnErrorDialogEx: the modal dialog that tells the player a machine's asset pack could not be installed;
// both of its buttons take the player back to the lobby at once. There is no retry.
#pragma once

#include "ModalDialog.h"

namespace engine {
class Ref;
}  // namespace engine

class ConnErrorDialogEx : public ModalDialog {
public:
    // The dialog looks the same whatever the code.
    static ConnErrorDialogEx* create(int code);

    // The message, the close and OK buttons behind a touch filter, and the drop-in.
    bool init() override;

    // The button sound, the lobby in place of the running scene without a transition, and the dialog's exit
    // (unseen: the scene change ends the dialog with its scene at the next frame).
    void menuClose(engine::Ref* sender);
    // The OK button: the same as menuClose.
    void menuNoThanks(engine::Ref* sender);

    int getCode() const { return code; }

private:
    int code = 0;
};
