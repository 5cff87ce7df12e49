/*
 * Keeps settings in memory and saves them to one file in a folder. Getters and setters work on the
 * map; the file is read on opening and written by flush(). The first use opens a default folder
 * unless open() has chosen one. A file that cannot be read or parsed is renamed rather than
 * overwritten, and as long as that fails flush() refuses to write. One hook flushes an opened
 * store at the end, another makes it forget its folder and values.
 */
#include "engine/settings_store.h"

#include "engine/engine_hooks.h"
#include "engine/file_utils.h"
#include "descriptor_io.h"
#include "engine/log.h"
#include "path_text.h"
#include "settings_codec.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr const char* fileName = "settings.txt";
constexpr const char* temporarySuffix = ".tmp";
constexpr const char* asideSuffix = ".unreadable-";

// A rename survives a power loss only once the folder holding the name is synced as well.
bool syncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const bool synced = ::fsync(descriptor) == 0;
    // The close stands first so that it also runs when the sync failed.
    return ::close(descriptor) == 0 && synced;
}

// The steps of a durable replace; the first failing step is reported by name.
const char* writeDurably(const std::string& temporary, const std::string& target, const std::string& folder,
                         const std::string& text)
{
    // The temporary file lies beside the target, so the rename stays within one file system.
    // Truncating drops what an interrupted flush may have left, and a newly created file is
    // accessible to its owner only.
    const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return "create the temporary file";
    }
    if (!writeAll(descriptor, text.data(), text.size())) {
        ::close(descriptor);
        return "write the temporary file";
    }
    // The contents must reach the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (::fsync(descriptor) != 0) {
        ::close(descriptor);
        return "sync the temporary file";
    }
    if (::close(descriptor) != 0) {
        return "close the temporary file";
    }
    // The rename replaces the target in one step, so a reader finds either the old file or the new
    // one.
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        return "rename the temporary file";
    }
    // By now the target is already replaced; a failure here means only that the new name may not
    // outlast a crash.
    if (!syncFolder(folder)) {
        return "sync the folder";
    }
    return nullptr;
}

}  // namespace

SettingsStore* SettingsStore::getInstance()
{
    // The instance is never deleted, so the pointers held by both hooks stay valid.
    static SettingsStore* instance = [] {
        auto* created = new SettingsStore();
        registerEndHook([created] {
            // Without this check, flush() would open and load a store that nobody had used.
            if (!created->folder_.empty()) {
                created->flush();
            }
        });
        registerResetHook([created] { created->forget(); });
        return created;
    }();
    return instance;
}

void SettingsStore::open(const std::string& folder)
{
    // Set before load(), whose getFilePath() would otherwise find no folder and open the default
    // one. Opening another folder drops values that were not flushed.
    folder_ = withTrailingSlash(folder);
    // A failure is only logged: the values still work in memory, and flush() tries to create the
    // folder again.
    if (!FileUtils::createDirectories(folder_)) {
        log("settings store: cannot create the folder %s", folder_.c_str());
    }
    load();
}

void SettingsStore::ensureOpen() const
{
    if (folder_.empty()) {
        // The instance itself is never const; only the getters' view of it is.
        const_cast<SettingsStore*>(this)->open(FileUtils::getInstance()->getWritablePath() + "settings/");
    }
}

const std::string& SettingsStore::getFolder() const
{
    ensureOpen();
    return folder_;
}

std::string SettingsStore::getFilePath() const
{
    return getFolder() + fileName;
}

// Drops the values without saving them; the next access opens the default folder afresh.
void SettingsStore::forget()
{
    folder_.clear();
    values_.clear();
    unreadableFileInPlace_ = false;
}

void SettingsStore::load()
{
    values_.clear();
    unreadableFileInPlace_ = false;
    const std::string path = getFilePath();
    // Only a missing file is a normal empty start. Any other failure goes on to the read, and a
    // file that cannot be read is moved aside.
    if (::access(path.c_str(), F_OK) != 0 && errno == ENOENT) {
        return;
    }
    const auto text = FileUtils::readText(path);
    if (!text) {
        unreadableFileInPlace_ = !moveAside("cannot be read");
        return;
    }
    auto decoded = settings_codec::decode(*text);
    if (!decoded) {
        unreadableFileInPlace_ = !moveAside("cannot be parsed");
        return;
    }
    values_ = std::move(*decoded);
}

bool SettingsStore::moveAside(const std::string& reason)
{
    const std::string path = getFilePath();
    // A rename would replace an existing file, so used names are skipped: with -1 and -2 taken,
    // the file becomes settings.txt.unreadable-3.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string aside = path + asideSuffix + std::to_string(attempt);
        if (::access(aside.c_str(), F_OK) == 0) {
            continue;
        }
        if (::rename(path.c_str(), aside.c_str()) == 0) {
            log("settings store: %s %s; kept as %s, starting empty", path.c_str(), reason.c_str(), aside.c_str());
            syncFolder(folder_);
            return true;
        }
        break;
    }
    log("settings store: %s %s and cannot be moved aside (%s); starting empty", path.c_str(), reason.c_str(),
        std::strerror(errno));
    return false;
}

template <class T>
T SettingsStore::get(const std::string& key, const T& defaultValue) const
{
    ensureOpen();
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return defaultValue;
    }
    // Types are not converted: a value stored as int 3 and asked for as a double gives the
    // default.
    const T* stored = std::get_if<T>(&found->second);
    return stored != nullptr ? *stored : defaultValue;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const
{
    return get<bool>(key, defaultValue);
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const
{
    return get<int>(key, defaultValue);
}

double SettingsStore::getDoubleForKey(const std::string& key, double defaultValue) const
{
    return get<double>(key, defaultValue);
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const
{
    return get<std::string>(key, defaultValue);
}

// Like the other setters, this changes only the map, until flush() saves it. A value of another
// type under the same key is replaced.
void SettingsStore::setBoolForKey(const std::string& key, bool value)
{
    ensureOpen();
    values_.insert_or_assign(key, Value(value));
}

void SettingsStore::setIntegerForKey(const std::string& key, int value)
{
    ensureOpen();
    values_.insert_or_assign(key, Value(value));
}

void SettingsStore::setDoubleForKey(const std::string& key, double value)
{
    ensureOpen();
    values_.insert_or_assign(key, Value(value));
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value)
{
    ensureOpen();
    values_.insert_or_assign(key, Value(value));
}

void SettingsStore::deleteValueForKey(const std::string& key)
{
    ensureOpen();
    values_.erase(key);
}

std::string SettingsStore::serialize() const
{
    return settings_codec::encode(values_);
}

bool SettingsStore::flush()
{
    ensureOpen();
    const std::string target = getFilePath();
    const std::string temporary = target + temporarySuffix;
    if (unreadableFileInPlace_) {
        // Tries once more, since what blocked the move at opening may be gone by now.
        unreadableFileInPlace_ = !moveAside("could not be read when the store was opened");
        if (unreadableFileInPlace_) {
            log("settings store: cannot flush over %s, which could not be moved aside; it is left as it is",
                target.c_str());
            return false;
        }
    }
    if (!FileUtils::createDirectories(folder_)) {
        log("settings store: cannot flush, the folder %s cannot be created", folder_.c_str());
        return false;
    }
    if (const char* failedStep = writeDurably(temporary, target, folder_, serialize())) {
        // The message reads errno before the unlink can change it.
        log("settings store: cannot flush %s: failed to %s (%s)", target.c_str(), failedStep, std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
