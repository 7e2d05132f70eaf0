/*
 * Paints the buttons, panels, icons, bars and logo of the user interface with cairo. The draw
 * functions read the size of their canvas and pass it with colours to shared painters, which work
 * largely in fractions of that size so the art scales. Shapes are layered from back to front.
 * Cairo keeps one current path per context, so order matters: a preserving fill or stroke keeps
 * the path for the next pass, and a new path is begun where leftovers would join the next shape.
 */
#include "UiArt.h"

#include "EggArt.h"
#include "EggPalette.h"
#include "Paint.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {
constexpr double PI = 3.14159265358979323846;

// A chunky button: dark lip at the bottom for depth, light face with a gloss band on top.
void paintButtonFace(cairo_t* cr, double w, double h, Rgb top, Rgb bottom, Rgb lip) {
    // The face stops lipH short of the base, which leaves a strip of the lip colour visible below
    // it. With h = 100 the lip takes 12, the base runs from 3 to 97 and the face from 5 to 83.
    const double lipH = h * 0.12, r = h * 0.38;
    roundedRectPath(cr, 3, 3, w - 6, h - 6, r);
    setSource(cr, lip);
    cairo_fill_preserve(cr);
    strokeInk(cr, 3.5);
    roundedRectPath(cr, 5, 5, w - 10, h - 10 - lipH, r * 0.9);
    fillVertical(cr, 5, top, h - 5 - lipH, bottom);
    // Starts the gloss band on an empty path, so the translucent white cannot spill over the whole
    // face.
    cairo_new_path(cr);
    roundedRectPath(cr, w * 0.08, 8, w * 0.84, (h - lipH) * 0.3, r * 0.5);
    setSource(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
}

// Titles on the panels are white, so a panel either is dark or carries a dark title band on top.
void paintPanel(cairo_t* cr, double w, double h, Rgb frame, Rgb paper, bool titleBand) {
    const double r = std::min(w, h) * 0.08;
    roundedRectPath(cr, 4, 4, w - 8, h - 8, r);
    fillVertical(cr, 4, lighten(frame, 0.15), h - 4, darken(frame, 0.2));
    strokeInk(cr, 4);
    // Width of the visible frame. For a 400 by 600 panel m is 18, so the frame starts at 4 and the
    // paper at 22.
    const double m = std::min(w, h) * 0.045;
    roundedRectPath(cr, m + 4, m + 4, w - 2 * m - 8, h - 2 * m - 8, r * 0.7);
    fillVertical(cr, m, lighten(paper, 0.3), h - m, paper);
    strokeInk(cr, 2.5, darken(frame, 0.4));
    if (titleBand) {
        // Shares the left, top, width and corner radius of the paper so the edges line up. Its
        // bottom is at h * 0.125 + 4: on a 400 by 600 panel the band runs from 22 to 79.
        roundedRectPath(cr, m + 4, m + 4, w - 2 * m - 8, h * 0.125 - m, r * 0.7);
        fillVertical(cr, m + 4, rgb(150, 95, 50), h * 0.125, rgb(100, 60, 30));
        strokeInk(cr, 2.5, darken(frame, 0.4));
    }
    // Pegs in the corners hold the sheet to the stone.
    const double pr = m * 0.38;
    // Each peg is centred in the frame border, which spans 4 to m + 4 from the canvas edge; its
    // diameter of 0.76 m fits within that width.
    for (double x : {m * 0.5 + 4, w - m * 0.5 - 4})
        for (double y : {m * 0.5 + 4, h - m * 0.5 - 4}) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, pr, 0, 2 * PI);
            fillShaded(cr, x, y, pr, rgb(170, 120, 70));
            strokeInk(cr, 1.5);
        }
}

void speakerPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.55, cy - s * 0.22);
    cairo_line_to(cr, cx - s * 0.25, cy - s * 0.22);
    cairo_line_to(cr, cx + s * 0.1, cy - s * 0.55);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.55);
    cairo_line_to(cr, cx - s * 0.25, cy + s * 0.22);
    cairo_line_to(cr, cx - s * 0.55, cy + s * 0.22);
    cairo_close_path(cr);
}

