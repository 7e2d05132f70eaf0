/*
 * A small painting kit on top of cairo: colour arithmetic, path builders, gradient fills, light
 * effects and text. The path builders add to the context's current path without painting it.
 * fillShaded and fillVertical paint that path and keep it, so that strokeInk can outline the same
 * shape and clear it. gloss and glow build and paint a shape of their own and expect the path to
 * be empty when they start.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assetgen {

namespace {
constexpr double PI = 3.14159265358979323846;

// Undoes the sRGB transfer curve for one channel from 0 to 1; luminance has to be summed from
// linear light.
double linear(double v) { return v > 0.04045 ? std::pow((v + 0.055) / 1.055, 2.4) : v / 12.92; }
}  // namespace

Rgb rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// t = 0 gives a and t = 1 gives b; t isn't clamped.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

// CIE L* of the colour: black gives 0 and white 100. The straight segment for small y avoids the
// steep start of the cube root.
double lightness(Rgb c) {
    double y = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    double f = y > 0.008856 ? std::cbrt(y) : 7.787 * y + 16.0 / 116.0;
    return 116.0 * f - 16.0;
}

void setSource(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void eggPath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Narrower at the top: the width shrinks as the point climbs.
    constexpr int STEPS = 96;
    for (int i = 0; i < STEPS; ++i) {
        double t = 2 * PI * i / STEPS;
        double s = std::sin(t);
        // y grows downwards, so s is positive in the lower half and widens it. With rx = 27, the
        // point at 30° lies 24.4 px from the axis, and its mirror image above the centre just
        // 22.3.
        double x = cx + rx * std::cos(t) * (1 + 0.09 * s);
        double y = cy + ry * s;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius of more than half a side would make the corners overlap. Passing a large r gives a
    // pill shape.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo_arc would draw a line from the last point to the first corner.
    // Between the corners that same behaviour draws the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    for (int i = 0; i < 2 * points; ++i) {
        // Outer and inner corners alternate, and with turn = 0 the first tip points straight up.
        // Five points make ten corners, 36° apart; turn is in radians.
        double a = turn - PI / 2 + PI * i / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a);
        double y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // A unit circle is stretched into the ellipse. The scale is undone before anything is stroked,
    // or the pen would be stretched too. Neither radius may be 0, because cairo can't invert such
    // a scale.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * PI);
    cairo_restore(cr);
}

// Draws a closed, lumpy outline. Points spread evenly around an ellipse are pulled inwards by
// random amounts, and smooth curves run from the middle of one edge to the middle of the next,
// with the point between them as control. Neighbouring curves share their direction where they
// meet, so there are no corners.
void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double wobble, int lumps, Rng& rng) {
    const int n = lumps * 2;
    double radii[64];
    for (int i = 0; i < n && i < 64; ++i) radii[i] = 1 - wobble * rng.unit();
    auto point = [&](int i, double& x, double& y) {
        double a = 2 * PI * i / n;
        x = cx + rx * radii[i % n] * std::cos(a);
        y = cy + ry * radii[i % n] * std::sin(a);
    };
    double x0, y0, x1, y1;
    point(0, x0, y0);
    point(1, x1, y1);
    cairo_move_to(cr, (x0 + x1) / 2, (y0 + y1) / 2);
    // The last round uses point n, which is point 0 again, and so ends at the midpoint where the
    // path began.
    for (int i = 1; i <= n; ++i) {
        double xa, ya, xb, yb;
        point(i, xa, ya);
        point(i + 1, xb, yb);
        double mx = (xa + xb) / 2, my = (ya + yb) / 2;
        double px, py;
        cairo_get_current_point(cr, &px, &py);
        // cairo has cubic curves only; moving both controls two thirds of the way to the single
        // control point gives the same quadratic curve.
        cairo_curve_to(cr, px + (xa - px) * 2 / 3, py + (ya - py) * 2 / 3, mx + (xa - mx) * 2 / 3,
                       my + (ya - my) * 2 / 3, mx, my);
    }
    cairo_close_path(cr);
}

void fillShaded(cairo_t* cr, double cx, double cy, double radius, Rgb base, double light, double dark) {
    // The light's centre is shifted up and to the left, so shapes look lit from there. The plain
    // base colour is reached at 45% of the way out.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.05,
                                                     cx, cy, radius * 1.1);
    Rgb hi = lighten(base, light);
    Rgb lo = darken(base, dark);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.45, base.r, base.g, base.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so just ours is dropped here.
    cairo_pattern_destroy(p);
}

void fillVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// Uses the path up, and leaves its line width, round joins and round caps set for later strokes.
void strokeInk(cairo_t* cr, double width, Rgb ink) {
    setSource(cr, ink);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - ry, 0, cy + ry);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void glow(cairo_t* cr, double cx, double cy, double radius, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, radius, 0, 2 * PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

namespace {
void selectOutlinedFace(cairo_t* cr) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
}
}  // namespace

// The space outlinedText covers for the same values, as long as maxWidth doesn't shrink the text.
// An ink size of 100 × 20 centred on (200, 50) with a 4 px outline gives x = 148, y = 38, 104 wide
// and 24 high.
PixelBox outlinedTextBox(cairo_t* cr, std::string_view text, double cx, double cy, double size,
                         double outlineWidth) {
    std::string s(text);
    cairo_save(cr);
    selectOutlinedFace(cr);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    cairo_restore(cr);
    // outlinedText centres the ink on (cx, cy); the outline's stroke reaches half its width out.
    const double half = outlineWidth / 2;
    return {cx - ext.width / 2 - half, cy - ext.height / 2 - half, ext.width + outlineWidth,
            ext.height + outlineWidth};
}

void outlinedText(cairo_t* cr, std::string_view text, double cx, double cy, double size, Rgb fill,
                  Rgb outline, double outlineWidth, double maxWidth) {
    // A string_view need not end in a zero byte, which cairo's text calls rely on.
    std::string s(text);
    cairo_save(cr);
    selectOutlinedFace(cr);
    cairo_text_extents_t ext;
    for (;;) {
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, s.c_str(), &ext);
        // Shrinks in steps of 5% until text and outline fit; maxWidth of 0 or less turns this off,
        // and a size below 4 ends it in any case. Text 200 wide at size 40 with a 4 px outline and
        // a limit of 190 ends near size 36.1.
        if (maxWidth <= 0 || ext.width + outlineWidth <= maxWidth || size < 4) break;
        size *= 0.95;
    }
    // The bearings lead from the text's origin to its ink. Taking them off centres the visible
    // letters instead of the baseline.
    double x = cx - ext.width / 2 - ext.x_bearing;
    double y = cy - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, s.c_str());
    // The outline goes first: the fill then covers its inner half, so the letters keep their full
    // shape.
    if (outlineWidth > 0) {
        setSource(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setSource(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Unlike outlinedText, x and y give the left start of the baseline, not the centre.
void plainText(cairo_t* cr, std::string_view text, double x, double y, double size, Rgb fill) {
    std::string s(text);
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    setSource(cr, fill);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
    cairo_restore(cr);
}

}  // namespace assetgen
