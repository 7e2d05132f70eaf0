#pragma once

#include <json/value.h>

#include <string>
#include <vector>

namespace desktop {

class Leaderboard;

// What the leaderboard screen shows, made from the device's records or the service's boards.
struct BoardRow {
    std::string left;   // rank and who (or the date)
    std::string right;  // the value, right-aligned; "" puts it all on the left
};

struct BoardView {
    std::string title;
    std::string best;  // the player's own line
    std::vector<BoardRow> rows;
};

struct BoardsView {
    std::string note;  // one line above the boards ("" for none)
    std::vector<BoardView> boards;
    size_t rowsPerBoard = 5;
};

// This device's records: the best `rows` entries of both boards.
BoardsView localBoards(const Leaderboard& leaderboard, size_t rows, const std::string& note);
// One global board from the `data` of GET /leaderboard (with `device`); nullopt-like empty
// title when the data is not a board's.
bool readGlobalBoard(int board, const Json::Value& data, size_t rows, BoardView& view);
std::string skillName(int skill);

}  // namespace desktop