// The outline runs down the right side and back up the left with mirrored offsets, so a change on
// one side needs the same change with opposite sign on the other. It spans 1.15 s in height, from
// -0.55 to 0.6.
void trophyPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.45, cy - s * 0.55);
    cairo_line_to(cr, cx + s * 0.45, cy - s * 0.55);
    cairo_curve_to(cr, cx + s * 0.45, cy + s * 0.05, cx + s * 0.2, cy + s * 0.15, cx + s * 0.1, cy + s * 0.2);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.4);
    cairo_line_to(cr, cx + s * 0.35, cy + s * 0.6);
    cairo_line_to(cr, cx - s * 0.35, cy + s * 0.6);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.4);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.2);
    cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.15, cx - s * 0.45, cy + s * 0.05, cx - s * 0.45, cy - s * 0.55);
    cairo_close_path(cr);
}

void smallBirdPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.6, cy + s * 0.1);
    cairo_curve_to(cr, cx - s * 0.3, cy + s * 0.5, cx + s * 0.3, cy + s * 0.45, cx + s * 0.5, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.7, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.45, cy - s * 0.28);
    cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.5, cx + s * 0.05, cy - s * 0.45, cx, cy - s * 0.2);
    cairo_curve_to(cr, cx - s * 0.2, cy - s * 0.55, cx - s * 0.5, cy - s * 0.5, cx - s * 0.55, cy - s * 0.6);
    cairo_curve_to(cr, cx - s * 0.45, cy - s * 0.2, cx - s * 0.35, cy - s * 0.05, cx - s * 0.6, cy + s * 0.1);
    cairo_close_path(cr);
}

