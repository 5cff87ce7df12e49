/*
 * A menu item that shows one of up to three child nodes, for its normal, selected and disabled
 * state. Every change of image or state ends in showImageForState, which makes one child visible
 * and hides the others. The base class holds the flags, so it is called before the image is
 * chosen.
 */
#include "engine/menu_item_sprite.h"

#include "engine/log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                       MenuCallback callback)
{
    return createWith<MenuItemSprite>([&](MenuItemSprite& item) {
        return item.initWithNormalSprite(normalImage, selectedImage, disabledImage, std::move(callback));
    });
}

MenuItemSprite* MenuItemSprite::create(Node* normalImage, Node* selectedImage, MenuCallback callback)
{
    return create(normalImage, selectedImage, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage,
                                          MenuCallback callback)
{
    if (!initWithCallback(std::move(callback))) {
        return false;
    }
    // Only logged: the item is still created, with an empty size.
    if (normalImage == nullptr) {
        log("MenuItemSprite: no normal image");
    }
    setNormalImage(normalImage);
    setSelectedImage(selectedImage);
    setDisabledImage(disabledImage);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image)
{
    // Without this test the image would be removed, with cleanup, just before being added again.
    if (image == slot) {
        return;
    }
    if (slot != nullptr) {
        removeChild(slot, true);
    }
    // Emptied before anything is added, so both early returns below leave no pointer to the
    // removed image.
    slot = nullptr;
    if (image == nullptr) {
        return;
    }
    addChild(image);
    // The image is kept only if it really became a child; otherwise the slot stays empty.
    if (image->getParent() != this) {
        return;
    }
    // Puts the image's lower left corner on the item's origin, so the normal image fills the touch
    // area.
    image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    image->setPosition(Vec2::ZERO);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image)
{
    // Null is ignored here, while for the other two images it clears the slot.
    if (image == nullptr) {
        return;
    }
    replaceImage(normalImage_, image);
    // The normal image alone sets the size; a larger selected image does not widen the touch area.
    setContentSize(normalImage_ != nullptr ? normalImage_->getContentSize() : Size::ZERO);
    showImageForState();
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(selectedImage_, image);
    showImageForState();
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(disabledImage_, image);
    showImageForState();
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    showImageForState();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    showImageForState();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    showImageForState();
}

void MenuItemSprite::showImageForState()
{
    Node* shown = normalImage_;
    // Disabled goes before selected. A disabled item without a disabled image falls through to the
    // selected test, then to the normal image.
    if (!isEnabled() && disabledImage_ != nullptr) {
        shown = disabledImage_;
    } else if (isSelected() && selectedImage_ != nullptr) {
        shown = selectedImage_;
    }
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image != nullptr) {
            image->setVisible(image == shown);
        }
    }
}

}  // namespace engine
