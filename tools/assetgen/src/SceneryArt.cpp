/*
 * Paints the valley scenery with cairo, back to front, so later shapes cover the feet and seams of
 * earlier ones. The small painters at the top each build a path, fill it and leave the drawing
 * state as they found it apart from source and line width; the public functions combine them at
 * fractions of the canvas size. paintValley is the shared backdrop of the play, menu and loading
 * pictures, and paintRockColumn the shared body of both walls. Scatter comes from generators with
 * fixed seeds, so adding or removing a draw shifts whatever the same generator places afterwards.
 * splashLayout alone decides where the loading picture's eggs and caption go, and
 * drawLoadingScreen paints from its result.
 */
#include "SceneryArt.h"

#include "EggArt.h"
#include "Paint.h"
#include "UiArt.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
constexpr double PI = 3.14159265358979323846;

void paintSky(cairo_t* cr, double w, double h, Rgb top, Rgb horizon) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, top, h, horizon);
    // fillVertical keeps the path, so the full-size rectangle must be dropped here or it would
    // become part of the next shape.
    cairo_new_path(cr);
}

void paintCloud(cairo_t* cr, double x, double y, double s, double alpha) {
    cairo_new_path(cr);
    // Four circles sit at -0.825, -0.275, 0.275 and 0.825 times s from x, the middle two larger
    // and raised by 0.2 s.
    for (int i = 0; i < 4; ++i) {
        double cx = x + (i - 1.5) * s * 0.55, cy = y - ((i == 1 || i == 2) ? s * 0.2 : 0);
        // Without a new sub-path, cairo_arc would draw a straight line from the end of the
        // previous circle.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, s * ((i == 1 || i == 2) ? 0.42 : 0.3), 0, 2 * PI);
    }
    // All circles go into one fill, so a translucent cloud has no denser patches where they
    // overlap.
    setSource(cr, {1, 1, 1}, alpha);
    cairo_fill(cr);
}

// A ridge of peaks along baseY, filled down to the bottom.
void paintRidge(cairo_t* cr, double w, double h, double baseY, double height, int peaks, Rgb fill, Rng& rng) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, baseY);
    // Even steps are valleys and odd steps are peaks, so 5 peaks give 11 points from x = 0 to x =
    // w. Valleys rise at most a quarter of the height and peaks at least 0.6 of it, which keeps
    // the zigzag clear whatever is drawn from rng.
    const int steps = peaks * 2;
    for (int i = 0; i <= steps; ++i) {
        double x = w * i / steps;
        double y = baseY - ((i % 2) ? height * rng.range(0.6, 1.0) : height * rng.range(0.0, 0.25));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setSource(cr, fill);
    cairo_fill(cr);
}

void paintVolcano(cairo_t* cr, double cx, double baseY, double width, double height, double smoke) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx - width / 2, baseY);
    cairo_line_to(cr, cx - width * 0.09, baseY - height);
    cairo_line_to(cr, cx + width * 0.09, baseY - height);
    cairo_line_to(cr, cx + width / 2, baseY);
    cairo_close_path(cr);
    fillVertical(cr, baseY - height, rgb(150, 95, 80), baseY, rgb(110, 80, 80));
    cairo_new_path(cr);
    // Lava runs down from the crater.
    cairo_move_to(cr, cx - width * 0.09, baseY - height);
    cairo_curve_to(cr, cx - width * 0.05, baseY - height * 0.7, cx - width * 0.12, baseY - height * 0.5,
                   cx - width * 0.08, baseY - height * 0.35);
    cairo_line_to(cr, cx - width * 0.03, baseY - height * 0.45);
    cairo_curve_to(cr, cx, baseY - height * 0.7, cx + width * 0.02, baseY - height * 0.85, cx + width * 0.09,
                   baseY - height);
    cairo_close_path(cr);
    setSource(cr, rgb(255, 120, 40), 0.85);
    cairo_fill(cr);
    Rng rng(42);
    // Each puff is higher, larger and fainter than the last. With smoke 0.8, the first is drawn at
    // alpha 0.8 with a half-width of 0.06 width, and the sixth (k = 1) at 0.32 with 0.14 width;
    // the sine makes the column waver sideways.
    for (int i = 0; i < 6; ++i) {
        double k = i / 5.0;
        cairo_new_path(cr);
        blobPath(cr, cx + width * 0.1 * k + width * 0.05 * std::sin(k * 5), baseY - height - width * 0.06 - k * width * 0.4,
                 width * (0.06 + 0.08 * k), width * (0.05 + 0.06 * k), 0.3, 5, rng);
        setSource(cr, rgb(235, 230, 225), smoke * (1 - k * 0.6));
        cairo_fill(cr);
    }
}

