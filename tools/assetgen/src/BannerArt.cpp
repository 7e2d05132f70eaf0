/*
 * Paints two hanging stone signs, one for a lost game and one for a cleared one. Both use
 * paintSign for stone, ropes and lettering, then draw their own decoration on top, so that call
 * must come first. Positions are fractions of the canvas size, while ink and rope widths stay
 * fixed.
 */
#include "BannerArt.h"

#include "EggArt.h"
#include "Paint.h"

namespace assetgen {

namespace {
// Each caller passes its own constant seed for the uneven outline.
void paintSign(cairo_t* cr, double w, double h, const char* text, Rgb stone, Rgb letters, unsigned seed) {
    Rng rng(seed);
    cairo_new_path(cr);
    blobPath(cr, w / 2, h * 0.55, w / 2 - 6, h * 0.42, 0.07, 10, rng);
    fillVertical(cr, h * 0.1, lighten(stone, 0.25), h * 0.95, darken(stone, 0.2));
    strokeInk(cr, 5);
    // Ropes it hangs from.
    for (double x : {w * 0.22, w * 0.78}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h * 0.2);
    }
    setSource(cr, rgb(150, 100, 50));
    cairo_set_line_width(cr, 5);
    // Strokes both ropes at once and clears the path before the lettering.
    cairo_stroke(cr);
    outlinedText(cr, text, w / 2, h * 0.56, h * 0.38, letters, INK, h * 0.07, w * 0.84);
}
}  // namespace

void drawGameOverSign(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    paintSign(cr, w, h, "GAME OVER", rgb(150, 120, 95), rgb(255, 90, 60), 5);
    // A cracked egg on the corner.
    paintEgg(cr, 1, w * 0.9, h * 0.8, h * 0.1, h * 0.12);
    // A bent crack left of the sign's centre, away from the egg at 0.9w.
    cairo_move_to(cr, w * 0.4, h * 0.18);
    cairo_line_to(cr, w * 0.43, h * 0.28);
    cairo_line_to(cr, w * 0.41, h * 0.34);
    strokeInk(cr, 2);
}

void drawClearedSign(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    paintSign(cr, w, h, "CLEARED!", rgb(120, 170, 90), rgb(255, 230, 60), 6);
    for (double x : {0.08, 0.92}) {
        // Starts afresh so that each star is filled alone.
        cairo_new_path(cr);
        starPath(cr, w * x, h * 0.3, h * 0.12, h * 0.05, 5);
        fillShaded(cr, w * x, h * 0.3, h * 0.12, rgb(255, 215, 0));
        strokeInk(cr, 2);
    }
}

}  // namespace assetgen
