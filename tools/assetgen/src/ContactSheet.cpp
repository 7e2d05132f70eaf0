/*
 * Lays pictures out in a grid ten cells wide, each over a checkerboard with its label and pixel
 * size below. The sheet is sized from the entry count first, then filled row by row. Entries only
 * point at their canvases, which must be non-null and outlive the call.
 */
#include "ContactSheet.h"

#include "Paint.h"

#include <algorithm>

namespace assetgen {

namespace {
constexpr int COLUMNS = 10;
constexpr int CELL_W = 170, CELL_H = 170, THUMB = 136, LABEL_H = 26;

// A checkerboard shows where pictures are transparent.
void paintChecker(cairo_t* cr, double x, double y, double w, double h) {
    const int s = 8;
    for (int j = 0; j * s < h; ++j)
        for (int i = 0; i * s < w; ++i) {
            bool dark = (i + j) % 2;
            // Tiles on the right and bottom edges are cut to fit: a width of 162 gives twenty full
            // tiles and one of 2 pixels.
            cairo_rectangle(cr, x + i * s, y + j * s, std::min<double>(s, w - i * s), std::min<double>(s, h - j * s));
            cairo_set_source_rgb(cr, dark ? 0.78 : 0.9, dark ? 0.78 : 0.9, dark ? 0.8 : 0.92);
            cairo_fill(cr);
        }
}
}  // namespace

Canvas composeContactSheet(const std::vector<ContactEntry>& entries) {
    // Rounds up, so 11 entries give (11 + 9) / 10 = 2 rows; an empty list still yields one blank
    // row below.
    const int rows = (static_cast<int>(entries.size()) + COLUMNS - 1) / COLUMNS;
    Canvas sheet(COLUMNS * CELL_W, std::max(1, rows) * CELL_H);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.25, 0.22, 0.2);
    cairo_paint(cr);
    for (size_t k = 0; k < entries.size(); ++k) {
        const double cx = double(k % COLUMNS) * CELL_W, cy = double(k / COLUMNS) * CELL_H;
        const Canvas& pic = *entries[k].picture;
        paintChecker(cr, cx + 4, cy + 4, CELL_W - 8, CELL_H - LABEL_H - 4);
        // Shrink big pictures to the cell; enlarge tiny ones so they can be seen, up to 4 times.
        double scale = std::min({double(THUMB) / pic.width(), double(THUMB) / pic.height(), 4.0});
        // One factor serves both sides, so proportions hold: a 68x272 picture gets min(2, 0.5, 4)
        // = 0.5 and becomes 34x136.
        double w = pic.width() * scale, h = pic.height() * scale;
        cairo_save(cr);
        cairo_translate(cr, cx + (CELL_W - w) / 2, cy + 4 + (CELL_H - LABEL_H - 4 - h) / 2);
        cairo_scale(cr, scale, scale);
        cairo_surface_flush(pic.surface());
        cairo_set_source_surface(cr, pic.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        std::string size = std::to_string(pic.width()) + "x" + std::to_string(pic.height());
        plainText(cr, entries[k].label, cx + 5, cy + CELL_H - 14, 10.5, {1, 1, 1});
        plainText(cr, size, cx + 5, cy + CELL_H - 3, 9, {0.8, 0.8, 0.7});
    }
    return sheet;
}

}  // namespace assetgen
