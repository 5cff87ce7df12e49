/*
 * Builds both store pages up front on two layers and switches between them by visibility alone.
 * One shared routine makes each page from a small table of pictures and handlers. A tapped row
 * carries its index, which becomes the page's selection, moves the highlight and later picks the
 * item id sent to the host. Each page keeps its own selection, so a look at the other page does
 * not lose it.
 */
#include "StoreDialogEx.h"

#include "DialogModal.h"
#include "PackageId.h"
#include "Util.h"
#include "bridge/SendMessageWithParams.h"

#include "engine/integer.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/menu_item.h"
#include "engine/menu_item_sprite.h"
#include "engine/sprite.h"

namespace {

constexpr int kRowCount = 6;
constexpr int kChipsPage = 1;
constexpr float kRowHeight = 40.0f;
// Row 0 is the lowest: the rows stand at 196, 236 and so on up to 396 for row 5.
constexpr float kFirstRowY = 196.0f;
const engine::Size kRowSize(580.0f, kRowHeight);
const engine::Size kTabSize(290.0f, 36.0f);
const engine::Vec2 kBuyNowAt(469.5f, 122.0f);

// The item ids of a page, row 0 first: name00 + 1 to 6.
std::vector<std::string> packItems(const std::string& name)
{
    // The position in the list is the row index, which the buy handlers rely on. "cp" gives
    // "cp001" for row 0 up to "cp006" for row 5, each passed through storeItemId. The fixed "00"
    // keeps three digits only while there are at most nine rows.
    std::vector<std::string> items;
    for (int row = 1; row <= kRowCount; ++row) {
        items.push_back(storeItemId(name + "00" + std::to_string(row)));
    }
    return items;
}

// The row index a row item carries; -1 for any other sender.
int rowOf(const engine::MenuItem* item)
{
    // A null sender, no user object and one of another type all end as a null row here.
    const auto* row = item != nullptr ? dynamic_cast<const engine::Integer*>(item->getUserObject()) : nullptr;
    const int index = row != nullptr ? row->getValue() : -1;
    // The selections index the id lists directly, so an index outside 0 to 5 must not get through:
    // 6 becomes -1 and the caller keeps its old selection.
    return index >= 0 && index < kRowCount ? index : -1;
}

void playButton()
{
    Util::playEffect("qv/sfx/button", false);
}

void sendBuy(const std::string& sku)
{
    SendMessageWithParams("buy", HostParams{{"sku", sku}});
}

}  // namespace

// The two pages differ only by these few pictures and units.
struct StoreDialogEx::PageLook {
    const char* background;
    engine::Vec2 backgroundAt;
    const char* selection;
    float rowX;
    // The page's own handlers, so that a tap on one page cannot change or buy the other page's
    // pack.
    void (StoreDialogEx::*buy)(engine::Ref*);
    void (StoreDialogEx::*select)(engine::MenuItem*);
};

StoreDialogEx* StoreDialogEx::create(int page)
{
    return engine::createWith<StoreDialogEx>([page](StoreDialogEx& store) {
        // Stored before init runs, since init chooses the page to show from it.
        store.page = page;
        return store.init();
    });
}

bool StoreDialogEx::init()
{
    // The shape comes first because everything below is added to content.
    if (!_initShape()) {
        return false;
    }
    // Each of the three menus made below, the top one and one per page, has to be handed to this
    // filter with addAllow; a new menu needs the same.
    DialogModal* filter = DialogModal::create();
    content->addChild(filter);
    engine::Sprite* background = Util::create("qv/gfx/img_dialog_bg.png", false);
    background->setPosition(477.5f, 324.5f);
    content->addChild(background);
    engine::Sprite* title = Util::create("qv/gfx/img_store_title.png", false);
    title->setPosition(480.0f, 519.5f);
    content->addChild(title);
    gemsLayer = engine::Layer::create();
    content->addChild(gemsLayer);
    coinsLayer = engine::Layer::create();
    content->addChild(coinsLayer);

    // The tabs have no picture of their own, so the size set here is their tap area. Their centres
    // are 294 apart and each is 290 wide, which leaves a gap of 4 between them.
    engine::MenuItem* coinsTab = engine::MenuItem::create(engine::menuHandler(this, &StoreDialogEx::menuCoinsTab));
    coinsTab->setContentSize(kTabSize);
    coinsTab->setPosition(332.0f, 443.0f);
    engine::MenuItem* gemsTab = engine::MenuItem::create(engine::menuHandler(this, &StoreDialogEx::menuGemsTab));
    gemsTab->setContentSize(kTabSize);
    gemsTab->setPosition(626.0f, 443.0f);
    engine::MenuItemSprite* close = Util::cretaeMenuItem(this, "qv/gfx/btn_close.png", &StoreDialogEx::menuClose, false);
    close->setPosition(781.5f, 550.5f);
    engine::Menu* topMenu = engine::Menu::create(coinsTab, gemsTab, close);
    topMenu->setPosition(0.0f, 0.0f);
    content->addChild(topMenu);
    filter->addAllow(topMenu);

    coinsSkus = packItems("cp");
    coinsSelection = _buildPage(coinsLayer, filter,
                                {"qv/gfx/img_coins_bg.png", {479.0f, 314.0f}, "qv/gfx/img_coins_selection.png", 466.0f,
                                 &StoreDialogEx::menuBuyCoins, &StoreDialogEx::onCoinsSelect});
    gemsSkus = packItems("bt");
    gemsSelection = _buildPage(gemsLayer, filter,
                               {"qv/gfx/img_gems_bg.png", {479.0f, 313.0f}, "qv/gfx/img_gems_selection.png", 469.0f,
                                &StoreDialogEx::menuBuyGems, &StoreDialogEx::onGemsSelect});
    // The highlights exist only once _buildPage has returned them, so they are placed after both
    // pages are built.
    _updateCoinsSelector();
    _updateGemsSelector();
    _showPage(page == kChipsPage);
    _dropIn();
    return true;
}

