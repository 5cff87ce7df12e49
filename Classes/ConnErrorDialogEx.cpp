/*
 * Shows one fixed picture with two buttons, whatever code was passed in. Both buttons end in
 * menuClose, which plays a sound, asks for the lobby scene and starts the dialog's exit.
 */
#include "ConnErrorDialogEx.h"

#include "LobbyGrevo.h"
#include "Util.h"

#include "engine/director.h"
#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"

ConnErrorDialogEx* ConnErrorDialogEx::create(int code)
{
    return engine::createWith<ConnErrorDialogEx>([code](ConnErrorDialogEx& dialog) {
        dialog.code = code;
        dialog.init();
        return true;
    });
}

bool ConnErrorDialogEx::init()
{
    if (!_initShape()) {
        return false;
    }
    engine::Sprite* message = Util::create("qv/gfx/img_conn_error.png", false);
    message->setPosition(476.5f, 371.5f);
    content->addChild(message);
    // The filter passes touches to this menu alone, so a button added directly to the content
    // would not react.
    engine::Menu* menu = _addFilteredMenu();

    engine::MenuItemSprite* close =
        Util::cretaeMenuItem(this, "qv/gfx/btn_close.png", &ConnErrorDialogEx::menuClose, false);
    close->setPosition(833.0f, 578.0f);
    menu->addChild(close);
    engine::MenuItemSprite* ok =
        Util::cretaeMenuItem(this, "qv/gfx/btn_ok.png", &ConnErrorDialogEx::menuNoThanks, false);
    ok->setPosition(474.5f, 292.5f);
    menu->addChild(ok);

    _dropIn();
    return true;
}

void ConnErrorDialogEx::menuClose(engine::Ref*)
{
    Util::playEffect("qv/sfx/button", false);
    // The running scene is replaced at the next frame, so this dialog still exists for the call
    // below.
    engine::Director::getInstance()->replaceScene(LobbyGrevo::scene());
    _slideOutAndRemove();
}

void ConnErrorDialogEx::menuNoThanks(engine::Ref* sender)
{
    menuClose(sender);
}
