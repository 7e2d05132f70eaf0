#pragma once
// An owned cairo image surface (premultiplied ARGB32) with its drawing context.

#include <cairo.h>

#include <string>

namespace assetgen {

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return _cr; }
    cairo_surface_t* surface() const { return _surface; }
    int width() const { return _width; }
    int height() const { return _height; }

    // Flushes pending drawing and writes the surface; false with a message on failure.
    bool writePng(const std::string& path, std::string* error) const;

private:
    void reset();

    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
    int _width = 0;
    int _height = 0;
};

}  // namespace assetgen
