// Holds the entries of one pack beside the installed files until every entry is checked, then moves them in
// together: a failure at any point leaves the installed pack as it was.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vornalt::extension2 {

class PackStaging {
public:
    // makeFolder creates a folder with every missing level; true when it exists afterwards.
    PackStaging(std::string storagePath, std::function<bool(const std::string&)> makeFolder);
    // Removes the stage with whatever it still holds (after a commit: the replaced files).
    ~PackStaging();
    PackStaging(const PackStaging&) = delete;
    PackStaging& operator=(const PackStaging&) = delete;

    // False when no stage could be made below the storage path.
    bool ready() const;

    // A folder entry (name ending in "/"): recorded with every level above it. False when a level is already
    // taken by something that is not a real folder (a file or a link).
    bool addFolder(const std::string& name);
    // Where a file entry's bytes go until the commit; empty when its folder is neither installed nor listed
    // before it, or a level of the way is a link or a file.
    std::optional<std::string> stageFile(const std::string& name);

    // Creates the recorded folders and moves every staged file over its target. On any failure what was
    // moved is put back and the folders made are removed again.
    bool commit();

private:
    struct Placed {
        std::string target;
        std::optional<std::string> previous;
    };

    // Every level of the name's folder path: "a/b/c" gives "a/", "a/b/".
    static std::vector<std::string> folderLevels(const std::string& name);
    bool levelUsable(const std::string& level) const;
    bool mayReplace(const std::string& target) const;
    void rollBack(const std::vector<Placed>& placed, const std::vector<std::string>& madeFolders);

    std::string storagePath_;
    std::function<bool(const std::string&)> makeFolder_;
    std::string stage_;
    std::string stageName_;
    std::vector<std::string> folders_;
    std::set<std::string> knownFolders_;
    std::vector<std::string> files_;
    std::set<std::string> knownFiles_;
};

}  // namespace vornalt::extension2
