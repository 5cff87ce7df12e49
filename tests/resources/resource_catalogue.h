// Reads tools/resources.list, the list of every resource the game loads, for the resource checks.
#pragma once

#include <string>
#include <vector>

namespace resource_check {

struct PictureEntry {
    std::string name;
    int width = 0;
    int height = 0;
};

struct SheetEntry {
    std::string path;
    std::string texture;
    int format = 0;
    std::vector<PictureEntry> frames;
};

struct FontEntry {
    std::string path;
    int size = 0;
};

struct ParticleEntry {
    std::string path;
    std::string texture;
};

struct SoundEntry {
    std::string name;
    int lengthMs = 0;
};

struct ResourceCatalogue {
    std::vector<PictureEntry> images;
    std::vector<SheetEntry> sheets;
    std::vector<FontEntry> fonts;
    std::vector<ParticleEntry> particles;
    std::vector<SoundEntry> sounds;
    std::vector<std::string> errors;  // one text per line that could not be read
};

ResourceCatalogue parseCatalogue(const std::string& text);
ResourceCatalogue readCatalogue(const std::string& path);

// Where the build put the list and the generated set.
std::string catalogueFile();
std::string resourceRoot();

}  // namespace resource_check
