/*
 * Shows a machine's pay table one picture at a time. create() stores the machine number before
 * init(), because init() has _fillPages() build the file names from it; menuNext() and menuPrev()
 * then move pageIndex and let _showPage() swap the picture. After init() pageIndex stays within
 * pages, and the visibility of the two paging buttons follows it.
 */
#include "PaytableLayerEx.h"

#include "DialogModal.h"
#include "Util.h"

#include "engine/menu.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"

namespace {

constexpr int kPageTag = 100;
const char* const kButtonSound = "qv/sfx/button";

// Machines whose pay table has a third picture; the others go from the second page to the last.
bool hasThirdPage(int machine)
{
    return machine == 1 || machine == 2 || machine == 3 || machine == 5 || machine == 6;
}

}  // namespace

PaytableLayerEx* PaytableLayerEx::create(int machine)
{
    return engine::createWith<PaytableLayerEx>([machine](PaytableLayerEx& dialog) {
        dialog.machine = machine;
        return dialog.init();
    });
}

bool PaytableLayerEx::init()
{
    if (!_initShape()) {
        return false;
    }
    engine::Sprite* background = Util::create("qv/gfx/img_dialog_bg.png", false);
    background->setPosition(477.5f, 324.5f);
    content->addChild(background);
    engine::Sprite* title = Util::create("qv/gfx/img_paytable_title.png", false);
    title->setPosition(466.5f, 518.5f);
    content->addChild(title);
    DialogModal* modal = DialogModal::create();
    content->addChild(modal);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    modal->addAllow(menu);
    content->addChild(menu);

    engine::MenuItemSprite* close =
        Util::cretaeMenuItem(this, "qv/gfx/btn_close.png", &PaytableLayerEx::menuClose, false);
    close->setPosition(781.5f, 550.5f);
    menu->addChild(close);
    engine::MenuItemSprite* backToGame =
        Util::cretaeMenuItem(this, "qv/gfx/btn_back2game.png", &PaytableLayerEx::menuCancel, false);
    backToGame->setPosition(481.5f, 135.0f);
    menu->addChild(backToGame);
    prevButton = Util::cretaeMenuItem(this, "qv/gfx/btn_prev.png", &PaytableLayerEx::menuPrev, false);
    prevButton->setPosition(278.5f, 135.0f);
    menu->addChild(prevButton);
    nextButton = Util::cretaeMenuItem(this, "qv/gfx/btn_next1.png", &PaytableLayerEx::menuNext, false);
    nextButton->setPosition(682.5f, 135.0f);
    menu->addChild(nextButton);

    _fillPages();
    pageIndex = 0;
    prevButton->setVisible(false);
    _showPage();
    _dropIn();
    return true;
}

void PaytableLayerEx::_fillPages()
{
    // pages and pagePositions run in parallel, so an entry added to one needs its partner at the
    // same index in the other. Machine 4 gets pt1_4, pt2_4 and the shared pt4, so its last index
    // is 2; machine 1 has pt3_1 before pt4 and ends at 3.
    const std::string number = std::to_string(machine);
    pages = {"qv/gfx/img_pt1_" + number + ".png", "qv/gfx/img_pt2_" + number + ".png"};
    pagePositions = {{482.5f, 331.0f}, {470.5f, 360.5f}};
    if (hasThirdPage(machine)) {
        pages.push_back("qv/gfx/img_pt3_" + number + ".png");
        pagePositions.emplace_back(491.5f, 327.5f);
    }
    pages.push_back("qv/gfx/img_pt4.png");
    pagePositions.emplace_back(477.0f, 329.5f);
}

void PaytableLayerEx::_showPage()
{
    content->removeChildByTag(kPageTag);
    pageSprite = Util::create(pages[pageIndex], false);
    pageSprite->setPosition(pagePositions[pageIndex]);
    content->addChild(pageSprite, 0, kPageTag);
}

void PaytableLayerEx::menuNext(engine::Ref*)
{
    // The hidden button takes no tap; a call from code at the last page changes nothing either.
    const int lastPage = static_cast<int>(pages.size()) - 1;
    if (pageIndex >= lastPage) {
        return;
    }
    Util::playEffect(kButtonSound, false);
    // Tested before pageIndex moves: with three pages, stepping on from 1 makes 1 + 1 equal 2, so
    // next disappears as the last page comes up.
    if (pageIndex + 1 == lastPage) {
        nextButton->setVisible(false);
    }
    prevButton->setVisible(true);
    pageIndex += 1;
    _showPage();
}

void PaytableLayerEx::menuPrev(engine::Ref*)
{
    // Without this, a call on the first page would make pageIndex -1 and _showPage() would read
    // before the start of the vectors.
    if (pageIndex <= 0) {
        return;
    }
    Util::playEffect(kButtonSound, false);
    if (pageIndex - 1 == 0) {
        prevButton->setVisible(false);
    }
    nextButton->setVisible(true);
    pageIndex -= 1;
    _showPage();
}

void PaytableLayerEx::menuClose(engine::Ref*)
{
    Util::playEffect(kButtonSound, false);
    _slideOutAndRemove();
}

void PaytableLayerEx::menuCancel(engine::Ref* sender)
{
    // menuClose() only starts the slide-out; the dialog is removed when that action ends, so this
    // method can go on after it.
    menuClose(sender);
    Util::playEffect(kButtonSound, false);
}
