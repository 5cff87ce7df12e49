// PuzzleCompDialogDelegateEx: what the puzzle reward dialog tells its owner when it closes.
#pragma once

#include <cstdint>

class PuzzleCompDialogDelegateEx {
public:
    // The dialog has shown the reward and goes.
    virtual void onDismiss(int64_t reward) = 0;

protected:
    ~PuzzleCompDialogDelegateEx() = default;
};
