/*
 * Draws the guide's illustrations: four small play scenes and a close button. Each scene first
 * paints the plate, which leaves a clip around the card, and then adds its layers from back to
 * front, so the order of calls decides what covers what. Eggs and interface parts come from the
 * same drawing functions as the game pictures, while positions are fixed pixel numbers built on a
 * shared egg grid.
 */
#include "GuideArt.h"

#include <cmath>
#include <initializer_list>

#include "EggArt.h"
#include "EggPalette.h"
#include "LauncherArt.h"
#include "Paint.h"
#include "UiArt.h"

namespace assetgen {

namespace {

constexpr double PI = 3.14159265358979323846;
// Half-sizes of an egg, 42 by 46 pixels in full. The scenes place rows 40 pixels apart and shift
// every other row by 22, half the 44 pixel step, so the eggs nest.
constexpr double EGG_RX = 21, EGG_RY = 23;
// Channels run from 0 to 1 here, whereas rgb() takes 0 to 255.
constexpr Rgb DANGER = {0.86, 0.12, 0.10};

using PictureFn = void (*)(Canvas&, int);

// The card's own backdrop: a framed patch of sky over a meadow, so every picture reads as a
// small scene of the play field and never as a blank hole in the panel.
void paintPlate(cairo_t* cr, double w, double h) {
    roundedRectPath(cr, 4, 4, w - 8, h - 8, 22);
    fillVertical(cr, 4, rgb(170, 220, 250), h - 4, rgb(200, 235, 170));
    strokeInk(cr, 4);
    // No save and restore surround this clip, so it stays in force for everything drawn on the
    // card afterwards and cuts off shapes that reach past the rounded edge.
    cairo_new_path(cr);
    roundedRectPath(cr, 4, 4, w - 8, h - 8, 22);
    cairo_clip(cr);
}

// A picture of the inventory, drawn at its own size and painted centred on (cx, cy).
void paintPicture(cairo_t* cr, PictureFn draw, int width, int height, double cx, double cy, double scale) {
    // The picture gets a canvas of its own because draw functions work on a whole Canvas. They
    // receive 0 as their argument.
    Canvas picture(width, height);
    draw(picture, 0);
    cairo_surface_flush(picture.surface());
    cairo_save(cr);
    // The shift comes before the scale, so it is in the caller's pixels. For a 128 by 136 picture
    // at scale 0.55 it is 35.2 left and 37.4 up from the centre.
    cairo_translate(cr, cx - width * scale / 2, cy - height * scale / 2);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// A honeycomb row: eggs `EGG_RX * 2` apart from x0, the colours in order.
void paintEggRow(cairo_t* cr, double x0, double y, std::initializer_list<int> colours) {
    // A colour of 0 draws nothing but still advances x, leaving a hole in the row. Slot i lies at
    // x0 + 44 * i, so slot 3 of a row starting at 62 is at 194; drawGuideMatch relies on this.
    double x = x0;
    for (int colour : colours) {
        if (colour > 0) paintEgg(cr, colour, x, y, EGG_RX, EGG_RY);
        x += EGG_RX * 2 + 2;
    }
}

void dashedLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb colour) {
    const double dash[] = {width * 1.6, width * 1.2};
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setSource(cr, INK, 0.6);
    cairo_set_line_width(cr, width + 3);
    cairo_stroke_preserve(cr);
    setSource(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A cartoon hand whose index finger ends at (tipX, tipY), reaching in from `angle` (radians,
// the direction from the tip towards the wrist).
void paintFinger(cairo_t* cr, double tipX, double tipY, double angle, double size) {
    // Moving the origin to the tip and turning the axes lets the hand be drawn as if it lay flat.
    // The palm comes first, so the finger overlaps it, and the nail goes last. Since y grows
    // downwards, a positive angle turns clockwise: 0.35 puts the wrist to the right of the tip and
    // a little below it.
    const Rgb skin = rgb(250, 205, 165);
    cairo_save(cr);
    cairo_translate(cr, tipX, tipY);
    cairo_rotate(cr, angle);
    // In this frame the finger lies along +x from the tip.
    cairo_new_path(cr);
    ellipsePath(cr, size * 1.75, size * 0.25, size * 0.75, size * 0.62);
    fillShaded(cr, size * 1.6, size * 0.1, size * 0.8, skin, 0.2, 0.2);
    strokeInk(cr, 3);
    cairo_new_path(cr);
    roundedRectPath(cr, -size * 0.05, -size * 0.2, size * 1.3, size * 0.42, size * 0.21);
    fillShaded(cr, size * 0.5, -size * 0.05, size * 0.6, skin, 0.25, 0.15);
    strokeInk(cr, 3);
    cairo_new_path(cr);
    roundedRectPath(cr, size * 0.04, -size * 0.14, size * 0.26, size * 0.26, size * 0.1);
    setSource(cr, rgb(255, 235, 225));
    cairo_fill_preserve(cr);
    strokeInk(cr, 1.5);
    cairo_restore(cr);
}

// A fat arrow pointing down with its tip at (cx, tipY).
void paintDownArrow(cairo_t* cr, double cx, double tipY, double size, Rgb colour) {
    // With size 62 and the tip at 186, the head widens up to y 151.9 and the shaft ends at 124.
    cairo_new_path(cr);
    cairo_move_to(cr, cx, tipY);
    cairo_line_to(cr, cx - size * 0.55, tipY - size * 0.55);
    cairo_line_to(cr, cx - size * 0.22, tipY - size * 0.55);
    cairo_line_to(cr, cx - size * 0.22, tipY - size);
    cairo_line_to(cr, cx + size * 0.22, tipY - size);
    cairo_line_to(cr, cx + size * 0.22, tipY - size * 0.55);
    cairo_line_to(cr, cx + size * 0.55, tipY - size * 0.55);
    cairo_close_path(cr);
    fillVertical(cr, tipY - size, lighten(colour, 0.3), tipY, colour);
    strokeInk(cr, 3);
}

void paintBurst(cairo_t* cr, double cx, double cy, double radius) {
    glow(cr, cx, cy, radius * 1.2, rgb(255, 240, 150), 0.9);
    cairo_new_path(cr);
    starPath(cr, cx, cy, radius, radius * 0.55, 12, 0.1);
    setSource(cr, rgb(255, 215, 60), 0.85);
    cairo_fill_preserve(cr);
    strokeInk(cr, 2.5, rgb(200, 110, 20));
}

// A few shell shards of the colour flying out from (cx, cy).
void paintShards(cairo_t* cr, int colour, double cx, double cy, double reach, Rng& rng) {
    // Seven shards start 2 * PI / 7, about 0.9 radians, apart. The jitter of up to 0.3 either way
    // still leaves about 0.3 between neighbours, so they never swap places. A reach of 34 puts
    // them 25.5 to 37.4 pixels out. The generator is the caller's, so successive calls continue
    // its sequence and give different shards.
    const Rgb base = eggBaseColour(colour);
    for (int i = 0; i < 7; ++i) {
        const double a = 2 * PI * i / 7 + rng.range(-0.3, 0.3);
        const double d = reach * rng.range(0.75, 1.1);
        const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d, s = rng.range(5, 9);
        cairo_new_path(cr);
        cairo_move_to(cr, x - s, y + s * 0.6);
        cairo_line_to(cr, x + s * 0.2, y - s);
        cairo_line_to(cr, x + s, y + s * 0.4);
        cairo_close_path(cr);
        setSource(cr, base);
        cairo_fill_preserve(cr);
        strokeInk(cr, 1.5);
    }
}

// Speed lines above a falling egg.
void paintFallTrail(cairo_t* cr, double cx, double topY, double bottomY) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The outer two lines start 12 pixels lower than the middle one, which gives the trail a
    // pointed top.
    for (double dx : {-12.0, 0.0, 12.0}) {
        cairo_move_to(cr, cx + dx, topY + std::fabs(dx));
        cairo_line_to(cr, cx + dx, bottomY);
    }
    setSource(cr, {1, 1, 1}, 0.85);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Moves the origin to the egg's centre before turning, so the egg spins in place instead of
// swinging around the canvas corner.
void paintTiltedEgg(cairo_t* cr, int colour, double cx, double cy, double turn) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    paintEgg(cr, colour, 0, 0, EGG_RX, EGG_RY);
    cairo_restore(cr);
}

// The launcher line as the play field shows it, in the danger colour, across the picture.
void paintDangerLine(cairo_t* cr, double w, double y) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The round caps add 7 pixels to each dash, so 18 on and 12 off appears as 25 on and 5 off.
    const double dash[] = {18, 12};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, 14, y);
    cairo_line_to(cr, w - 14, y);
    setSource(cr, DANGER);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The point (cx, cy) is not halfway up the triangle: at size 46 it reaches 27.6 above and about
// 22.1 below. The mark sits slightly lower, where the triangle is wider.
void paintWarningSign(cairo_t* cr, double cx, double cy, double size) {
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - size * 0.6);
    cairo_line_to(cr, cx + size * 0.62, cy + size * 0.48);
    cairo_line_to(cr, cx - size * 0.62, cy + size * 0.48);
    cairo_close_path(cr);
    setSource(cr, rgb(255, 210, 40));
    cairo_fill_preserve(cr);
    strokeInk(cr, 3);
    outlinedText(cr, "!", cx, cy + size * 0.08, size * 0.6, INK, rgb(255, 210, 40), 0);
}

// Built from back to front: button, rim, face, ticks, swept wedge, hand and hub. All measures are
// shares of r, so the watch scales as a whole.
void paintStopwatch(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_path(cr);
    roundedRectPath(cr, cx - r * 0.16, cy - r * 1.32, r * 0.32, r * 0.3, 4);
    setSource(cr, DANGER);
    cairo_fill_preserve(cr);
    strokeInk(cr, 3);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * PI);
    fillShaded(cr, cx, cy, r, rgb(120, 170, 215), 0.35, 0.3);
    strokeInk(cr, 4);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.82, 0, 2 * PI);
    setSource(cr, rgb(255, 252, 240));
    cairo_fill_preserve(cr);
    strokeInk(cr, 2.5);
    // Every third tick starts further in, marking the quarter hours. At r = 78 those are about
    // 12.5 pixels long and the others about 6.2.
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * PI * i / 12, inner = i % 3 == 0 ? 0.6 : 0.68;
        cairo_move_to(cr, cx + std::cos(a) * r * inner, cy + std::sin(a) * r * inner);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.76, cy + std::sin(a) * r * 0.76);
    }
    setSource(cr, INK);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The hand has run a third of the way round: time is passing.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Angles run clockwise from three o'clock, so -PI / 2 is twelve o'clock. Adding 2 * PI / 3
    // gives PI / 6, which is four o'clock.
    const double hand = -PI / 2 + 2 * PI / 3;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    // The arc joins itself to the centre point with a straight line, and closing the path
    // completes the wedge.
    cairo_arc(cr, cx, cy, r * 0.7, -PI / 2, hand);
    cairo_close_path(cr);
    setSource(cr, DANGER, 0.25);
    cairo_fill(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(hand) * r * 0.7, cy + std::sin(hand) * r * 0.7);
    setSource(cr, DANGER);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.08, 0, 2 * PI);
    setSource(cr, INK);
    cairo_fill(cr);
}

