/*
 * Builds a modal special offer from its number, from which both the store item id and the
 * picture's path are derived. Creation first checks that the item is credited and the picture
 * exists, then stores the number and builds the content. The buy button sends the host the same
 * item id that was checked; the close button slides the dialog out.
 */
#include "JRDialog.h"

#include "DataCenter.h"
#include "PackageId.h"
#include "Util.h"
#include "bridge/SendMessageWithParams.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"

JRDialog* JRDialog::create(int offer)
{
    if (!isOfferAvailable(offer)) {
        return nullptr;
    }
    return engine::createWith<JRDialog>([offer](JRDialog& dialog) {
        // The number must be set before init, which picks the picture by it.
        dialog.offer = offer;
        return dialog.init();
    });
}

bool JRDialog::isOfferAvailable(int offer)
{
    const std::string item = itemIdOf(offer);
    if (!DataCenter::sharedCenter()->creditsItem(item)) {
        engine::log(">> special offer %d not shown: nothing is credited for %s", offer, item.c_str());
        return false;
    }
    const std::string picture = pictureOf(offer);
    if (engine::FileUtils::getInstance()->findFullPath(picture).empty()) {
        engine::log(">> special offer %d not shown: no picture %s", offer, picture.c_str());
        return false;
    }
    return true;
}

// The number is appended without padding: offer 3 gives "jr003" and offer 12 gives "jr0012".
std::string JRDialog::itemIdOf(int offer)
{
    return storeItemId("jr00" + std::to_string(offer));
}

std::string JRDialog::pictureOf(int offer)
{
    return "qv/gfx/jr_bg_" + std::to_string(offer) + ".png";
}

bool JRDialog::init()
{
    if (!_initShape()) {
        return false;
    }
    engine::Sprite* picture = Util::create(pictureOf(offer), false);
    picture->setPosition(479.5f, 321.0f);
    content->addChild(picture);
    engine::Menu* menu = _addFilteredMenu();

    engine::MenuItemSprite* buyNow = Util::cretaeMenuItem(this, "qv/gfx/btn_buynow.png", &JRDialog::menuBuy, false);
    buyNow->setPosition(470.5f, 92.0f);
    buyNow->runAction(Util::waveForEver(0.2f, 0.05f, 0.05f, 1.0f));
    menu->addChild(buyNow);
    engine::MenuItemSprite* close = Util::cretaeMenuItem(this, "qv/gfx/btn_close.png", &JRDialog::menuClose, false);
    close->setPosition(928.5f, 613.5f);
    menu->addChild(close);
    _dropIn();
    return true;
}

// Only sends the request: nothing is credited here, and the dialog stays open until it is closed.
void JRDialog::menuBuy(engine::Ref*)
{
    SendMessageWithParams("buy", HostParams{{"sku", itemIdOf(offer)}});
}

void JRDialog::menuClose(engine::Ref*)
{
    Util::playEffect("qv/sfx/button", false);
    _slideOutAndRemove();
}
