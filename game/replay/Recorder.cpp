/*
 * Follows one game at a time from beginGame to finishGame or forgetGame, either gathering its
 * inputs or feeding it recorded ones. Live, touches and host events are stamped with the frames
 * counted since beginGame and kept in _game, which finishGame turns into replay text for the play
 * host and the sink. In playback, atFrameStart drives playbackFrame, which makes the play scene,
 * asks for it to run at the recorded enter frame and queues the inputs that are due. Both paths
 * share the same director hooks, so install must run first, and _playback->over decides when live
 * behaviour resumes.
 */
#include "game/replay/Recorder.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/resource/SettingsStore.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameEnums.h"
#include "game/app/GlobalConstant.h"
#include "game/host/NativeHelper.h"
#include "game/popups/HowToPlaySeen.h"
#include "game/replay/PackHash.h"
#include "game/replay/RulesVersion.h"
#include "game/scenes/base/CommonFunction.h"
#include "game/scenes/base/SceneDirectory.h"

namespace replay {
namespace {

engine::Director& director() {
    return *engine::Director::getInstance();
}

ReplayInput::Kind kindOf(engine::EventTouch::Phase phase) {
    switch (phase) {
        case engine::EventTouch::Phase::BEGAN:
            return ReplayInput::Kind::DOWN;
        case engine::EventTouch::Phase::MOVED:
            return ReplayInput::Kind::MOVE;
        case engine::EventTouch::Phase::ENDED:
            return ReplayInput::Kind::UP;
        case engine::EventTouch::Phase::CANCELLED:
            return ReplayInput::Kind::CANCEL;
    }
    return ReplayInput::Kind::CANCEL;
}

// Counts v in whole steps of kQuantum, rounded to the nearest: 2.4 steps become 2. The result is
// clamped to kMaxCoordinate either way, because the replay reader refuses a point beyond it.
int32_t quantise(float v) {
    const double q = std::nearbyint(static_cast<double>(v) / kQuantum);
    // Written as a negated comparison because a comparison with NaN is false; a plain less-than
    // would let NaN through to the integer cast, which is undefined for it.
    if (!(q >= -kMaxCoordinate)) return -kMaxCoordinate;  // NaN too
    if (q > kMaxCoordinate) return kMaxCoordinate;
    return static_cast<int32_t>(q);
}

// The inverse of quantise. Recording and playback both build the game's point here, so equal
// integers give equal floats.
engine::Vec2 layerPoint(int32_t x, int32_t y) {
    return {static_cast<float>(x) * kQuantum, static_cast<float>(y) * kQuantum};
}

bool isTouch(ReplayInput::Kind kind) {
    return kind == ReplayInput::Kind::DOWN || kind == ReplayInput::Kind::MOVE ||
           kind == ReplayInput::Kind::UP || kind == ReplayInput::Kind::CANCEL;
}

// Callers check isTouch first; the default is there for CANCEL.
engine::EventTouch::Phase phaseOf(ReplayInput::Kind kind) {
    switch (kind) {
        case ReplayInput::Kind::DOWN:
            return engine::EventTouch::Phase::BEGAN;
        case ReplayInput::Kind::MOVE:
            return engine::EventTouch::Phase::MOVED;
        case ReplayInput::Kind::UP:
            return engine::EventTouch::Phase::ENDED;
        default:
            return engine::EventTouch::Phase::CANCELLED;
    }
}

const char* clientName() {
#ifdef __EMSCRIPTEN__
    return "web";
#else
    return "desktop";
#endif
}

}  // namespace

Recorder& Recorder::shared() {
    static Recorder recorder;
    return recorder;
}

// May be called again with a new screen or resource root: the cached pack hash is dropped, while
// the hooks are set only the first time, so afterLogic is not added twice.
void Recorder::install(int screenWidth, int screenHeight, std::string resourceRoot) {
    _screenWidth = screenWidth;
    _screenHeight = screenHeight;
    _resourceRoot = std::move(resourceRoot);
    _pack.reset();
    if (_installed) return;
    _installed = true;
    director().setTouchFilter([this](engine::Director::TouchInput& touch) { return filterTouch(touch); });
    director().setFrameStartHook([this] { atFrameStart(); });
    director().addAfterLogicHook([this] { afterLogic(); });
}

const std::string& Recorder::pack() {
    if (!_pack) _pack = packHash(_resourceRoot);
    return *_pack;
}

// Frames since beginGame, 0 without a game. With a base of 500 and a director count of 512, the
// game is at frame 12.
int64_t Recorder::frameNow() const {
    return _game ? static_cast<int64_t>(director().getTotalFrames() - _game->base) : 0;
}

// ---- Live recording ---------------------------------------------------------------------------

GameSeed Recorder::chooseSeed(int mode, int skill) {
    // During playback the header's seed and ticket win outright: neither the host nor the fixed
    // seed is asked, since another seed would give another game.
    GameSeed seed;
    if (isPlayingBack()) {
        seed.seed = static_cast<uint32_t>(_playback->replay.header.seed);
        seed.ticket = _playback->replay.header.ticket;
        return seed;
    }
    if (PlayHost* host = playHost()) {
        seed = host->seedFor({mode, skill});
        // Keeps the low 31 bits, the range the replay reader accepts for a seed.
        seed.seed &= 0x7fffffffu;
    } else {
        // The engine clock's second: real in a window, simulated (and so repeatable) headless.
        seed.seed = static_cast<uint32_t>(engine::Clock::nowSeconds()) & 0x7fffffffu;
        seed.unranked = "offline";
    }
    // Checked last so that it overrides the host's seed too. The ticket is dropped because it came
    // with the seed just replaced. A fixed seed of -1 becomes 2147483647 under the mask.
    if (const std::optional<long> fixed = AppDelegate::getSeedOverride()) {
        seed.seed = static_cast<uint32_t>(static_cast<unsigned long>(*fixed) & 0x7fffffffu);
        seed.ticket.clear();
        seed.unranked = "fixed seed";
    }
    return seed;
}

// Puts back the gems and the guide state the recorded game began with. The header says whether the
// guide was due, the setting whether it was already seen, hence the negation. A mode without a key
// keeps its settings.
void Recorder::applyStartState(int mode) {
    const ReplayHeader& h = _playback->replay.header;
    GlobalConstant::totalGem = static_cast<int>(h.gems);
    if (const char* key = HowToPlaySeen::keyFor(static_cast<GAME_MODE>(mode)))
        engine::SettingsStore::shared().setBoolForKey(key, !h.guide);
}

void Recorder::beginGame(engine::Node* playLayer, int mode, int skill) {
    // While makePlayScene is still creating the first play scene, `made` is false, so that scene
    // passes this test and gets its game.
    if (isPlayingBack() && _playback->made) {
        // A second play scene during a replay (a restart): the replay was one game only.
        srand48(0);
        return;
    }
    const GameSeed seed = chooseSeed(mode, skill);
    srand48(static_cast<long>(seed.seed));
    // Has to come before the header is filled below, which reads the gem balance and the guide
    // setting back.
    if (isPlayingBack()) applyStartState(mode);
    Game game;
    game.layer = playLayer;
    game.base = director().getTotalFrames();
    game.unranked = seed.unranked;
    ReplayHeader& h = game.header;
    h.rules = kRulesVersion;
    h.ticket = seed.ticket;
    h.seed = seed.seed;
    h.mode = mode;
    h.skill = skill;
    h.name = playHost() ? playHost()->playerName() : std::string();
    h.device = isPlayingBack() ? std::string() : NativeHelper::getDeviceID();
    h.screenWidth = _screenWidth;
    h.screenHeight = _screenHeight;
    h.gems = GlobalConstant::totalGem;
    h.guide = !HowToPlaySeen::wasSeen(engine::SettingsStore::shared(), static_cast<GAME_MODE>(mode));
    h.client = clientName();
    _game = std::move(game);
}

// Ignores a layer that is not the recorded game's, and a second call for the same game, as the
// first one empties _game.
void Recorder::finishGame(const engine::Node* playLayer, int64_t claimed) {
    if (!_game || _game->layer != playLayer) return;
    // The game is taken out before any callback runs, so the host and the sink already see no game
    // in progress, and work they pass to runOutsideGame runs at once.
    Game game = std::move(*_game);
    _game.reset();
    const int64_t frames = static_cast<int64_t>(director().getTotalFrames() - game.base);
    if (isPlayingBack()) {
        const ReplayHeader& want = _playback->replay.header;
        PlaybackEnd end{"accepted", "", true, claimed, frames};
        // Both the result and the frame must match. The same score reached one frame later still
        // counts as a different result.
        if (claimed != want.claimed || frames != want.frames) {
            end.verdict = "different result";
            end.detail = "the replay ends at frame " + std::to_string(frames) + " with " +
                         std::to_string(claimed) + "; the file claims " + std::to_string(want.claimed) +
                         " at frame " + std::to_string(want.frames);
        }
        endPlayback(end);
        return;
    }
    _lastUnranked = game.unranked;
    game.header.claimed = claimed;
    game.header.frames = frames;
    // The first call hashes the resource files; later games reuse the cached hash until install
    // runs again.
    game.header.pack = pack();
    // The ID may have been empty when the game began, so it is looked up once more before the text
    // is written.
    if (game.header.device.empty()) game.header.device = NativeHelper::_strDeviceId;
    RecordedGame recorded;
    recorded.replay = writeReplay({game.header, std::move(game.inputs)});
    recorded.mode = game.header.mode;
    recorded.skill = game.header.skill;
    recorded.claimed = claimed;
    recorded.ticket = game.header.ticket;
    if (PlayHost* host = playHost()) host->onGameRecorded(recorded);
    if (_sink) _sink(recorded);
    // Comes after the recording has been handed over, so a held gem credit cannot come between the
    // game's end and its report.
    runWorkHeldForTheGame();
}

void Recorder::forgetGame(const engine::Node* playLayer) {
    // After finishGame there is no _game left, so a finished game's layer going away does nothing
    // here.
    if (!_game || _game->layer != playLayer) return;
    _game.reset();
    runWorkHeldForTheGame();
    if (isPlayingBack())
        endPlayback({"unfinished", "the game was left before its result", false, 0, 0});
}

// Waiting keeps the recorded start state true for the whole game: a credit in the middle would
// change the balance without leaving an input for a replay to repeat.
void Recorder::runOutsideGame(std::function<void()> work) {
    if (_game && !isPlayingBack()) {
        _heldForTheGame.push_back(std::move(work));
        return;
    }
    work();
}

void Recorder::runWorkHeldForTheGame() {
    std::vector<std::function<void()>> held;
    // Swapped into a local list first, so a job that holds new work does not change the vector
    // being walked.
    held.swap(_heldForTheGame);
    for (auto& work : held) work();
}

bool Recorder::filterTouch(engine::Director::TouchInput& touch) {
    if (isPlayingBack()) return filterReplayTouch(touch);
    // Outside a game touches pass unchanged, neither quantised nor recorded.
    if (!_game) return true;
    return filterLiveTouch(touch);
}

bool Recorder::filterLiveTouch(engine::Director::TouchInput& touch) {
    Game& game = *_game;
    // A finger already down when the game began would reach a replay without its start.
    if (touch.id < 0 || touch.id > kMaxFinger) return false;
    const bool began = touch.phase == engine::EventTouch::Phase::BEGAN;
    // Moves and lifts count only for a finger whose BEGAN was recorded. The file stores them as
    // offsets from that first point, and its reader refuses a finger that is not down.
    if (!began && !game.fingersDown.count(touch.id)) return false;
    if (began) {
        game.fingersDown.insert(touch.id);
    } else if (touch.phase != engine::EventTouch::Phase::MOVED) {
        game.fingersDown.erase(touch.id);
    }
    // Goes to layer space, rounds there, and converts back below, so the game plays on the rounded
    // point that is stored and not on the raw one.
    const engine::Vec2 p = game.layer->convertToNodeSpace(touch.location);
    ReplayInput in;
    in.frame = frameNow();
    in.kind = kindOf(touch.phase);
    in.finger = touch.id;
    in.x = quantise(p.x);
    in.y = quantise(p.y);
    touch.location = game.layer->convertToWorldSpace(layerPoint(in.x, in.y));
    game.inputs.push_back(in);
    return true;
}

bool Recorder::takeHostEvent(int id, const char* payload) {
    // An event arriving while deliverHostEvent is broadcasting is declined, so it is not queued
    // and recorded a second time.
    if (_delivering) return false;
    if (isPlayingBack()) return _playback->made;  // only the recorded events reach a replayed game
    if (!_game || id < 0 || id > kMaxEventId) return false;
    std::optional<std::string> text;
    // Cut to the longest text the replay reader accepts. A null payload stays distinct from an
    // empty one, in the file as well.
    if (payload) text = std::string(payload).substr(0, kMaxPayloadBytes);
    // The text is captured as a copy because the job may run after the caller's buffer is gone.
    // The frame is read inside the job, so the record carries the frame of delivery, not of
    // arrival.
    director().performInMainThread([this, id, text] {
        // The game may have ended while the job waited; the event is then delivered but not
        // recorded.
        if (_game) {
            ReplayInput in;
            in.frame = frameNow();
            in.kind = ReplayInput::Kind::EVENT;
            in.eventId = id;
            in.payload = text;
            _game->inputs.push_back(std::move(in));
        }
        deliverHostEvent(id, text);
    });
    return true;
}

void Recorder::deliverHostEvent(int id, const std::optional<std::string>& payload) {
    _delivering = true;
    CommonFunction::SendBroadCastGameEvent(id, payload ? payload->c_str() : nullptr);
    _delivering = false;
}

bool Recorder::onBackgroundChanged(bool background) {
    if (isPlayingBack()) return false;
    if (!_game) return true;
    ReplayInput in;
    // A change after frame 41 is stored for frame 42. Inputs recorded later carry 42 or more, so
    // the list stays in frame order.
    in.frame = frameNow() + 1;  // between frames: it counts for the next one
    in.kind = background ? ReplayInput::Kind::BACKGROUND : ReplayInput::Kind::FOREGROUND;
    _game->inputs.push_back(in);
    return true;
}

// Acts once per game, the first time its layer is seen running. The frame and fade stored here
// tell playbackFrame when and how to bring the scene in.
void Recorder::afterLogic() {
    if (!_game || _game->entered || !_game->layer->isRunning()) return;
    _game->entered = true;
    _game->header.fade = director().getTransitionDuration();
    _game->header.enter = frameNow();
}

// ---- Playback ---------------------------------------------------------------------------------

void Recorder::startPlayback(Replay replay, std::function<void(const PlaybackEnd&)> onEnd) {
    // Starts from a fresh Playback and drops any game in progress without a report; the play scene
    // is made at the next frame start.
    _playback = Playback{};
    _playback->replay = std::move(replay);
    _playback->onEnd = std::move(onEnd);
    _game.reset();
}

void Recorder::atFrameStart() {
    if (isPlayingBack()) playbackFrame();
}

void Recorder::makePlayScene() {
    Playback& p = *_playback;
    const ReplayHeader& h = p.replay.header;
    // The scene the live game came from: the fade has one to fade out of.
    if (!director().getRunningScene()) {
        p.stage = engine::Scene::create();
        director().runWithScene(p.stage.get());
    }
    const auto& create =
        h.mode == MODE_ENDLESS ? SceneDirectory::createClassicScene : SceneDirectory::createTimeTrialScene;
    // Creating the scene is expected to lead to beginGame, which fills _game; a scene that did not
    // do so is treated as a failure below.
    engine::Scene* scene = create ? create(static_cast<GameSkills>(h.skill)) : nullptr;
    // Set only after creation: from here on beginGame takes a further play scene for a restart,
    // and takeHostEvent swallows live events.
    p.made = true;
    if (!scene || !_game) {
        endPlayback({"unfinished", "the play scene could not be made", false, 0, 0});
        return;
    }
    // The reference keeps the scene alive through the frames between its making and its enter
    // frame.
    p.scene = scene;
}

// Runs at each frame start in a fixed order: make the scene, bring it in, check the limit, then
// queue the inputs due. The frame that makes the scene is frame 0, so its inputs are given in the
// same call.
void Recorder::playbackFrame() {
    Playback& p = *_playback;
    if (!p.made) {
        makePlayScene();
        if (p.over) return;
    }
    const int64_t now = frameNow();
    if (!p.requested && now >= p.replay.header.enter) {
        p.requested = true;
        const float fade = static_cast<float>(p.replay.header.fade);
        engine::Scene* scene = p.scene.get();
        director().replaceScene(fade > 0 ? engine::TransitionFade::create(fade, scene) : scene);
    }
    // The last recorded frame is still played in full. With 900 frames, the game may finish during
    // 900; reaching 901 ends the replay as unfinished after 900 frames.
    if (now > p.replay.header.frames) {
        endPlayback(
            {"unfinished",
             "the inputs end at frame " + std::to_string(p.replay.header.frames) + " and the game goes on",
             false, 0, now - 1});
        return;
    }
    const std::vector<ReplayInput>& inputs = p.replay.inputs;
    // Relies on inputs sorted by frame: one with an earlier frame would never match and would
    // block those after it. The reader ensures the order, as its frame steps cannot be negative.
    while (p.next < inputs.size() && inputs[p.next].frame == now) {
        const ReplayInput& in = inputs[p.next++];
        if (isTouch(in.kind)) {
            // The director gets a placeholder position; the real one waits in `touches` until
            // filterReplayTouch converts it at dispatch, the point where the live touch was
            // converted too.
            p.touches.push_back(in);
            director().queueDesignTouch(phaseOf(in.kind), in.finger, {0, 0});
        } else if (in.kind == ReplayInput::Kind::EVENT) {
            director().performInMainThread([this, id = in.eventId, payload = in.payload] {
                if (_game) deliverHostEvent(id, payload);
            });
        } else if (in.kind == ReplayInput::Kind::FOREGROUND &&
                   p.replay.header.rules >= kRulesPauseOnComingBack) {
            // Live, the hook ran between this frame and the one before; nothing of the game
            // moves in between, so the frame's start is the same moment.
            if (_comingBack) _comingBack();
        }
    }
}

bool Recorder::filterReplayTouch(engine::Director::TouchInput& touch) {
    // Refuses the device's own touches, which are not marked as queued in design space.
    if (!touch.queuedInDesign || _playback->touches.empty()) return false;
    const ReplayInput in = _playback->touches.front();
    // Popped even when the game is gone, so the list stays in step with the touches the director
    // still dispatches.
    _playback->touches.pop_front();
    if (!_game) return false;
    touch.location = _game->layer->convertToWorldSpace(layerPoint(in.x, in.y));
    return true;
}

void Recorder::endPlayback(PlaybackEnd end) {
    Playback& p = *_playback;
    if (p.over) return;
    // Set before onEnd runs, so the callback finds isPlayingBack false, and a later ending cannot
    // replace the first verdict.
    p.over = true;
    p.touches.clear();
    if (p.onEnd) p.onEnd(end);
}

}  // namespace replay
