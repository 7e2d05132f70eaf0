/*
 * Paints the flapping bird, the character and the hatchlings as layered cairo shapes. Each figure
 * is built from back to front, so later shapes hide the roots and joints of earlier ones, and
 * changing the order changes what shows. Most positions are fractions of the canvas size, while
 * line widths and some small details are fixed in pixels. The bird and the babies pick a look from
 * a number that starts at 1; the eye helper is shared by all three figures.
 */
#include "CreatureArt.h"

#include "Paint.h"

#include <cmath>

namespace assetgen {

namespace {
constexpr double PI = 3.14159265358979323846;

// The pupil is shifted by lookX times the radius, so a negative value looks left. With r = 10 and
// -0.3 it sits 3 pixels left and 1 down with radius 5.5, still inside the white; much larger
// shifts would push it over the rim.
void cuteEye(cairo_t* cr, double x, double y, double r, double lookX = -0.3) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
    setSource(cr, {1, 1, 1});
    cairo_fill_preserve(cr);
    strokeInk(cr, std::max(1.0, r * 0.22));
    cairo_new_path(cr);
    cairo_arc(cr, x + lookX * r, y + 0.1 * r, r * 0.55, 0, 2 * PI);
    setSource(cr, INK);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, x + lookX * r - r * 0.18, y - r * 0.12, r * 0.2, 0, 2 * PI);
    setSource(cr, {1, 1, 1});
    cairo_fill(cr);
}

// The outline runs from the shoulder (sx, sy) along the leading edge to the tip, then back in
// scallops to (backX, backY), where closing it forms the root. The scallops meet at points 33% and
// 66% of the way from tip to back, so the membrane stretches with the tip as the wing flaps.
void wing(cairo_t* cr, double sx, double sy, double tipX, double tipY, double backX, double backY, Rgb skin) {
    cairo_new_path(cr);
    cairo_move_to(cr, sx, sy);
    // Taking the higher of shoulder and tip for the control point keeps the leading edge arched
    // upwards, whether the wing is raised or lowered.
    cairo_curve_to(cr, (sx + tipX) / 2, std::min(sy, tipY) - 6, tipX, tipY - 4, tipX, tipY);
    // Scalloped trailing edge of the membrane.
    double mx1 = tipX + (backX - tipX) * 0.33, my1 = tipY + (backY - tipY) * 0.33 + 8;
    double mx2 = tipX + (backX - tipX) * 0.66, my2 = tipY + (backY - tipY) * 0.66 + 8;
    cairo_curve_to(cr, tipX, tipY + 4, mx1 - 4, my1, mx1, my1 - 4);
    cairo_curve_to(cr, mx1 + 4, my1, mx2 - 4, my2, mx2, my2 - 4);
    cairo_curve_to(cr, mx2 + 4, my2, backX, backY + 4, backX, backY);
    cairo_close_path(cr);
    // The gradient also spans from the higher point to the lower one, so it stays light above and
    // dark below in both wing positions.
    fillVertical(cr, std::min(sy, tipY), lighten(skin, 0.25), std::max(sy, tipY) + 10, darken(skin, 0.15));
    strokeInk(cr, 2);
    // Finger bone along the leading edge.
    cairo_move_to(cr, sx, sy);
    cairo_curve_to(cr, (sx + tipX) / 2, std::min(sy, tipY) - 4, tipX, tipY - 3, tipX, tipY);
    setSource(cr, darken(skin, 0.35));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}
}  // namespace

