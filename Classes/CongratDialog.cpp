/*
 * Plays the win sound, then puts the coin rain, the banner picture and the amount label on the
 * dialog's content and drops it in. The amount travels from create through the win field into the
 * label.
 */
#include "CongratDialog.h"

#include "DollerLayer.h"
#include "Util.h"

#include "engine/sprite.h"

namespace {

constexpr engine::Color3B kAmountColour{250, 250, 192};
constexpr float kAmountScale = 1.5f;

}  // namespace

CongratDialog* CongratDialog::create(int64_t amount)
{
    return engine::createWith<CongratDialog>([&](CongratDialog& dialog) {
        // Set before init, which builds the label from it; the other way round the label would
        // show 0.
        dialog.win = amount;
        return dialog.init();
    });
}

bool CongratDialog::init()
{
    Util::playEffect("qv/sfx/congrats", false);
    if (!_initShape()) {
        return false;
    }
    content->addChild(DollerLayer::create(true, 0.0f));
    engine::Sprite* background = Util::create("qv/gfx/img_congrat_bg.png", false);
    background->setPosition(476.5f, 371.5f);
    content->addChild(background);
    winLabel = CCBMFontEx::create(win, "qv/fnt/fnt12.fnt", false);
    winLabel->setPosition(478.5f, 363.0f);
    winLabel->setColor(kAmountColour);
    winLabel->setScale(kAmountScale);
    content->addChild(winLabel);
    // The banner has no buttons: its menu stays empty, and the filter lets touches through to it alone.
    _addFilteredMenu();
    _dropIn();
    return true;
}
