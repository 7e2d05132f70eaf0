// The local leaderboard file as the player's disk holds it: any bytes at all.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "desktop/host/Leaderboard.h"
#include "fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;

const fs::path& workDirectory() {
    static const fs::path directory = fuzz::scratchDirectory("leaderboard");
    return directory;
}

// Every board the game knows holds at most its cap, ranked, of finite scores ≥ 0.
void requireSound(const desktop::Leaderboard& board) {
    for (int id = 0; desktop::Leaderboard::isKnownBoard(id); ++id) {
        const auto entries = board.best(id, SIZE_MAX);
        fuzz::require(entries.size() <= desktop::Leaderboard::kMaxEntries);
        for (size_t i = 0; i < entries.size(); ++i) {
            fuzz::require(std::isfinite(entries[i].score) && entries[i].score >= 0);
            if (i == 0) continue;
            const double before = entries[i - 1].score, after = entries[i].score;
            fuzz::require(desktop::Leaderboard::isTimeBoard(id) ? before <= after : before >= after);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLogs();
    (void)workDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = workDirectory() / "leaderboard.json";
    std::error_code ignored;
    fs::remove(workDirectory() / "leaderboard.json.damaged", ignored);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << fuzz::textOf(data, size);

    desktop::Leaderboard board(file.string());
    requireSound(board);
    fs::remove(workDirectory() / "leaderboard.json.damaged", ignored);
    // What it keeps after a score must read back as the same boards: no damaged file of our own.
    fuzz::require(board.submit(0, 42));
    const desktop::Leaderboard reread(file.string());
    requireSound(reread);
    fuzz::require(!fs::exists(workDirectory() / "leaderboard.json.damaged"));
    for (int id = 0; desktop::Leaderboard::isKnownBoard(id); ++id)
        fuzz::require(reread.best(id, SIZE_MAX).size() == board.best(id, SIZE_MAX).size());
    return 0;
}
