/*
 * Pairs a cairo image surface with the context that draws on it and owns both handles, releasing
 * them together on destruction or move assignment. A move leaves the source with null handles but
 * its old width and height, so a moved-from canvas must not be drawn on.
 */
#include "Canvas.h"

#include <utility>

namespace assetgen {

Canvas::Canvas(int width, int height)
    : _surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      _cr(cairo_create(_surface)),
      _width(width),
      _height(height) {
    cairo_set_antialias(_cr, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() { reset(); }

Canvas::Canvas(Canvas&& other) noexcept
    : _surface(std::exchange(other._surface, nullptr)),
      _cr(std::exchange(other._cr, nullptr)),
      _width(other._width),
      _height(other._height) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        reset();
        _surface = std::exchange(other._surface, nullptr);
        _cr = std::exchange(other._cr, nullptr);
        _width = other._width;
        _height = other._height;
    }
    return *this;
}

void Canvas::reset() {
    // The null checks let a moved-from canvas be destroyed, and clearing both handles below makes
    // a repeated call do nothing.
    if (_cr) cairo_destroy(_cr);
    if (_surface) cairo_surface_destroy(_surface);
    _cr = nullptr;
    _surface = nullptr;
}

bool Canvas::writePng(const std::string& path, std::string* error) const {
    cairo_surface_flush(_surface);
    cairo_status_t status = cairo_surface_write_to_png(_surface, path.c_str());
    if (status == CAIRO_STATUS_SUCCESS) return true;
    if (error) *error = "cannot write " + path + ": " + cairo_status_to_string(status);
    return false;
}

}  // namespace assetgen
