// Every particle file has the emitter settings the engine reads and a texture next to it.
#include <gtest/gtest.h>

#include <set>

#include "resources/generated_set.h"
#include "resources/image_file.h"
#include "resources/plist_document.h"

namespace resource_check {
namespace {

// Built once, on the first call, and shared afterwards. The 19 plain names are joined by 4 colour
// prefixes times 4 channels, which makes 35 keys.
const std::vector<std::string>& numericKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> list{
            "maxParticles", "duration", "angle", "angleVariance", "speed", "speedVariance", "gravityx", "gravityy",
            "particleLifespan", "particleLifespanVariance", "startParticleSize", "startParticleSizeVariance",
            "finishParticleSize", "finishParticleSizeVariance", "sourcePositionVariancex", "sourcePositionVariancey",
            "blendFuncSource", "blendFuncDestination", "emitterType"};
        for (const char* prefix : {"startColor", "startColorVariance", "finishColor", "finishColorVariance"}) {
            for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
                list.push_back(std::string(prefix) + channel);
            }
        }
        return list;
    }();
    return keys;
}

// The blend factors a GL ES 2 blend function accepts.
const std::set<int> kBlendFactors{0, 1, 0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x308};

// Runs in two stages: first that the numeric keys exist, then that their values make sense. A
// failed ASSERT leaves only this function, so the calling loop still goes on to the next particle
// file, and the trace puts the entry's path on each failure.
void checkParticleFile(const ParticleEntry& entry) {
    SCOPED_TRACE(entry.path);
    std::string error;
    const auto file = readPlist(generatedPath(entry.path), error);
    ASSERT_TRUE(file) << error;
    bool complete = true;
    for (const auto& key : numericKeys()) {
        const PlistValue* value = file->member(key);
        const bool present = value != nullptr && value->isNumber();
        EXPECT_TRUE(present) << key;
        // Keeps going after a missing key, so one run names every absent setting.
        complete = complete && present;
    }
    // The lines below dereference member() without a null check, which holds only when every
    // numeric key was found.
    if (!complete) {
        return;
    }
    EXPECT_GT(file->member("maxParticles")->number(), 0);
    EXPECT_GT(file->member("particleLifespan")->number(), 0);
    // Either exactly -1 or a positive time passes. Zero and other negative values fail.
    const double duration = file->member("duration")->number();
    EXPECT_TRUE(duration == -1.0 || duration > 0.0) << "duration " << duration;
    EXPECT_TRUE(kBlendFactors.count(static_cast<int>(file->member("blendFuncSource")->number())));
    EXPECT_TRUE(kBlendFactors.count(static_cast<int>(file->member("blendFuncDestination")->number())));
    // Only the base colours are held to 0..1. Their variances just have to be numbers.
    for (const char* prefix : {"startColor", "finishColor"}) {
        for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
            const double value = file->member(std::string(prefix) + channel)->number();
            EXPECT_TRUE(value >= 0.0 && value <= 1.0) << prefix << channel << " " << value;
        }
    }

    const PlistValue* texture = file->member("textureFileName");
    ASSERT_TRUE(texture != nullptr && texture->kind == PlistValue::Kind::String);
    // The plist names its texture relative to its own folder, while the list holds the path with
    // the folder, so the folder is put in front before comparing. A mismatch does not stop the
    // check: the picture the plist names is still opened.
    EXPECT_EQ(directoryOf(entry.path) + "/" + texture->text, entry.texture);
    const auto image = readPng(generatedPath(directoryOf(entry.path) + "/" + texture->text), error);
    ASSERT_TRUE(image) << error;
    EXPECT_TRUE(image->anyVisiblePixel());
}

TEST(GeneratedParticles, EveryParticleFileHasTheEmitterSettingsAndItsTexture) {
    const auto& list = listedResources();
    // Without this an empty list would pass, since the loop would check nothing.
    ASSERT_FALSE(list.particles.empty());
    for (const auto& particle : list.particles) {
        checkParticleFile(particle);
    }
}

}  // namespace
}  // namespace resource_check
