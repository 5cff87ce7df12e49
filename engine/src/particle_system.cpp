#include "engine/particle_system.h"

#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine_random.h"
#include "frame_tick.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace engine {

namespace {

float vary(float value, float variance)
{
    return value + variance * detail::EngineRandom::instance().minusOneToOne();
}

Color4F varyColor(const Color4F& color, const Color4F& variance)
{
    return Color4F(std::clamp(vary(color.r, variance.r), 0.0f, 1.0f), std::clamp(vary(color.g, variance.g), 0.0f, 1.0f),
                   std::clamp(vary(color.b, variance.b), 0.0f, 1.0f), std::clamp(vary(color.a, variance.a), 0.0f, 1.0f));
}

std::uint8_t toByte(float channel)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

float ParticleSettings::particlesPerSecond() const
{
    if (emissionRate > 0.0f) {
        return emissionRate;
    }
    return lifespan > 0.0f ? static_cast<float>(maxParticles) / lifespan : 0.0f;
}

ParticleSystem* ParticleSystem::createWithSettings(const ParticleSettings& settings)
{
    auto* system = new (std::nothrow) ParticleSystem();
    if (system == nullptr || !system->initWithSettings(settings)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem::~ParticleSystem()
{
    setTexture(nullptr);
}

bool ParticleSystem::initWithSettings(const ParticleSettings& settings)
{
    if (!Node::init()) {
        return false;
    }
    settings_ = settings;
    settings_.maxParticles = std::max(settings_.maxParticles, 0);
    particles_.reserve(static_cast<std::size_t>(settings_.maxParticles));
    active_ = true;
    return true;
}

void ParticleSystem::setTexture(Texture* texture)
{
    assignRetained(texture_, texture);
    textureKey_ = texture_ != nullptr ? texture_->getKey() : std::string();
}

void ParticleSystem::stopSystem()
{
    active_ = false;
}

void ParticleSystem::resetSystem()
{
    active_ = true;
    elapsed_ = 0.0;
    emissionBudget_ = 0.0f;
}

void ParticleSystem::onEnter()
{
    scheduleUpdate();
    Node::onEnter();
}

void ParticleSystem::update(float dt)
{
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& particle = particles_[i];
        particle.timeToLive -= dt;
        if (particle.timeToLive <= 0.0f) {
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        particle.velocity += settings_.gravity * dt;
        particle.position += particle.velocity * dt;
        particle.color.r += particle.colorPerSecond.r * dt;
        particle.color.g += particle.colorPerSecond.g * dt;
        particle.color.b += particle.colorPerSecond.b * dt;
        particle.color.a += particle.colorPerSecond.a * dt;
        particle.size = std::max(0.0f, particle.size + particle.sizePerSecond * dt);
        ++i;
    }
    if (!active_) {
        return;
    }
    elapsed_ += dt;
    emissionBudget_ += dt * settings_.particlesPerSecond();
    const std::size_t capacity = static_cast<std::size_t>(settings_.maxParticles);
    const Vec2 origin = getNodeToWorldTransform().transformPoint(Vec2::ZERO);
    while (emissionBudget_ >= 1.0f && particles_.size() < capacity) {
        emit(origin);
        emissionBudget_ -= 1.0f;
    }
    // A full system does not save up particles for later.
    emissionBudget_ = std::min(emissionBudget_, 1.0f);
    if (settings_.duration >= 0.0f && elapsed_ >= settings_.duration - detail::kDeadlineTolerance) {
        active_ = false;
    }
}

void ParticleSystem::emit(const Vec2& origin)
{
    const float lifespan = vary(settings_.lifespan, settings_.lifespanVariance);
    if (lifespan <= 0.0f) {
        return;
    }
    Particle particle;
    particle.timeToLive = lifespan;
    particle.position = Vec2(vary(origin.x, settings_.sourcePositionVariance.x),
                             vary(origin.y, settings_.sourcePositionVariance.y));
    const float radians = vary(settings_.angle, settings_.angleVariance) * std::numbers::pi_v<float> / 180.0f;
    const float speed = vary(settings_.speed, settings_.speedVariance);
    particle.velocity = Vec2(std::cos(radians), std::sin(radians)) * speed;
    particle.size = std::max(0.0f, vary(settings_.startSize, settings_.startSizeVariance));
    const float finishSize = std::max(0.0f, vary(settings_.finishSize, settings_.finishSizeVariance));
    particle.sizePerSecond = (finishSize - particle.size) / lifespan;
    particle.color = varyColor(settings_.startColor, settings_.startColorVariance);
    const Color4F finish = varyColor(settings_.finishColor, settings_.finishColorVariance);
    particle.colorPerSecond = Color4F((finish.r - particle.color.r) / lifespan, (finish.g - particle.color.g) / lifespan,
                                      (finish.b - particle.color.b) / lifespan, (finish.a - particle.color.a) / lifespan);
    particles_.push_back(particle);
}

void ParticleSystem::draw(Renderer* renderer, const Mat4& /*transform*/, std::uint32_t /*flags*/)
{
    if (particles_.empty()) {
        return;
    }
    quads_.clear();
    const std::uint8_t opacity = getDisplayedOpacity();
    for (const Particle& particle : particles_) {
        const float half = particle.size / 2.0f;
        const Vec2& p = particle.position;
        ParticleQuad quad;
        quad.corners = {Vec2(p.x - half, p.y - half), Vec2(p.x + half, p.y - half), Vec2(p.x + half, p.y + half),
                        Vec2(p.x - half, p.y + half)};
        quad.color = Color4B(toByte(particle.color.r), toByte(particle.color.g), toByte(particle.color.b),
                             static_cast<std::uint8_t>(toByte(particle.color.a) * opacity / 255));
        quads_.push_back(quad);
    }
    ParticleBatchCommand command;
    command.globalZ = getGlobalZOrder();
    command.texture = texture_;
    command.textureKey = textureKey_;
    command.particles = quads_;
    command.blend = settings_.blend;
    renderer->addCommand(command);
}

}  // namespace engine
