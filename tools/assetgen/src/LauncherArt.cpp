/*
 * Paints the pieces around the launcher with cairo: the wooden fork, the band pad, the aiming
 * marks, the nest, the speech bubble and the progress flag. Each drawing function stands alone,
 * scales its shapes to the canvas and ignores its number. Shapes are painted from back to front: a
 * fill keeps the path so that a following stroke can outline it, and that stroke uses the path up.
 * Ink outlines have fixed pixel widths and don't grow with the canvas.
 */
#include "LauncherArt.h"

#include "Paint.h"

#include <cmath>

namespace assetgen {

namespace {
constexpr double PI = 3.14159265358979323846;
// 155, 4, 4 in 8-bit steps; shared by the launcher line, the aim pointer and the rope point.
const Rgb BAND = {0.607843, 0.0156863, 0.0156863};

// Turns the current path into a round stick by stroking it three times, each time thinner: ink,
// wood, highlight. The ink is 5 px wider than the wood, which leaves a 2.5 px rim on either side.
// The first two strokes keep the path and the last one clears it, so the caller can start the next
// stick at once.
void woodStroke(cairo_t* cr, double width) {
    setSource(cr, INK);
    cairo_set_line_width(cr, width + 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setSource(cr, rgb(170, 110, 55));
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    setSource(cr, rgb(215, 160, 90));
    cairo_set_line_width(cr, width * 0.35);
    cairo_stroke(cr);
}
}  // namespace

void drawSlingshot(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The band is tied on at a quarter of the height below the top, at ±0.39 of the width: the
    // prongs must stand there.
    const double tieY = h * 0.25, leftX = w * 0.11, rightX = w * 0.89;
    // On the 128 × 136 canvas the fork lies at (64, 89.8) and the prongs stand at x = 14.1 and
    // 113.9. The handle comes first so that the prongs are painted over its upper end.
    const double forkX = w / 2, forkY = h * 0.66;
    cairo_move_to(cr, forkX, h - 6);
    cairo_line_to(cr, forkX, forkY);
    woodStroke(cr, w * 0.16);
    for (double tipX : {leftX, rightX}) {
        cairo_move_to(cr, forkX, forkY);
        // The second control point lies straight below the end point, so the curve arrives
        // vertically and runs into the straight prong without a kink.
        cairo_curve_to(cr, forkX + (tipX - forkX) * 0.6, forkY - 2, tipX, forkY - h * 0.12, tipX, tieY + h * 0.06);
        cairo_line_to(cr, tipX, h * 0.06);
        woodStroke(cr, w * 0.1);
        // Leather wraps where the band is tied.
        for (int k = 0; k < 3; ++k) {
            // At a height of 136 the wraps start at y = 27.2, 33.3 and 39.4, around the tie at 34.
            // They share one path and are stroked together after the loop.
            double y = tieY - h * 0.05 + k * h * 0.045;
            cairo_move_to(cr, tipX - w * 0.065, y);
            cairo_line_to(cr, tipX + w * 0.065, y + 2);
        }
        setSource(cr, rgb(90, 50, 25));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // A binding at the fork.
    cairo_new_path(cr);
    roundedRectPath(cr, forkX - w * 0.1, forkY + h * 0.02, w * 0.2, h * 0.08, 3);
    setSource(cr, rgb(110, 65, 30));
    cairo_fill_preserve(cr);
    strokeInk(cr, 2);
}

void drawLauncherLine(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // A dashed danger line: eggs that stay on it end the game.
    for (double x = 4; x < w; x += 24) {
        // At 640 px the dashes start at 4, 28 and so on up to 628, each 14 long with a gap of 10;
        // the right edge cuts the last one. The radius is half the dash's height, which makes the
        // ends round.
        roundedRectPath(cr, x, h * 0.25, 14, h * 0.5, h * 0.25);
    }
    setSource(cr, BAND, 0.55);
    cairo_fill(cr);
}

void drawBandPad(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The leather pouch cups the lower half of the loaded egg; the rest stays clear.
    cairo_move_to(cr, w * 0.06, h * 0.62);
    // Going out along a deep curve and back along a shallower one leaves a crescent. At 72 px its
    // middle reaches from about y = 56.5 to 64.1, and it tapers to a point at both ends.
    cairo_curve_to(cr, w * 0.2, h * 0.98, w * 0.8, h * 0.98, w * 0.94, h * 0.62);
    cairo_curve_to(cr, w * 0.8, h * 0.84, w * 0.2, h * 0.84, w * 0.06, h * 0.62);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.62, rgb(150, 90, 45), h * 0.95, rgb(95, 55, 25));
    strokeInk(cr, 2.2);
    cairo_move_to(cr, w * 0.2, h * 0.8);
    cairo_curve_to(cr, w * 0.4, h * 0.88, w * 0.6, h * 0.88, w * 0.8, h * 0.8);
    setSource(cr, rgb(200, 140, 80));
    cairo_set_line_width(cr, 1.2);
    const double dash[] = {3, 3};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern belongs to the cairo context and not to the path, so it would carry over to
    // later strokes.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void drawLauncherSlot(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The inset of 3 px leaves room for the outline, half of whose 2 px lies outside the egg.
    eggPath(cr, w / 2, h / 2, w / 2 - 3, h / 2 - 3);
    setSource(cr, {1, 1, 1}, 0.25);
    cairo_fill_preserve(cr);
    setSource(cr, {1, 1, 1}, 0.7);
    cairo_set_line_width(cr, 2);
    const double dash[] = {5, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void drawAimPointer(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // At 48 px the radius is 20. The red ring covers the middle of the wider white one, so 1.25 px
    // of white shows on either side.
    const double r = w / 2 - 4;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * PI);
    setSource(cr, {1, 1, 1}, 0.9);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    setSource(cr, BAND);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Four ticks a quarter turn apart, from 9 to 21 px off the centre at this size, so that each
    // one crosses the ring.
    for (int i = 0; i < 4; ++i) {
        double a = i * PI / 2;
        cairo_move_to(cr, w / 2 + r * 0.45 * std::cos(a), h / 2 + r * 0.45 * std::sin(a));
        cairo_line_to(cr, w / 2 + r * 1.05 * std::cos(a), h / 2 + r * 1.05 * std::sin(a));
    }
    setSource(cr, BAND);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The centre dot takes the red that is still set from the ticks.
    cairo_arc(cr, w / 2, h / 2, 3, 0, 2 * PI);
    cairo_fill(cr);
}

// The width serves for both axes, so the canvas has to be square; at 8 px the dot's radius is 3.5.
void drawRopePoint(Canvas& c, int) {
    const double w = c.width();
    cairo_arc(c.cr(), w / 2, w / 2, w / 2 - 0.5, 0, 2 * PI);
    setSource(c.cr(), BAND);
    cairo_fill(c.cr());
}

void drawNextEggNest(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Only the front of the nest: it is drawn over the waiting egg, so the top must stay clear.
    cairo_move_to(cr, w * 0.04, h * 0.62);
    cairo_curve_to(cr, w * 0.1, h * 1.0, w * 0.9, h * 1.0, w * 0.96, h * 0.62);
    cairo_curve_to(cr, w * 0.75, h * 0.76, w * 0.25, h * 0.76, w * 0.04, h * 0.62);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.6, rgb(200, 150, 80), h * 0.95, rgb(120, 80, 35));
    strokeInk(cr, 2.2);
    // The seed is a constant, so the straws don't change from one run to the next.
    Rng rng(13);
    for (int i = 0; i < 10; ++i) {
        double x0 = rng.range(w * 0.1, w * 0.6), y0 = rng.range(h * 0.72, h * 0.9);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x0 + rng.range(w * 0.15, w * 0.35), y0 + rng.range(-h * 0.06, h * 0.06));
    }
    setSource(cr, rgb(240, 200, 120));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // A green oval covers each pointed end of the crescent, so these have to be painted last.
    for (double x : {w * 0.1, w * 0.9}) {
        cairo_new_path(cr);
        ellipsePath(cr, x, h * 0.64, w * 0.09, h * 0.06);
        setSource(cr, rgb(90, 170, 60));
        cairo_fill_preserve(cr);
        strokeInk(cr, 1.5);
    }
}

void drawTalkBubble(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_new_path(cr);
    // At 200 × 80 the body ends at y = 61.6, and the tail's tip reaches (172, 76).
    roundedRectPath(cr, 4, 4, w - 8, h * 0.72, h * 0.3);
    cairo_move_to(cr, w * 0.7, h * 0.7);
    cairo_line_to(cr, w * 0.86, h - 4);
    cairo_line_to(cr, w * 0.82, h * 0.7);
    cairo_close_path(cr);
    setSource(cr, rgb(255, 252, 235));
    cairo_fill_preserve(cr);
    strokeInk(cr, 3);
    cairo_new_path(cr);
    roundedRectPath(cr, w * 0.7, h * 0.5, w * 0.14, h * 0.22, 0);
    setSource(cr, rgb(255, 252, 235));
    cairo_fill(cr);
}

void drawProgressFrame(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRectPath(cr, 3, 3, w - 6, h - 6, h * 0.35);
    fillVertical(cr, 3, rgb(160, 115, 70), h - 3, rgb(100, 65, 35));
    strokeInk(cr, 3);
}

void drawProgressTrack(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRectPath(cr, 1, 1, w - 2, h - 2, h / 2 - 1);
    fillVertical(cr, 1, rgb(170, 240, 90), h - 1, rgb(70, 160, 40));
    // The gradient fill kept the body's path; without a fresh one the white highlight would cover
    // the whole bar.
    cairo_new_path(cr);
    roundedRectPath(cr, 4, 3, w - 8, h * 0.3, h * 0.15);
    setSource(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
}

void drawProgressFlag(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The pole is 4 px of ink under 2 px of wood. At 32 px wide it spans x = 4.4 to 8.4 and the
    // cloth starts at 7.7, so the cloth overlaps it.
    cairo_move_to(cr, w * 0.2, h - 2);
    cairo_line_to(cr, w * 0.2, 3);
    setSource(cr, INK);
    cairo_set_line_width(cr, 4);
    cairo_stroke_preserve(cr);
    setSource(cr, rgb(200, 160, 110));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, w * 0.24, 4);
    cairo_curve_to(cr, w * 0.5, 0, w * 0.7, h * 0.2, w - 2, h * 0.14);
    cairo_line_to(cr, w - 4, h * 0.46);
    cairo_curve_to(cr, w * 0.7, h * 0.52, w * 0.5, h * 0.36, w * 0.24, h * 0.44);
    cairo_close_path(cr);
    setSource(cr, rgb(230, 40, 40));
    cairo_fill_preserve(cr);
    strokeInk(cr, 2);
}

}  // namespace assetgen
