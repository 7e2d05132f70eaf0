/*
 * Gives the resource tests a scratch directory, a way to read a file back and a recorder for log
 * lines. The directory and the log sink are each held for the lifetime of an object and given up
 * in its destructor. Neither object can be copied, since a copy's destructor would clean up what
 * the original still uses.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::test {

// A fresh directory per test, removed with everything in it.
class TempDir {
  public:
    TempDir() {
        // The process id keeps parallel test processes apart, the counter the directories within
        // one process. remove_all then clears what an earlier run with the same id may have left.
        static std::atomic<int> counter{0};
        _path = std::filesystem::temp_directory_path() /
                ("ovivolley-resource-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string path() const { return _path.string(); }
    std::string file(const std::string& name) const { return (_path / name).string(); }
    std::string write(const std::string& name, const std::string& content) const {
        const std::filesystem::path target = _path / name;
        std::filesystem::create_directories(target.parent_path());
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement.
        std::ofstream(target, std::ios::binary) << content;
        return target.string();
    }
    // Names directly in the directory, subdirectories included but not entered, in no fixed order.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(_path))
            names.push_back(entry.path().filename());
        return names;
    }

  private:
    std::filesystem::path _path;
};

// A file that cannot be opened reads as an empty string.
inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Collects the engine's log lines for the lifetime of the object.
class LogCapture {
  public:
    LogCapture() {
        // The sink keeps a pointer to this object. The destructor installs an empty sink and not
        // the previous one, so captures must not be nested.
        setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const std::string& part) const {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::vector<std::string> lines;
};

}  // namespace engine::test
