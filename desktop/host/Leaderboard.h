#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// The local leaderboards, kept in one JSON file: per board the best kMaxEntries scores, best
// first. Board 0 (Classic) ranks higher scores first; board 1 (Time Trial) submits milliseconds,
// so shorter times rank first. Other boards and scores that are not finite numbers ≥ 0 are
// refused. A damaged file is kept aside as "<file>.damaged" and the boards start empty.
class Leaderboard {
public:
    struct Entry {
        double score;
        int64_t millis;  // when it was submitted
    };

    explicit Leaderboard(std::string path);

    bool submit(int board, double score);
    std::vector<Entry> best(int board, size_t count) const;

    static bool isKnownBoard(int board);
    static std::string titleOf(int board);
    // True for a board of times in milliseconds (Time Trial), false for points.
    static bool isTimeBoard(int board);
    // "12345" for points, "1:02.345" for a Time Trial time.
    static std::string formatScore(int board, double score);

    static constexpr size_t kMaxEntries = 100;

private:
    void load();
    bool store() const;

    std::string _path;
    std::vector<std::vector<Entry>> _boards;
};

}  // namespace desktop
