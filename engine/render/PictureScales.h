#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/SoftPicture.h"

namespace engine {

// The prepared copies of one picture that software drawing reads: a main one, and others at the
// scales the picture keeps being drawn at besides (a sheet whose sprites are shown at two or three
// sizes), so that those are copied pixel for pixel rather than interpolated.
//
// A scale the picture is drawn at in a few frames close together is prepared. Scales that keep
// changing (a pop-up growing in) never settle and are left to interpolation.
class PictureScales {
public:
    static constexpr int FRAMES_TO_SETTLE = 3;
    static constexpr uint64_t VOTE_WINDOW = 30;  // frames within which the votes for a scale count
    static constexpr size_t MAX_OTHER_SCALES = 3;
    static constexpr size_t MAX_VOTES = 8;

    using Prepare = std::function<std::unique_ptr<SoftPicture>(float scale)>;

    struct Choice {
        const SoftPicture* picture = nullptr;  // the closest prepared copy; null without a main one
        bool prepared = false;                 // a copy was made for this scale just now
        bool mainReplaced = false;             // ...and it took the main one's place
        bool firstDrawing = false;             // ...the first time the picture is drawn at all
        // Drawn interpolated from another copy while its own scale gathers votes: drawing it again
        // in the next frames, unchanged, prepares that copy and changes its pixels.
        bool settling = false;
    };

    const SoftPicture* main() const { return _main.get(); }
    // A new main copy; the others and the votes are dropped (they came from the old one).
    void setMain(std::unique_ptr<SoftPicture> picture);
    // The main copy was drawn as it is in `frame` (by triangles, which always read it).
    void markMainUsed(uint64_t frame) {
        _mainUsed = frame;
        _drawn = true;
    }

    // A part of the picture as drawn: its size in the picture's own pixels and on the frame.
    struct Drawn {
        float across, down;
        float wide, high;
        float scale() const { return across >= down ? wide / across : high / down; }
    };

    // The copy to draw `drawn` from in `frame`: one it comes out of pixel for pixel (give or take
    // the pixel that rounding adds), else the main one, counting a vote for its scale. Once that
    // settles it is prepared: in the main copy's place if that has not been drawn as it is
    // lately, else as one of the others (the least recently drawn one gives way). A picture's
    // first drawing is prepared at once, as one of the others (a new text is drawn where it stays).
    Choice forDrawn(const Drawn& drawn, uint64_t frame, const Prepare& prepare);

    size_t otherCount() const { return _others.size(); }

private:
    struct Other {
        std::unique_ptr<SoftPicture> picture;
        uint64_t used = 0;
    };
    struct Vote {
        float scale = 0;
        int frames = 0;
        uint64_t last = 0;
    };

    static bool sameScale(float a, float b);
    // Drawn from a copy at `scale`, the part comes out pixel for pixel.
    static bool fits(float scale, const Drawn& drawn);
    Vote& voteFor(float scale);
    void keepOther(std::unique_ptr<SoftPicture> picture, uint64_t frame);

    std::unique_ptr<SoftPicture> _main;
    uint64_t _mainUsed = 0;
    bool _drawn = false;
    std::vector<Other> _others;
    std::vector<Vote> _votes;
};

}  // namespace engine
