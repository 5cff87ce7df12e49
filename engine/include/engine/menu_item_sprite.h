// A sprite menu item: shows its normal, selected or disabled image by its state; sized by the normal image.
#pragma once

#include "engine/menu_item.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    // The images become the item's children, placed over its content rect. The selected and disabled
    // images are optional (null).
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, Node* disabledImage = nullptr,
                                  MenuCallback callback = nullptr);
    static MenuItemSprite* create(Node* normalImage, Node* selectedImage, MenuCallback callback);

    bool initWithNormalSprite(Node* normalImage, Node* selectedImage, Node* disabledImage, MenuCallback callback);

    // Replaceable at run time; the normal image also sets the content size. Null removes an image (a null
    // normal image is a logged no-op).
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normalImage_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabledImage_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image);
    // The disabled image while disabled, the selected image while selected (when given), else the normal one.
    void showImageForState();

    Node* normalImage_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabledImage_ = nullptr;
};

}  // namespace engine