void paintFern(cairo_t* cr, double x, double y, double size, double lean, Rgb col) {
    const int leaves = 9;
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i < leaves; ++i) {
            double t = i / double(leaves);
            // The sideways lean grows with t squared, so the fern stands upright at its foot and
            // bends near the tip; a positive lean bends it to the right.
            double px = x + lean * size * t * t, py = y - size * t;
            // Leaves shorten towards the tip: 0.35 size at the foot, and about 0.10 size for the
            // last one, where t is 8/9.
            double len = size * 0.35 * (1 - t * 0.8);
            cairo_new_path(cr);
            cairo_move_to(cr, px, py);
            cairo_curve_to(cr, px + side * len * 0.5, py - len * 0.4, px + side * len, py - len * 0.1, px + side * len,
                           py + len * 0.1);
            cairo_curve_to(cr, px + side * len * 0.6, py + len * 0.05, px + side * len * 0.3, py + len * 0.1, px, py);
            setSource(cr, i % 2 ? col : darken(col, 0.12));
            cairo_fill(cr);
        }
    }
    // The stem comes last so that it covers the points where the leaves meet. Its width is 3% of
    // the size but at least 1.5, which keeps small ferns from losing it.
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, x, y - size * 0.5, x + lean * size * 0.5, y - size * 0.9, x + lean * size, y - size);
    setSource(cr, darken(col, 0.3));
    cairo_set_line_width(cr, std::max(1.5, size * 0.03));
    cairo_stroke(cr);
}

void paintPalm(cairo_t* cr, double x, double y, double height, double lean) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - height * 0.04, y);
    cairo_curve_to(cr, x, y - height * 0.5, x + lean * height * 0.3, y - height * 0.8, x + lean * height * 0.35, y - height);
    cairo_line_to(cr, x + lean * height * 0.35 + height * 0.03, y - height);
    cairo_curve_to(cr, x + lean * height * 0.3 + height * 0.04, y - height * 0.8, x + height * 0.06, y - height * 0.5,
                   x + height * 0.05, y);
    cairo_close_path(cr);
    setSource(cr, rgb(120, 80, 45));
    cairo_fill_preserve(cr);
    strokeInk(cr, 2);
    // The middle of the trunk's top, which is 0.03 height wide; the fronds fan out from here.
    const double tx = x + lean * height * 0.35 + height * 0.015, ty = y - height;
    for (int i = 0; i < 7; ++i) {
        // The angles run from PI to 2 PI in steps of 30 degrees. Since y grows downwards, that is
        // the upper half circle from left to right.
        double a = PI + i * PI / 6;
        double len = height * 0.42;
        // The fan is flattened to 0.55 and every tip drops by a quarter of the length. The side
        // fronds therefore end 0.25 len below the crown, while the middle one ends 0.3 len above
        // it.
        double ex = tx + len * std::cos(a), ey = ty + len * std::sin(a) * 0.55 + len * 0.25;
        cairo_new_path(cr);
        cairo_move_to(cr, tx, ty);
        cairo_curve_to(cr, tx + len * 0.5 * std::cos(a), ty - len * 0.25, ex, ey - len * 0.15, ex, ey);
        cairo_curve_to(cr, ex - len * 0.1 * std::cos(a), ey - len * 0.02, tx + len * 0.4 * std::cos(a), ty - len * 0.05,
                       tx, ty + 3);
        setSource(cr, i % 2 ? rgb(60, 150, 60) : rgb(45, 125, 50));
        cairo_fill_preserve(cr);
        strokeInk(cr, 1.5);
    }
}

