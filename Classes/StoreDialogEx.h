// StoreDialogEx: the in-app store, a modal dialog with a chip page and a gem page of six packs each; the
// buy-now button asks the host to bill the selected pack, and the credit comes later from the host.
#pragma once

#include "ModalDialog.h"

#include <string>
#include <vector>

namespace engine {
class Layer;
class Menu;
class MenuItem;
class Ref;
class Sprite;
}  // namespace engine

class DialogModal;

class StoreDialogEx : public ModalDialog {
public:
    // The chip page first when page is 1, the gem page first for any other value.
    static StoreDialogEx* create(int page);

    bool init() override;

    void menuCoinsTab(engine::Ref* sender);
    void menuGemsTab(engine::Ref* sender);
    // sender is the tapped row, which carries its row index.
    void onCoinsSelect(engine::MenuItem* sender);
    void onGemsSelect(engine::MenuItem* sender);
    void menuBuyCoins(engine::Ref* sender);
    void menuBuyGems(engine::Ref* sender);
    void menuClose(engine::Ref* sender);

    void _updateCoinsSelector();
    void _updateGemsSelector();

private:
    // One page: its background, highlight, buy-now button and six rows, on its own layer.
    struct PageLook;
    engine::Sprite* _buildPage(engine::Layer* pageLayer, DialogModal* filter, const PageLook& look);
    void _showPage(bool chips);

    // Children of content, kept by the scene graph.
    engine::Layer* coinsLayer = nullptr;
    engine::Layer* gemsLayer = nullptr;
    engine::Sprite* coinsSelection = nullptr;
    engine::Sprite* gemsSelection = nullptr;
    int coinsSelected = 5;
    int gemsSelected = 5;
    int page = 0;
    std::vector<std::string> gemsSkus;
    std::vector<std::string> coinsSkus;
};
