// A bar-type progress timer: draws the part of a sprite that its percentage, midpoint and change rate give.
#pragma once

#include "engine/bar_span.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/progress_target.h"
#include "engine/sprite.h"

namespace engine {


class ProgressTimer : public Node, public ProgressTarget {
public:
    // The only kind of timer the game draws.
    enum class Type { BAR };

    // Anchor (0.5, 0.5); the content size is the sprite's. The timer holds the sprite but does not add it
    // as a child: it draws the sprite's picture in its own place.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }

    // Where the bar grows from, as fractions of the sprite on each axis.
    void setMidpoint(const Vec2& midpoint) { midpoint_ = midpoint; }
    const Vec2& getMidpoint() const { return midpoint_; }
    // Per axis: 1 where the percentage changes the filled length, 0 where the sprite is always whole.
    void setBarChangeRate(const Vec2& rate) { barChangeRate_ = rate; }
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    // Clamped to [0, 100]. Progress actions drive it.
    float getPercentage() const override { return percentage_; }
    void setPercentage(float percentage) override;

    // The filled part, as fractions of the sprite on each axis.
    BarFill getFill() const { return barFill(midpoint_, barChangeRate_, percentage_); }

    // The sprite's picture cut to the filled part: corners and texture coordinates both. Its colour and
    // opacity are the sprite's, multiplied by the timer's.
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

private:
    Retained<Sprite> sprite_;
    Type type_ = Type::BAR;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    float percentage_ = 0.0f;
};

}  // namespace engine