// Fills grass from the top edge (with blades) down to the bottom of the rectangle.
void paintGrass(cairo_t* cr, double x0, double w, double topY, double bottomY, unsigned seed) {
    Rng rng(seed);
    cairo_new_path(cr);
    cairo_move_to(cr, x0, bottomY);
    cairo_line_to(cr, x0, topY);
    // One blade every 9 pixels: up to a tip at x + 3, back to the top edge at x + 7. Blade size is
    // in pixels and does not scale with the canvas.
    for (double x = x0; x <= x0 + w; x += 9) {
        double tip = topY - rng.range(6, 20);
        cairo_line_to(cr, x + 3, tip);
        cairo_line_to(cr, x + 7, topY);
    }
    cairo_line_to(cr, x0 + w, bottomY);
    cairo_close_path(cr);
    // The gradient starts 20 above topY because that is as far as a blade can reach. The path
    // survives this fill, and the stroke below reuses it for the dark outline.
    fillVertical(cr, topY - 20, rgb(120, 210, 70), bottomY, rgb(45, 130, 40));
    setSource(cr, rgb(30, 90, 30));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void paintEarth(cairo_t* cr, double w, double topY, double bottomY, unsigned seed) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, topY, w, bottomY - topY);
    fillVertical(cr, topY, rgb(150, 100, 55), bottomY, rgb(90, 58, 32));
    cairo_new_path(cr);
    Rng rng(seed);
    for (int i = 0; i < 40; ++i) {
        // Stone centres keep 8 pixels below the top edge and 4 above the bottom, so the strip
        // should be more than 12 pixels high.
        double x = rng.range(0, w), y = rng.range(topY + 8, bottomY - 4);
        cairo_new_path(cr);
        blobPath(cr, x, y, rng.range(4, 12), rng.range(3, 7), 0.3, 4, rng);
        setSource(cr, rgb(120, 80, 45), 0.8);
        cairo_fill_preserve(cr);
        setSource(cr, rgb(70, 45, 25), 0.6);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    }
}

// A column of stone along one side; edge(y) gives how far the rock reaches in from the outer side.
template <typename Edge>
void paintRockColumn(cairo_t* cr, double w, double h, bool right, Edge edge, unsigned seed) {
    cairo_save(cr);
    // The column is always built as a left wall. For the right side x becomes w - x, so edge, the
    // gradient and the vines need no second version; the last restore undoes the mirror.
    if (right) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, -4, -4);
    for (double y = 0; y <= h; y += 8) cairo_line_to(cr, edge(y), y);
    cairo_line_to(cr, -4, h + 4);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.36, 0.30, 0.26);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.54, 0.46);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    // Boulders may be placed or reach beyond the rock's inner edge, so they are clipped to its
    // outline until the matching restore.
    cairo_clip_preserve(cr);
    Rng rng(seed);
    for (double y = 10; y < h; y += rng.range(30, 60)) {
        double x = rng.range(2, w * 0.4);
        cairo_new_path(cr);
        blobPath(cr, x, y, rng.range(8, 18), rng.range(10, 22), 0.3, 5, rng);
        setSource(cr, rgb(170, 150, 130), 0.45);
        cairo_fill_preserve(cr);
        setSource(cr, rgb(60, 48, 40), 0.7);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    strokeInk(cr, 3);
    // Vines with leaves climb the inner edge.
    Rng vine(seed + 5);
    cairo_new_path(cr);
    cairo_move_to(cr, edge(0) - 3, 0);
    // The vine runs 3 pixels inside the edge and sways by up to 3 either way, so it touches the
    // edge but does not leave the rock.
    for (double y = 0; y <= h; y += 20) cairo_line_to(cr, edge(y) - 3 + 3 * std::sin(y * 0.05), y);
    setSource(cr, rgb(40, 120, 40));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (double y = 15; y <= h; y += vine.range(25, 50)) {
        // The 3 taken off here is added back for the ellipse, so each leaf is centred on the edge
        // itself and half of it hangs into the open side.
        double x = edge(y) - 3;
        cairo_new_path(cr);
        ellipsePath(cr, x + 3, y, 5, 3);
        setSource(cr, rgb(80, 180, 60));
        cairo_fill_preserve(cr);
        strokeInk(cr, 1.2, rgb(30, 90, 30));
    }
    cairo_restore(cr);
}

