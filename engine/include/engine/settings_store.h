// The key-value settings store: the only home of the player's state and flags, persisted atomically.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class SettingsStore {
public:
    // The process-wide store. Until open() is called it lives in "settings/" below the writable path.
    static SettingsStore* getInstance();

    // Points the store at a folder (created when missing) and loads its file, dropping unflushed values.
    // Reopening the same folder is how tests restart the app.
    void open(const std::string& folder);
    const std::string& getFolder() const;
    // The store's file, inside its folder.
    std::string getFilePath() const;

    // A get returns the default for an absent key and for a key stored with another type.
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes a temporary file, fsyncs it, renames it over the store file and fsyncs the folder.
    // Returns false (with a log line) when any step fails; the previous file then stays intact.
    bool flush();

private:
    using Value = std::variant<bool, int, double, std::string>;

    // Opens the default folder on first use, also from the const getters.
    void ensureOpen() const;
    void load();
    // False when the file stays where it is.
    bool moveAside(const std::string& reason);
    void forget();
    std::string serialize() const;
    template <class T>
    T get(const std::string& key, const T& defaultValue) const;

    std::string folder_;
    std::map<std::string, Value> values_;
    // An unreadable file that could not be moved aside: flushing would overwrite what it may still hold.
    bool unreadableFileInPlace_ = false;
};

}  // namespace engine
