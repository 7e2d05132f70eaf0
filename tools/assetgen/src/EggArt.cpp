/*
 * Paints the eggs with their patterns, the shell fragments, and the dynamite, bonus badges, bomb
 * and stars that share their style. An egg is built in layers inside a clip: base colour, pattern,
 * then shading, with gloss and outline added once the clip is gone. Broken shells reuse the same
 * pattern and shading steps on half outlines. Pattern and shading both spill past the shape, so
 * they depend on the caller having set that clip. Colour, frame and multiplier numbers choose
 * table entries by wrapping round, and they must not fall below their first value.
 */
#include "EggArt.h"

#include "EggPalette.h"
#include "Paint.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {
constexpr double PI = 3.14159265358979323846;

// Darkens light base colours and lightens the others, so the pattern stands out on either kind.
Rgb patternInk(Rgb base) {
    return lightness(base) > 62 ? darken(base, 0.5) : lighten(base, 0.6);
}

// Begins its own sub-path, so a pattern can gather many dots and fill them with one call.
void dot(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
}

// Runs from the tip at 0.9 s below y up the left lobe to the notch, then down the right one. It
// only adds to the path; filling is left to the caller.
void heartPath(cairo_t* cr, double x, double y, double s) {
    cairo_move_to(cr, x, y + s * 0.9);
    cairo_curve_to(cr, x - s * 1.4, y - s * 0.1, x - s * 0.7, y - s * 1.1, x, y - s * 0.35);
    cairo_curve_to(cr, x + s * 0.7, y - s * 1.1, x + s * 1.4, y - s * 0.1, x, y + s * 0.9);
    cairo_close_path(cr);
}