// Paints one symbol around (cx, cy), with s as its unit of length. Each case builds, fills and
// outlines its own path; a value outside the enum matches no case and paints nothing.
void paintIcon(cairo_t* cr, Icon icon, double cx, double cy, double s) {
    const Rgb white{1, 1, 1};
    cairo_new_path(cr);
    switch (icon) {
    case Icon::SoundOn:
    case Icon::SoundOff:
        speakerPath(cr, cx - s * 0.1, cy, s);
        setSource(cr, white);
        cairo_fill_preserve(cr);
        strokeInk(cr, 2.5);
        if (icon == Icon::SoundOn) {
            // Two arcs of radius 0.3 s and 0.6 s open to the right, about 46 degrees up and down.
            // Each is stroked twice along the same path: ink 0.22 s wide, then white 0.11 s wide,
            // which leaves an ink rim of 0.055 s on both sides.
            for (int i = 1; i <= 2; ++i) {
                cairo_new_path(cr);
                cairo_arc(cr, cx + s * 0.05, cy, s * 0.3 * i, -0.8, 0.8);
                setSource(cr, INK);
                cairo_set_line_width(cr, s * 0.22);
                cairo_stroke_preserve(cr);
                setSource(cr, white);
                cairo_set_line_width(cr, s * 0.11);
                cairo_stroke(cr);
            }
        } else {
            // Both diagonals are sub-paths of one path, so the ink of the whole cross lies beneath
            // the red; stroking them one by one would put ink across the first red line.
            cairo_move_to(cr, cx + s * 0.2, cy - s * 0.3);
            cairo_line_to(cr, cx + s * 0.7, cy + s * 0.3);
            cairo_move_to(cr, cx + s * 0.7, cy - s * 0.3);
            cairo_line_to(cr, cx + s * 0.2, cy + s * 0.3);
            setSource(cr, INK);
            cairo_set_line_width(cr, s * 0.26);
            cairo_stroke_preserve(cr);
            setSource(cr, rgb(255, 80, 60));
            cairo_set_line_width(cr, s * 0.13);
            cairo_stroke(cr);
        }
        break;
    case Icon::Trophy:
        trophyPath(cr, cx, cy, s);
        fillShaded(cr, cx, cy, s * 0.7, rgb(255, 210, 40), 0.5, 0.3);
        strokeInk(cr, 2.5);
        break;
    case Icon::Star:
        starPath(cr, cx, cy + s * 0.05, s * 0.7, s * 0.3, 5);
        fillShaded(cr, cx, cy, s * 0.7, rgb(255, 220, 50), 0.5, 0.3);
        strokeInk(cr, 2.5);
        break;
    case Icon::Pause:
        roundedRectPath(cr, cx - s * 0.42, cy - s * 0.5, s * 0.28, s, 3);
        roundedRectPath(cr, cx + s * 0.14, cy - s * 0.5, s * 0.28, s, 3);
        setSource(cr, white);
        cairo_fill_preserve(cr);
        strokeInk(cr, 2.5);
        break;
    case Icon::Friends:
        for (int i = 0; i < 2; ++i) {
            // The second figure is 0.85 times as large and painted over the first. Only its sizes
            // shrink; both bodies rest on cy + 0.5 s, so they stand on one line.
            double x = cx + (i ? s * 0.28 : -s * 0.22), k = i ? 0.85 : 1.0;
            cairo_new_path(cr);
            cairo_arc(cr, x, cy - s * 0.28 * k, s * 0.22 * k, 0, 2 * PI);
            // Without a new sub-path cairo would draw a line from the head to the start of the
            // shoulder arc.
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, cy + s * 0.5, s * 0.42 * k, PI, 2 * PI);
            cairo_close_path(cr);
            setSource(cr, i ? rgb(220, 235, 255) : white);
            cairo_fill_preserve(cr);
            strokeInk(cr, 2.2);
        }
        break;
    case Icon::Bird:
        smallBirdPath(cr, cx, cy, s);
        setSource(cr, white);
        cairo_fill_preserve(cr);
        strokeInk(cr, 2.2);
        break;
    case Icon::Share: {
        const double pts[3][2] = {{0.35, -0.4}, {-0.35, 0}, {0.35, 0.4}};
        cairo_move_to(cr, cx + pts[0][0] * s, cy + pts[0][1] * s);
        cairo_line_to(cr, cx + pts[1][0] * s, cy + pts[1][1] * s);
        cairo_line_to(cr, cx + pts[2][0] * s, cy + pts[2][1] * s);
        setSource(cr, INK);
        cairo_set_line_width(cr, s * 0.22);
        cairo_stroke_preserve(cr);
        setSource(cr, white);
        cairo_set_line_width(cr, s * 0.1);
        cairo_stroke(cr);
        for (const auto& p : pts) {
            cairo_new_path(cr);
            cairo_arc(cr, cx + p[0] * s, cy + p[1] * s, s * 0.2, 0, 2 * PI);
            setSource(cr, white);
            cairo_fill_preserve(cr);
            strokeInk(cr, 2.2);
        }
        break;
    }
    case Icon::Play:
        cairo_move_to(cr, cx - s * 0.3, cy - s * 0.5);
        cairo_line_to(cr, cx + s * 0.5, cy);
        cairo_line_to(cr, cx - s * 0.3, cy + s * 0.5);
        cairo_close_path(cr);
        setSource(cr, white);
        cairo_fill_preserve(cr);
        strokeInk(cr, 2.5);
        break;
    }
}

Rgb iconFace(Icon icon) {
    switch (icon) {
    case Icon::SoundOn: return rgb(80, 190, 70);
    case Icon::SoundOff: return rgb(150, 150, 160);
    case Icon::Trophy: return rgb(70, 130, 230);
    case Icon::Star: return rgb(240, 120, 40);
    case Icon::Pause: return rgb(240, 150, 40);
    case Icon::Friends: return rgb(60, 95, 180);
    case Icon::Bird: return rgb(50, 170, 235);
    case Icon::Share: return rgb(60, 175, 90);
    case Icon::Play: return rgb(225, 50, 50);
    }
    return rgb(128, 128, 128);
}

