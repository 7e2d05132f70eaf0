/*
 * Files the eggs in play in one full list and again by colour, so that adding or removing an egg
 * updates both. A colour code picks its list through colorSlot, and a code without colour leaves
 * the colour lists alone. Removal reads the code from the egg's marker at that moment, so the
 * marker must still be attached and still carry the code the egg was filed under. The invariant
 * check then compares the lists with the batches, the queue and the shot.
 */
#include "game/playfield/EggGrid.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/Sprite.h"
#include "game/app/TextUtils.h"

namespace {

bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

}  // namespace

const EggList& EggGrid::ofCode(int code) const {
    // A shared empty list lets a code without colour return a reference that stays valid after the
    // call.
    static const EggList none;
    // Code −11 gives slot 0 and −27 gives slot 16, while NO_COLOR gives −1 and so the empty list.
    const int slot = eggcode::colorSlot(code);
    return slot < 0 ? none : _byColor[static_cast<size_t>(slot)];
}

void EggGrid::add(engine::Sprite* egg, int code) {
    _all.pushBack(egg);
    addToColorList(egg, code);
}

void EggGrid::add(engine::Sprite* egg) { add(egg, eggColorCode(egg)); }

void EggGrid::remove(engine::Sprite* egg) {
    removeFromColorList(egg, eggColorCode(egg));
    // The full list lets go last, so its reference keeps the egg alive while the marker is read
    // and the colour list shrinks.
    _all.eraseObject(egg);
}

void EggGrid::clear() {
    _all.clear();
    for (EggList& list : _byColor) list.clear();
}

void EggGrid::addToColorList(engine::Sprite* egg, int code) {
    const int slot = eggcode::colorSlot(code);
    if (slot < 0 || !egg) return;
    _byColor[static_cast<size_t>(slot)].pushBack(egg);
}

void EggGrid::removeFromColorList(engine::Sprite* egg, int code) {
    const int slot = eggcode::colorSlot(code);
    if (slot < 0) return;
    _byColor[static_cast<size_t>(slot)].eraseObject(egg);
}

bool EggGrid::checkInvariants(const Holders& h, std::string* why) const {
    std::unordered_map<const engine::Sprite*, int> seen;
    for (engine::Sprite* egg : _all) {
        // A new map entry starts at zero, so a count above 1 means the egg was met before.
        if (++seen[egg] > 1) return fail(why, format("egg %i is listed twice", egg->getTag()));
        const engine::Node* parent = egg->getParent();
        if (!parent || (parent != h.gridBatch && parent != h.queueBatch))
            return fail(why, format("egg %i is listed but not in a batch", egg->getTag()));
        const int slot = eggcode::colorSlot(eggColorCode(egg));
        if (slot < 0) return fail(why, format("egg %i has no colour code", egg->getTag()));
        for (int k = 0; k < eggcode::COLOR_COUNT_MAX; ++k) {
            const auto& list = _byColor[static_cast<size_t>(k)];
            // Each colour list is counted, not just the right one, which also finds an egg left
            // behind after a colour change: code −13 must appear once in list 2 and nowhere else.
            const long count = std::count(list.begin(), list.end(), egg);
            const long expected = slot == k ? 1 : 0;
            if (count != expected)
                return fail(why, format("egg %i is %li times in colour list %i", egg->getTag(), count, k));
        }
    }
    // The loop above starts from listed eggs, so an egg that left the full list but stayed in a
    // colour list shows up only here.
    for (const auto& list : _byColor)
        for (engine::Sprite* egg : list)
            if (!seen.count(egg)) return fail(why, format("colour list holds egg %i out of play", egg->getTag()));
    if (h.gridBatch)
        for (engine::Node* child : h.gridBatch->getChildren())
            if (!seen.count(static_cast<engine::Sprite*>(child)))
                return fail(why, format("grid egg %i is not listed", child->getTag()));
    if (h.queueBatch)
        for (engine::Node* child : h.queueBatch->getChildren()) {
            auto* egg = static_cast<engine::Sprite*>(child);
            // The egg in flight may sit in the launcher batch without being in the queue, so it is
            // passed over.
            if (egg == h.flying) continue;
            if (!h.queue || !h.queue->contains(egg))
                return fail(why, format("launcher batch holds egg %i outside the queue", egg->getTag()));
        }
    if (h.queue)
        for (engine::Sprite* egg : *h.queue) {
            // A bomb has no colour code and would fail the colour check above, so it may wait in
            // the queue but must stay out of the lists.
            if (isBomb(egg)) {
                if (seen.count(egg)) return fail(why, "a loaded bomb is listed as an egg");
                continue;
            }
            if (!seen.count(egg) || egg->getParent() != h.queueBatch)
                return fail(why, format("queue egg %i is not a launcher egg in play", egg->getTag()));
        }
    if (h.breaking)
        for (engine::Sprite* egg : *h.breaking)
            if (!seen.count(egg)) return fail(why, format("break list holds egg %i out of play", egg->getTag()));
    if (h.flying && !isBomb(h.flying) && !seen.count(h.flying)) return fail(why, "the egg in flight is out of play");
    if (h.touched && !seen.count(h.touched)) return fail(why, "the touched egg is out of play");
    return true;
}

Json::Value EggGrid::dumpEggs(const EggList& queue, const engine::Sprite* flying, int bonusChildTag) const {
    Json::Value eggs(Json::arrayValue);
    for (engine::Sprite* egg : _all) {
        Json::Value e;
        e["serial"] = egg->getTag();
        e["color"] = colorOfCode(eggColorCode(egg));
        e["x"] = egg->getPositionX();
        e["y"] = egg->getPositionY();
        e["visible"] = egg->isVisible();
        e["opacity"] = egg->getOpacity();
        const engine::Sprite* marker = dynamiteMarker(egg);
        e["dynamite"] = marker ? marker->getTag() : 0;
        e["dynamiteShown"] = marker && marker->isVisible();
        const engine::Node* bonus = egg->getChildByTag(bonusChildTag);
        // The bonus value is carried in the child's z-order, and 0 stands for no such child.
        e["bonus"] = bonus ? bonus->getLocalZOrder() : 0;
        e["inQueue"] = queue.contains(egg);
        e["flying"] = egg == flying;
        eggs.append(e);
    }
    return eggs;
}
