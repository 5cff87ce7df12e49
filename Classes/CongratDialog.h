// CongratDialog: the win banner that ends the double-up and bonus games: the amount won over the money
// rain, dropped in over a dimmed screen; it stays until its owner goes.
#pragma once

#include "ModalDialog.h"
#include "utils/comp/CCBMFontEx.h"

#include <cstdint>

class CongratDialog : public ModalDialog {
public:
    static CongratDialog* create(int64_t amount);

    bool init() override;

private:
    // A child of the content, kept by the scene graph.
    CCBMFontEx* winLabel = nullptr;
    int64_t win = 0;
};
