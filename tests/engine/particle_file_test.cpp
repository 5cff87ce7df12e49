/*
 * Loads particle systems from plist files and checks the settings, texture and log lines that
 * result. Each test writes its files into a temporary folder that serves as the resource root,
 * creates a system by relative name and compares what it reads back. Where emission matters, the
 * system is added to a running scene and stepped. Damaged input must still yield a usable object,
 * so those tests look at the log as well as the state.
 */
#include "engine_test_support.h"
#include "service_test_support.h"

#include "engine/file_utils.h"
#include "engine/particle_system.h"
#include "engine/texture.h"
#include "support/png_encoder.h"

#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using engine::FileUtils;
using engine::ParticleSettings;
using engine::ParticleSystem;
using engine::Vec2;
namespace headless = engine::headless;

// An opaque white picture.
std::string whitePngOf(int width, int height)
{
    // Four bytes per pixel, all at their maximum, so a 4 by 4 picture takes 64 bytes.
    const std::vector<std::uint8_t> white(static_cast<std::size_t>(width * height * 4), 255);
    const std::vector<std::uint8_t> png = testsupport::pngOf(width, height, white);
    return {png.begin(), png.end()};
}

std::string plistOf(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries +
           "</dict>\n</plist>\n";
}

// Provides the folder and three pictures. Their widths 4, 2 and 8 differ, so the width of a loaded
// texture tells which file it came from.
class ParticleFileTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        FileUtils::getInstance()->setResourceRoot(temp.path());
        // spark.png exists beside the particle files and at the root, whereas shared.png exists at
        // the root alone. The first pair tests precedence, the other the fallback.
        write("qv/psx/spark.png", whitePngOf(4, 4));
        write("spark.png", whitePngOf(2, 2));
        write("shared.png", whitePngOf(8, 8));
    }

    void write(const std::string& name, const std::string& bytes)
    {
        // Plain concatenation, so the folder's path has to end with a slash. For a bare name such
        // as spark.png the part up to the last slash is the folder itself.
        const std::string path = temp.path() + name;
        // A failed ASSERT leaves this helper but not the calling test, which goes on and is
        // reported as failed.
        ASSERT_TRUE(FileUtils::createDirectories(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(FileUtils::writeFile(path, bytes));
    }

    // GoogleTest builds a new fixture object for each test, so each has a TempFolder of its own.
    service_test::TempFolder temp;
};

TEST_F(ParticleFileTest, ReadsTheEmitterKeysAndFindsTheTextureBesideTheFile)
{
    // Mixes integer and real entries and gives variances for single colour channels, so that both
    // number forms and partly given colours are read.
    write("qv/psx/burst.plist",
          plistOf("<key>maxParticles</key><integer>80</integer>\n"
                  "<key>duration</key><real>0.6</real>\n"
                  "<key>emissionRate</key><real>50</real>\n"
                  "<key>angle</key><real>90.0</real><key>angleVariance</key><real>45.0</real>\n"
                  "<key>speed</key><real>260</real><key>speedVariance</key><real>60</real>\n"
                  "<key>gravityx</key><real>3</real><key>gravityy</key><real>-420</real>\n"
                  "<key>particleLifespan</key><real>1.2</real><key>particleLifespanVariance</key><real>0.3</real>\n"
                  "<key>startParticleSize</key><real>26</real><key>startParticleSizeVariance</key><real>6</real>\n"
                  "<key>finishParticleSize</key><real>14</real><key>finishParticleSizeVariance</key><real>2</real>\n"
                  "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.85</real>\n"
                  "<key>startColorBlue</key><real>0.2</real><key>startColorAlpha</key><real>1</real>\n"
                  "<key>startColorVarianceBlue</key><real>0.1</real>\n"
                  "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0.7</real>\n"
                  "<key>finishColorBlue</key><real>0.1</real><key>finishColorAlpha</key><real>0</real>\n"
                  "<key>finishColorVarianceGreen</key><real>0.05</real>\n"
                  "<key>sourcePositionVariancex</key><real>40</real>\n"
                  "<key>sourcePositionVariancey</key><real>8</real>\n"
                  "<key>blendFuncSource</key><integer>770</integer>\n"
                  "<key>blendFuncDestination</key><integer>1</integer>\n"
                  "<key>textureFileName</key><string>spark.png</string>\n"));
    engine::Scene* scene = startScene();
    ParticleSystem* system = ParticleSystem::create("qv/psx/burst.plist");
    // Fatal, because the lines below dereference the system.
    ASSERT_NE(system, nullptr);
    EXPECT_FALSE(system->isEmpty());
    const ParticleSettings& s = system->getSettings();
    EXPECT_EQ(s.maxParticles, 80);
    EXPECT_FLOAT_EQ(s.duration, 0.6f);
    // The stated emissionRate wins. A rate derived from 80 particles over 1.2 seconds would be
    // about 66.7.
    EXPECT_FLOAT_EQ(s.particlesPerSecond(), 50.0f);
    EXPECT_FLOAT_EQ(s.angle, 90.0f);
    EXPECT_FLOAT_EQ(s.angleVariance, 45.0f);
    EXPECT_FLOAT_EQ(s.speed, 260.0f);
    EXPECT_FLOAT_EQ(s.speedVariance, 60.0f);
    EXPECT_EQ(s.gravity, Vec2(3, -420));
    EXPECT_FLOAT_EQ(s.lifespan, 1.2f);
    EXPECT_FLOAT_EQ(s.lifespanVariance, 0.3f);
    EXPECT_FLOAT_EQ(s.startSize, 26.0f);
    EXPECT_FLOAT_EQ(s.startSizeVariance, 6.0f);
    EXPECT_FLOAT_EQ(s.finishSize, 14.0f);
    EXPECT_FLOAT_EQ(s.finishSizeVariance, 2.0f);
    EXPECT_EQ(s.startColor, engine::Color4F(1, 0.85f, 0.2f, 1));
    // Channels whose key is absent stay at 0, here all but blue.
    EXPECT_EQ(s.startColorVariance, engine::Color4F(0, 0, 0.1f, 0));
    EXPECT_EQ(s.finishColor, engine::Color4F(1, 0.7f, 0.1f, 0));
    EXPECT_EQ(s.finishColorVariance, engine::Color4F(0, 0.05f, 0, 0));
    EXPECT_EQ(s.sourcePositionVariance, Vec2(40, 8));
    EXPECT_EQ(s.blend, (engine::BlendFunc{engine::BLEND_SRC_ALPHA, engine::BLEND_ONE}));
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getKey(), temp.path() + "qv/psx/spark.png");
    EXPECT_EQ(system->getTexture()->getWidth(), 4) << "the one beside the file, not the one at the root";

    scene->addChild(system);
    // At 50 particles a second, three frames are worth 2.5, enough for a first one. They also stay
    // well within the duration of 0.6 seconds, so the system is still active.
    headless::step(3);
    EXPECT_TRUE(system->isActive());
    EXPECT_GT(system->getParticleCount(), 0u);
    const auto& batches = headless::renderer().particleBatches();
    // Fatal, since the next lines index the first batch. They confirm that the texture and blend
    // mode of the file reach the renderer, not just the settings.
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].textureKey, temp.path() + "qv/psx/spark.png");
    EXPECT_EQ(batches[0].blend, s.blend);
}