void paintValley(cairo_t* cr, double w, double h, double horizon, bool bright) {
    // The order below is the depth order: sky, sun, clouds, volcano, far ridge, near ridge,
    // ground. horizon is the y of the far ridge's base; the bright flag changes colours and the
    // ridges' seed but not the composition.
    paintSky(cr, w, h, bright ? rgb(110, 200, 245) : rgb(150, 205, 235), bright ? rgb(255, 230, 170) : rgb(245, 230, 195));
    glow(cr, w * 0.78, h * 0.14, w * 0.3, rgb(255, 250, 200), 0.7);
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.78, h * 0.14, w * 0.07, 0, 2 * PI);
    setSource(cr, rgb(255, 245, 190));
    cairo_fill(cr);
    paintCloud(cr, w * 0.2, h * 0.1, w * 0.16, 0.85);
    paintCloud(cr, w * 0.62, h * 0.26, w * 0.12, 0.7);
    paintCloud(cr, w * 0.35, h * 0.4, w * 0.1, 0.55);
    Rng rng(bright ? 3 : 4);
    paintVolcano(cr, w * 0.3, horizon - h * 0.05, w * 0.7, h * 0.2, 0.8);
    paintRidge(cr, w, h, horizon, h * 0.1, 5, bright ? rgb(150, 175, 200) : rgb(175, 190, 205), rng);
    // Both ridges draw from the same generator, so changing the peak count of the far one also
    // reshapes this one.
    paintRidge(cr, w, h, horizon + h * 0.05, h * 0.07, 7, bright ? rgb(110, 160, 120) : rgb(150, 185, 150), rng);
    cairo_new_path(cr);
    // The rectangle is h high from below the horizon and so runs past the bottom, where the canvas
    // cuts it off. It starts just under the near ridge's base and covers its lower part.
    cairo_rectangle(cr, 0, horizon + h * 0.06, w, h);
    fillVertical(cr, horizon + h * 0.06, bright ? rgb(140, 200, 90) : rgb(170, 210, 130), h,
                 bright ? rgb(80, 150, 60) : rgb(120, 170, 90));
    cairo_new_path(cr);
}
}  // namespace

void drawPlayBackground(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // Muted so the eggs stay the brightest things on screen.
    paintValley(cr, w, h, h * 0.72, false);
    paintPalm(cr, w * 0.12, h * 0.88, h * 0.16, 0.4);
    paintPalm(cr, w * 0.88, h * 0.86, h * 0.14, -0.5);
    paintFern(cr, w * 0.5, h * 0.9, h * 0.06, 0.2, rgb(90, 160, 80));
    // A white veil of 12% over the finished picture lowers its contrast: a channel at 0 rises to
    // 0.12, while one at 1 stays put. It has to come after the plants to mute them too.
    cairo_rectangle(cr, 0, 0, w, h);
    setSource(cr, {1, 1, 1}, 0.12);
    cairo_fill(cr);
}

void drawMenuBackground(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    paintValley(cr, w, h, h * 0.66, true);
    paintPalm(cr, w * 0.18, h * 0.84, h * 0.22, 0.35);
    paintPalm(cr, w * 0.84, h * 0.8, h * 0.18, -0.45);
    paintFern(cr, w * 0.35, h * 0.9, h * 0.08, -0.2, rgb(60, 150, 60));
    paintFern(cr, w * 0.65, h * 0.92, h * 0.09, 0.25, rgb(70, 160, 60));
}

namespace {
constexpr int SPLASH_EGGS = 5;
// Pixel sizes, not fractions of the canvas. Egg centres are 0.12 w apart, so the 56-pixel-wide
// eggs overlap on a canvas narrower than about 467 pixels.
constexpr double SPLASH_EGG_RX = 28, SPLASH_EGG_RY = 30, SPLASH_EGG_STAGGER = 10;
constexpr const char* SPLASH_CAPTION = "Loading...";
constexpr double SPLASH_CAPTION_SIZE = 40, SPLASH_CAPTION_OUTLINE = 6;
// Between the caption and the eggs' tops; also keeps it above the bar on a 4:3 screen's crop.
constexpr double SPLASH_CAPTION_GAP = 16;
}  // namespace

// Works out positions without painting, so a caller can learn what the picture covers. It needs a
// cairo context only to measure the caption's text.
SplashLayout splashLayout(cairo_t* cr, double w, double h) {
    SplashLayout layout;
    double eggsTop = h;
    for (int i = 0; i < SPLASH_EGGS; ++i) {
        // Centres run from 0.26 w to 0.74 w, which is symmetric about the middle only for five
        // eggs. Odd ones stand 10 pixels lower.
        const double cx = w * (0.26 + i * 0.12), cy = h * 0.82 + (i % 2) * SPLASH_EGG_STAGGER;
        layout.eggs.push_back({cx - SPLASH_EGG_RX, cy - SPLASH_EGG_RY, 2 * SPLASH_EGG_RX, 2 * SPLASH_EGG_RY});
        eggsTop = std::min(eggsTop, cy - SPLASH_EGG_RY);
    }
    // The first measurement is made at y = 0 just for the height, outline included; the second
    // gives the box at its real place. With h = 1000 the highest egg top is 820 - 30 = 790, so a
    // caption box 50 high is centred at 790 - 16 - 25 = 749 and ends at 774.
    const PixelBox measured =
        outlinedTextBox(cr, SPLASH_CAPTION, w / 2, 0, SPLASH_CAPTION_SIZE, SPLASH_CAPTION_OUTLINE);
    const double cy = eggsTop - SPLASH_CAPTION_GAP - measured.height / 2;
    layout.caption =
        outlinedTextBox(cr, SPLASH_CAPTION, w / 2, cy, SPLASH_CAPTION_SIZE, SPLASH_CAPTION_OUTLINE);
    return layout;
}

