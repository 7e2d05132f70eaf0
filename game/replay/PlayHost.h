#pragma once

#include <cstdint>
#include <string>

namespace replay {

// What a play scene tells the host when it starts.
struct GameStart {
    int mode = 0;   // 0 Classic, 1 Time Trial
    int skill = 1;  // 1 easy, 2 normal, 3 hard
};

// The seed a game plays on, and whether the service will rank it.
struct GameSeed {
    uint32_t seed = 0;     // below 2^31: srand48 takes a 32-bit long in the browser
    std::string ticket;    // signed by the service; empty for an unranked game
    std::string unranked;  // why the game is not ranked ("offline", "fixed seed"); empty when ranked
};

// A finished game as the recorder wrote it.
struct RecordedGame {
    std::string replay;  // the whole replay file: the header line, then the inputs
    int mode = 0;
    int skill = 1;
    int64_t claimed = 0;  // the final score, or a Time Trial's milliseconds
    std::string ticket;
};

// The host's side of ranked play: it chooses each game's seed and takes the finished recording.
// The game only asks and tells; where tickets come from and where recordings go is the host's.
class PlayHost {
public:
    virtual ~PlayHost() = default;
    virtual GameSeed seedFor(const GameStart& start) = 0;
    virtual void onGameRecorded(const RecordedGame& game) = 0;
    // The player's name as shown on this device, written into each recording; "" for none.
    virtual std::string playerName() const { return {}; }
};

// Not owned; null (the default) leaves every game on a local seed, unranked.
void setPlayHost(PlayHost* host);
PlayHost* playHost();

}  // namespace replay