// Patterns are laid out in a unit box of the egg (u from -1 to 1 across, v from -1 to 1 down) so
// they scale with the egg they decorate.
void paintPattern(cairo_t* cr, EggPattern pattern, double cx, double cy, double rx, double ry, Rgb ink) {
    // For example, with cx = 30 and rx = 20, u = -0.45 lands at x = 21. Positions outside -1 to 1
    // are allowed and used on purpose, as the clip trims them.
    auto X = [&](double u) { return cx + u * rx; };
    auto Y = [&](double v) { return cy + v * ry; };
    const double s = rx;  // pattern scale in pixels
    setSource(cr, ink, 0.85);
    // Cap, join and line width stay set on the context after this function, which is why callers
    // wrap it in save and restore.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (pattern) {
    case EggPattern::Spots:
        // Radii are taken from rx alone, so spots stay round on an egg that is taller than wide.
        dot(cr, X(-0.45), Y(-0.35), s * 0.22);
        dot(cr, X(0.4), Y(-0.1), s * 0.27);
        dot(cr, X(-0.25), Y(0.45), s * 0.25);
        dot(cr, X(0.45), Y(0.62), s * 0.16);
        dot(cr, X(0.05), Y(-0.72), s * 0.14);
        cairo_fill(cr);
        break;
    case EggPattern::Stripes:
        // The stripes run from -1.2 to 1.2, beyond the shell on both sides, so no ends show inside
        // it.
        cairo_rectangle(cr, X(-1.2), Y(-0.38), 2.4 * rx, ry * 0.22);
        cairo_rectangle(cr, X(-1.2), Y(0.22), 2.4 * rx, ry * 0.22);
        cairo_fill(cr);
        break;
    case EggPattern::Zigzag:
        cairo_set_line_width(cr, s * 0.2);
        for (int row = 0; row < 2; ++row) {
            double v = row == 0 ? -0.25 : 0.35;
            for (int i = 0; i <= 6; ++i) {
                // Seven points step from -1.2 to 1.2; even ones lie 0.15 below the row's middle
                // and odd ones 0.15 above.
                double u = -1.2 + i * 0.4;
                double vv = v + ((i % 2) ? -0.15 : 0.15);
                if (i == 0) cairo_move_to(cr, X(u), Y(vv));
                else cairo_line_to(cr, X(u), Y(vv));
            }
            cairo_stroke(cr);
        }
        break;
    case EggPattern::Polka:
        // Odd rows move right by 0.2, half the spacing of 0.4, so their dots fall between those of
        // the rows above and below.
        for (int r = 0; r < 6; ++r)
            for (int k = 0; k < 6; ++k)
                dot(cr, X(-1 + k * 0.4 + (r % 2) * 0.2), Y(-0.95 + r * 0.36), s * 0.09);
        cairo_fill(cr);
        break;
    case EggPattern::Diagonal:
        cairo_set_line_width(cr, s * 0.18);
        for (int i = -3; i <= 3; ++i) {
            // Every line has the same slope and is moved sideways by 0.55 per step; seven are
            // enough to cover the egg from corner to corner.
            cairo_move_to(cr, X(-1.2 + i * 0.55), Y(1.2));
            cairo_line_to(cr, X(1.2 + i * 0.55), Y(-1.2));
        }
        cairo_stroke(cr);
        break;
    case EggPattern::Waves:
        cairo_set_line_width(cr, s * 0.16);
        for (int row = 0; row < 3; ++row) {
            double v = -0.45 + row * 0.42;
            for (int i = 0; i <= 24; ++i) {
                // Short straight pieces 0.1 apart stand in for the sine curve. One full wave takes
                // one unit of u, so each row holds 2.4 waves.
                double u = -1.2 + i * 0.1;
                double vv = v + 0.1 * std::sin(u * PI * 2);
                if (i == 0) cairo_move_to(cr, X(u), Y(vv));
                else cairo_line_to(cr, X(u), Y(vv));
            }
            cairo_stroke(cr);
        }
        break;
    case EggPattern::Stars:
        starPath(cr, X(-0.35), Y(-0.35), s * 0.3, s * 0.13, 5);
        starPath(cr, X(0.4), Y(0.05), s * 0.26, s * 0.11, 5, 0.3);
        starPath(cr, X(-0.2), Y(0.55), s * 0.24, s * 0.1, 5, -0.2);
        cairo_fill(cr);
        break;
    case EggPattern::Diamonds:
        for (int i = 0; i < 4; ++i) {
            // The diamonds are centred at -0.75, -0.25, 0.25 and 0.75, and the small dots of the
            // next loop sit at -0.5, 0 and 0.5, above and below the gaps between them.
            double u = -0.75 + i * 0.5;
            double v = 0.1;
            cairo_move_to(cr, X(u), Y(v - 0.22));
            cairo_line_to(cr, X(u + 0.18), Y(v));
            cairo_line_to(cr, X(u), Y(v + 0.22));
            cairo_line_to(cr, X(u - 0.18), Y(v));
            cairo_close_path(cr);
        }
        for (int i = 0; i < 3; ++i) {
            double u = -0.5 + i * 0.5;
            dot(cr, X(u), Y(-0.35), s * 0.06);
            dot(cr, X(u), Y(0.55), s * 0.06);
        }
        cairo_fill(cr);
        break;
    case EggPattern::Checker:
        // Eight cells of 0.3 span exactly -1.2 to 1.2, and an even sum of row and column marks the
        // filled ones.
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < 8; ++k)
                if ((r + k) % 2 == 0) cairo_rectangle(cr, X(-1.2 + k * 0.3), Y(-0.05 + r * 0.27), 0.3 * rx, 0.27 * ry);
        cairo_fill(cr);
        break;
    case EggPattern::Speckles: {
        // The fixed seed gives each speckled egg the same speckles. Changing the number or order
        // of the random draws would move them all. Points that land in the corners of the box are
        // cut off by the clip.
        Rng rng(1010);
        for (int i = 0; i < 34; ++i) {
            double u = rng.range(-1, 1), v = rng.range(-1, 1);
            dot(cr, X(u), Y(v), s * rng.range(0.04, 0.09));
        }
        cairo_fill(cr);
        break;
    }
    case EggPattern::Crosses:
        cairo_set_line_width(cr, s * 0.12);
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 3; ++k) {
                // Odd rows shift by 0.27, about half of the 0.55 spacing, to stagger the crosses.
                double u = -0.55 + k * 0.55 + (r % 2) * 0.27, v = -0.7 + r * 0.45;
                cairo_move_to(cr, X(u - 0.13), Y(v));
                cairo_line_to(cr, X(u + 0.13), Y(v));
                cairo_move_to(cr, X(u), Y(v - 0.12));
                cairo_line_to(cr, X(u), Y(v + 0.12));
            }
        cairo_stroke(cr);
        break;
    case EggPattern::Bars:
        // Bars start at -0.85, -0.35, 0.15 and 0.65 and are 0.2 wide, so the last ends at 0.85 and
        // the set is centred on the egg.
        for (int k = 0; k < 4; ++k) cairo_rectangle(cr, X(-0.85 + k * 0.5), Y(-1.2), 0.2 * rx, 2.4 * ry);
        cairo_fill(cr);
        break;
    case EggPattern::Spikes:
        for (int k = 0; k < 5; ++k) {
            // Teeth start 0.45 apart and are 0.44 wide, so their feet almost touch.
            double u = -1 + k * 0.45;
            cairo_move_to(cr, X(u), Y(0.3));
            cairo_line_to(cr, X(u + 0.22), Y(-0.2));
            cairo_line_to(cr, X(u + 0.44), Y(0.3));
        }
        // These points carry on the last tooth's sub-path, turning it into a band from v = 0.3 to
        // 0.45 that joins the feet of all five teeth. A move_to here would break that shape apart.
        cairo_line_to(cr, X(1.2), Y(0.3));
        cairo_line_to(cr, X(1.2), Y(0.45));
        cairo_line_to(cr, X(-1.2), Y(0.45));
        cairo_line_to(cr, X(-1.2), Y(0.3));
        cairo_close_path(cr);
        cairo_fill(cr);
        break;
    case EggPattern::Hearts:
        heartPath(cr, X(-0.38), Y(-0.3), s * 0.24);
        heartPath(cr, X(0.38), Y(0.0), s * 0.24);
        heartPath(cr, X(-0.15), Y(0.5), s * 0.22);
        cairo_fill(cr);
        break;
    case EggPattern::Chevrons:
        cairo_set_line_width(cr, s * 0.17);
        for (int r = 0; r < 3; ++r) {
            // The middle point lies lower than both ends, so the chevrons point downwards.
            double v = -0.5 + r * 0.42;
            cairo_move_to(cr, X(-1.1), Y(v - 0.2));
            cairo_line_to(cr, X(0), Y(v + 0.15));
            cairo_line_to(cr, X(1.1), Y(v - 0.2));
        }
        cairo_stroke(cr);
        break;
    case EggPattern::Rings:
        cairo_set_line_width(cr, s * 0.12);
        for (int r = 1; r <= 3; ++r) {
            // Without a new sub-path the stroke would also draw a line from the end of one ring to
            // the start of the next.
            cairo_new_sub_path(cr);
            cairo_arc(cr, X(0), Y(0.12), s * 0.24 * r, 0, 2 * PI);
        }
        cairo_stroke(cr);
        break;
    case EggPattern::Hatch:
        cairo_set_line_width(cr, s * 0.08);
        // Each step adds one line in either diagonal direction, and the crossings form the mesh.
        for (int i = -4; i <= 4; ++i) {
            cairo_move_to(cr, X(-1.2 + i * 0.4), Y(1.2));
            cairo_line_to(cr, X(1.2 + i * 0.4), Y(-1.2));
            cairo_move_to(cr, X(-1.2 + i * 0.4), Y(-1.2));
            cairo_line_to(cr, X(1.2 + i * 0.4), Y(1.2));
        }
        cairo_stroke(cr);
        break;
    }
}

