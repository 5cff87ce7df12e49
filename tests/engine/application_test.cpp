/*
 * Drives an application object through launch, background and foreground, and checks what the base
 * does around the overridden hooks: registering the instance, seeding the random numbers and
 * saving the settings. The tests reach the base through getInstance(), while the derived object
 * counts the hook calls.
 */
#include "engine_test_support.h"
#include "service_test_support.h"

#include "engine/application.h"
#include "engine/file_utils.h"
#include "engine/settings_store.h"

#include <cstdlib>
#include <functional>

namespace {

using enginetest::EngineTest;

using ApplicationTest = EngineTest;

// The private base hides launch() and the other base calls on this type, so tests make them on the
// pointer from getInstance().
class CountingApplication : private engine::Application {
public:
    int launches = 0;
    std::function<void()> onBackground;
    int foregrounds = 0;
    bool applicationDidFinishLaunching() override
    {
        ++launches;
        return true;
    }
    void applicationDidEnterBackground() override
    {
        // Calling an empty std::function throws, so a test that sets no hook needs this check.
        if (onBackground) {
            onBackground();
        }
    }
    void applicationWillEnterForeground() override { ++foregrounds; }
};

TEST_F(ApplicationTest, TheBaseRegistersOneInstanceAndSeedsOncePerProcess)
{
    const char* previous = std::getenv("GAME_SEED");
    // setenv may invalidate the text getenv points to, so it is copied first; afterwards the
    // pointer only tells whether the variable was set.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("GAME_SEED", "5", 1);
    {
        CountingApplication app;
        engine::Application* registered = engine::Application::getInstance();
        ASSERT_NE(registered, nullptr);
        CountingApplication second;
        EXPECT_EQ(engine::Application::getInstance(), registered);
        EXPECT_TRUE(logged("second application instance"));

        EXPECT_TRUE(registered->launch());
        EXPECT_EQ(app.launches, 1);
        const long afterLaunch = lrand48();
        srand48(5);
        EXPECT_EQ(lrand48(), afterLaunch);

        // A second launch in the same process does not seed again.
        srand48(9);
        // Getting the first number of seed 9 again shows that the second launch neither seeded nor
        // drew a number.
        const long expected = lrand48();
        srand48(9);
        registered->launch();
        EXPECT_EQ(lrand48(), expected);
    }
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    if (previous != nullptr) {
        setenv("GAME_SEED", saved.c_str(), 1);
    } else {
        unsetenv("GAME_SEED");
    }
}

TEST_F(ApplicationTest, TheSettingsStoreIsOnDiskBeforeTheBackgroundHookRuns)
{
    service_test::TempFolder folder;
    auto* store = engine::SettingsStore::getInstance();
    store->open(folder.path() + "settings");
    store->setIntegerForKey("rate_counter", 3);

    CountingApplication app;
    std::string onDisk;
    // The file is read inside the hook, so a save made after the hook would leave onDisk without
    // the key.
    app.onBackground = [&] { onDisk = engine::FileUtils::readText(store->getFilePath()).value_or(""); };
    engine::Application::getInstance()->enterBackground();
    EXPECT_NE(onDisk.find("rate_counter"), std::string::npos);
    engine::Application::getInstance()->enterForeground();
    EXPECT_EQ(app.foregrounds, 1);
}

}  // namespace
