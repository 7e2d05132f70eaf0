/*
 * Turns leaderboard data into text rows ready to show, either from the scores in a Leaderboard or
 * from a JSON answer. Both ways fill a BoardView with a title, a line on the player's best and
 * rows of two texts. Local rows hold the score in the first text and leave the second empty;
 * global rows put it in the second.
 */
#include "desktop/host/BoardsView.h"

#include <ctime>

#include "desktop/host/Leaderboard.h"
#include "desktop/host/LeaderboardText.h"
#include "engine/core/PrintableText.h"

namespace desktop {
namespace {

std::string dateOf(int64_t millis) {
    const time_t seconds = static_cast<time_t>(millis / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// A name from the service is someone else's text: shown plain, within a row.
std::string shownName(const Json::Value& name) {
    std::string text = name.isString() ? name.asString() : "?";
    // The limit counts bytes, so a long name in multi-byte letters keeps fewer than 24 of them.
    if (text.size() > 24) text.resize(24);
    return engine::printable(text);
}

// The type test must come first: asDouble throws on a value such as a string or an array.
bool isCount(const Json::Value& value) {
    return value.isNumeric() && value.asDouble() >= 0;
}

}  // namespace

std::string skillName(int skill) {
    switch (skill) {
        case 1:
            return "Easy";
        case 2:
            return "Normal";
        case 3:
            return "Hard";
        default:
            return "?";
    }
}

BoardsView localBoards(const Leaderboard& leaderboard, size_t rows, const std::string& note) {
    BoardsView view;
    view.note = note;
    view.rowsPerBoard = rows;
    for (int board : {0, 1}) {
        BoardView shown;
        shown.title = Leaderboard::titleOf(board);
        const std::vector<Leaderboard::Entry> entries = leaderboard.best(board, rows);
        // Takes the first entry as the best, so it relies on `best` returning the highest ranked
        // first.
        shown.best =
            entries.empty() ? "No scores yet" : "Your best: " + shownScore(board, entries.front().score);
        for (size_t rank = 0; rank < entries.size(); ++rank) {
            shown.rows.push_back({std::to_string(rank + 1) + ".  " + shownScore(board, entries[rank].score) +
                                      "   " + dateOf(entries[rank].millis),
                                  ""});
        }
        view.boards.push_back(std::move(shown));
    }
    return view;
}

// On false `view` may be cleared or half filled, so use it only on true.
bool readGlobalBoard(int board, const Json::Value& data, size_t rows, BoardView& view) {
    if (!data.isObject() || !data["entries"].isArray()) return false;
    view = {};
    view.title = Leaderboard::titleOf(board);
    for (const Json::Value& entry : data["entries"]) {
        // Entries past the limit are not checked, so a malformed one there does not fail the
        // board.
        if (view.rows.size() >= rows) break;
        if (!entry.isObject() || !entry["rank"].isInt64() || !isCount(entry["score"])) return false;
        // A missing skill becomes 0, shown as "?": rank 12, name Ann, no skill gives "12.  Ann
        // (?)".
        const int skill = entry["skill"].isInt() ? entry["skill"].asInt() : 0;
        view.rows.push_back({std::to_string(entry["rank"].asInt64()) + ".  " + shownName(entry["name"]) +
                                 " (" + skillName(skill) + ")",
                             shownScore(board, entry["score"].asDouble())});
    }
    // Unlike a bad entry, a missing or malformed player does not fail the board; it reads as
    // having no ranked game.
    const Json::Value& player = data["player"];
    if (player.isObject() && player["rank"].isInt64() && isCount(player["best"])) {
        view.best = "You: #" + std::to_string(player["rank"].asInt64()) + ", best " +
                    shownScore(board, player["best"].asDouble());
    } else {
        view.best = "You have no ranked game yet";
    }
    if (view.rows.empty()) view.rows.push_back({"No ranked games yet", ""});
    return true;
}

}  // namespace desktop