void paintTrack(cairo_t* cr, double w, double h, Rgb groove) {
    roundedRectPath(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
    fillVertical(cr, 2, darken(groove, 0.3), h - 2, groove);
    strokeInk(cr, 2.5);
}

void paintFill(cairo_t* cr, double w, double h, Rgb fill) {
    // Insets the fill so that it leaves the rim of a track of equal size uncovered. The minimum of
    // 4 applies below h = 25: h = 20 would give 3.2, while h = 40 gives 6.4.
    const double m = std::max(4.0, h * 0.16);
    roundedRectPath(cr, m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2);
    fillVertical(cr, m, lighten(fill, 0.35), h - m, darken(fill, 0.1));
    cairo_new_path(cr);
    roundedRectPath(cr, m + 3, m + 1.5, w - 2 * m - 6, (h - 2 * m) * 0.35, (h - 2 * m) * 0.2);
    setSource(cr, {1, 1, 1}, 0.45);
    cairo_fill(cr);
}

void gemPath(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.5, cy - s * 0.2);
    cairo_line_to(cr, cx - s * 0.25, cy - s * 0.5);
    cairo_line_to(cr, cx + s * 0.25, cy - s * 0.5);
    cairo_line_to(cr, cx + s * 0.5, cy - s * 0.2);
    cairo_line_to(cr, cx, cy + s * 0.55);
    cairo_close_path(cr);
}

void paintGem(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_path(cr);
    gemPath(cr, cx, cy, s);
    fillShaded(cr, cx, cy, s * 0.6, rgb(60, 200, 240), 0.6, 0.3);
    // The lower limits keep lines visible on small gems: at s = 20 the outline would be 1.4 and
    // becomes 1.5, and the facet lines would be 0.8 and become 1.
    strokeInk(cr, std::max(1.5, s * 0.07));
    cairo_move_to(cr, cx - s * 0.5, cy - s * 0.2);
    cairo_line_to(cr, cx + s * 0.5, cy - s * 0.2);
    cairo_move_to(cr, cx - s * 0.12, cy - s * 0.2);
    cairo_line_to(cr, cx, cy + s * 0.55);
    cairo_line_to(cr, cx + s * 0.12, cy - s * 0.2);
    setSource(cr, rgb(20, 100, 140), 0.8);
    cairo_set_line_width(cr, std::max(1.0, s * 0.04));
    cairo_stroke(cr);
    gloss(cr, cx - s * 0.2, cy - s * 0.33, s * 0.12, s * 0.06, 0.9);
}
}  // namespace

void drawLongButton(Canvas& c, int) {
    paintButtonFace(c.cr(), c.width(), c.height(), rgb(255, 240, 170), rgb(250, 195, 80), rgb(190, 120, 40));
}

void drawShortButton(Canvas& c, int) {
    paintButtonFace(c.cr(), c.width(), c.height(), rgb(255, 240, 170), rgb(250, 195, 80), rgb(190, 120, 40));
}

void drawMenuButton(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    paintButtonFace(cr, w, h, rgb(255, 245, 190), rgb(255, 200, 70), rgb(200, 110, 30));
    // Small eggs at both ends frame the title.
    paintEgg(cr, 1, h * 0.42, h * 0.46, h * 0.16, h * 0.2);
    // Both egg centres lie 0.42 h from their end; measuring in heights keeps them there whatever
    // the button's width. They sit above the middle because the lip takes the bottom of the
    // button.
    paintEgg(cr, 2, w - h * 0.42, h * 0.46, h * 0.16, h * 0.2);
}

void drawYesButton(Canvas& c, int) {
    paintButtonFace(c.cr(), c.width(), c.height(), rgb(200, 250, 160), rgb(120, 210, 80), rgb(60, 140, 40));
}

void drawNoButton(Canvas& c, int) {
    paintButtonFace(c.cr(), c.width(), c.height(), rgb(255, 205, 195), rgb(245, 130, 110), rgb(170, 60, 50));
}

void drawVideoButton(Canvas& c, int) {
    paintButtonFace(c.cr(), c.width(), c.height(), rgb(150, 110, 230), rgb(95, 60, 180), rgb(55, 30, 120));
}