// Light from the upper left and a darker rim, laid over the pattern so it is shaded too.
void shadeBall(cairo_t* cr, double cx, double cy, double radius) {
    // The inner circle is offset to place the highlight, while the outer one reaches 1.08 of the
    // radius, so the darkest tone falls just past the rim. The paint call covers everything within
    // the clip; with no clip set it would tint the whole canvas.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.45, radius * 0.05,
                                                     cx, cy, radius * 1.08);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(p, 0.45, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 0, 0, 0, 0.12);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.42);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Adds one closed half shell to the current path: 49 points along the egg outline, then a toothed
// line back to the start. A top half is traced from left to right and a bottom half from right to
// left, so the teeth have to run in the opposite direction each time.
void shellPath(cairo_t* cr, double cx, double cy, double rx, double ry, bool top, double crackV) {
    // Half of the egg outline closed by a jagged crack line at height crackV (egg units).
    constexpr int STEPS = 48;
    const double crackY = cy + crackV * ry;
    bool started = false;
    for (int i = 0; i <= STEPS; ++i) {
        // With y pointing down, PI to 2 PI is the upper half and 0 to PI the lower.
        double t = top ? PI + PI * i / STEPS : PI * i / STEPS;
        double s = std::sin(t);
        // The sine is positive below the centre, so the outline is up to 9% wider there and as
        // much narrower above, which gives the egg shape.
        double x = cx + rx * std::cos(t) * (1 + 0.09 * s);
        double y = cy + ry * s;
        // Outline points beyond the crack are flattened onto it, so that the half ends level there
        // before the teeth begin.
        if (top ? y > crackY : y < crackY) y = crackY;
        if (!started) { cairo_move_to(cr, x, y); started = true; }
        else cairo_line_to(cr, x, y);
    }
    // The crack runs back across, in teeth.
    const int teeth = 6;
    for (int k = 1; k < teeth; ++k) {
        // For the top half u goes 0.67, 0.33, 0, -0.33, -0.67; the bottom half visits the same
        // places in reverse.
        double u = top ? 1 - 2.0 * k / teeth : -1 + 2.0 * k / teeth;
        double dv = (k % 2 ? 0.16 : -0.12) * (top ? 1 : -1);
        cairo_line_to(cr, cx + u * rx * 0.92, crackY + dv * ry);
    }
    cairo_close_path(cr);
}

