/*
 * Keeps the ranked score lists in memory and mirrors them to one JSON file. The constructor loads
 * the file, submit inserts a score and rewrites the whole file, and best reads from memory alone.
 * Both load and submit leave each list sorted best first and cut to the limit, and best relies on
 * that order.
 */
#include "desktop/host/Leaderboard.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "desktop/host/DataFiles.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/online/JsonText.h"

namespace desktop {
namespace {

struct BoardKind {
    const char* title;
    bool lowerIsBetter;
    bool isTime;
};

// Indexed by board: the game submits 0 for Classic, 1 for Time Trial.
constexpr BoardKind kBoards[] = {
    {"Classic", false, false},
    {"Time Trial", true, true},
};
constexpr int kBoardCount = static_cast<int>(sizeof kBoards / sizeof kBoards[0]);

// The comparison is strict, so equal scores rank before neither other; the sort and the insertion
// below depend on this. The board must be a known one, as it indexes the table unchecked.
bool ranksBefore(int board, double a, double b) {
    return kBoards[board].lowerIsBetter ? a < b : a > b;
}

}  // namespace

// The lists must have their full count before load runs, because it indexes them by board.
Leaderboard::Leaderboard(std::string path) : _path(std::move(path)), _boards(kBoardCount) {
    load();
}

bool Leaderboard::isKnownBoard(int board) {
    return board >= 0 && board < kBoardCount;
}

std::string Leaderboard::titleOf(int board) {
    return isKnownBoard(board) ? kBoards[board].title : "";
}

bool Leaderboard::isTimeBoard(int board) {
    return isKnownBoard(board) && kBoards[board].isTime;
}

std::string Leaderboard::formatScore(int board, double score) {
    char text[40];
    if (isKnownBoard(board) && kBoards[board].isTime) {
        // Rounded to whole milliseconds first, then split: 62345 gives 62345 / 60000 = 1 minute,
        // 62 % 60 = 2 seconds and 345 milliseconds, shown as "1:02.345".
        const auto millis = static_cast<long long>(std::llround(score));
        std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", millis / 60000, millis / 1000 % 60,
                      millis % 1000);
    } else {
        std::snprintf(text, sizeof text, "%.0f", score);
    }
    return text;
}

bool Leaderboard::submit(int board, double score) {
    // NaN has to be kept out: it compares false with everything and would break the sorted order.
    if (!isKnownBoard(board) || !std::isfinite(score) || score < 0) {
        engine::log("desktop host: leaderboard %d refuses the score %g", board, score);
        return false;
    }
    std::vector<Entry>& entries = _boards[board];
    // After the entries it does not beat: equal scores keep their order of arrival.
    auto at = std::find_if(entries.begin(), entries.end(),
                           [&](const Entry& entry) { return ranksBefore(board, score, entry.score); });
    // With 50, 30, 20 on the Classic board, a new 30 goes in before the 20, behind the older 30. A
    // score that beats nothing is inserted at the end.
    entries.insert(at, Entry{score, engine::Clock::nowMillis()});
    // Cuts off the worst entry, which can be the one just inserted; the call still succeeds then.
    if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
    // The result tells whether the file was written; the entry stays in memory either way.
    return store();
}

std::vector<Leaderboard::Entry> Leaderboard::best(int board, size_t count) const {
    if (!isKnownBoard(board)) return {};
    const std::vector<Entry>& entries = _boards[board];
    // A count beyond the list's length gives the whole list.
    return {entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(std::min(count, entries.size()))};
}

void Leaderboard::load() {
    const std::optional<std::string> text = readTextFile(_path);
    // With no readable file the boards simply stay empty.
    if (!text) return;
    Json::Value root;
    std::string reason;
    const bool parsed = JsonText::parse(*text, root, reason);
    if (!parsed || !root.isObject() || !root["boards"].isArray()) {
        engine::log("desktop host: the leaderboard '%s' is damaged; kept aside, starting empty",
                    _path.c_str());
        // Moved away because the next submit rewrites this path and would destroy the old content.
        std::rename(_path.c_str(), (_path + ".damaged").c_str());
        return;
    }
    const Json::Value& boards = root["boards"];
    // Boards beyond the known ones are ignored, and ones absent from the file stay empty.
    for (int board = 0; board < kBoardCount && board < static_cast<int>(boards.size()); ++board) {
        for (const Json::Value& entry : boards[board]) {
            // One bad entry is skipped without giving up the rest of the file.
            if (!entry.isObject() || !entry["score"].isNumeric()) continue;
            const double score = entry["score"].asDouble();
            if (!std::isfinite(score) || score < 0) continue;
            // An entry without a usable time is kept with time 0, the start of the Unix epoch.
            _boards[board].push_back({score, entry["time"].isInt64() ? entry["time"].asInt64() : 0});
        }
        // The file's order is not relied on. A stable sort keeps equal scores in the order the
        // file lists them, which is their order of arrival.
        std::stable_sort(
            _boards[board].begin(), _boards[board].end(),
            [board](const Entry& a, const Entry& b) { return ranksBefore(board, a.score, b.score); });
        if (_boards[board].size() > kMaxEntries) _boards[board].resize(kMaxEntries);
    }
}

bool Leaderboard::store() const {
    Json::Value boards(Json::arrayValue);
    // A list's position in the array is its board number, so an empty board must still be written
    // as an empty list.
    for (const std::vector<Entry>& entries : _boards) {
        Json::Value list(Json::arrayValue);
        for (const Entry& entry : entries) {
            Json::Value item(Json::objectValue);
            item["score"] = entry.score;
            item["time"] = Json::Int64(entry.millis);
            list.append(item);
        }
        boards.append(list);
    }
    Json::Value root(Json::objectValue);
    root["boards"] = boards;
    Json::StreamWriterBuilder writer;
    writer["indentation"] = " ";
    return writeTextFile(_path, Json::writeString(writer, root) + "\n");
}

}  // namespace desktop
