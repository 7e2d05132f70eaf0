#include "IconArt.h"

#include <algorithm>

#include "EggArt.h"
#include "EggPalette.h"
#include "Paint.h"

namespace assetgen {

namespace {

constexpr int RED = 1, GREEN = 3, YELLOW = 4;

// Below this size a cluster of eggs blurs together: one big egg is drawn instead.
constexpr int CLUSTER_FROM = 32;
// Below this size the colour-blind patterns are noise: the eggs are plain.
constexpr int PATTERNS_FROM = 64;

// One pixel of ink at the smallest sizes, thicker as the icon grows.
double inkWidth(double size) {
    return std::max(1.0, size / 28.0);
}

void paintTile(cairo_t* cr, double size) {
    const double ink = inkWidth(size);
    // Inset by half the ink so the outline lands on whole pixels.
    const double inset = ink / 2 + (size >= 48 ? size / 64.0 : 0.0);
    const double side = size - 2 * inset;
    cairo_new_path(cr);
    roundedRectPath(cr, inset, inset, side, side, side * 0.22);
    fillVertical(cr, inset, rgb(150, 222, 252), size - inset, rgb(55, 135, 215));
    strokeInk(cr, ink);
}

// The egg without its pattern: at a few pixels across only its colour, light and outline show.
void paintPlainEgg(cairo_t* cr, int colour, double cx, double cy, double rx, double ry, double ink) {
    cairo_new_path(cr);
    eggPath(cr, cx, cy, rx, ry);
    fillShaded(cr, cx, cy, std::max(rx, ry), eggBaseColour(colour), 0.5, 0.35);
    strokeInk(cr, ink);
    gloss(cr, cx - rx * 0.35, cy - ry * 0.45, rx * 0.32, ry * 0.22, 0.9);
}

void paintIconEgg(cairo_t* cr, double size, int colour, double cx, double cy, double rx, double ry) {
    if (size >= PATTERNS_FROM) {
        paintEgg(cr, colour, cx, cy, rx, ry);
    } else {
        paintPlainEgg(cr, colour, cx, cy, rx, ry, inkWidth(size));
    }
}

// Three eggs stacked as in the play grid: one on top, two touching below it.
void paintCluster(cairo_t* cr, double s) {
    const double rx = s * 0.175, ry = s * 0.205;
    const double below = s * 0.64, above = below - 2 * rx * 0.87;
    cairo_new_path(cr);
    ellipsePath(cr, s * 0.5, below + ry * 0.92, s * 0.36, s * 0.06);
    setSource(cr, rgb(20, 60, 120), 0.3);
    cairo_fill(cr);
    paintIconEgg(cr, s, YELLOW, s * 0.5, above, rx, ry);
    paintIconEgg(cr, s, RED, s * 0.5 - rx, below, rx, ry);
    paintIconEgg(cr, s, GREEN, s * 0.5 + rx, below, rx, ry);
}

void paintSingleEgg(cairo_t* cr, double s) {
    paintPlainEgg(cr, RED, s * 0.5, s * 0.53, s * 0.28, s * 0.34, inkWidth(s));
}

// A launcher crops a maskable icon to any shape that holds the middle circle of 80 % of its side.
constexpr double SAFE_ZONE = 0.8;
// The cluster with its shadow reaches 0.49 of its own size from its middle; this scale keeps
// it inside the safe circle with a margin.
constexpr double MASKABLE_ART = 0.75;

}  // namespace

void drawMaskableIcon(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double size = std::min(c.width(), c.height());
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, size, size);
    fillVertical(cr, 0, rgb(150, 222, 252), size, rgb(55, 135, 215));
    const double art = size * MASKABLE_ART;
    static_assert(MASKABLE_ART * 0.49 < SAFE_ZONE / 2, "the eggs must stay inside the safe zone");
    cairo_save(cr);
    cairo_translate(cr, (size - art) / 2, (size - art) / 2);
    paintCluster(cr, art);
    cairo_restore(cr);
}

void drawProgramIcon(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double size = std::min(c.width(), c.height());
    paintTile(cr, size);
    if (size >= CLUSTER_FROM) {
        paintCluster(cr, size);
    } else {
        paintSingleEgg(cr, size);
    }
}

}  // namespace assetgen
