#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/director/Director.h"
#include "game/replay/PlayHost.h"
#include "game/replay/ReplayFile.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace replay {

// How a replayed game ended, for the verifier.
struct PlaybackEnd {
    std::string verdict;  // "accepted", "different result", "unfinished"
    std::string detail;
    bool ended = false;  // the game reached its result
    int64_t result = 0;  // the score or milliseconds it reached, when it ended
    int64_t frames = 0;  // frames played from the play scene's start
};

// Records each game where its input enters (the director's touch dispatch, the host event
// entry), and replays a recorded game through the same places. Frame 0 is the frame the play
// scene is made in. Live touches are quantised in the play layer's space and the game is handed
// the design point of the quantised layer point, so a replay gives it bit for bit the same input.
// Host events that reach the game during play are delivered at the start of the next frame, where
// a replay delivers them too.
class Recorder {
public:
    static Recorder& shared();

    // At launch: the touch filter and the frame hooks; the device frame and the resources.
    void install(int screenWidth, int screenHeight, std::string resourceRoot);

    // The next play scene replays `replay` (it is made at the next frame, as the live one was);
    // `onEnd` hears how it ended. The inputs of the replay are the only ones the game then gets.
    void startPlayback(Replay replay, std::function<void(const PlaybackEnd&)> onEnd);
    // Until the replayed game ends; then the program plays on as usual (a watcher may go on).
    bool isPlayingBack() const { return _playback && !_playback->over; }

    // Every finished recording, besides the play host (the driver's --record).
    void setRecordSink(std::function<void(const RecordedGame&)> sink) { _sink = std::move(sink); }

    // The play scene's start, from its init before any random draw: chooses and applies the seed
    // and begins the recording.
    void beginGame(engine::Node* playLayer, int mode, int skill);
    // The play scene hands over to its result: `claimed` is the score or the milliseconds.
    void finishGame(const engine::Node* playLayer, int64_t claimed);
    // A play layer goes away; a game not finished is dropped.
    void forgetGame(const engine::Node* playLayer);

    // The host event entry: true when the recorder took the event (it reaches the game through
    // `deliverHostEvent` at the next frame, or never, during a replay, when it is not recorded).
    bool takeHostEvent(int id, const char* payload);
    // The program goes to the background or comes back: a live game records it. False while a
    // replay plays, whose game hears only the changes recorded in it: the live one must not
    // reach that game.
    bool onBackgroundChanged(bool background);
    // What coming back does to a game (opens its pause screen): the live hook runs it itself;
    // a replay runs it in the frame its recording came back in, from the rules that have it on.
    void setComingBackAction(std::function<void()> action) { _comingBack = std::move(action); }

    // Work that changes what a game plays on but comes from outside it (a gem credit the service
    // answers with) waits while a live game is recorded, and runs once it ends; at once otherwise.
    void runOutsideGame(std::function<void()> work);

    // Why the last finished game was not ranked ("offline", "fixed seed"), empty when it was or
    // when no game has finished.
    const std::string& lastUnranked() const { return _lastUnranked; }

    // The pack hash of the resources given at install (computed once).
    const std::string& pack();

private:
    struct Game {
        engine::Node* layer = nullptr;  // compared only, and used while it lives
        uint64_t base = 0;
        ReplayHeader header;
        std::vector<ReplayInput> inputs;
        std::set<int> fingersDown;
        bool entered = false;
        std::string unranked;
    };
    struct Playback {
        Replay replay;
        std::function<void(const PlaybackEnd&)> onEnd;
        size_t next = 0;  // the next input to give
        bool made = false;
        bool requested = false;
        bool over = false;
        engine::RefPtr<engine::Scene> stage;  // a blank scene the play scene replaces
        engine::RefPtr<engine::Scene> scene;  // the play scene, until it is asked to run
        std::deque<ReplayInput> touches;      // queued this frame, in order
    };

    bool filterTouch(engine::Director::TouchInput& touch);
    bool filterLiveTouch(engine::Director::TouchInput& touch);
    bool filterReplayTouch(engine::Director::TouchInput& touch);
    void atFrameStart();
    void afterLogic();
    void playbackFrame();
    void makePlayScene();
    void endPlayback(PlaybackEnd end);
    void deliverHostEvent(int id, const std::optional<std::string>& payload);
    int64_t frameNow() const;
    GameSeed chooseSeed(int mode, int skill);
    void applyStartState(int mode);
    void runWorkHeldForTheGame();

    std::optional<Game> _game;
    std::optional<Playback> _playback;
    std::function<void(const RecordedGame&)> _sink;
    std::function<void()> _comingBack;
    std::vector<std::function<void()>> _heldForTheGame;
    std::string _lastUnranked;
    int _screenWidth = 0, _screenHeight = 0;
    std::string _resourceRoot;
    std::optional<std::string> _pack;
    bool _installed = false;
    bool _delivering = false;
};

}  // namespace replay