void drawLoadingScreen(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    paintValley(cr, w, h, h * 0.66, true);
    paintPalm(cr, w * 0.16, h * 0.86, h * 0.2, 0.35);
    paintPalm(cr, w * 0.86, h * 0.84, h * 0.17, -0.45);
    paintGrass(cr, 0, w, h * 0.86, h, 11);
    // Eggs and caption are placed from the layout, so the picture matches the boxes splashLayout
    // reports. They are painted after the grass, which would otherwise cover the eggs.
    const SplashLayout layout = splashLayout(cr, w, h);
    for (int i = 0; i < SPLASH_EGGS; ++i) {
        const PixelBox& egg = layout.eggs[i];
        paintEgg(cr, 1 + i, egg.x + egg.width / 2, egg.y + egg.height / 2, SPLASH_EGG_RX, SPLASH_EGG_RY);
    }
    cairo_save(cr);
    // paintLogo gets only a size, so the origin is moved first; 0.08 w on the left plus 0.84 w
    // leaves the same margin on the right.
    cairo_translate(cr, w * 0.08, h * 0.3);
    paintLogo(cr, w * 0.84, h * 0.14);
    cairo_restore(cr);
    const PixelBox& caption = layout.caption;
    // The centre is recovered from the box, and the size and outline must be those used for
    // measuring. No width limit is passed, because the box was measured without one.
    outlinedText(cr, SPLASH_CAPTION, caption.x + caption.width / 2, caption.y + caption.height / 2,
                 SPLASH_CAPTION_SIZE, {1, 1, 1}, INK, SPLASH_CAPTION_OUTLINE);
}

void drawPlayWall(Canvas& c, int side) {
    const double w = c.width(), h = c.height();
    // Two sines of different period, about 483 and 153 pixels, keep the edge from looking regular.
    // The rock reaches between 0.22 w and 0.62 w, so at least 0.38 w stays open.
    auto edge = [w](double y) { return w * (0.42 + 0.12 * std::sin(y * 0.013) + 0.08 * std::sin(y * 0.041 + 1)); };
    // Both sides share the edge curve, mirrored, but the seed differs by side so that their
    // boulders and leaves do not match.
    paintRockColumn(c.cr(), w, h, side == 1, edge, 90 + side);
}

void drawMenuWall(Canvas& c, int side) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    auto edge = [w, h](double y) {
        double base = 0.35 + 0.1 * std::sin(y * 0.009) + 0.06 * std::sin(y * 0.037 + 2);
        // The cliff widens towards the ground.
        return w * (base + 0.4 * std::pow(y / h, 3));
    };
    paintRockColumn(cr, w, h, side == 1, edge, 120 + side);
    cairo_save(cr);
    // paintRockColumn has already undone its own mirror, so it is repeated for the ferns; their
    // positive lean then points inwards on both sides.
    if (side == 1) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    paintFern(cr, w * 0.55, h, h * 0.12, 0.5, rgb(60, 150, 60));
    paintFern(cr, w * 0.2, h, h * 0.09, 0.3, rgb(80, 170, 60));
    cairo_restore(cr);
}

void drawGrassBank(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    paintEarth(cr, w, h * 0.4, h, 21);
    // The grass ends at 0.45 h, below the earth's top at 0.4 h, so the seam is hidden. Above the
    // blades and ferns nothing is painted.
    paintGrass(cr, 0, w, h * 0.22, h * 0.45, 22);
    for (int i = 0; i < 6; ++i) paintFern(cr, w * (0.05 + i * 0.18), h * 0.35, h * 0.2, (i % 2 ? 0.3 : -0.3), rgb(70, 160, 60));
}