TEST_F(ParticleFileTest, AbsentKeysTakeTheirDefaultsAndTheTextureMayComeFromTheSearchPaths)
{
    write("qv/psx/plain.plist", plistOf("<key>maxParticles</key><integer>30</integer>\n"
                                        "<key>particleLifespan</key><real>1.5</real>\n"
                                        "<key>textureFileName</key><string>shared.png</string>\n"));
    ParticleSystem* system = ParticleSystem::create("qv/psx/plain.plist");
    const ParticleSettings& s = system->getSettings();
    EXPECT_EQ(s.duration, ParticleSettings::DURATION_INFINITY);
    // No emissionRate is given, so the rate follows from the count and the lifespan: 30 / 1.5 =
    // 20, which keeps the system just full.
    EXPECT_FLOAT_EQ(s.particlesPerSecond(), 20.0f);
    EXPECT_EQ(s.blend, engine::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_EQ(s.gravity, Vec2::ZERO);
    EXPECT_EQ(s.startColor, engine::Color4F(0, 0, 0, 0));
    ASSERT_NE(system->getTexture(), nullptr);
    // Nothing named shared.png lies beside the plist, so a width of 8 means that the lookup went
    // on to the root.
    EXPECT_EQ(system->getTexture()->getWidth(), 8);
}

TEST_F(ParticleFileTest, AnUnusableFileGivesAnEmptySystemThatNeverEmits)
{
    // The integer element is not closed, so this is not well-formed XML. The next file is well
    // formed, but its top level is an array.
    write("qv/psx/broken.plist", "<plist><dict><key>maxParticles</key><integer>3</dict>");
    write("qv/psx/list.plist", "<plist><array><integer>3</integer></array></plist>");
    // Valid settings with a texture that does not exist. This system is not empty and does emit,
    // just without a texture.
    write("qv/psx/blank.plist", plistOf("<key>maxParticles</key><integer>60</integer>\n"
                                        "<key>particleLifespan</key><real>1</real>\n"
                                        "<key>textureFileName</key><string>missing.png</string>\n"));
    struct Case {
        const char* file;
        bool empty;
        // A piece of text that has to appear in the log, enough to identify the file or the
        // reason.
        const char* logLine;
    };
    const Case cases[] = {
        {"qv/psx/absent.plist", true, "qv/psx/absent.plist"},
        {"qv/psx/broken.plist", true, "broken.plist"},
        {"qv/psx/list.plist", true, "not a dictionary"},
        {"qv/psx/blank.plist", false, "missing.png"},
    };
    engine::Scene* scene = startScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Cleared for each case, so that a line logged by an earlier one cannot satisfy the check.
        logLines.clear();
        ParticleSystem* system = ParticleSystem::create(c.file);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->isEmpty(), c.empty);
        EXPECT_TRUE(logged(c.logLine));
        EXPECT_EQ(system->getTexture(), nullptr);
        scene->addChild(system);
        // Ten frames are plenty for the one usable case, which emits 60 / 1 = 60 particles a
        // second, about one per frame.
        headless::step(10);
        EXPECT_EQ(system->getParticleCount() > 0, !c.empty);
        EXPECT_EQ(system->isActive(), !c.empty);
        system->removeFromParent();
    }
}

