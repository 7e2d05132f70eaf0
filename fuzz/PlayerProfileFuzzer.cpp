// The local player profile as the player's disk holds it: any bytes at all.
#include <filesystem>
#include <fstream>

#include "desktop/host/DataFiles.h"
#include "desktop/host/PlayerProfile.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path& workDirectory() {
    static const fs::path directory = fuzz::scratchDirectory("profile");
    return directory;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    (void)workDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = workDirectory() / "profile.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << fuzz::textOf(data, size);

    // A sign-in always ends with a player; the next one finds the same player.
    desktop::PlayerProfile profile(file.string());
    fuzz::require(profile.signIn());
    fuzz::require(desktop::isUuid(profile.playerId()));
    desktop::PlayerProfile again(file.string());
    fuzz::require(again.signIn());
    fuzz::require(again.playerId() == profile.playerId());
    return 0;
}
