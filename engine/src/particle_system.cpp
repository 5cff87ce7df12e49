/*
 * Simulates and draws a particle emitter whose settings come from a property list file or from the
 * caller. In update, living particles age and move first, then emit adds new ones out of a budget
 * that grows with time; draw turns the living ones into quads for one renderer command. Positions
 * are in world space from birth, so emitted particles stay behind when the node moves. The active_
 * flag governs emission alone: once it is cleared, the remaining particles live out their time.
 */
#include "engine/particle_system.h"

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/plist.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "engine_random.h"
#include "frame_tick.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// With value 10, variance 2 and a draw of -0.5 the result is 9. Nothing is clamped here, so
// callers apply the limits they need.
float vary(float value, float variance)
{
    return value + variance * detail::EngineRandom::instance().minusOneToOne();
}

Color4F varyColor(const Color4F& color, const Color4F& variance)
{
    return Color4F(std::clamp(vary(color.r, variance.r), 0.0f, 1.0f), std::clamp(vary(color.g, variance.g), 0.0f, 1.0f),
                   std::clamp(vary(color.b, variance.b), 0.0f, 1.0f), std::clamp(vary(color.a, variance.a), 0.0f, 1.0f));
}

float number(const PlistValue& dictionary, std::string_view key, float fallback)
{
    const PlistValue* value = dictionary.find(key);
    return value != nullptr ? value->asFloat(fallback) : fallback;
}

Color4F color(const PlistValue& dictionary, const std::string& prefix)
{
    return Color4F(number(dictionary, prefix + "Red", 0.0f), number(dictionary, prefix + "Green", 0.0f),
                   number(dictionary, prefix + "Blue", 0.0f), number(dictionary, prefix + "Alpha", 0.0f));
}

// The count of a file or of the game's settings, within 0 to MAX_PARTICLES; anything else is logged.
int boundedParticleCount(double count)
{
    // NaN becomes 0 first, since clamp needs ordered values; it still differs from count below and
    // is logged. A fraction within the range, such as 10.5, passes without a log and is cut to 10
    // by the cast.
    const double bounded = std::clamp(std::isnan(count) ? 0.0 : count, 0.0,
                                      static_cast<double>(ParticleSettings::MAX_PARTICLES));
    if (bounded != count) {
        log("particle system: maxParticles %g is outside 0 to %d; %g used", count, ParticleSettings::MAX_PARTICLES,
            bounded);
    }
    return static_cast<int>(bounded);
}