// A damaged count must not take the game down: it is reported, and the system keeps a bounded size.
TEST_F(ParticleFileTest, AnImpossibleParticleCountIsReportedAndBounded)
{
    // Too large a count, a real far beyond the range of int, a negative one and a text that can
    // parse as NaN. NaN compares false with both bounds, so a plain clamp would let it pass.
    const char* counts[] = {"<integer>2000000000</integer>", "<real>1e30</real>", "<real>-5</real>",
                            "<string>nan</string>"};
    for (const char* count : counts) {
        SCOPED_TRACE(count);
        write("qv/psx/huge.plist", plistOf(std::string("<key>maxParticles</key>") + count +
                                           "<key>particleLifespan</key><real>1</real>\n"
                                           "<key>textureFileName</key><string>spark.png</string>\n"));
        // Each round overwrites the same file and then clears the log, so the report checked below
        // comes from this round's create.
        logLines.clear();
        ParticleSystem* system = ParticleSystem::create("qv/psx/huge.plist");
        ASSERT_NE(system, nullptr);
        // The checks fix the range and not the exact count, which leaves open whether a bad value
        // becomes a bound or a default.
        EXPECT_GE(system->getSettings().maxParticles, 0);
        EXPECT_LE(system->getSettings().maxParticles, ParticleSettings::MAX_PARTICLES);
        EXPECT_TRUE(logged("maxParticles")) << "the file's value is reported";
    }
}

}  // namespace
