#pragma once

#include <cstdint>

#include "engine/core/Vec2.h"
#include "game/playfield/EggGrid.h"

namespace engine {
class Sprite;
}

// What a play scene brings to the shared play field (PlayFieldLayer): the operations only its
// mode has, and the places where the two modes play differently. Each play scene implements it and
// hands itself to the field, which calls these and nothing else of the scene. Where a default
// fits the Time Trial scene (which has no bird, bolt, bonuses or HUD call-outs), it is given here;
// the rest every mode must answer, most of them with one of the play field's shared rules.
class PlayMode {
public:
    virtual ~PlayMode() = default;

    // ---- Operations only the Classic mode has (Time Trial keeps the neutral defaults) ----------
    // Lays the bolt's hidden backdrop; called at the end of `initAllEggs`.
    virtual void initBolt() {}
    // Gives one egg of a new row the pending bonus picture, if a bonus is pending.
    virtual void addOneBonus(engine::Sprite* /*egg*/) {}
    // true: restart the grid's descent from where it is; false: stop the grid's actions.
    virtual void ballsMovingDown(bool /*restart*/) {}
    // The flight step's test against the bird; true when the bird was hit (the flight is over and
    // the scene has already taken the egg out of play and rewarded the hit).
    virtual bool isCollisionWithBird() { return false; }
    // Whether the light bonus runs; clears the scene's light-bonus flag once its time is over.
    virtual bool isLightBonusRunning() { return false; }
    // Game over (Classic) or field finished (Time Trial): the launcher is hidden, nothing drawn.
    virtual bool isPlayOver() const { return false; }
    // The grid is pushed up or the bolt flashes (Classic), or the grid moves (Time Trial): no
    // shot is fired and a flying egg waits.
    virtual bool isFieldBusy() const { return false; }
    // Time Trial: once the field is finished a release fires nothing.
    virtual bool isShootingClosed() const { return false; }
    // The pause scene was pushed over the field: its next entry is a return from it.
    virtual void onPauseScreenOpened() {}
    // Hides the combo bubble and its text (a new shot was fired).
    virtual void hideComboCallout() {}
    // Shows the combo bubble with the text.
    virtual void showComboCallout(const char* /*text*/) {}
    // Shows `_score` in the header, the shot's points at `_scoreGainPos` at full opacity, and
    // restarts the points' fade.
    virtual void updateScoreHud(int64_t /*points*/) {}
    // The ninth shot of a chain: schedule the bolt's control callback every 0.05 s.
    virtual void startBolt() {}
    // Before an egg that breaks or falls is removed: release a baby if it is shaking.
    virtual void hatchBabyIfShaking(engine::Sprite* /*egg*/) {}
    // Before an egg that breaks or falls is removed: record its bonus picture's effect.
    virtual void chkForDestroyBonus(engine::Sprite* /*egg*/) {}
    // A fire burst at a scene point where an egg with a visible marker broke.
    virtual void eggExplosionAnimation(const engine::Vec2& /*scenePoint*/) {}
    // Shards for the eggs that throw one (they are still sprites with their children).
    virtual void runEffectForBrokenEggs(const EggList& /*eggs*/) {}
    // An egg leaves play: drop one reference of it from the subclass's own lists (Classic: the
    // eggs below the game-over line; Time Trial: the eggs next to the broken group).
    virtual void onEggLeftPlay(engine::Sprite* /*egg*/) {}
    // A fired bomb landed at `p` (the aim pointer's position): the bomb explosion and a push-up
    // of three rows.
    virtual void onBombLanded(const engine::Vec2& /*p*/) {}
    // After a scoring egg shot: a pending "up" bonus lifts the grid five rows (with its sound).
    virtual void applyUpBonus() {}

    // ---- Where the two modes play differently ---------------------------------------------------
    // Before the lay-out: the difficulty's colour count and dynamite chance (kept with `keep`).
    virtual void prepareLayout(bool keep) = 0;
    // After the first egg gave the sizes (Time Trial moves its base line and final line).
    virtual void onFirstEggMeasured() {}
    // y of a laid-out row's centres.
    virtual float layoutRowY(int row) const = 0;
    // Where shots start from and the aim is measured from.
    virtual engine::Vec2 computeLaunchPoint() const = 0;
    // The egg just chosen to fire (Time Trial deals its colour again).
    virtual void onEggFired(engine::Sprite* /*egg*/) {}
    // The colour of a new spare egg (Time Trial: from the colours still on the field).
    virtual int drawSpareEggColor() = 0;
    // The screen line a flying egg must pass before it can touch anything.
    virtual float launchLineY() const = 0;
    // A guide walk or a flight that meets nothing ends at this scene y.
    virtual float guideCeilingY() const = 0;
    // The flying egg touched the grid (Time Trial counts it back onto the field).
    virtual void onShotTouched() {}
    // Asked for each egg the contact test passes without touching; true when the mode has itself
    // placed the flying egg (Time Trial: into a gap of the top visible row) and settled it.
    virtual bool placeAboveTopRow() { return false; }
    // After the snap with the lowest screen y among the eggs scanned for blocking.
    virtual void onEggSnapped(engine::Sprite* /*egg*/, float /*lowestScannedScreenY*/) {}
    // Eggs at or above this screen y never break or start a drop.
    virtual float breakTopLimitY() const = 0;
    // Before the listed eggs break (Time Trial collects the eggs around them).
    virtual void onBeforeBreak() {}
    // Whether an egg starts a search for an unsupported group.
    virtual bool isDropStart(engine::Sprite* egg) const = 0;
    // Dropped eggs counted (Time Trial keeps a statistic).
    virtual void onEggsDropped(int /*count*/) {}
    // A row the mode lays as its ceiling (Time Trial: the level's last, hidden row).
    virtual bool isCeilingRow(int /*row*/) const { return false; }
    // Screen y above which an egg that already throws a drop shard stops the later dropped eggs
    // from throwing theirs (Time Trial: the final line, above it a shard would fly unseen).
    virtual float dropShardTopY() const = 0;
    // A shot that broke fewer than three eggs and was no bomb.
    virtual void onShotMissed() = 0;
    // The end of a scoring shot, after breaking and dropping: chain, score, sound, call-out.
    virtual void onShotScored(bool bomb) = 0;
};
