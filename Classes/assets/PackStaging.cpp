#include "assets/PackStaging.h"

#include "engine/log.h"

#include <filesystem>
#include <system_error>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace vornalt::extension2 {

namespace {

enum class Kind { Missing, Folder, File, Other };

// What lies at the path itself: a trailing "/" would make lstat follow a link.
Kind kindOf(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return Kind::Missing;
    }
    if (S_ISDIR(status.st_mode)) {
        return Kind::Folder;
    }
    return S_ISREG(status.st_mode) ? Kind::File : Kind::Other;
}

std::string firstComponent(const std::string& name)
{
    return name.substr(0, name.find('/'));
}

}  // namespace

PackStaging::PackStaging(std::string storagePath, std::function<bool(const std::string&)> makeFolder)
    : storagePath_(std::move(storagePath)), makeFolder_(std::move(makeFolder))
{
    std::string pattern = storagePath_ + ".unpacking-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        engine::log("can not make the unpacking folder in %s", storagePath_.c_str());
        return;
    }
    std::error_code error;
    if (!std::filesystem::create_directory(pattern + "/files", error) ||
        !std::filesystem::create_directory(pattern + "/previous", error)) {
        std::filesystem::remove_all(pattern, error);
        return;
    }
    stage_ = pattern + "/";
    stageName_ = pattern.substr(storagePath_.size());
}

PackStaging::~PackStaging()
{
    if (!stage_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(stage_, ignored);
    }
}

bool PackStaging::ready() const
{
    return !stage_.empty();
}

std::vector<std::string> PackStaging::folderLevels(const std::string& name)
{
    std::vector<std::string> levels;
    for (std::size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        levels.push_back(name.substr(0, slash + 1));
    }
    return levels;
}

// A level is usable when this pack lists it, or it is a real folder (never a link) in the installed tree.
bool PackStaging::levelUsable(const std::string& level) const
{
    return knownFolders_.count(level) != 0 || kindOf(storagePath_ + level) == Kind::Folder;
}

bool PackStaging::addFolder(const std::string& name)
{
    if (firstComponent(name) == stageName_) {
        return false;
    }
    for (const std::string& level : folderLevels(name)) {
        if (knownFolders_.count(level) != 0) {
            continue;
        }
        const Kind installed = kindOf(storagePath_ + level);
        if (installed != Kind::Missing && installed != Kind::Folder) {
            return false;
        }
        knownFolders_.insert(level);
        folders_.push_back(level);
    }
    return true;
}

std::optional<std::string> PackStaging::stageFile(const std::string& name)
{
    if (firstComponent(name) == stageName_) {
        return std::nullopt;
    }
    for (const std::string& level : folderLevels(name)) {
        if (!levelUsable(level)) {
            return std::nullopt;
        }
    }
    const std::string staged = stage_ + "files/" + name;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(staged).parent_path(), error);
    if (error) {
        return std::nullopt;
    }
    if (knownFiles_.insert(name).second) {
        files_.push_back(name);
    }
    return staged;
}

bool PackStaging::mayReplace(const std::string& target) const
{
    const Kind kind = kindOf(target);
    return kind == Kind::Missing || kind == Kind::File;
}

bool PackStaging::commit()
{
    std::vector<std::string> madeFolders;
    std::vector<Placed> placed;
    bool ok = true;
    for (const std::string& level : folders_) {
        const std::string folder = storagePath_ + level;
        const Kind before = kindOf(folder);
        if (before == Kind::Folder) {
            continue;
        }
        if (before != Kind::Missing || !makeFolder_(folder)) {
            engine::log("can not create directory %s", folder.c_str());
            ok = false;
            break;
        }
        madeFolders.push_back(folder);
    }
    for (std::size_t index = 0; ok && index < files_.size(); ++index) {
        const std::string& name = files_[index];
        Placed entry{storagePath_ + name, std::nullopt};
        if (!mayReplace(entry.target)) {
            engine::log("can not replace %s: it is not a plain file", entry.target.c_str());
            ok = false;
            break;
        }
        if (kindOf(entry.target) == Kind::File) {
            const std::string previous = stage_ + "previous/" + std::to_string(index);
            if (std::rename(entry.target.c_str(), previous.c_str()) != 0) {
                engine::log("can not move aside %s", entry.target.c_str());
                ok = false;
                break;
            }
            entry.previous = previous;
        }
        if (std::rename((stage_ + "files/" + name).c_str(), entry.target.c_str()) != 0) {
            engine::log("can not move %s into place", entry.target.c_str());
            if (entry.previous) {
                std::rename(entry.previous->c_str(), entry.target.c_str());
            }
            ok = false;
            break;
        }
        placed.push_back(std::move(entry));
    }
    if (!ok) {
        rollBack(placed, madeFolders);
    }
    return ok;
}

void PackStaging::rollBack(const std::vector<Placed>& placed, const std::vector<std::string>& madeFolders)
{
    for (auto entry = placed.rbegin(); entry != placed.rend(); ++entry) {
        if (entry->previous) {
            std::rename(entry->previous->c_str(), entry->target.c_str());
        } else {
            ::unlink(entry->target.c_str());
        }
    }
    for (auto folder = madeFolders.rbegin(); folder != madeFolders.rend(); ++folder) {
        ::rmdir(folder->c_str());
    }
}

}  // namespace vornalt::extension2
