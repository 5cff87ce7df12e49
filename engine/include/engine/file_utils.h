// File access for the game: the writable path, the resource root, ordered search paths and whole-file I/O.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    // The process-wide instance. Its path settings and lookups belong to the main loop; the plain file
    // operations (read, write, exist, create, remove) touch no shared state and may run on any thread.
    static FileUtils* getInstance();

    // The folder the app may write to; created when missing. Reported with a trailing "/".
    // Until set it is "writable/" below the current folder.
    bool setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return writablePath_; }

    // The bundled resources. Setting it makes it the only search path; relative search paths live below it.
    // Until set it is the current folder.
    void setResourceRoot(const std::string& path);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    // Ordered; a missing trailing "/" is added and duplicates are kept. Every change clears the lookup cache.
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPathFront(const std::string& path);
    void addSearchPathBack(const std::string& path);
    // Whether the folder is listed, compared in the form the list holds it (trailing "/", a relative folder
    // below the resource root).
    bool hasSearchPath(const std::string& path) const;

    // An absolute name as it is; else the first search path under which the file exists; else empty,
    // with a log line.
    std::string fullPathForFilename(const std::string& name);
    // The same lookup without the log line, for callers that report a missing file their own way.
    std::string findFullPath(const std::string& name);

    static std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path);
    static std::optional<std::string> readText(const std::string& path);
    // Replaces the file's content; false (with a log line) when it cannot be written completely.
    static bool writeFile(const std::string& path, const void* data, std::size_t size);
    static bool writeFile(const std::string& path, const std::string& text);

    static bool isFileExist(const std::string& path);
    static bool isDirectoryExist(const std::string& path);
    // Creates the folder and every missing level above it. True when it exists afterwards.
    static bool createDirectories(const std::string& path);
    static bool removeFile(const std::string& path);

    // Back to the start state: default writable path and resource root, empty cache.
    void reset();

private:
    FileUtils();
    std::string resolveSearchPath(const std::string& path) const;

    std::string writablePath_;
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::unordered_map<std::string, std::string> fullPathCache_;
};

}  // namespace engine