// The cleared-share bar of the Time Trial HUD, a share of it filled, with its flag at the end.
void paintProgressBar(cairo_t* cr, double left, double cy, double share) {
    constexpr int FRAME_W = 200, FRAME_H = 60, TRACK_W = 176, TRACK_H = 24;
    paintPicture(cr, drawProgressFrame, FRAME_W, FRAME_H, left + FRAME_W / 2.0, cy, 1);
    // The track is centred in the frame with 12 pixels spare on each side. With left 22 and share
    // 0.6 it starts at 34, shows 105.6 pixels, and the flag is centred at 147.6. The share should
    // lie between 0 and 1.
    const double trackLeft = left + (FRAME_W - TRACK_W) / 2.0;
    cairo_save(cr);
    // The whole track is drawn and then cut by the clip, so its artwork is not squeezed. The clip
    // is twice the track's height and therefore trims only the right end.
    cairo_rectangle(cr, trackLeft, cy - TRACK_H, TRACK_W * share, TRACK_H * 2);
    cairo_clip(cr);
    paintPicture(cr, drawProgressTrack, TRACK_W, TRACK_H, trackLeft + TRACK_W / 2.0, cy, 1);
    cairo_restore(cr);
    paintPicture(cr, drawProgressFlag, 32, 44, trackLeft + TRACK_W * share + 8, cy - 22, 1);
}

}  // namespace