// Returns the outer radius so the caller can size its symbol to the button. Taking 3 off half the
// shorter side leaves room for the outline: a canvas of 100 by 100 gives 47.
double paintRoundButton(Canvas& c, const Rgb& face) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    const double r = std::min(w, h) / 2 - 3;
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * PI);
    setSource(cr, darken(face, 0.35));
    cairo_fill_preserve(cr);
    strokeInk(cr, 3);
    cairo_new_path(cr);
    // Shifting the smaller face up shows more of the dark rim below than above: 0.2 r at the
    // bottom against 0.08 r at the top.
    cairo_arc(cr, w / 2, h / 2 - r * 0.06, r * 0.86, 0, 2 * PI);
    fillShaded(cr, w / 2, h / 2, r, face, 0.4, 0.15);
    cairo_new_path(cr);
    gloss(cr, w / 2, h / 2 - r * 0.5, r * 0.55, r * 0.25, 0.45);
    return r;
}

void drawIconButton(Canvas& c, int iconIndex) {
    const Icon icon = static_cast<Icon>(iconIndex);
    const double r = paintRoundButton(c, iconFace(icon));
    paintIcon(c.cr(), icon, c.width() / 2, c.height() / 2 - r * 0.04, r * 0.95);
}

void drawOptionsPanel(Canvas& c, int) {
    paintPanel(c.cr(), c.width(), c.height(), rgb(140, 110, 85), rgb(250, 238, 205), true);
}

void drawMessagePanel(Canvas& c, int) {
    paintPanel(c.cr(), c.width(), c.height(), rgb(150, 120, 90), rgb(70, 50, 35), false);
}

void drawSaveLifePanel(Canvas& c, int) {
    paintPanel(c.cr(), c.width(), c.height(), rgb(170, 100, 70), rgb(75, 40, 35), false);
}

void drawRowHighlight(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRectPath(cr, 3, 3, w - 6, h - 6, h * 0.3);
    setSource(cr, rgb(255, 220, 80), 0.45);
    cairo_fill_preserve(cr);
    setSource(cr, rgb(230, 140, 20), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void drawModePicture(Canvas& c, int level) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    static const Rgb RING[3] = {rgb(90, 190, 70), rgb(250, 160, 30), rgb(225, 50, 40)};
    const double r = std::min(w, h) / 2 - 3;
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * PI);
    // level has to be at least 1 for a valid index; level 4 would start over with the first ring
    // colour.
    fillShaded(cr, w / 2, h / 2, r, RING[(level - 1) % 3], 0.4, 0.3);
    strokeInk(cr, 3);
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h / 2, r * 0.78, 0, 2 * PI);
    setSource(cr, rgb(255, 248, 225));
    cairo_fill_preserve(cr);
    strokeInk(cr, 2);
    // One, two or three eggs: more eggs, more trouble.
    const double er = r * (level == 1 ? 0.34 : level == 2 ? 0.27 : 0.23);
    for (int i = 0; i < level; ++i) {
        // Centres the row whatever its length: for three eggs the offsets are -1.7, 0 and 1.7
        // times er, for two -0.85 and 0.85. An egg is 1.6 er wide, so 0.1 er stays free between
        // neighbours.
        double off = (i - (level - 1) / 2.0) * er * 1.7;
        double lift = (level == 3 && i == 1) ? -er * 0.35 : 0;
        paintEgg(cr, i + 1, w / 2 + off, h / 2 + lift, er * 0.8, er);
    }
    if (level == 3) {
        cairo_new_path(cr);
        starPath(cr, w * 0.78, h * 0.24, r * 0.22, r * 0.1, 8);
        setSource(cr, rgb(255, 120, 20));
        cairo_fill_preserve(cr);
        strokeInk(cr, 1.5);
    }
}

void drawCheckBox(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRectPath(cr, 3, 3, w - 6, h - 6, w * 0.2);
    setSource(cr, rgb(180, 130, 80));
    cairo_fill_preserve(cr);
    strokeInk(cr, 3);
    roundedRectPath(cr, w * 0.16, h * 0.16, w * 0.68, h * 0.68, w * 0.12);
    fillVertical(cr, h * 0.16, rgb(230, 225, 215), h * 0.84, rgb(255, 255, 250));
    strokeInk(cr, 2, rgb(120, 80, 40));
}

