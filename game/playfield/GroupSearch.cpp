/*
 * Grows a group from the seeds: a candidate joins when it touches a member and then counts as a
 * member itself, so contact passes along a chain.
 */
#include "game/playfield/GroupSearch.h"

std::vector<size_t> findTouchingGroup(std::span<const engine::Vec2> candidates, std::span<const bool> eligible,
                                      std::span<const engine::Vec2> seeds, float reach, bool inclusive,
                                      size_t maxAdditions) {
    std::vector<engine::Vec2> members(seeds.begin(), seeds.end());
    std::vector<bool> taken(candidates.size(), false);
    std::vector<size_t> added;
    auto touches = [&](const engine::Vec2& p) {
        for (const engine::Vec2& member : members) {
            const float d = p.distance(member);
            // With a reach of 40, an egg at exactly 40 joins only when `inclusive` is set.
            if (inclusive ? d <= reach : d < reach) return true;
        }
        return false;
    };
    bool grew = true;
    // Each pass adds at most one egg, so the limit is exact; a limit of zero or no seeds gives an
    // empty result.
    while (grew && added.size() < maxAdditions) {
        grew = false;
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (taken[i] || !eligible[i] || !touches(candidates[i])) continue;
            taken[i] = true;
            added.push_back(i);
            members.push_back(candidates[i]);
            grew = true;
            break;  // rescan from the first candidate
        }
    }
    return added;
}