void drawGuideAim(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    paintPlate(cr, w, h);
    paintEggRow(cr, 40, 34, {2, 3, 1, 4, 2, 3, 5, 1, 4, 2, 3});
    // The pull goes down and right, so the shot flies up and left along the guide.
    const double slingX = w / 2, slingY = 222, scale = 1.0;
    const double padX = slingX + 44, padY = 262;
    // The pull is measured from the band ends at slingY - 34, giving (44, 74). The guide runs the
    // opposite way at 2.1 times that length, 92.4 left and 155.4 up, and ends at y 26.6 among the
    // eggs.
    const double pullX = padX - slingX, pullY = padY - (slingY - 34);
    dashedLine(cr, slingX, slingY - 40, slingX - pullX * 2.1, slingY - 40 - pullY * 2.1, 7, {1, 1, 1});
    paintPicture(cr, drawSlingshot, 128, 136, slingX, slingY, scale);
    // These shares locate the fork tips within the 128 by 136 picture: y 188 and 49.92 either side
    // of the middle. The 34 used for the pull equals 136 * 0.25, so a different scale means
    // changing it too.
    const double tieY = slingY - 136 * scale * 0.25, leftX = slingX - 128 * scale * 0.39,
                 rightX = slingX + 128 * scale * 0.39;
    for (double tipX : {leftX, rightX}) {
        cairo_move_to(cr, tipX, tieY);
        cairo_line_to(cr, padX, padY);
    }
    setSource(cr, rgb(150, 40, 30));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // The egg goes over the point where the bands meet, and the finger goes over the egg.
    paintEgg(cr, 1, padX, padY, EGG_RX, EGG_RY);
    paintFinger(cr, padX + 10, padY + 12, 0.35, 44);
}