void drawBird(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    static const double TIP_Y[BIRD_FRAMES] = {0.06, 0.38, 0.74, 0.42};
    // Frame 1 puts the tips at 0.06 of the height and frame 3 at 0.74; the two level frames differ
    // slightly. Frame 5 wraps round to the first pose, but frame must be at least 1 to give a
    // valid index.
    const double tipY = TIP_Y[(frame - 1) % BIRD_FRAMES] * h;
    const Rgb skin = rgb(70, 170, 200);
    const Rgb body = rgb(240, 120, 40);

    // Legs and claws at the bottom hold the carried egg.
    for (double lx : {0.38, 0.48}) {
        cairo_move_to(cr, w * (lx + 0.04), h * 0.66);
        cairo_line_to(cr, w * lx, h * 0.93);
        setSource(cr, rgb(230, 170, 40));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        for (double d : {-3.5, 0.0, 3.5}) {
            cairo_move_to(cr, w * lx, h * 0.93);
            cairo_line_to(cr, w * lx + d, h * 0.99);
        }
        strokeInk(cr, 1.6);
    }
    // This wing goes in before the body, which then covers its root; the other one is drawn after
    // the body and lies over it.
    wing(cr, w * 0.58, h * 0.46, w * 0.97, tipY, w * 0.62, h * 0.62, skin);
    cairo_new_path(cr);
    ellipsePath(cr, w * 0.5, h * 0.55, w * 0.15, h * 0.17);
    fillShaded(cr, w * 0.5, h * 0.55, w * 0.17, body, 0.35, 0.3);
    strokeInk(cr, 2);
    cairo_new_path(cr);
    ellipsePath(cr, w * 0.47, h * 0.6, w * 0.08, h * 0.1);
    setSource(cr, rgb(255, 220, 150));
    cairo_fill(cr);
    wing(cr, w * 0.44, h * 0.46, w * 0.03, tipY, w * 0.4, h * 0.62, skin);
    // Crest, head and a long beak pointing left.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.36, h * 0.3);
    cairo_curve_to(cr, w * 0.45, h * 0.12, w * 0.55, h * 0.08, w * 0.62, h * 0.1);
    cairo_curve_to(cr, w * 0.52, h * 0.2, w * 0.46, h * 0.28, w * 0.43, h * 0.36);
    cairo_close_path(cr);
    setSource(cr, rgb(220, 50, 60));
    cairo_fill_preserve(cr);
    strokeInk(cr, 1.8);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.3, h * 0.3);
    cairo_line_to(cr, w * 0.04, h * 0.4);
    cairo_line_to(cr, w * 0.3, h * 0.44);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.3, rgb(255, 220, 80), h * 0.44, rgb(230, 150, 20));
    strokeInk(cr, 1.8);
    // The head comes after the crest and beak so that it hides the edges where they join it.
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.36, h * 0.36, w * 0.1, 0, 2 * PI);
    fillShaded(cr, w * 0.36, h * 0.36, w * 0.1, body, 0.35, 0.3);
    strokeInk(cr, 2);
    cuteEye(cr, w * 0.34, h * 0.33, w * 0.045);
}