// Frames 1 to 3 change the size and the turn of the star to make it flicker, and frame 4 repeats
// the first. A second star of half the size, turned a little further, forms the pale core.
void fuseSpark(cairo_t* cr, double x, double y, double size, int frame) {
    static const double SCALE[3] = {1.0, 0.7, 1.25};
    static const double TURN[3] = {0.0, 0.35, 0.7};
    double r = size * SCALE[(frame - 1) % 3];
    glow(cr, x, y, r * 1.6, rgb(255, 200, 40), 0.7);
    starPath(cr, x, y, r, r * 0.42, 6, TURN[(frame - 1) % 3]);
    setSource(cr, rgb(255, 170, 20));
    cairo_fill_preserve(cr);
    setSource(cr, rgb(200, 60, 0));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    starPath(cr, x, y, r * 0.5, r * 0.22, 6, TURN[(frame - 1) % 3] + 0.3);
    setSource(cr, rgb(255, 255, 200));
    cairo_fill(cr);
}

void dynamiteStick(cairo_t* cr, double x, double y, double w, double h) {
    roundedRectPath(cr, x, y, w, h, w * 0.3);
    fillShaded(cr, x + w / 2, y + h / 2, h * 0.55, rgb(210, 30, 25), 0.35, 0.3);
    strokeInk(cr, 1.4);
    // A paper band round the stick.
    cairo_rectangle(cr, x + 0.5, y + h * 0.42, w - 1, h * 0.16);
    setSource(cr, rgb(250, 235, 190));
    cairo_fill(cr);
    gloss(cr, x + w * 0.32, y + h * 0.25, w * 0.15, h * 0.16, 0.7);
}

// Shared base of the round bonus badges; callers draw their symbol on top of it.
void badgeCircle(cairo_t* cr, double cx, double cy, double r, Rgb fill) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    fillShaded(cr, cx, cy, r, fill, 0.5, 0.35);
    strokeInk(cr, 2.0);
    gloss(cr, cx - r * 0.15, cy - r * 0.5, r * 0.55, r * 0.28, 0.6);
}
}  // namespace

