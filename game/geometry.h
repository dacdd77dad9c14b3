// The game's geometry in world pixels (32-bit floats, x to the right, y downwards): points,
// axis-aligned boxes and straight lines, and the four collision tests the world, the agents
// and the shots share. Every test is a pure function of its arguments.
#pragma once

#include <cstdint>

struct Vec2 {
    float x = 0.0f;  // world pixels, growing to the right
    float y = 0.0f;  // world pixels, growing downwards

    Vec2() = default;
    Vec2(float x, float y) : x(x), y(y) {}
    Vec2& Set(float newX, float newY) {
        x = newX;
        y = newY;
        return *this;
    }
};

// An axis-aligned rectangle kept as its four corners. The tests read only the corners they
// name, so callers that use the setters always set all four together.
class Box {
public:
    Box() = default;  // all four corners at (0, 0)
    Box(float left, float right, float top, float bottom);
    // Corner by corner, x then y: top-left, top-right, bottom-left, bottom-right.
    Box(float topLeftX, float topLeftY, float topRightX, float topRightY, float bottomLeftX,
        float bottomLeftY, float bottomRightX, float bottomRightY);

    Vec2 TopLeft() const { return topLeft; }
    Vec2 TopRight() const { return topRight; }
    Vec2 BottomLeft() const { return bottomLeft; }
    Vec2 BottomRight() const { return bottomRight; }
    void SetTopLeft(float x, float y) { topLeft.Set(x, y); }
    void SetTopRight(float x, float y) { topRight.Set(x, y); }
    void SetBottomLeft(float x, float y) { bottomLeft.Set(x, y); }
    void SetBottomRight(float x, float y) { bottomRight.Set(x, y); }

private:
    Vec2 topLeft;      // (left, top)
    Vec2 topRight;     // (right, top)
    Vec2 bottomLeft;   // (left, bottom)
    Vec2 bottomRight;  // (right, bottom)
};

// A straight line through two points: y = x · slope + intercept, or x = const when the two
// points had exactly the same x.
struct Line {
    float slope = 0.0f;  // dy/dx; meaningless when vertical
    bool vertical = false;
    float x = 0.0f;          // the line's x when vertical
    float intercept = 0.0f;  // y at x = 0; meaningless when vertical

    Line() = default;
    Line(float x1, float y1, float x2, float y2);

    float XAt(float y) const { return vertical ? x : (y - intercept) / slope; }
    float YAt(float atX) const { return atX * slope + intercept; }  // non-vertical lines only
};

// Edges are inclusive: boxes touching along an edge or at a corner overlap. A missing box
// overlaps nothing.
bool BoxesOverlap(const Box* a, const Box* b);
// All four bounds inclusive; a missing box contains nothing.
bool BoxContainsPoint(const Box* box, float x, float y);
// True when a corner lies within the radius or one of the circle's four compass points lies
// in the box. Nothing else is tested: a circle crossing only the middle of a long thin box
// does not touch it. A missing box touches nothing.
bool BoxTouchesCircle(const Box* box, float cx, float cy, float radius);
// True when any corner of the box lies in the triangle (x1, y1), (x2, y2), (x3, y3); a corner
// on an edge counts as inside. Only corners are tested, so a triangle lying wholly inside the
// box without containing a corner does not count. A triangle of no area (three points on one
// line, or fewer than three distinct points) contains no box.
bool BoxInTriangle(const Box& box, float x1, float y1, float x2, float y2, float x3, float y3);
