#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Vec2.h"

// The eggs of one colour that touch a growing group, directly or through each other.
//
// `candidates` are the places of the colour's eggs in list order, `eligible` says which may join
// at all, `seeds` are the places already in the group. The scan starts again from the first
// candidate after every addition, so the order of the result is the order in which a
// first-to-last rescan finds them. Returns the indices of the candidates added, at most
// `maxAdditions`. `inclusive` takes eggs at exactly `reach`.
std::vector<size_t> findTouchingGroup(std::span<const engine::Vec2> candidates, std::span<const bool> eligible,
                                      std::span<const engine::Vec2> seeds, float reach, bool inclusive,
                                      size_t maxAdditions);