// Paints one egg at any place and size on a context, so it can also be used inside larger
// pictures. Colour counts from 1 and wraps after EGG_COLOUR_COUNT. The context's clip and line
// settings from the pattern step are undone by the restore.
void paintEgg(cairo_t* cr, int colour, double cx, double cy, double rx, double ry) {
    const EggColour& ec = eggColours()[(colour - 1) % EGG_COLOUR_COUNT];
    cairo_save(cr);
    cairo_new_path(cr);
    eggPath(cr, cx, cy, rx, ry);
    // Clipping here keeps the path, which the base fill then uses.
    cairo_clip_preserve(cr);
    setSource(cr, ec.base);
    cairo_fill(cr);
    paintPattern(cr, ec.pattern, cx, cy + ry * 0.05, rx, ry, patternInk(ec.base));
    shadeBall(cr, cx, cy, std::max(rx, ry));
    cairo_restore(cr);
    gloss(cr, cx - rx * 0.35, cy - ry * 0.5, rx * 0.3, ry * 0.2, 0.85);
    cairo_new_path(cr);
    ellipsePath(cr, cx + rx * 0.35, cy + ry * 0.55, rx * 0.1, ry * 0.06);
    setSource(cr, {1, 1, 1}, 0.35);
    cairo_fill(cr);
    // The base fill used up the outline, and restore does not bring a path back, so it is built
    // again. Stroking it outside the clip keeps the outer half of the line.
    eggPath(cr, cx, cy, rx, ry);
    strokeInk(cr, std::max(1.5, rx * 0.08));
}

void drawEgg(Canvas& c, int colour) {
    const double w = c.width(), h = c.height();
    // The margin of 2.5 pixels leaves room for the outline, half of which lies outside the shape.
    paintEgg(c.cr(), colour, w / 2, h / 2 + 0.5, w / 2 - 2.5, h / 2 - 2.5);
}

// Level is the number of sticks, and frame only affects the spark. Sticks have a fixed width in
// pixels, so the canvas must be wide enough for the bundle.
void drawDynamite(Canvas& c, int level, int frame) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double stickW = 9, stickH = h * 0.56;
    const double bottom = h - 2;
    const int sticks = level;
    const double gap = 1;
    // Three sticks take 3 * 9 + 2 * 1 = 29 pixels, which a canvas 49 wide centres with 10 pixels
    // on either side.
    const double total = sticks * stickW + (sticks - 1) * gap;
    const double x0 = (w - total) / 2;
    const double top = bottom - stickH;
    for (int i = 0; i < sticks; ++i) {
        // The middle stick of three stands taller, like a bundle.
        double lift = (sticks == 3 && i == 1) ? 3 : 0;
        dynamiteStick(cr, x0 + i * (stickW + gap), top - lift, stickW, stickH + lift);
    }
    // A single stick needs no tie; for more, the band overhangs the bundle by a pixel on each
    // side.
    if (sticks > 1) {
        cairo_rectangle(cr, x0 - 1, top + stickH * 0.7, total + 2, 3.5);
        setSource(cr, rgb(90, 60, 30));
        cairo_fill_preserve(cr);
        strokeInk(cr, 1);
    }
    // The fuse curls up from the middle stick; its tip burns.
    const double fx = w / 2, fy = top - (sticks == 3 ? 3 : 0);
    // The tip is placed from the top edge and not from the sticks, so the fuse takes up whatever
    // height lies between.
    const double tipX = fx + w * 0.22, tipY = 5 + (level == 1 ? 1 : 0);
    cairo_move_to(cr, fx, fy);
    cairo_curve_to(cr, fx - 4, fy - 6, tipX - 6, tipY + 6, tipX, tipY);
    setSource(cr, rgb(60, 40, 20));
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    // The spark grows with the level: 4.6, 5.2 and 5.8 before the flicker scaling.
    fuseSpark(cr, tipX, tipY, 4.0 + level * 0.6, frame);
}

