#pragma once
// The drawing toolkit every picture is made with: colours, cartoon shapes, shading and outlined text.

#include "Rng.h"

#include <cairo.h>

#include <string_view>

namespace assetgen {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb rgb(int r, int g, int b);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);
Rgb darken(Rgb c, double t);
// CIE L* of the colour, 0 (black) to 100 (white).
double lightness(Rgb c);

// The ink of every outline: a warm dark brown reads softer than black on cartoon art.
inline constexpr Rgb INK{0.17, 0.10, 0.06};

void setSource(cairo_t* cr, Rgb c, double alpha = 1.0);

void eggPath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// A lumpy closed outline, for rocks, flames, clouds and bushes.
void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble, int lumps, Rng& rng);

// Fills the current path with a ball-like radial shade lit from the upper left; keeps the path.
void fillShaded(cairo_t* cr, double cx, double cy, double radius, Rgb base, double light = 0.45,
                double dark = 0.35);
// Fills the current path with a vertical gradient; keeps the path.
void fillVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom);
void strokeInk(cairo_t* cr, double width, Rgb ink = INK);
// A soft white gloss ellipse, the highlight of shiny things.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.8);
// A round glow from the colour at the centre to transparent at the radius.
void glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha);

// A rectangle in a canvas's pixels, from the top left.
struct PixelBox {
    double x = 0, y = 0, width = 0, height = 0;
    bool intersects(const PixelBox& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

// Outlined bold text centred on (cx, cy); size is shrunk until the text fits maxWidth (0: no limit).
void outlinedText(cairo_t* cr, std::string_view text, double cx, double cy, double size, Rgb fill,
                  Rgb outline, double outlineWidth, double maxWidth = 0);
// What outlinedText (without a width limit) covers, its outline included.
PixelBox outlinedTextBox(cairo_t* cr, std::string_view text, double cx, double cy, double size,
                         double outlineWidth);
void plainText(cairo_t* cr, std::string_view text, double x, double y, double size, Rgb fill);

}  // namespace assetgen
