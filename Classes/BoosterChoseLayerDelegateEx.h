// BoosterChoseLayerDelegateEx: what the booster panel tells its owner, after it has set the multiplier.
#pragma once

class BoosterChoseLayerDelegateEx {
public:
    // The player cancelled the active booster.
    virtual void onCancelBoost() = 0;
    // The player chose the booster of this multiplier.
    virtual void onUseBoost(int multiplier) = 0;

protected:
    ~BoosterChoseLayerDelegateEx() = default;
};