void drawLightBonus(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    glow(cr, w / 2, h * 0.42, w * 0.5, rgb(255, 250, 170), 0.9);
    // A bulb: a glowing ball over a screw cap.
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h * 0.4, w * 0.27, 0, 2 * PI);
    fillShaded(cr, w / 2, h * 0.4, w * 0.27, rgb(255, 235, 80), 0.6, 0.15);
    strokeInk(cr, 2);
    roundedRectPath(cr, w * 0.37, h * 0.63, w * 0.26, h * 0.2, 2);
    fillVertical(cr, h * 0.63, rgb(200, 200, 210), h * 0.83, rgb(120, 120, 135));
    strokeInk(cr, 1.6);
    // The zigzag over the ball is the filament, stroked as one open line.
    cairo_move_to(cr, w * 0.42, h * 0.42);
    cairo_line_to(cr, w * 0.47, h * 0.32);
    cairo_line_to(cr, w * 0.53, h * 0.42);
    cairo_line_to(cr, w * 0.58, h * 0.32);
    setSource(cr, rgb(230, 120, 0));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    gloss(cr, w * 0.42, h * 0.3, w * 0.08, h * 0.06, 0.9);
}

void drawScoreBonus(Canvas& c, int multiplier) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    static const Rgb FILL[3] = {rgb(120, 200, 60), rgb(60, 160, 240), rgb(240, 90, 200)};
    // Multiplier 2 takes the first colour, 3 the second and 4 the third; 5 would reuse the first.
    // It must be at least 2, since the index is counted from there.
    badgeCircle(cr, w / 2, h / 2, w / 2 - 2.5, FILL[(multiplier - 2) % 3]);
    std::string text = "x" + std::to_string(multiplier);
    outlinedText(cr, text, w / 2, h / 2 + 1, h * 0.5, {1, 1, 1}, INK, 3, w * 0.8);
}

void drawUpBonus(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    badgeCircle(cr, w / 2, h / 2, w / 2 - 2.5, rgb(255, 160, 20));
    // One closed outline traces the arrow, with a head from 0.22 to 0.78 of the width and a shaft
    // from 0.4 to 0.6, so fill and ink show no seam between them.
    cairo_move_to(cr, w / 2, h * 0.18);
    cairo_line_to(cr, w * 0.78, h * 0.5);
    cairo_line_to(cr, w * 0.6, h * 0.5);
    cairo_line_to(cr, w * 0.6, h * 0.8);
    cairo_line_to(cr, w * 0.4, h * 0.8);
    cairo_line_to(cr, w * 0.4, h * 0.5);
    cairo_line_to(cr, w * 0.22, h * 0.5);
    cairo_close_path(cr);
    setSource(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    strokeInk(cr, 1.8);
}

void drawBrokenPiece(Canvas& c, int colour) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const EggColour& ec = eggColours()[(colour - 1) % EGG_COLOUR_COUNT];
    const double rx = w * 0.36, ry = h * 0.36;
    // Two halves tilted apart, the way a cracked shell tumbles.
    for (int half = 0; half < 2; ++half) {
        bool top = half == 0;
        cairo_save(cr);
        // The top half moves up and left and tilts anticlockwise by about 26 degrees, the bottom
        // half moves down and right and tilts about 20 degrees the other way.
        cairo_translate(cr, top ? w * 0.42 : w * 0.58, top ? h * 0.42 : h * 0.6);
        cairo_rotate(cr, top ? -0.45 : 0.35);
        cairo_new_path(cr);
        shellPath(cr, 0, top ? 2 : -2, rx, ry, top, top ? -0.05 : 0.15);
        // The inner save holds only the clip. Its restore drops the clip but keeps the tilt, so
        // the outline below is drawn in the same position; the outer restore then clears the tilt
        // for the next half.
        cairo_save(cr);
        cairo_clip_preserve(cr);
        setSource(cr, ec.base);
        cairo_fill(cr);
        paintPattern(cr, ec.pattern, 0, 0, rx, ry, patternInk(ec.base));
        shadeBall(cr, 0, 0, rx * 1.1);
        cairo_restore(cr);
        // These arguments must match the first shellPath call, or the ink would not follow the
        // filled shape.
        shellPath(cr, 0, top ? 2 : -2, rx, ry, top, top ? -0.05 : 0.15);
        strokeInk(cr, 1.8);
        cairo_restore(cr);
    }
    // Crumbs.
    Rng rng(700 + colour);
    for (int i = 0; i < 5; ++i) {
        // The seed includes the colour, so each colour has its own scatter of crumbs that comes
        // out the same on every run.
        double x = rng.range(w * 0.15, w * 0.85), y = rng.range(h * 0.1, h * 0.9);
        cairo_new_path(cr);
        starPath(cr, x, y, 2.6, 1.2, 3, rng.unit() * 3);
        setSource(cr, lighten(ec.base, 0.2));
        cairo_fill_preserve(cr);
        strokeInk(cr, 0.8);
    }
}

