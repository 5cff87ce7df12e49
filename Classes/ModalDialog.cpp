/*
 * Builds, shows and dismisses the two-layer shape that dialogs derive from. A dialog calls
 * _initShape() first, because it creates the content and dimmer that the other methods use without
 * a null check, then fills content, calls _dropIn(), and ends with _slideOutAndRemove().
 */
#include "ModalDialog.h"

#include "DialogModal.h"
#include "SceneShape.h"

#include "engine/actions_composite.h"
#include "engine/actions_instant.h"
#include "engine/actions_interval.h"

namespace {

constexpr float kFadeInTime = 0.3f;
constexpr float kSlideOutTime = 0.1f;

}  // namespace

bool ModalDialog::_initShape()
{
    if (!Layer::init()) {
        return false;
    }
    dimLayer = createScreenCover(engine::Color4B(0, 0, 0, 0));
    addChild(dimLayer);
    content = engine::Layer::create();
    content->setPosition(0.0f, kContentAboveY);
    addChild(content);
    return true;
}

void ModalDialog::_dropIn()
{
    content->setPosition(0.0f, kContentAboveY);
    content->runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, {0.0f, -40.0f}),
                                                engine::MoveTo::create(0.1f, {0.0f, 20.0f}),
                                                engine::MoveTo::create(0.06f, {0.0f, 10.0f}),
                                                engine::MoveTo::create(0.03f, {0.0f, 0.0f})));
    // Done at 0.3 s, just as the content reaches its lowest point at -40, so the bounces play over
    // a finished dimmer.
    dimLayer->runAction(engine::FadeTo::create(kFadeInTime, kDimmedOpacity));
}

// The sequence belongs to the dialog and TargetedAction redirects each motion to a child, so the
// closing RemoveSelf takes away the whole dialog, not just content.
void ModalDialog::_slideOutAndRemove()
{
    // One action on the dialog, so both motions have finished when it goes.
    runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::TargetedAction::create(content, engine::MoveTo::create(kSlideOutTime, {0.0f, kContentAboveY})),
            engine::TargetedAction::create(dimLayer, engine::FadeTo::create(kSlideOutTime, 0))),
        engine::RemoveSelf::create()));
}

engine::Menu* ModalDialog::_addFilteredMenu()
{
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the origin, button positions are plain content coordinates.
    menu->setPosition(0.0f, 0.0f);
    content->addChild(menu);
    DialogModal* filter = DialogModal::create();
    filter->addAllow(menu);
    content->addChild(filter);
    return menu;
}
