#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where the engine finds its read-only files (ordered search paths) and keeps what it writes
// (the writable directory). Lookups never log: the caller knows which missing file matters.
class FileUtils {
  public:
    static FileUtils& shared();

    // Each path gets a trailing '/'. With no search paths, names resolve against the working directory.
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // The first search path holding the file; an existing absolute path as is; "" when not found.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // Resources (pictures, sounds, sheets) are far smaller; a file past a cap is refused whole.
    static constexpr size_t kMaxResourceBytes = size_t{64} << 20;

    // The whole file found through the search paths; nullopt when missing or unreadable.
    std::optional<std::string> readFile(const std::string& name, size_t maxBytes = kMaxResourceBytes) const;
    std::string getStringFromFile(const std::string& name) const;  // "" when missing
    // A filesystem path as given, no search. Only a regular file of at most `maxBytes` is read,
    // and opening never blocks (a FIFO or a device in a file's place is refused at once). A
    // missing file is silent; any other refusal is one log line naming the file and why.
    static std::optional<std::string> readFileAtPath(const std::string& path,
                                                     size_t maxBytes = kMaxResourceBytes);
    // As readFileAtPath without the log line: `whyNot` says why, and is empty for a missing file.
    static std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes,
                                                      std::string& whyNot);

    // Created when set; always ends with '/'. Until set, the working directory.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return _writablePath; }
    bool createDirectories(const std::string& path);

    // Replaces the file so that a crash at any moment leaves either the old or the new content:
    // temp file beside it, write, fsync, rename over, fsync the directory. On failure logs one
    // line and leaves the old file intact.
    bool writeFileAtomically(const std::string& path, std::string_view data);
    // When the hook returns false the write stops just before the rename, as if the process died.
    static void setBeforeRenameHookForTesting(std::function<bool()> hook);
    // Deletes the temporaries (".NAME.tmp-XXXXXX") that writes into `directory` left behind when
    // the process died before their rename; gives how many went. Only for a directory no other
    // process writes into at that moment: a live write's temporary looks the same.
    static int removeLeftoverTemporaries(const std::string& directory);

  private:
    FileUtils() = default;

    std::vector<std::string> _searchPaths;
    std::string _writablePath = "./";
};

}  // namespace engine
