#pragma once

#include <optional>
#include <string>

#include "game/replay/PlayHost.h"

namespace web {

// Ranked play in the browser. Tickets come from the service through the page
// (ovivolley-ranked.js), which keeps one fresh ticket per mode and skill so that a game can take
// one at once; without one the game plays on a local seed, unranked. A ranked game's replay goes
// to the outbox in the saves' folder, which is in IndexedDB before the next frame runs, and the
// page sends it; what it could not send stays there for the next start.
class BrowserPlayHost : public replay::PlayHost {
public:
    // `outboxDir` in the saves' folder; `fixedSeed` (the page's ?seed=N) makes every game unranked.
    BrowserPlayHost(std::string outboxDir, std::optional<uint32_t> fixedSeed);

    replay::GameSeed seedFor(const replay::GameStart& start) override;
    void onGameRecorded(const replay::RecordedGame& game) override;
    // The name the page signed in with, "" before that.
    std::string playerName() const override;

    // The page's own ?seed=N, when it has a valid one.
    static std::optional<uint32_t> pageSeed();

private:
    // The outbox file's name for this game, unique on this device.
    std::string outboxPath(const replay::RecordedGame& game);

    std::string _outboxDir;
    std::optional<uint32_t> _fixedSeed;
    unsigned _recorded = 0;
};

}  // namespace web
