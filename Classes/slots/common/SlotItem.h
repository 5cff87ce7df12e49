// SlotItem: the sprite of one symbol on a reel, which knows its symbol, its height and its experience label.
#pragma once

#include "slots/common/MachineView.h"
#include "slots/common/Symbol.h"
#include "slots/common/ViewTables.h"

#include "DataCenter.h"
#include "Util.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"

#include <cstdint>
#include <limits>

namespace vornhalt::slots {

// The child of an experience item that shows its worth.
inline constexpr int kExperienceLabelTag = 10;
inline constexpr float kExperienceItemScale = 0.9f;
inline constexpr engine::Vec2 kDoubleHeightAnchor{0.5f, 0.25f};
inline constexpr const char* kExperienceFont = "qv/fnt/fnt12.fnt";
// Where the label stands, as a share of the item's unscaled size.
inline constexpr engine::Vec2 kExperienceLabelPlace{0.5f, 0.67f};

template <MachineView V>
class SlotItem : public engine::Sprite {
public:
    using Symbol = slots::Symbol<typename V::Math>;

    // A symbol id without an entry in symbolFrames, or whose frame is not loaded, gives a logged error and
    // an empty item.
    static SlotItem* create(Symbol s) { return engine::createWithInit<SlotItem>(s); }

    bool init(Symbol s)
    {
        setDirty(false);
        setSymbol(s);
        const auto frame = ViewTables<V>::symbolFrames.find(s.id);
        if (frame == ViewTables<V>::symbolFrames.end()) {
            engine::log(">> no symbol frame for id %d, the item stays empty", s.id);
            Sprite::init();
        } else {
            initWithSpriteFrameName(frame->second);
        }
        if (s.id == V::expId) {
            updateExp(DataCenter::sharedCenter()->getExpBonus());
            setScale(kExperienceItemScale);
        }
        doubleNode = isDoubleHeight<typename V::Math>(s.id);
        if (doubleNode) {
            setAnchorPoint(kDoubleHeightAnchor);
        }
        for (const AnchorFix& fix : V::anchorFixes) {
            if (fix.id == s.id) {
                setAnchorPoint(fix.anchor);
            }
        }
        return true;
    }

    // Replaces the experience label by one showing 10 x value.
    void updateExp(int64_t value)
    {
        removeChildByTag(kExperienceLabelTag);
        int64_t shown = 0;
        if (__builtin_mul_overflow(value, int64_t{10}, &shown)) {
            shown = value < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
        }
        engine::Label* label = engine::Label::createWithBMFont(Util::int2Str(shown), kExperienceFont);
        const engine::Size size = getContentSize();
        label->setPosition(size.width * kExperienceLabelPlace.x, size.height * kExperienceLabelPlace.y);
        addChild(label, 0, kExperienceLabelTag);
    }

    Symbol getSymbol() const { return symbol; }
    // The picture does not change.
    void setSymbol(Symbol s) { symbol = s; }
    bool isDoubleNode() const { return doubleNode; }
    bool isBatchNode() const { return batchNode; }
    void setDirty(bool isDirty) override { dirty = isDirty; }

private:
    bool dirty = false;
    bool batchNode = false;
    bool doubleNode = false;
    Symbol symbol{0, NORMAL};
};

}  // namespace vornhalt::slots