// The order is tail, spikes, feet, body, belly, arms, head and face. The int is unnamed and has no
// effect on the picture.
void drawCharacter(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const Rgb skin = rgb(90, 190, 70);
    const Rgb belly = rgb(235, 240, 170);
    // Tail first, curling out behind to the right.
    cairo_new_path(cr);
    // Both ends of the tail outline, at (0.7, 0.62) and (0.62, 0.84), lie inside the body ellipse
    // drawn later, so the straight closing edge never shows.
    cairo_move_to(cr, w * 0.7, h * 0.62);
    cairo_curve_to(cr, w * 0.95, h * 0.7, w * 0.98, h * 0.88, w * 0.9, h * 0.95);
    cairo_curve_to(cr, w * 0.88, h * 0.85, w * 0.75, h * 0.8, w * 0.62, h * 0.84);
    cairo_close_path(cr);
    fillShaded(cr, w * 0.8, h * 0.8, w * 0.2, skin);
    strokeInk(cr, 2.4);
    // Back spikes.
    for (int i = 0; i < 4; ++i) {
        // The four spikes run from 0.42 to 0.42 + 3 * 0.09 = 0.69 of the height. Only their
        // positions scale; each triangle stays 13 by 12 pixels.
        double y = h * (0.42 + i * 0.09), x = w * (0.78 - i * 0.01);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 4, y - 6);
        cairo_line_to(cr, x + 9, y);
        cairo_line_to(cr, x - 4, y + 6);
        cairo_close_path(cr);
        setSource(cr, rgb(255, 150, 40));
        cairo_fill_preserve(cr);
        strokeInk(cr, 1.6);
    }
    // Feet, body, belly.
    for (double fx : {0.38, 0.62}) {
        cairo_new_path(cr);
        ellipsePath(cr, w * fx, h * 0.95, w * 0.13, h * 0.04);
        setSource(cr, darken(skin, 0.15));
        cairo_fill_preserve(cr);
        strokeInk(cr, 2);
    }
    cairo_new_path(cr);
    ellipsePath(cr, w * 0.52, h * 0.7, w * 0.3, h * 0.24);
    fillShaded(cr, w * 0.52, h * 0.68, w * 0.32, skin);
    strokeInk(cr, 2.4);
    cairo_new_path(cr);
    ellipsePath(cr, w * 0.46, h * 0.73, w * 0.17, h * 0.17);
    setSource(cr, belly);
    cairo_fill(cr);
    // The fill above has cleared the belly outline, so the single stroke below draws just these
    // three lines.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, w * 0.34, h * (0.66 + i * 0.06));
        cairo_line_to(cr, w * 0.58, h * (0.66 + i * 0.06));
    }
    setSource(cr, darken(belly, 0.2));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Little arms reach towards the launcher on the left.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.36, h * 0.58);
    cairo_line_to(cr, w * 0.14, h * 0.62);
    setSource(cr, skin);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke_preserve(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.36, h * 0.58);
    cairo_line_to(cr, w * 0.14, h * 0.62);
    cairo_set_line_width(cr, 2);
    // Head with a big snout, eye and grin.
    cairo_new_path(cr);
    ellipsePath(cr, w * 0.46, h * 0.28, w * 0.36, h * 0.2);
    fillShaded(cr, w * 0.46, h * 0.26, w * 0.38, skin);
    strokeInk(cr, 2.4);
    cairo_new_path(cr);
    // Cairo links the second circle to the first with a line, but the fill runs along it out and
    // back, so it encloses no area and two separate nostrils appear. A stroke would show the link.
    cairo_arc(cr, w * 0.36, h * 0.3, w * 0.025, 0, 2 * PI);
    cairo_arc(cr, w * 0.22, h * 0.3, w * 0.025, 0, 2 * PI);
    setSource(cr, INK);
    cairo_fill(cr);
    cuteEye(cr, w * 0.5, h * 0.2, w * 0.1, -0.35);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.16, h * 0.36);
    cairo_curve_to(cr, w * 0.3, h * 0.44, w * 0.5, h * 0.42, w * 0.62, h * 0.36);
    strokeInk(cr, 2);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.3, h * 0.4);
    // The triangle is left open because a fill closes it by itself; its point rises above the line
    // of the grin.
    cairo_line_to(cr, w * 0.33, h * 0.36);
    cairo_line_to(cr, w * 0.36, h * 0.405);
    setSource(cr, {1, 1, 1});
    cairo_fill(cr);
    gloss(cr, w * 0.36, h * 0.14, w * 0.12, h * 0.04, 0.6);
}

