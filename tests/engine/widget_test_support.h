// Shared fixture of the widget tests: a fresh engine whose resource root is a temporary folder that the test
// fills with small images and text files, and helpers to read what a frame drew.
#pragma once

#include "engine_test_support.h"

#include "engine/file_utils.h"
#include "engine/service_test_support.h"
#include "support/png_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {

class WidgetTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(resources.path());
    }

    // A PNG of the given size below the resource root; every pixel opaque grey.
    void writePng(const std::string& name, int width, int height)
    {
        const std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 128);
        const std::vector<std::uint8_t> png = testsupport::pngOf(width, height, rgba);
        ASSERT_FALSE(png.empty());
        writeFile(name, std::string(png.begin(), png.end()));
    }

    void writeFile(const std::string& name, const std::string& content)
    {
        const std::string path = resources.path() + name;
        ASSERT_TRUE(engine::FileUtils::createDirectories(path.substr(0, path.rfind('/'))));
        ASSERT_TRUE(engine::FileUtils::writeFile(path, content));
    }

    std::string fullPath(const std::string& name) const { return resources.path() + name; }

    std::size_t linesContaining(const std::string& part) const
    {
        std::size_t count = 0;
        for (const std::string& line : logLines) {
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    service_test::TempFolder resources;
};

// Corners compared within a small tolerance (rotations go through sin and cos).
inline void expectCornersNear(const engine::Corners& actual, const engine::Corners& expected, const char* what)
{
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4) << what << " corner " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4) << what << " corner " << i;
    }
}

}  // namespace enginetest
