/*
 * Paints fire and bomb bursts, a glowing particle, full-canvas flashes and a ring of eggs for
 * loading. Burst frames are turned into an age t from 0 to 1, and size, colour and opacity are
 * computed from t alone, so frames can be drawn in any order. Random details are drawn from
 * generators that are seeded afresh in every frame, which keeps flames, sparks and debris
 * consistent from one frame to the next. Flashes choose between two looks by variant.
 */
#include "EffectArt.h"

#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
constexpr double PI = 3.14159265358979323846;

// Fast at first, then slowing: half the time already gives 0.75 of the way.
double easeOut(double t) { return 1 - (1 - t) * (1 - t); }

// What sets one burst apart from another. The seed is offset differently for smoke, flame layers
// and sparks, so their random shapes do not repeat each other. The tongue count is doubled for the
// two outer layers, and the inner ones ignore it.
struct BurstLook {
    double radius;  // full-size radius in pixels
    int tongues;
    unsigned seed;
};

// One frame of a fire ball: the same seeded tongues every frame, so the flame keeps its shape while
// it swells, and the colours cool from white-yellow to red and smoke as it ages.
void paintBurst(cairo_t* cr, double cx, double cy, const BurstLook& look, double t) {
    // Starts at 0.3 of full size and reaches all of it at t = 1 / 1.6 = 0.625, after which the
    // ball only fades.
    const double grow = 0.3 + 0.7 * easeOut(std::min(1.0, t * 1.6));
    // Fully opaque until t = 0.45, then falling evenly: t = 0.725 gives 0.5 and the last frame 0.
    const double fade = t < 0.45 ? 1.0 : std::max(0.0, 1 - (t - 0.45) / 0.55);
    const double r = look.radius * grow;

    if (t > 0.35) {
        Rng smoke(look.seed + 99);
        // Smoke thickens from t = 0.35 to its peak of 0.55 near 0.68, then thins after 0.8 to 0.55
        // * 0.4 = 0.22. It is still visible in the last frame, when the fire has gone.
        double a = 0.55 * std::min(1.0, (t - 0.35) * 3) * (1 - std::max(0.0, (t - 0.8) / 0.2) * 0.6);
        for (int i = 0; i < 5; ++i) {
            double ang = smoke.range(0, 2 * PI);
            double d = r * smoke.range(0.2, 0.6);
            cairo_new_path(cr);
            blobPath(cr, cx + d * std::cos(ang), cy + d * std::sin(ang) - r * 0.2 * t, r * 0.45, r * 0.4, 0.25, 5,
                     smoke);
            setSource(cr, rgb(110, 100, 95), a);
            cairo_fill(cr);
        }
    }

    const Rgb layers[4] = {rgb(220, 40, 10), rgb(255, 120, 0), rgb(255, 210, 40), rgb(255, 255, 220)};
    // The last size is the hot core, which shrinks to nothing as t reaches 1; the check in the
    // loop then skips it.
    const double sizes[4] = {1.0, 0.78, 0.55, 0.3 * (1 - t)};
    for (int layer = 0; layer < 4; ++layer) {
        if (sizes[layer] <= 0.02) continue;
        Rng rng(look.seed + layer * 17);
        cairo_new_path(cr);
        // Outer layers get many sharp tongues; the hot core stays round.
        const bool outer = layer < 2;
        blobPath(cr, cx, cy, r * sizes[layer], r * sizes[layer], outer ? 0.5 : 0.3, outer ? look.tongues * 2 : 6, rng);
        Rgb col = mix(layers[layer], rgb(120, 40, 20), std::max(0.0, t - 0.5));
        setSource(cr, col, fade * (layer == 0 ? 0.9 : 1.0));
        cairo_fill_preserve(cr);
        if (layer == 0) {
            setSource(cr, rgb(120, 20, 0), fade * 0.8);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        cairo_new_path(cr);
    }

    Rng sparks(look.seed + 7);
    for (int i = 0; i < 12; ++i) {
        double ang = sparks.range(0, 2 * PI);
        // Distance uses the full radius instead of the growing one, so sparks fly ahead of the
        // young fire. The random draws must keep their number and order, or sparks would jump
        // between frames.
        double d = look.radius * (0.3 + 0.75 * easeOut(t)) * sparks.range(0.7, 1.0);
        double sr = look.radius * 0.05 * (1 - t * 0.7);
        cairo_new_path(cr);
        cairo_arc(cr, cx + d * std::cos(ang), cy + d * std::sin(ang), sr, 0, 2 * PI);
        setSource(cr, rgb(255, 220, 80), fade);
        cairo_fill(cr);
    }
}

// Covers the whole canvas with colour a, lays every second wedge over it in colour b, then
// brightens the middle and darkens the edges. With 24 rays a wedge spans 15 degrees and 12 of them
// are painted.
void paintRays(cairo_t* cr, double w, double h, double cx, double cy, Rgb a, Rgb b, int rays, double turn) {
    setSource(cr, a);
    cairo_paint(cr);
    // The canvas diagonal is long enough for wedges from a point near the middle to reach past the
    // corners.
    const double R = std::hypot(w, h);
    for (int i = 0; i < rays; ++i) {
        if (i % 2) continue;
        double a0 = turn + 2 * PI * i / rays, a1 = turn + 2 * PI * (i + 1) / rays;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + R * std::cos(a0), cy + R * std::sin(a0));
        cairo_line_to(cr, cx + R * std::cos(a1), cy + R * std::sin(a1));
        cairo_close_path(cr);
    }
    setSource(cr, b);
    cairo_fill(cr);
    cairo_pattern_t* v = cairo_pattern_create_radial(cx, cy, w * 0.1, cx, cy, R * 0.6);
    cairo_pattern_add_color_stop_rgba(v, 0, 1, 1, 1, 0.5);
    cairo_pattern_add_color_stop_rgba(v, 0.4, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

// Adds a closed bolt to the current path, from s above the centre to s below it. It does not clear
// the path, so the caller has to.
void boltPath(cairo_t* cr, double cx, double cy, double s) {
    const double pts[][2] = {{0.15, -1}, {-0.45, 0.1}, {-0.05, 0.1}, {-0.2, 1}, {0.45, -0.15}, {0.05, -0.15}, {0.3, -1}};
    for (int i = 0; i < 7; ++i) {
        double x = cx + pts[i][0] * s, y = cy + pts[i][1] * s;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}
}  // namespace

void drawFireBurst(Canvas& c, int frame) {
    // Frame 1 gives 0, frame 6 gives 0.5 and frame 11 gives 1.
    double t = (frame - 1) / double(FIRE_FRAMES - 1);
    paintBurst(c.cr(), c.width() / 2.0, c.height() / 2.0, {c.width() * 0.4, 7, 31}, t);
}

void drawBombBurst(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    double t = (frame - 1) / double(FIRE_BOMB_FRAMES - 1);
    // The shock ring runs ahead of the fire and thins out.
    double ringR = w * (0.15 + 0.33 * easeOut(t));
    cairo_new_path(cr);
    // The radius grows from 0.15 to 0.48 of the width, just inside a square canvas, while the line
    // thins to 1 pixel and fades out.
    cairo_arc(cr, w / 2, h / 2, ringR, 0, 2 * PI);
    setSource(cr, rgb(255, 240, 200), std::max(0.0, 0.8 - t * 0.8));
    cairo_set_line_width(cr, w * 0.04 * (1 - t) + 1);
    cairo_stroke(cr);
    paintBurst(cr, w / 2, h / 2, {w * 0.38, 9, 57}, t);
    Rng debris(5);
    for (int i = 0; i < 8; ++i) {
        double ang = debris.range(0, 2 * PI);
        double d = w * (0.1 + 0.36 * easeOut(t)) * debris.range(0.8, 1.05);
        // The t * t term makes the pieces sag ever faster, as if falling, by up to 5% of the
        // height.
        double x = w / 2 + d * std::cos(ang), y = h / 2 + d * std::sin(ang) + t * t * h * 0.05;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, ang + t * 4);
        cairo_rectangle(cr, -4, -2.5, 8, 5);
        setSource(cr, rgb(70, 50, 40), std::max(0.0, 1 - t * 0.9));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void drawFireParticle(Canvas& c, int) {
    const double w = c.width();
    glow(c.cr(), w / 2, w / 2, w / 2, rgb(255, 200, 60), 1.0);
    glow(c.cr(), w / 2, w / 2, w / 4, rgb(255, 255, 220), 0.9);
}

// Variant 0 is one look and other values give the second, with a slightly larger bomb. The second
// turns the rays by PI / 24, half a wedge, so the bands shift when the two alternate.
void drawBombFlash(Canvas& c, int variant) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double cx = w / 2, cy = h * 0.52;
    if (variant == 0) paintRays(cr, w, h, cx, cy, rgb(255, 120, 20), rgb(255, 200, 40), 24, 0);
    else paintRays(cr, w, h, cx, cy, rgb(230, 40, 30), rgb(255, 140, 20), 24, PI / 24);
    const double r = w * (variant == 0 ? 0.2 : 0.23);
    glow(cr, cx, cy, r * 2.2, rgb(255, 255, 200), 0.8);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    fillShaded(cr, cx, cy, r, rgb(50, 50, 65), 0.4, 0.5);
    strokeInk(cr, 6);
    gloss(cr, cx - r * 0.35, cy - r * 0.45, r * 0.3, r * 0.18, 0.8);
    cairo_move_to(cr, cx + r * 0.6, cy - r * 0.8);
    cairo_curve_to(cr, cx + r * 0.8, cy - r * 1.3, cx + r * 1.2, cy - r * 1.1, cx + r * 1.2, cy - r * 1.5);
    setSource(cr, rgb(150, 110, 60));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // The burning star sits on the end point of the fuse curve above, so the two must move
    // together.
    starPath(cr, cx + r * 1.2, cy - r * 1.5, r * 0.4, r * 0.16, 8, variant * 0.4);
    setSource(cr, rgb(255, 250, 180));
    cairo_fill_preserve(cr);
    strokeInk(cr, 3, rgb(230, 90, 0));
}

void drawBoltFlash(Canvas& c, int variant) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double cx = w / 2, cy = h * 0.52;
    if (variant == 0) paintRays(cr, w, h, cx, cy, rgb(40, 60, 200), rgb(90, 170, 255), 20, 0);
    else paintRays(cr, w, h, cx, cy, rgb(120, 40, 200), rgb(255, 230, 60), 20, PI / 20);
    glow(cr, cx, cy, w * 0.5, rgb(255, 255, 255), 0.7);
    cairo_new_path(cr);
    boltPath(cr, cx, cy, w * (variant == 0 ? 0.3 : 0.34));
    Rgb fill = variant == 0 ? rgb(255, 230, 40) : rgb(80, 200, 255);
    fillVertical(cr, cy - w * 0.3, lighten(fill, 0.5), cy + w * 0.3, fill);
    strokeInk(cr, 7);
}

void drawLoadingIcon(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const int dots = 8;
    for (int i = 0; i < dots; ++i) {
        // Starts at the top and goes clockwise, as y points down. Eggs grow and gain opacity along
        // the way, from about 0.43 for the first to 1 for the eighth, so the ring reads as a head
        // with a fading tail.
        double a = 2 * PI * i / dots - PI / 2;
        double x = w / 2 + w * 0.34 * std::cos(a), y = w / 2 + w * 0.34 * std::sin(a);
        double k = (i + 1) / double(dots);
        cairo_new_path(cr);
        eggPath(cr, x, y, w * (0.05 + 0.045 * k), w * (0.06 + 0.05 * k));
        setSource(cr, mix(rgb(255, 240, 200), rgb(255, 170, 20), k), 0.35 + 0.65 * k);
        cairo_fill_preserve(cr);
        strokeInk(cr, 1.2, rgb(120, 60, 10));
    }
}

}  // namespace assetgen
