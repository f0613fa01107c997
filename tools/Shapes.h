#pragma once
// Shapes described by their signed distance (negative inside) in design units, each with
// the box that holds it. CCanvas::Fill turns the distance into an antialiased coverage.

#include <algorithm>
#include <cmath>
#include <vector>

struct SPoint {
  float x;
  float y;
};

struct SBox {
  float x0;
  float y0;
  float x1;
  float y1;

  SBox Grown(float by) const { return SBox{x0 - by, y0 - by, x1 + by, y1 + by}; }
};

inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Axis-aligned rectangle with rounded corners (radius 0 gives sharp corners).
struct SRoundRect {
  SBox box;
  float radius;

  float Distance(float x, float y) const {
    const float hx = (box.x1 - box.x0) * 0.5f;
    const float hy = (box.y1 - box.y0) * 0.5f;
    const float r = std::min(radius, std::min(hx, hy));
    const float qx = std::fabs(x - (box.x0 + hx)) - hx + r;
    const float qy = std::fabs(y - (box.y0 + hy)) - hy + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  }
  SBox Bounds() const { return box; }
};

struct SCircle {
  SPoint centre;
  float radius;

  float Distance(float x, float y) const {
    return Length(x - centre.x, y - centre.y) - radius;
  }
  SBox Bounds() const {
    return SBox{centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius};
  }
};

// Ellipse; the distance is a close approximation near the outline.
struct SEllipse {
  SPoint centre;
  float rx;
  float ry;

  float Distance(float x, float y) const {
    const float px = (x - centre.x) / rx;
    const float py = (y - centre.y) / ry;
    const float k0 = Length(px, py);
    const float k1 = Length(px / rx, py / ry);
    if (k1 <= 0.0f) return -std::min(rx, ry);
    return k0 * (k0 - 1.0f) / k1;
  }
  SBox Bounds() const { return SBox{centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry}; }
};

// A line from a to b with round ends, halfWidth on each side.
struct SSegment {
  SPoint a;
  SPoint b;
  float halfWidth;

  float Distance(float x, float y) const {
    const float ex = b.x - a.x;
    const float ey = b.y - a.y;
    const float wx = x - a.x;
    const float wy = y - a.y;
    const float len2 = ex * ex + ey * ey;
    const float t = len2 > 0.0f ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(wx - ex * t, wy - ey * t) - halfWidth;
  }
  SBox Bounds() const {
    return SBox{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}
        .Grown(halfWidth);
  }
};

// A simple polygon (either winding).
struct SPolygon {
  std::vector<SPoint> points;

  float Distance(float x, float y) const {
    float best = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const SPoint& p = points[i];
      const SPoint& q = points[j];
      best = std::min(best, SSegment{p, q, 0.0f}.Distance(x, y));
      if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) {
        inside = !inside;
      }
    }
    return inside ? -best : best;
  }
  SBox Bounds() const {
    SBox b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const SPoint& p : points) {
      b = SBox{std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    }
    return b;
  }
};

// The band of width 2 x halfWidth centred on a shape's outline.
template <class Shape>
struct SOutline {
  Shape shape;
  float halfWidth;

  float Distance(float x, float y) const { return std::fabs(shape.Distance(x, y)) - halfWidth; }
  SBox Bounds() const { return shape.Bounds().Grown(halfWidth); }
};
template <class Shape>
SOutline<Shape> Outline(const Shape& shape, float halfWidth) {
  return SOutline<Shape>{shape, halfWidth};
}

// The part of a that lies inside b.
template <class A, class B>
struct SIntersection {
  A a;
  B b;

  float Distance(float x, float y) const { return std::max(a.Distance(x, y), b.Distance(x, y)); }
  SBox Bounds() const {
    const SBox p = a.Bounds();
    const SBox q = b.Bounds();
    return SBox{std::max(p.x0, q.x0), std::max(p.y0, q.y0), std::min(p.x1, q.x1),
                std::min(p.y1, q.y1)};
  }
};
template <class A, class B>
SIntersection<A, B> Intersect(const A& a, const B& b) {
  return SIntersection<A, B>{a, b};
}

// The shape grown (positive by) or shrunk (negative by) along its outline.
template <class Shape>
struct SOffset {
  Shape shape;
  float by;

  float Distance(float x, float y) const { return shape.Distance(x, y) - by; }
  SBox Bounds() const { return shape.Bounds().Grown(std::max(by, 0.0f)); }
};
template <class Shape>
SOffset<Shape> Offset(const Shape& shape, float by) {
  return SOffset<Shape>{shape, by};
}