// Adds the background, then the highlight, then the menu, so the highlight lies over the
// background. The highlight is returned unplaced; the caller keeps it and sets its position from
// the selected row.
engine::Sprite* StoreDialogEx::_buildPage(engine::Layer* pageLayer, DialogModal* filter, const PageLook& look)
{
    engine::Sprite* background = Util::create(look.background, false);
    background->setPosition(look.backgroundAt);
    pageLayer->addChild(background);
    engine::Sprite* selection = Util::create(look.selection, false);
    pageLayer->addChild(selection);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    engine::MenuItemSprite* buyNow = Util::cretaeMenuItem(this, "qv/gfx/btn_buynow.png", look.buy, false);
    buyNow->setPosition(kBuyNowAt);
    menu->addChild(buyNow);
    for (int row = 0; row < kRowCount; ++row) {
        engine::MenuItem* item = engine::MenuItem::create(engine::menuHandler(this, look.select));
        item->setContentSize(kRowSize);
        // The step equals the row height, so the tap areas of neighbouring rows meet without gap
        // or overlap.
        item->setPosition(look.rowX, kFirstRowY + kRowHeight * static_cast<float>(row));
        item->setUserObject(engine::Integer::create(row));
        menu->addChild(item);
    }
    pageLayer->addChild(menu);
    filter->addAllow(menu);
    return selection;
}

void StoreDialogEx::_showPage(bool chips)
{
    // A hidden page's menu takes no touch, so only the shown page can be tapped.
    coinsLayer->setVisible(chips);
    // The opposite of the chip layer, so exactly one page shows after each call.
    gemsLayer->setVisible(!chips);
}

void StoreDialogEx::menuCoinsTab(engine::Ref*)
{
    playButton();
    _showPage(true);
}

void StoreDialogEx::menuGemsTab(engine::Ref*)
{
    playButton();
    _showPage(false);
}

void StoreDialogEx::onCoinsSelect(engine::MenuItem* sender)
{
    // The sound comes before the check, so it plays even when the sender carries no valid row.
    playButton();
    if (const int row = rowOf(sender); row >= 0) {
        coinsSelected = row;
        _updateCoinsSelector();
    }
}

void StoreDialogEx::onGemsSelect(engine::MenuItem* sender)
{
    playButton();
    if (const int row = rowOf(sender); row >= 0) {
        gemsSelected = row;
        _updateGemsSelector();
    }
}

void StoreDialogEx::menuBuyCoins(engine::Ref*)
{
    playButton();
    // The index is in range without a test: it starts at 5 and changes only to rows that rowOf
    // accepted. The selection stays, so a second tap asks for the same pack again.
    sendBuy(coinsSkus[static_cast<std::size_t>(coinsSelected)]);
}

void StoreDialogEx::menuBuyGems(engine::Ref*)
{
    playButton();
    sendBuy(gemsSkus[static_cast<std::size_t>(gemsSelected)]);
}

void StoreDialogEx::menuClose(engine::Ref*)
{
    playButton();
    _slideOutAndRemove();
}

void StoreDialogEx::_updateCoinsSelector()
{
    // Uses the same 40 step as the rows with its own start: row 5 gives 193 + 200 = 393, 3 below
    // the row's own 396. A change of the row height moves both together.
    coinsSelection->setPosition(453.0f, 193.0f + kRowHeight * static_cast<float>(coinsSelected));
}

void StoreDialogEx::_updateGemsSelector()
{
    gemsSelection->setPosition(466.0f, 194.0f + kRowHeight * static_cast<float>(gemsSelected));
}
