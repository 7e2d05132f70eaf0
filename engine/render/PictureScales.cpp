/*
 * Picks the copy that needs no resampling at the drawn size, and makes one once a size has proved
 * lasting. Each drawing tries the main copy first, then the others, and casts a vote only when
 * none fits. Frame numbers drive both the voting and the choice of what to evict, so callers
 * should pass a count that never goes backwards.
 */
#include "engine/render/PictureScales.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/SoftBlit.h"

namespace engine {

bool PictureScales::sameScale(float a, float b) { return std::abs(a / b - 1) < 0.004f; }

bool PictureScales::fits(float scale, const Drawn& drawn) {
    return std::abs(drawn.across * scale - drawn.wide) <= ONE_FOR_ONE_SLACK &&
           std::abs(drawn.down * scale - drawn.high) <= ONE_FOR_ONE_SLACK;
}

void PictureScales::setMain(std::unique_ptr<SoftPicture> picture) {
    _main = std::move(picture);
    _mainUsed = 0;
    _drawn = false;
    _others.clear();
    _votes.clear();
}

PictureScales::Choice PictureScales::forDrawn(const Drawn& drawn, uint64_t frame, const Prepare& prepare) {
    Choice choice{_main.get()};
    const float scale = drawn.scale();
    // Written as a negation so that a NaN scale, from a part of zero size, is turned away too.
    if (!_main || !(scale > 0)) return choice;
    // Cleared even when the main copy fits, so only one call after setMain can count as the first.
    const bool first = !std::exchange(_drawn, true);
    if (fits(_main->scale(), drawn)) {
        _mainUsed = frame;
        return choice;
    }
    if (first && fits(scale, drawn)) {
        // Kept beside the main copy, which triangles read: a first drawing may be fleeting.
        if (std::unique_ptr<SoftPicture> picture = prepare(scale)) {
            keepOther(std::move(picture), frame);
            return {_others.back().picture.get(), true, false, true};
        }
        return choice;
    }
    for (Other& other : _others) {
        if (!fits(other.picture->scale(), drawn)) continue;
        other.used = frame;
        choice.picture = other.picture.get();
        return choice;
    }
    // Drawn stretched unevenly: no one scale would copy it.
    if (!fits(scale, drawn)) return choice;
    Vote& vote = voteFor(scale);
    choice.settling = true;
    if (vote.last == frame) return choice;  // one vote a frame
    // Votes in frames 10, 20 and 45 settle the scale at 45, as each gap is at most 30; a gap of 31
    // starts again at 1.
    vote.frames = vote.last > 0 && frame - vote.last <= VOTE_WINDOW ? vote.frames + 1 : 1;
    vote.last = frame;
    if (vote.frames < FRAMES_TO_SETTLE) return choice;
    choice.settling = false;

    std::unique_ptr<SoftPicture> picture = prepare(scale);
    // The vote stays, so a failed preparation is tried again at the next frame's drawing.
    if (!picture) return choice;
    _votes.erase(_votes.begin() + (&vote - _votes.data()));
    choice.prepared = true;
    choice.picture = picture.get();
    const bool mainDrawnLately = _mainUsed > 0 && frame - _mainUsed <= VOTE_WINDOW;
    if (mainDrawnLately) {
        keepOther(std::move(picture), frame);
    } else {
        // Frees the old main copy, so pointers to it from earlier choices end here; the others and
        // the votes stay, unlike in setMain.
        _main = std::move(picture);
        _mainUsed = frame;
        choice.mainReplaced = true;
    }
    return choice;
}

PictureScales::Vote& PictureScales::voteFor(float scale) {
    for (Vote& vote : _votes) {
        if (sameScale(scale, vote.scale)) return vote;
    }
    if (_votes.size() >= MAX_VOTES) {
        _votes.erase(std::min_element(_votes.begin(), _votes.end(),
                                      [](const Vote& a, const Vote& b) { return a.last < b.last; }));
    }
    return _votes.emplace_back(Vote{scale, 0, 0});
}

// Evicts before adding, so the new copy is always last, where forDrawn looks for it.
void PictureScales::keepOther(std::unique_ptr<SoftPicture> picture, uint64_t frame) {
    if (_others.size() >= MAX_OTHER_SCALES) {
        _others.erase(std::min_element(_others.begin(), _others.end(),
                                       [](const Other& a, const Other& b) { return a.used < b.used; }));
    }
    _others.push_back({std::move(picture), frame});
}

}  // namespace engine
