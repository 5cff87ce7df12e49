// PaytableLayerEx: the modal pay-table viewer of a machine scene, paging through the machine's pay-table
// pictures with previous and next buttons; it closes with its close or back-to-game button.
#pragma once

#include "ModalDialog.h"

#include "engine/geometry.h"

#include <string>
#include <vector>

namespace engine {
class MenuItemSprite;
class Ref;
class Sprite;
}  // namespace engine

class PaytableLayerEx : public ModalDialog {
public:
    // The pages of machine 1 to 8; the caller adds the dialog to its layer.
    static PaytableLayerEx* create(int machine);

    bool init() override;

    // Each plays the button sound first. Previous and next turn one page; on the first page previous is
    // hidden, on the last page next is hidden.
    void menuNext(engine::Ref* sender);
    void menuPrev(engine::Ref* sender);
    // Slides the dialog out and removes it.
    void menuClose(engine::Ref* sender);
    // Back to game: closes, then plays the button sound once more.
    void menuCancel(engine::Ref* sender);

private:
    void _fillPages();
    // Replaces the picture on show by the one of pageIndex.
    void _showPage();

    std::vector<std::string> pages;
    std::vector<engine::Vec2> pagePositions;
    int pageIndex = 0;
    int machine = 0;
    // Children of content, kept by the scene graph.
    engine::Sprite* pageSprite = nullptr;
    engine::MenuItemSprite* nextButton = nullptr;
    engine::MenuItemSprite* prevButton = nullptr;
};