void drawGrassStrip(Canvas& c, int) {
    paintGrass(c.cr(), 0, c.width(), c.height() * 0.3, c.height(), 23);
}

void drawNestForeground(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    paintFern(cr, w * 0.08, h, h * 0.6, 0.4, rgb(50, 140, 55));
    paintFern(cr, w * 0.92, h, h * 0.6, -0.4, rgb(50, 140, 55));
    // A nest of twigs holding eggs of the first colours.
    // Low in the picture: the result panel's log-in button stands just above it.
    const double nx = w * 0.5, ny = h * 0.80;
    const int eggs[] = {2, 4, 1, 3, 6};
    // The eggs go in before the nest, whose ellipse starts at 0.71 h and hides their lower parts.
    // They are 0.09 w wide but 0.075 w apart, so each overlaps the one to its left; the middle one
    // is raised.
    for (int i = 0; i < 5; ++i) {
        double ex = nx + (i - 2) * w * 0.075, ey = ny - h * 0.08 - ((i == 2) ? h * 0.04 : 0);
        paintEgg(cr, eggs[i], ex, ey, w * 0.045, h * 0.12);
    }
    cairo_new_path(cr);
    ellipsePath(cr, nx, ny + h * 0.04, w * 0.3, h * 0.13);
    fillVertical(cr, ny - h * 0.1, rgb(190, 140, 70), ny + h * 0.17, rgb(110, 75, 35));
    strokeInk(cr, 3);
    Rng rng(31);
    for (int i = 0; i < 26; ++i) {
        // With y downwards, angles from 0 to PI are the lower half of the ellipse, so twigs start
        // on the nest's front.
        double a = rng.range(0, PI), b = a + rng.range(0.4, 1.0);
        double ry = h * 0.13 * rng.range(0.5, 1.0);
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, nx, ny + h * 0.04);
        cairo_scale(cr, w * 0.29, ry);
        cairo_arc(cr, 0, 0, 1, a, b);
        // The scale is undone before stroking: the path keeps its stretched shape, but the pen
        // stays round and 3 pixels wide.
        cairo_restore(cr);
        setSource(cr, rng.unit() < 0.5 ? rgb(130, 90, 40) : rgb(220, 170, 90));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Painted last, so it buries the foot of the nest and of both ferns.
    paintGrass(cr, 0, w, h * 0.85, h, 32);
}

void drawPlayHeader(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // A stone slab hanging from the top, with a carved plate for the score in the middle.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, h * 0.62);
    cairo_curve_to(cr, w * 0.8, h * 0.72, w * 0.7, h * 0.6, w * 0.62, h * 0.68);
    cairo_line_to(cr, w * 0.38, h * 0.68);
    cairo_curve_to(cr, w * 0.3, h * 0.6, w * 0.2, h * 0.72, 0, h * 0.62);
    cairo_close_path(cr);
    fillVertical(cr, 0, rgb(150, 120, 90), h * 0.7, rgb(100, 75, 55));
    strokeInk(cr, 3);
    // The plate runs from 0.1 h to 0.92 h and so hangs below the slab, whose lower edge lies near
    // 0.65 h.
    roundedRectPath(cr, w * 0.32, h * 0.1, w * 0.36, h * 0.82, h * 0.3);
    fillVertical(cr, h * 0.1, rgb(250, 235, 200), h * 0.92, rgb(215, 190, 145));
    strokeInk(cr, 3.5);
    roundedRectPath(cr, w * 0.34, h * 0.2, w * 0.32, h * 0.62, h * 0.24);
    setSource(cr, rgb(180, 150, 110), 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Rng rng(61);
    for (int i = 0; i < 10; ++i) {
        double x = rng.range(0, w), y = rng.range(4, h * 0.5);
        // Skips specks centred on or near the plate, which spans 0.32 w to 0.68 w. Fewer than ten
        // may therefore appear.
        if (x > w * 0.3 && x < w * 0.7) continue;
        cairo_new_path(cr);
        blobPath(cr, x, y, rng.range(6, 14), rng.range(4, 8), 0.3, 4, rng);
        setSource(cr, rgb(175, 145, 115), 0.6);
        cairo_fill(cr);
    }
}

void drawPlayFooter(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    paintEarth(cr, w, h * 0.2, h, 71);
    // Overlaps the earth, which begins at 0.2 h, so that the blades hide its straight top edge.
    paintGrass(cr, 0, w, h * 0.18, h * 0.32, 72);
}

}  // namespace assetgen