// The three zeros in the second row leave slots at 194, 238 and 282, which the loop fills with
// bursts. The fixed seed gives the same shards on each run.
void drawGuideMatch(Canvas& c, int) {
    cairo_t* cr = c.cr();
    paintPlate(cr, c.width(), c.height());
    paintEggRow(cr, 40, 34, {2, 3, 5, 4, 2, 3, 5, 4, 2, 3, 5});
    paintEggRow(cr, 62, 74, {4, 2, 3, 0, 0, 0, 5, 2, 4, 3});
    // The three red eggs in the gap break together.
    Rng rng(7);
    const double breakY = 74;
    for (double x : {62 + 3 * 44.0, 62 + 4 * 44.0, 62 + 5 * 44.0}) {
        paintBurst(cr, x, breakY, 30);
        paintShards(cr, 1, x, breakY, 34, rng);
        paintEgg(cr, 1, x, breakY, EGG_RX * 0.8, EGG_RY * 0.8);
    }
    // The two eggs that hung from them fall.
    paintFallTrail(cr, 62 + 3.5 * 44, 118, 176);
    // The falling eggs use x 216 and 260, the slots of the next row down between the broken eggs.
    // Each trail stops a pixel above the upright egg's top: 200 - 23 = 177 against 176.
    paintTiltedEgg(cr, 5, 62 + 3.5 * 44, 200, -0.35);
    paintFallTrail(cr, 62 + 4.5 * 44, 132, 220);
    paintTiltedEgg(cr, 3, 62 + 4.5 * 44, 244, 0.4);
}

void drawGuideSink(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    paintPlate(cr, w, h);
    paintEggRow(cr, 40, 34, {2, 3, 1, 4, 2, 3, 1, 4, 2, 3, 1});
    paintEggRow(cr, 62, 74, {3, 1, 4, 2, 3, 1, 4, 2, 3, 1});
    paintEggRow(cr, 40, 114, {1, 4, 2, 3, 0, 0, 0, 2, 3, 4, 1});
    paintDownArrow(cr, 62 + 4.5 * 44 - 22, 186, 62, rgb(120, 190, 255));
    paintDownArrow(cr, 62 + 5.5 * 44 + 22, 186, 62, rgb(120, 190, 255));
    // The arrow tips at 186 stop 36 pixels above this line. The slingshot at scale 0.55 is 74.8
    // high, so its picture starts at about 230.6, just below it.
    const double lineY = 222;
    paintDangerLine(cr, w, lineY);
    paintWarningSign(cr, w - 56, lineY - 32, 46);
    paintPicture(cr, drawSlingshot, 128, 136, w / 2, 268, 0.55);
}

// Short rows keep the right side free for the stopwatch. The bar's 60 pixel frame is centred 46
// above the bottom, so it ends 12 pixels inside the plate's edge.
void drawGuideClock(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    paintPlate(cr, w, h);
    paintEggRow(cr, 34, 34, {5, 2, 3, 1, 4, 2});
    paintEggRow(cr, 56, 74, {1, 4, 2, 5, 3});
    paintEggRow(cr, 34, 114, {0, 3, 0, 2, 0});
    paintStopwatch(cr, w - 108, 120, 78);
    paintProgressBar(cr, 22, h - 46, 0.6);
}

void drawGuideCloseButton(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The button reports its radius and the cross is sized from it, so both grow together.
    const double r = paintRoundButton(c, rgb(235, 90, 70));
    const double arm = r * 0.38;
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, w / 2 - arm, h / 2 - arm);
    cairo_line_to(cr, w / 2 + arm, h / 2 + arm);
    cairo_move_to(cr, w / 2 + arm, h / 2 - arm);
    cairo_line_to(cr, w / 2 - arm, h / 2 + arm);
    setSource(cr, INK);
    cairo_set_line_width(cr, r * 0.34);
    // Both strokes share one path, so it has to be preserved here. With r = 50 the ink is 17 wide
    // and the white 10, leaving a 3.5 pixel outline on each side.
    cairo_stroke_preserve(cr);
    setSource(cr, {1, 1, 1});
    cairo_set_line_width(cr, r * 0.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