void drawBrokenStars(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    glow(cr, w / 2, h / 2, w * 0.45, rgb(255, 240, 150), 0.6);
    // Positions are fractions of the canvas and r is a fraction of its width: at 100 pixels wide,
    // the first star has a radius of 26.
    struct S { double x, y, r, turn; Rgb fill; };
    const S stars[] = {{0.5, 0.45, 0.26, 0.0, rgb(255, 215, 0)},  {0.22, 0.25, 0.12, 0.3, rgb(255, 120, 200)},
                       {0.8, 0.3, 0.13, 0.6, rgb(80, 220, 255)},  {0.25, 0.75, 0.12, 0.2, rgb(140, 240, 80)},
                       {0.78, 0.76, 0.14, 0.9, rgb(255, 150, 40)}};
    for (const S& s : stars) {
        cairo_new_path(cr);
        starPath(cr, s.x * w, s.y * h, s.r * w, s.r * w * 0.45, 5, s.turn);
        fillShaded(cr, s.x * w, s.y * h, s.r * w, s.fill, 0.5, 0.2);
        strokeInk(cr, 1.5);
    }
}

void drawBomb(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Measured from the bottom edge, so the ball rests 3 pixels above it and any extra height is
    // left for the fuse.
    const double r = w * 0.4, cx = w / 2, cy = h - r - 3;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    fillShaded(cr, cx, cy, r, rgb(55, 55, 70), 0.4, 0.5);
    strokeInk(cr, 2.2);
    gloss(cr, cx - r * 0.35, cy - r * 0.45, r * 0.32, r * 0.2, 0.8);
    // The cap and the fuse leave the bomb towards the upper right.
    cairo_save(cr);
    // The origin moves to the upper right of the ball, letting the cap be drawn as a plain upright
    // box that the rotation tilts.
    cairo_translate(cr, cx + r * 0.55, cy - r * 0.72);
    cairo_rotate(cr, 0.6);
    roundedRectPath(cr, -6, -5, 12, 9, 2);
    fillVertical(cr, -5, rgb(180, 180, 190), 4, rgb(90, 90, 100));
    strokeInk(cr, 1.6);
    cairo_restore(cr);
    const double fx = cx + r * 0.7, fy = cy - r * 0.95;
    cairo_move_to(cr, fx, fy);
    cairo_curve_to(cr, fx + 3, fy - 6, fx + 10, fy - 4, fx + 8, fy - 11);
    setSource(cr, rgb(150, 110, 60));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The spark sits on the end of the fuse curve and always uses frame 1, as this picture does
    // not flicker.
    fuseSpark(cr, fx + 8, fy - 11, 5.5, 1);
}

void drawEggThumb(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_new_path(cr);
    // The plain egg here has a shaded fill and a star instead of a palette colour and pattern.
    eggPath(cr, w / 2, h / 2 + 0.5, w / 2 - 3, h / 2 - 3);
    fillShaded(cr, w / 2, h / 2, h / 2, rgb(255, 200, 40), 0.55, 0.35);
    strokeInk(cr, 2.2);
    gloss(cr, w * 0.38, h * 0.28, w * 0.12, h * 0.08, 0.9);
    cairo_new_path(cr);
    starPath(cr, w / 2, h * 0.58, w * 0.16, w * 0.07, 5);
    setSource(cr, rgb(255, 250, 220));
    cairo_fill_preserve(cr);
    strokeInk(cr, 1.2, rgb(180, 110, 0));
}

}  // namespace assetgen
