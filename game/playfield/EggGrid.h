#pragma once

#include <array>
#include <string>

#include <json/value.h>

#include "engine/core/RefVector.h"
#include "game/playfield/EggCode.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

using EggList = engine::RefVector<engine::Sprite>;

// The eggs in play as lists: every egg in the order it came into play, and the same eggs by
// colour, one list per colour code. Both hold references. The grid knows nothing of the scene
// graph; the play field keeps its sprites and batches and tells the grid when an egg comes and
// goes, so the lists can be laid out and checked by hand without a running scene.
class EggGrid {
public:
    const EggList& all() const { return _all; }
    size_t size() const { return _all.size(); }
    bool empty() const { return _all.empty(); }
    bool contains(const engine::Sprite* egg) const { return _all.contains(egg); }
    // The eggs of a colour code in the order they came; empty for a code without colour.
    const EggList& ofCode(int code) const;

    // Into play with the colour list of `code`; an egg whose marker is not added yet names it.
    void add(engine::Sprite* egg, int code);
    void add(engine::Sprite* egg);
    // Out of every list (the caller holds the egg if it still needs it).
    void remove(engine::Sprite* egg);
    void clear();

    // A colour list alone; a code without colour or an egg the list does not hold change nothing.
    void addToColorList(engine::Sprite* egg, int code);
    void removeFromColorList(engine::Sprite* egg, int code);

    // What else in the play field holds or places eggs, for the checks.
    struct Holders {
        const engine::Node* gridBatch = nullptr;
        const engine::Node* queueBatch = nullptr;
        const EggList* queue = nullptr;
        const EggList* breaking = nullptr;
        const engine::Sprite* flying = nullptr;  // only while a shot flies
        const engine::Sprite* touched = nullptr;
    };
    // True when the lists agree with each other and with the holders: every egg in play is
    // listed once, in exactly the colour list of its code, and sits in one of the batches; each
    // batch child is listed (the launcher batch's in the queue, but for the egg in flight); the
    // queue, the break list and the pointers hold no egg out of play. `why` gets the first fault.
    bool checkInvariants(const Holders& holders, std::string* why) const;

    // Every egg in list order as {serial, color, x, y, visible, opacity, dynamite, dynamiteShown,
    // bonus, inQueue, flying}.
    Json::Value dumpEggs(const EggList& queue, const engine::Sprite* flying, int bonusChildTag) const;

private:
    EggList _all;
    std::array<EggList, eggcode::COLOR_COUNT_MAX> _byColor;
};
