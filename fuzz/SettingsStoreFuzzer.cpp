// The settings store's file as the player's disk holds it: any bytes at all.
#include <filesystem>
#include <fstream>

#include "engine/resource/FileUtils.h"
#include "engine/resource/SettingsStore.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

// The store writes and renames a file per input.
const fs::path& workDirectory() {
    static const fs::path directory = fuzz::scratchDirectory("settings");
    return directory;
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every reader on the keys the game uses, plus one no file should hold.
void readEverything(engine::SettingsStore& store) {
    for (const char* key : {"HighScore", "TimeTrialGameTime", "isSoundOn", "bgBrightness", "", "entry"}) {
        (void)store.getBoolForKey(key, true);
        (void)store.getIntegerForKey(key, 3);
        (void)store.getFloatForKey(key, 100);
        (void)store.getDoubleForKey(key, 100);
        (void)store.getStringForKey(key, "none");
        (void)store.hasValueForKey(key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    (void)workDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = workDirectory() / "settings.xml";
    const fs::path damaged = workDirectory() / "settings.xml.damaged";
    std::error_code ignored;
    fs::remove(damaged, ignored);
    writeBytes(file, fuzz::textOf(data, size));

    engine::SettingsStore store(file.string());
    readEverything(store);

    // Whatever the store accepted (or the defaults it fell back to) must write and read back
    // unchanged: the next start may not find a damaged file of our own making.
    fuzz::require(store.flush());
    const std::optional<std::string> written = engine::FileUtils::readFileAtPath(file.string());
    fuzz::require(written.has_value());
    engine::SettingsStore reread(file.string());
    readEverything(reread);
    fuzz::require(fs::exists(file));
    fuzz::require(reread.flush());
    fuzz::require(engine::FileUtils::readFileAtPath(file.string()) == written);
    return 0;
}
