#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/RenderCommand.h"
#include "engine/scene/Node.h"

namespace engine {

// Plain-colour shapes kept in node units: each draw call adds one shape; every frame all shapes
// are queued together as one untextured TrianglesCommand mapped to the world (split only past
// 16-bit indices), colours multiplied by the node's displayed opacity. `clear` forgets them.
//
// Polygon fills are ear-clipped, so concave outlines fill correctly (a convex one gives the
// same n - 2 triangles a fan would); either winding is accepted. A border is one quad per edge,
// centred on the edge, `borderWidth` wide in total.
class DrawNode : public Node {
public:
    static DrawNode* create();

    void drawPolygon(const Vec2* vertices, int count, const Color4F& fill, float borderWidth,
                     const Color4F& borderColor);
    void drawSolidPoly(const Vec2* vertices, int count, const Color4F& fill) {
        drawPolygon(vertices, count, fill, 0, fill);
    }
    // Outline of a closed or open chain of points, `width` thick.
    void drawPoly(const Vec2* vertices, int count, bool closed, const Color4F& color, float width = 1);
    // Axis-aligned rectangles between two opposite corners.
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color, float width = 1);
    // A thick line with round caps, `radius` half its thickness.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A hairline: one unit thick, square ends.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    // A square `size` units wide centred on the point.
    void drawPoint(const Vec2& pos, float size, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, const Color4F& color, int segments = 32);
    void drawCircle(const Vec2& center, float radius, const Color4F& color, int segments = 32,
                    float width = 1);
    void clear();

    size_t getShapeCount() const { return _shapes.size(); }
    size_t getTriangleCount() const;

    std::string getDescription() const override { return "DrawNode"; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    DrawNode() = default;

private:
    // One draw call's triangles; vertex positions in node units, indices local to the shape.
    struct Shape {
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
    };

    Shape& beginShape();
    static void addTriangle(Shape& shape, const Vec2& a, const Vec2& b, const Vec2& c, const Color4B& color);
    static void addQuad(Shape& shape, const Vec2 corners[4], const Color4B& color);
    static void addEdge(Shape& shape, const Vec2& from, const Vec2& to, float halfWidth,
                        const Color4B& color);

    std::vector<Shape> _shapes;
};

}  // namespace engine
