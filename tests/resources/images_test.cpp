// Every picture the game loads by file name exists, decodes and has the size its layout expects.
#include <gtest/gtest.h>

#include "resources/generated_set.h"
#include "resources/image_file.h"

namespace resource_check {
namespace {

TEST(GeneratedImages, EveryListedImageDecodesAtItsListedSize) {
    const auto& list = listedResources();
    ASSERT_FALSE(list.images.empty());
    for (const auto& entry : list.images) {
        std::string error;
        const auto image = readPng(generatedPath(entry.name), error);
        if (!image) {
            ADD_FAILURE() << error;
            continue;
        }
        EXPECT_EQ(image->width, entry.width) << entry.name;
        EXPECT_EQ(image->height, entry.height) << entry.name;
        EXPECT_TRUE(image->anyVisiblePixel()) << entry.name << " is fully transparent";
    }
}

}  // namespace
}  // namespace resource_check
