#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"

// What every target shares: quiet logs (a log line per input would cost more than the parse)
// and the input as text.
namespace fuzz {

inline void silenceLogs() {
    engine::setLogSink([](const std::string&) {});
}

inline std::string textOf(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Engine objects handed to the autorelease pool are freed between inputs, as a frame would.
inline void endOfFrame() {
    engine::AutoreleasePool::shared().drain();
}

// A directory of this process, in memory where the system offers it, removed when the run ends
// (a crashing run leaves it for the reproduction).
inline std::filesystem::path scratchDirectory(const std::string& name) {
    namespace fs = std::filesystem;
    static std::vector<fs::path> made;
    if (made.empty()) {
        std::atexit([] {
            std::error_code ignored;
            for (const fs::path& directory : made) fs::remove_all(directory, ignored);
        });
    }
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    made.push_back(base / ("ovivolley-fuzz-" + name + "-" + std::to_string(getpid())));
    fs::create_directories(made.back());
    return made.back();
}

// A broken promise is a finding: abort so that libFuzzer keeps the input.
inline void require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace fuzz