// Kind sets the skin colour and one extra feature: 1 has spots, 2 a crest of three spikes, 3 a
// horn. The colour wraps round while the features test the exact number, so kind 4 would get the
// first colour without spots. Kind must be at least 1.
void drawBaby(Canvas& c, int kind) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    static const Rgb SKIN[3] = {rgb(120, 210, 90), rgb(90, 160, 240), rgb(250, 130, 170)};
    const Rgb skin = SKIN[(kind - 1) % 3];
    // Head popping out of the shell.
    const double hx = w * 0.5, hy = h * 0.42, hr = w * 0.3;
    if (kind == 2) {
        for (int i = 0; i < 3; ++i) {
            // With y pointing down, -PI / 2 is straight up, and the spikes fan out 0.55 radians,
            // about 32 degrees, to either side. Their bases start at 0.8 of the head radius, so
            // the head painted next buries them.
            double a = -PI / 2 + (i - 1) * 0.55;
            cairo_new_path(cr);
            cairo_move_to(cr, hx + hr * 0.8 * std::cos(a - 0.25), hy + hr * 0.8 * std::sin(a - 0.25));
            cairo_line_to(cr, hx + hr * 1.35 * std::cos(a), hy + hr * 1.35 * std::sin(a));
            cairo_line_to(cr, hx + hr * 0.8 * std::cos(a + 0.25), hy + hr * 0.8 * std::sin(a + 0.25));
            cairo_close_path(cr);
            setSource(cr, rgb(255, 200, 50));
            cairo_fill_preserve(cr);
            strokeInk(cr, 1.5);
        }
    }
    cairo_new_path(cr);
    ellipsePath(cr, hx, hy, hr, hr * 0.95);
    fillShaded(cr, hx, hy, hr, skin);
    strokeInk(cr, 2);
    if (kind == 3) {
        // Unlike the crest, the horn is painted after the head, so its base stays visible on the
        // forehead.
        cairo_new_path(cr);
        cairo_move_to(cr, hx - 4, hy - hr * 0.85);
        cairo_line_to(cr, hx, hy - hr * 1.4);
        cairo_line_to(cr, hx + 4, hy - hr * 0.85);
        cairo_close_path(cr);
        setSource(cr, rgb(255, 245, 200));
        cairo_fill_preserve(cr);
        strokeInk(cr, 1.5);
    }
    if (kind == 1) {
        cairo_new_path(cr);
        cairo_arc(cr, hx + hr * 0.45, hy - hr * 0.5, hr * 0.12, 0, 2 * PI);
        cairo_arc(cr, hx - hr * 0.1, hy - hr * 0.7, hr * 0.1, 0, 2 * PI);
        setSource(cr, darken(skin, 0.25));
        cairo_fill(cr);
    }
    // The opposite look values turn both pupils slightly inwards.
    cuteEye(cr, hx - hr * 0.35, hy - hr * 0.1, hr * 0.28, 0.1);
    cuteEye(cr, hx + hr * 0.35, hy - hr * 0.1, hr * 0.28, -0.1);
    cairo_new_path(cr);
    // Angles between 0 and PI lie below the centre on screen, which makes this arc a smile.
    cairo_arc(cr, hx, hy + hr * 0.35, hr * 0.28, 0.15 * PI, 0.85 * PI);
    strokeInk(cr, 1.8);
    // The bottom half of the shell with a jagged rim.
    const double sy = h * 0.62;
    // The shell is painted last to hide the chin: on a square canvas the head reaches down to
    // about 0.705 of the height, past the rim at 0.62.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.1, sy);
    // Odd points rise 6 pixels and even ones return to the rim, so the eighth ends at 0.9 of the
    // width on the rim line, where the curve round the bottom takes over.
    for (int i = 1; i <= 8; ++i) cairo_line_to(cr, w * (0.1 + 0.1 * i), sy + ((i % 2) ? -6 : 0));
    cairo_curve_to(cr, w * 0.95, h * 0.85, w * 0.75, h * 0.98, w * 0.5, h * 0.98);
    cairo_curve_to(cr, w * 0.25, h * 0.98, w * 0.05, h * 0.85, w * 0.1, sy);
    cairo_close_path(cr);
    fillShaded(cr, w * 0.5, h * 0.8, w * 0.45, rgb(250, 245, 225), 0.3, 0.25);
    strokeInk(cr, 2);
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.3, h * 0.82, 2.5, 0, 2 * PI);
    cairo_arc(cr, w * 0.68, h * 0.76, 3, 0, 2 * PI);
    cairo_arc(cr, w * 0.55, h * 0.9, 2, 0, 2 * PI);
    setSource(cr, rgb(200, 180, 140));
    cairo_fill(cr);
}

}  // namespace assetgen