void drawCheckMark(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_move_to(cr, w * 0.15, h * 0.52);
    cairo_line_to(cr, w * 0.42, h * 0.8);
    cairo_line_to(cr, w * 0.88, h * 0.18);
    setSource(cr, INK);
    // A round cap adds half the ink width, 0.12 w, so the right end at 0.88 w just reaches the
    // canvas edge and a thicker line would be cut off. The green pass leaves an ink rim of 0.055 w
    // on each side.
    cairo_set_line_width(cr, w * 0.24);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setSource(cr, rgb(70, 200, 60));
    cairo_set_line_width(cr, w * 0.13);
    cairo_stroke(cr);
}

void drawBar(Canvas& c, int barIndex) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    switch (static_cast<Bar>(barIndex)) {
    case Bar::SliderTrack: paintTrack(cr, w, h, rgb(120, 90, 60)); break;
    case Bar::SliderFill: paintFill(cr, w, h, rgb(255, 170, 30)); break;
    case Bar::LoadingTrack: paintTrack(cr, w, h, rgb(110, 80, 55)); break;
    case Bar::LoadingFill: paintFill(cr, w, h, rgb(110, 210, 60)); break;
    case Bar::CountdownTrack: paintTrack(cr, w, h, rgb(100, 60, 50)); break;
    case Bar::CountdownFill: paintFill(cr, w, h, rgb(240, 80, 50)); break;
    }
}

void drawGemCounter(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // With w = 200 and h = 60 the plate runs from 18 to 197 and the dark slot from 54 to 186,
    // while the disc, painted after them, ends at 57.6 and overlaps the slot's left end. The
    // canvas must be wider than h + 8, or the slot has no width.
    roundedRectPath(cr, h * 0.3, h * 0.15, w - h * 0.3 - 3, h * 0.7, h * 0.35);
    fillVertical(cr, h * 0.15, rgb(120, 90, 60), h * 0.85, rgb(80, 55, 35));
    strokeInk(cr, 3);
    roundedRectPath(cr, h * 0.9, h * 0.25, w - h - 8, h * 0.5, h * 0.25);
    setSource(cr, rgb(50, 35, 20), 0.6);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, h * 0.5, h * 0.5, h * 0.46, 0, 2 * PI);
    fillShaded(cr, h * 0.5, h * 0.5, h * 0.46, rgb(255, 215, 90), 0.5, 0.3);
    strokeInk(cr, 3);
    paintGem(cr, h * 0.5, h * 0.52, h * 0.6);
}

void drawGemIcon(Canvas& c, int) {
    paintGem(c.cr(), c.width() / 2.0, c.height() / 2.0, c.width() * 0.9);
}

void drawFreeVideoIcon(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRectPath(cr, 2, h * 0.2, w * 0.7, h * 0.6, 4);
    setSource(cr, rgb(90, 60, 170));
    cairo_fill_preserve(cr);
    strokeInk(cr, 2);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.7, h * 0.42);
    cairo_line_to(cr, w - 2, h * 0.25);
    cairo_line_to(cr, w - 2, h * 0.75);
    cairo_line_to(cr, w * 0.7, h * 0.58);
    cairo_close_path(cr);
    setSource(cr, rgb(90, 60, 170));
    cairo_fill_preserve(cr);
    strokeInk(cr, 2);
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.25, h * 0.35);
    cairo_line_to(cr, w * 0.5, h * 0.5);
    cairo_line_to(cr, w * 0.25, h * 0.65);
    cairo_close_path(cr);
    setSource(cr, {1, 1, 1});
    cairo_fill(cr);
}

