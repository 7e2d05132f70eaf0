// The player's sign-in file as the player's disk holds it: any bytes at all.
#include <filesystem>
#include <fstream>

#include "desktop/host/PlayerAccount.h"
#include "desktop/host/PlayerName.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path& workDirectory() {
    static const fs::path directory = fuzz::scratchDirectory("player");
    return directory;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    (void)workDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = workDirectory() / "player.json";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << fuzz::textOf(data, size);

    // Signed in only with a name the boards take and a token; what it keeps reads back the same.
    desktop::PlayerAccount account(file.string());
    fuzz::require(account.signedIn() == !account.token().empty());
    if (account.signedIn()) fuzz::require(desktop::player_name::problemWith(account.name()).empty());
    if (!account.signedIn()) fuzz::require(account.name().empty());
    fuzz::require(account.keep("Egg Head", "token"));
    const desktop::PlayerAccount again(file.string());
    fuzz::require(again.name() == "Egg Head" && again.token() == "token");
    return 0;
}
