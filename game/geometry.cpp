// Boxes, lines and the collision tests.
#include "game/geometry.h"

#include <cmath>

Box::Box(float left, float right, float top, float bottom)
    : topLeft(left, top), topRight(right, top), bottomLeft(left, bottom), bottomRight(right, bottom) {}

Box::Box(float topLeftX, float topLeftY, float topRightX, float topRightY, float bottomLeftX,
         float bottomLeftY, float bottomRightX, float bottomRightY)
    : topLeft(topLeftX, topLeftY),
      topRight(topRightX, topRightY),
      bottomLeft(bottomLeftX, bottomLeftY),
      bottomRight(bottomRightX, bottomRightY) {}

Line::Line(float x1, float y1, float x2, float y2) {
    if (x1 == x2) {
        vertical = true;
        x = x2;
        return;
    }
    slope = (y2 - y1) / (x2 - x1);
    intercept = y2 - x2 * slope;
}

bool BoxesOverlap(const Box* a, const Box* b) {
    if (a == nullptr || b == nullptr) return false;
    const Vec2 a0 = a->TopLeft(), a3 = a->BottomRight();
    const Vec2 b0 = b->TopLeft(), b3 = b->BottomRight();
    return a3.y >= b0.y && b3.y >= a0.y && a3.x >= b0.x && b3.x >= a0.x;
}

bool BoxContainsPoint(const Box* box, float x, float y) {
    if (box == nullptr) return false;
    const Vec2 topLeft = box->TopLeft(), bottomRight = box->BottomRight();
    return topLeft.x <= x && x <= bottomRight.x && topLeft.y <= y && y <= bottomRight.y;
}

namespace {

// The compass-point test reads the left and right edges from the top corners and the
// bottom from the bottom-left corner.
bool CompassPointInside(const Box& box, float px, float py) {
    const Vec2 topLeft = box.TopLeft();
    return topLeft.y <= py && py <= box.BottomLeft().y && topLeft.x <= px && px <= box.TopRight().x;
}

}  // namespace

bool BoxTouchesCircle(const Box* box, float cx, float cy, float radius) {
    if (box == nullptr) return false;
    const float reach = radius * radius;
    const Vec2 corners[4] = {box->TopLeft(), box->TopRight(), box->BottomLeft(), box->BottomRight()};
    for (const Vec2& corner : corners) {
        const float dx = corner.x - cx, dy = corner.y - cy;
        if (dx * dx + dy * dy <= reach) return true;
    }
    return CompassPointInside(*box, cx, cy - radius) || CompassPointInside(*box, cx, cy + radius) ||
           CompassPointInside(*box, cx + radius, cy) || CompassPointInside(*box, cx - radius, cy);
}

namespace {

// One edge of a triangle and the vertex opposite it.
struct Edge {
    Line line;
    Vec2 opposite;
};

// Whether p lies on the same side of the edge's line as the opposite vertex (on the line
// counts as the same side). Steep and vertical lines are compared across x, the others
// across y, so a nearly vertical line never divides by a tiny slope and a horizontal one
// never divides by zero.
bool SameSide(const Edge& edge, Vec2 p) {
    const Line& line = edge.line;
    const Vec2 q = edge.opposite;
    float g, h;
    if (line.vertical || std::fabs(line.slope) > 1.0f) {
        g = p.x - line.XAt(p.y);
        h = q.x - line.XAt(q.y);
    } else {
        g = p.y - line.YAt(p.x);
        h = q.y - line.YAt(q.x);
    }
    // The opposite vertex on the edge's line: the triangle has no area and so no inside.
    // Otherwise every point would pass this edge, and a sight cone of no length or no
    // opening would see the whole map.
    if (h == 0) return false;
    return (g >= 0 && h >= 0) || (g <= 0 && h <= 0);
}

bool InTriangle(const Edge (&edges)[3], Vec2 p) {
    for (const Edge& edge : edges) {
        if (!SameSide(edge, p)) return false;
    }
    return true;
}

}  // namespace

bool BoxInTriangle(const Box& box, float x1, float y1, float x2, float y2, float x3, float y3) {
    const Vec2 v1(x1, y1), v2(x2, y2), v3(x3, y3);
    const Edge edges[3] = {
        {Line(x1, y1, x2, y2), v3},
        {Line(x1, y1, x3, y3), v2},
        {Line(x2, y2, x3, y3), v1},
    };
    const Vec2 corners[4] = {box.TopLeft(), box.TopRight(), box.BottomLeft(), box.BottomRight()};
    for (const Vec2& corner : corners) {
        if (InTriangle(edges, corner)) return true;
    }
    return false;
}
