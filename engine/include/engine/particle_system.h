// A particle emitter read from a particle file: particles live in world space and are drawn as one batch.
#pragma once

#include "engine/color.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/render_command.h"
#include "engine/texture.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {


class PlistValue;

// What a particle file sets. A value with a variance v is drawn uniformly from value ± v.
struct ParticleSettings {
    static constexpr float DURATION_INFINITY = -1.0f;
    // More live particles than any effect shows; a larger count (a damaged file) is cut to this, logged.
    static constexpr int MAX_PARTICLES = 10000;

    // 0 to MAX_PARTICLES.
    int maxParticles = 0;
    // Seconds of emission after a reset; DURATION_INFINITY emits for ever.
    float duration = DURATION_INFINITY;
    // Particles per second; 0 or less means maxParticles / lifespan.
    float emissionRate = 0.0f;
    // Direction of travel in degrees, counter-clockwise from the x axis (90 is up).
    float angle = 0.0f;
    float angleVariance = 0.0f;
    float speed = 0.0f;
    float speedVariance = 0.0f;
    Vec2 gravity;
    float lifespan = 0.0f;
    float lifespanVariance = 0.0f;
    float startSize = 0.0f;
    float startSizeVariance = 0.0f;
    float finishSize = 0.0f;
    float finishSizeVariance = 0.0f;
    Color4F startColor{0, 0, 0, 0};
    Color4F startColorVariance{0, 0, 0, 0};
    Color4F finishColor{0, 0, 0, 0};
    Color4F finishColorVariance{0, 0, 0, 0};
    // Particles start this far, at most, from the emitter on each axis.
    Vec2 sourcePositionVariance;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    // Resolved next to the particle file first, then through the search paths.
    std::string textureFile;

    // The emission rate in force.
    float particlesPerSecond() const;

    // From the dictionary of a particle file. An absent key keeps the default above: 0 for numbers and
    // colours, for ever for the duration, maxParticles / lifespan for the rate, and the premultiplied-alpha
    // blend.
    static ParticleSettings fromDictionary(const PlistValue& dictionary);
};

class ParticleSystem : public Node {
public:
    // A missing or broken file gives a logged error and an empty system that never emits.
    static ParticleSystem* create(const std::string& particleFile);
    static ParticleSystem* createWithSettings(const ParticleSettings& settings);
    bool initWithFile(const std::string& particleFile);
    bool initWithSettings(const ParticleSettings& settings);

    // No new particles; the live ones finish their lives.
    void stopSystem();
    // Emission starts again from the beginning of its duration.
    void resetSystem();
    // Emitting.
    bool isActive() const { return active_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    // Made from a file that could not be read.
    bool isEmpty() const { return empty_; }

    const ParticleSettings& getSettings() const { return settings_; }
    Texture* getTexture() const { return texture_.get(); }
    const BlendFunc& getBlendFunc() const { return settings_.blend; }
    void setBlendFunc(const BlendFunc& blend) { settings_.blend = blend; }

    // Particles age and emit in the per-frame phase, also while the system is hidden.
    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, std::uint32_t flags) override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        Color4F color;
        Color4F colorPerSecond;
        float size = 0.0f;
        float sizePerSecond = 0.0f;
        float timeToLive = 0.0f;
    };

    void emit(const Vec2& origin);
    void setTexture(Texture* texture);
    void loadTexture(const std::string& particleFile);

    ParticleSettings settings_;
    Retained<Texture> texture_;
    std::string textureKey_;
    std::vector<Particle> particles_;
    std::vector<ParticleQuad> quads_;
    bool active_ = false;
    bool empty_ = false;
    double elapsed_ = 0.0;
    float emissionBudget_ = 0.0f;
};

}  // namespace engine