void drawGameServicesIcon(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // A game pad.
    roundedRectPath(cr, 2, h * 0.25, w - 4, h * 0.5, h * 0.25);
    fillShaded(cr, w / 2, h / 2, w / 2, rgb(90, 190, 90), 0.4, 0.3);
    strokeInk(cr, 2.2);
    cairo_new_path(cr);
    cairo_rectangle(cr, w * 0.18, h * 0.45, w * 0.22, h * 0.1);
    // Both bars are centred on 0.29 w, 0.5 h and form a plus. Cairo's default winding rule fills
    // their overlap; the even-odd rule would leave a hole.
    cairo_rectangle(cr, w * 0.24, h * 0.38, w * 0.1, h * 0.24);
    setSource(cr, {1, 1, 1});
    cairo_fill(cr);
    for (int i = 0; i < 2; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, w * (0.64 + i * 0.12), h * (0.55 - i * 0.1), w * 0.05, 0, 2 * PI);
        setSource(cr, i ? rgb(255, 90, 60) : rgb(255, 220, 60));
        cairo_fill_preserve(cr);
        strokeInk(cr, 1.2);
    }
}

void drawAppIcon(Canvas& c, int) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    roundedRectPath(cr, 3, 3, w - 6, h - 6, w * 0.22);
    fillVertical(cr, 3, rgb(120, 210, 250), h - 3, rgb(60, 140, 220));
    strokeInk(cr, 3);
    paintEgg(cr, 4, w / 2, h * 0.52, w * 0.25, h * 0.3);
}

void paintLogo(cairo_t* cr, double w, double h) {
    static const char* TEXT = "Ovivolley";
    static const int COLOURS[] = {6, 1, 4, 2, 3, 8, 5, 7, 12};
    // Letters bounce along a gentle wave, each in an egg colour with a thick outline and shine.
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    double size = h * 0.56;
    cairo_set_font_size(cr, size);
    cairo_text_extents_t all;
    cairo_text_extents(cr, TEXT, &all);
    // The advance grows in proportion to the font size, so one scaling step is enough: with w =
    // 600 the limit is 516, and an advance of 645 scales the size by 0.8. The text is measured
    // again because all.x_advance also centres the line.
    if (all.x_advance > w * 0.86) {
        size *= w * 0.86 / all.x_advance;
        cairo_set_font_size(cr, size);
        cairo_text_extents(cr, TEXT, &all);
    }
    // A stone slab behind the letters.
    cairo_new_path(cr);
    Rng rng(77);
    blobPath(cr, w / 2, h * 0.55, w * 0.5 - 6, h * 0.42, 0.08, 9, rng);
    fillVertical(cr, h * 0.1, rgb(175, 145, 110), h * 0.95, rgb(115, 85, 60));
    strokeInk(cr, 5);
    double x = (w - all.x_advance) / 2;
    const double baseY = h * 0.55 + size * 0.35;
    for (int i = 0; TEXT[i]; ++i) {
        char letter[2] = {TEXT[i], 0};
        cairo_text_extents_t ext;
        cairo_text_extents(cr, letter, &ext);
        double y = baseY - std::sin(i * 0.9) * h * 0.06;
        // Nine letters and nine colours pair up one to one; the modulo only matters for a longer
        // text.
        Rgb fill = eggBaseColour(COLOURS[i % 9]);
        cairo_save(cr);
        // Moves the origin to the middle of the letter's baseline so the tilt turns it in place,
        // by at most 0.08 radians or about 4.6 degrees.
        cairo_translate(cr, x + ext.x_advance / 2, y);
        cairo_rotate(cr, std::sin(i * 1.7) * 0.08);
        cairo_move_to(cr, -ext.x_advance / 2, 0);
        cairo_text_path(cr, letter);
        // The path survives the restore, because cairo does not save it with the state. Outline
        // and gradient are then drawn in unrotated canvas coordinates, which the y values given to
        // fillVertical need.
        cairo_restore(cr);
        setSource(cr, INK);
        cairo_set_line_width(cr, size * 0.16);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The fill comes second and hides the inner half of the stroke, so the letter keeps its
        // shape and shows an outline of 0.08 size.
        cairo_stroke_preserve(cr);
        fillVertical(cr, y - size * 0.75, lighten(fill, 0.45), y, fill);
        cairo_new_path(cr);
        x += ext.x_advance;
    }
    cairo_restore(cr);
}

void drawLogo(Canvas& c, int) {
    paintLogo(c.cr(), c.width(), c.height());
}

}  // namespace assetgen