std::uint8_t toByte(float channel)
{
    // Rounds to the nearest step: 0.5 * 255 = 127.5 becomes 128. The clamp is needed because the
    // additions in update can carry a channel slightly out of range.
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

float ParticleSettings::particlesPerSecond() const
{
    // An explicit rate wins. Without one, the system is meant to fill up within one lifespan: 200
    // particles living 4 seconds give 50 per second. A lifespan of 0 gives a rate of 0 and avoids
    // the division.
    if (emissionRate > 0.0f) {
        return emissionRate;
    }
    return lifespan > 0.0f ? static_cast<float>(maxParticles) / lifespan : 0.0f;
}

ParticleSettings ParticleSettings::fromDictionary(const PlistValue& dictionary)
{
    ParticleSettings settings;
    const PlistValue* count = dictionary.find("maxParticles");
    // Read as a double so that boundedParticleCount sees an oversized number before it is cut to
    // int. A file without a count gets 0 and emits nothing.
    settings.maxParticles = count != nullptr ? boundedParticleCount(count->asDouble(0.0)) : 0;
    settings.duration = number(dictionary, "duration", DURATION_INFINITY);
    settings.emissionRate = number(dictionary, "emissionRate", 0.0f);
    settings.angle = number(dictionary, "angle", 0.0f);
    settings.angleVariance = number(dictionary, "angleVariance", 0.0f);
    settings.speed = number(dictionary, "speed", 0.0f);
    settings.speedVariance = number(dictionary, "speedVariance", 0.0f);
    settings.gravity = Vec2(number(dictionary, "gravityx", 0.0f), number(dictionary, "gravityy", 0.0f));
    settings.lifespan = number(dictionary, "particleLifespan", 0.0f);
    settings.lifespanVariance = number(dictionary, "particleLifespanVariance", 0.0f);
    settings.startSize = number(dictionary, "startParticleSize", 0.0f);
    settings.startSizeVariance = number(dictionary, "startParticleSizeVariance", 0.0f);
    settings.finishSize = number(dictionary, "finishParticleSize", 0.0f);
    settings.finishSizeVariance = number(dictionary, "finishParticleSizeVariance", 0.0f);
    settings.startColor = color(dictionary, "startColor");
    settings.startColorVariance = color(dictionary, "startColorVariance");
    settings.finishColor = color(dictionary, "finishColor");
    settings.finishColorVariance = color(dictionary, "finishColorVariance");
    settings.sourcePositionVariance =
        Vec2(number(dictionary, "sourcePositionVariancex", 0.0f), number(dictionary, "sourcePositionVariancey", 0.0f));
    const PlistValue* source = dictionary.find("blendFuncSource");
    const PlistValue* destination = dictionary.find("blendFuncDestination");
    settings.blend.src = source != nullptr ? static_cast<std::uint32_t>(source->asInt(BLEND_ONE)) : BLEND_ONE;
    settings.blend.dst = destination != nullptr ? static_cast<std::uint32_t>(destination->asInt(BLEND_ONE_MINUS_SRC_ALPHA))
                                                : BLEND_ONE_MINUS_SRC_ALPHA;
    if (const PlistValue* texture = dictionary.find("textureFileName")) {
        settings.textureFile = texture->asString();
    }
    return settings;
}

ParticleSystem* ParticleSystem::create(const std::string& particleFile)
{
    return createWith<ParticleSystem>([&](ParticleSystem& system) { return system.initWithFile(particleFile); });
}

ParticleSystem* ParticleSystem::createWithSettings(const ParticleSettings& settings)
{
    return createWith<ParticleSystem>([&](ParticleSystem& system) { return system.initWithSettings(settings); });
}

bool ParticleSystem::initWithSettings(const ParticleSettings& settings)
{
    if (!Node::init()) {
        return false;
    }
    settings_ = settings;
    // Settings passed to createWithSettings have not been through fromDictionary, so the count is
    // bounded here as well. It is also the capacity that update respects, so the reserved storage
    // does not have to grow.
    settings_.maxParticles = boundedParticleCount(settings_.maxParticles);
    particles_.reserve(static_cast<std::size_t>(settings_.maxParticles));
    active_ = true;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& particleFile)
{
    const std::optional<PlistValue> file = readPlistFile(particleFile);
    if (!file || !file->isDict()) {
        if (file) {
            log("particle file %s: not a dictionary", particleFile.c_str());
        }
        // An unusable file still gives a node, marked empty and inactive. active_ must be cleared
        // after initWithSettings, which sets it. readPlistFile logs its own failures, so the wrong
        // root type is the one case logged here.
        empty_ = true;
        if (!initWithSettings(ParticleSettings())) {
            return false;
        }
        active_ = false;
        return true;
    }
    if (!initWithSettings(ParticleSettings::fromDictionary(*file))) {
        return false;
    }
    loadTexture(particleFile);
    return true;
}

void ParticleSystem::loadTexture(const std::string& particleFile)
{
    const std::string& name = settings_.textureFile;
    if (name.empty()) {
        log("particle file %s: no texture named", particleFile.c_str());
        return;
    }
    // Next to the particle file first, then through the search paths.
    FileUtils* files = FileUtils::getInstance();
    const std::string filePath = files->findFullPath(particleFile);
    const std::size_t slash = filePath.rfind('/');
    const std::string besideFile = slash != std::string::npos ? filePath.substr(0, slash + 1) + name : std::string();
    // For a particle file found at fx/fire.plist and the texture spark.png, fx/spark.png is tried
    // first. A name that starts with a slash skips this step.
    const bool beside = !besideFile.empty() && name.front() != '/' && FileUtils::isFileExist(besideFile);
    setTexture(TextureCache::getInstance()->addImage(beside ? besideFile : name));
}

void ParticleSystem::setTexture(Texture* texture)
{
    texture_.reset(texture);
    textureKey_ = texture_ != nullptr ? texture_->getKey() : std::string();
}

void ParticleSystem::stopSystem()
{
    active_ = false;
}

// Starts emission again from time zero; particles still alive are kept.
void ParticleSystem::resetSystem()
{
    active_ = true;
    elapsed_ = 0.0;
    emissionBudget_ = 0.0f;
}

void ParticleSystem::onEnter()
{
    // running_ is still false on a first entry, so the update is registered paused and the resume
    // in Node::onEnter starts it.
    scheduleUpdate();
    Node::onEnter();
}

void ParticleSystem::update(float dt)
{
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& particle = particles_[i];
        particle.timeToLive -= dt;
        if (particle.timeToLive <= 0.0f) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. i stays put because the moved particle has not been aged yet.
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
    // The fraction left over carries into the next update: 50 per second at a dt of 0.05 adds 2.5,
    // so two particles are emitted and 0.5 remains.
    emissionBudget_ += dt * settings_.particlesPerSecond();
    const std::size_t capacity = static_cast<std::size_t>(settings_.maxParticles);
    const Vec2 origin = getNodeToWorldTransform().transformPoint(Vec2::ZERO);
    while (emissionBudget_ >= 1.0f && particles_.size() < capacity) {
        emit(origin);
        emissionBudget_ -= 1.0f;
    }
    // A full system does not save up particles for later.
    emissionBudget_ = std::min(emissionBudget_, 1.0f);
    // A negative duration runs without end. The test follows the emission, so a duration of 0
    // still gets one update of it. The tolerance keeps rounding in the summed dt from costing an
    // extra frame.
    if (settings_.duration >= 0.0f && elapsed_ >= settings_.duration - detail::kDeadlineTolerance) {
        active_ = false;
    }
}

void ParticleSystem::emit(const Vec2& origin)
{
    const float lifespan = vary(settings_.lifespan, settings_.lifespanVariance);
    // A variance larger than the lifespan can bring the result to 0 or less. No particle is made
    // then, which also protects the divisions below; update still spends the budget, so its loop
    // ends.
    if (lifespan <= 0.0f) {
        return;
    }
    Particle particle;
    particle.timeToLive = lifespan;
    particle.position = Vec2(vary(origin.x, settings_.sourcePositionVariance.x),
                             vary(origin.y, settings_.sourcePositionVariance.y));
    // The angle is in degrees, counter-clockwise from the x axis, unlike a node's rotation: 90
    // gives (0, 1) times the speed.
    const float radians = vary(settings_.angle, settings_.angleVariance) * std::numbers::pi_v<float> / 180.0f;
    const float speed = vary(settings_.speed, settings_.speedVariance);
    particle.velocity = Vec2(std::cos(radians), std::sin(radians)) * speed;
    particle.size = std::max(0.0f, vary(settings_.startSize, settings_.startSizeVariance));
    const float finishSize = std::max(0.0f, vary(settings_.finishSize, settings_.finishSizeVariance));
    // The rate is spread over this particle's own lifespan: from size 10 to 4 in 2 seconds it is
    // -3 per second, so the finish size is reached as the particle dies.
    particle.sizePerSecond = (finishSize - particle.size) / lifespan;
    particle.color = varyColor(settings_.startColor, settings_.startColorVariance);
    const Color4F finish = varyColor(settings_.finishColor, settings_.finishColorVariance);
    particle.colorPerSecond = Color4F((finish.r - particle.color.r) / lifespan, (finish.g - particle.color.g) / lifespan,
                                      (finish.b - particle.color.b) / lifespan, (finish.a - particle.color.a) / lifespan);
    particles_.push_back(particle);
}

void ParticleSystem::draw(Renderer* renderer, const Mat4& /*transform*/, std::uint32_t /*flags*/)
{
    // Without particles no command is sent. The transform parameter goes unused because the
    // positions are already in world space.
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
        // The displayed opacity scales alpha alone: an alpha byte of 200 at opacity 128 gives 200
        // * 128 / 255 = 100.
        quad.color = Color4B(toByte(particle.color.r), toByte(particle.color.g), toByte(particle.color.b),
                             static_cast<std::uint8_t>(toByte(particle.color.a) * opacity / 255));
        quads_.push_back(quad);
    }
    ParticleBatchCommand command;
    command.globalZ = getGlobalZOrder();
    command.texture = texture_.get();
    command.textureKey = textureKey_;
    command.particles = quads_;
    command.blend = settings_.blend;
    renderer->addCommand(command);
}

}  // namespace engine
