/*
 * Gives each shape the same two members, Distance and Bounds, so that templates can work with any
 * of them without a base class. Outline, Intersect and Offset wrap a shape in another that changes
 * its distance and box, and they nest, as in Outline(Offset(border, -2.5f), 0.3f). Wrappers hold
 * copies of their shapes, so temporaries may be passed in.
 */
#pragma once
// Shapes described by their signed distance (negative inside) in design units, each with
// the box that holds it. CCanvas::Fill turns the distance into an antialiased coverage.

#include <algorithm>
#include <cmath>
#include <vector>

struct POINT {
  float m_fX;
  float m_fY;
};

struct BOX {
  float m_fX0;
  float m_fY0;
  float m_fX1;
  float m_fY1;

  // A negative value shrinks the box: a 28 x 14 box grown by -0.9 becomes 26.2 x 12.2. Shrinking
  // by more than half a side turns it inside out.
  BOX Grown(float by) const { return BOX{m_fX0 - by, m_fY0 - by, m_fX1 + by, m_fY1 + by}; }
};

inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// Axis-aligned rectangle with rounded corners (radius 0 gives sharp corners).
struct ROUND_RECT {
  BOX m_box;
  float m_fRadius;

  float Distance(float x, float y) const {
    const float hx = (m_box.m_fX1 - m_box.m_fX0) * 0.5f;
    const float hy = (m_box.m_fY1 - m_box.m_fY0) * 0.5f;
    // Limits the radius to half the shorter side; a larger one gives fully round ends.
    const float r = std::min(m_fRadius, std::min(hx, hy));
    // qx and qy are measured from the box shrunk by r. Outside it the Length term counts, inside
    // it the larger (negative) q. For a box 0..10 both ways with radius 2, the point (13, 5) has
    // qx 5 and qy -3, giving 5 - 2 = 3.
    const float qx = std::fabs(x - (m_box.m_fX0 + hx)) - hx + r;
    const float qy = std::fabs(y - (m_box.m_fY0 + hy)) - hy + r;
    return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
  }
  BOX Bounds() const { return m_box; }
};

struct CIRCLE {
  POINT m_ptCentre;
  float m_fRadius;

  float Distance(float x, float y) const {
    return Length(x - m_ptCentre.m_fX, y - m_ptCentre.m_fY) - m_fRadius;
  }
  BOX Bounds() const {
    return BOX{m_ptCentre.m_fX - m_fRadius, m_ptCentre.m_fY - m_fRadius,
               m_ptCentre.m_fX + m_fRadius, m_ptCentre.m_fY + m_fRadius};
  }
};

// Ellipse; the distance is a close approximation near the outline.
struct ELLIPSE {
  POINT m_ptCentre;
  float m_fRadiusX;
  float m_fRadiusY;

  float Distance(float x, float y) const {
    const float px = (x - m_ptCentre.m_fX) / m_fRadiusX;
    const float py = (y - m_ptCentre.m_fY) / m_fRadiusY;
    // k0 is 1 on the outline, and dividing by k1 turns the excess into design units. With radii 4
    // and 2, the point (6, 0) has k0 1.5 and k1 0.375, giving 2.
    const float k0 = Length(px, py);
    const float k1 = Length(px / m_fRadiusX, py / m_fRadiusY);
    // At the centre the formula would divide zero by zero.
    if (k1 <= 0.0f) return -std::min(m_fRadiusX, m_fRadiusY);
    return k0 * (k0 - 1.0f) / k1;
  }
  BOX Bounds() const {
    return BOX{m_ptCentre.m_fX - m_fRadiusX, m_ptCentre.m_fY - m_fRadiusY,
               m_ptCentre.m_fX + m_fRadiusX, m_ptCentre.m_fY + m_fRadiusY};
  }
};

// A line from m_ptFrom to m_ptTo with round ends, m_fHalfWidth on each side.
struct SEGMENT {
  POINT m_ptFrom;
  POINT m_ptTo;
  float m_fHalfWidth;

  float Distance(float x, float y) const {
    const float ex = m_ptTo.m_fX - m_ptFrom.m_fX;
    const float ey = m_ptTo.m_fY - m_ptFrom.m_fY;
    const float wx = x - m_ptFrom.m_fX;
    const float wy = y - m_ptFrom.m_fY;
    const float len2 = ex * ex + ey * ey;
    // t is the nearest place along the line, held to its ends. From (0, 0) to (10, 0), the point
    // (13, 4) gives t 1 and a length of 5 before the half width is taken off. A line of no length
    // becomes a dot.
    const float t = len2 > 0.0f ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(wx - ex * t, wy - ey * t) - m_fHalfWidth;
  }
  BOX Bounds() const {
    return BOX{std::min(m_ptFrom.m_fX, m_ptTo.m_fX), std::min(m_ptFrom.m_fY, m_ptTo.m_fY),
               std::max(m_ptFrom.m_fX, m_ptTo.m_fX), std::max(m_ptFrom.m_fY, m_ptTo.m_fY)}
        .Grown(m_fHalfWidth);
  }
};

// A simple polygon (either winding).
struct POLYGON {
  std::vector<POINT> m_points;

  float Distance(float x, float y) const {
    float best = 1e30f;
    bool inside = false;
    // j trails i by one, starting at the last point, so the closing edge is included. Without
    // points the loop does not run and everything counts as far outside.
    for (size_t i = 0, j = m_points.size() - 1; i < m_points.size(); j = i++) {
      const POINT& p = m_points[i];
      const POINT& q = m_points[j];
      best = std::min(best, SEGMENT{p, q, 0.0f}.Distance(x, y));
      // Counts the edges crossed by a ray to the right; an odd number means inside. Comparing with
      // > on both ends counts a shared corner once and skips level edges, which would divide by
      // zero.
      if ((p.m_fY > y) != (q.m_fY > y) &&
          x < (q.m_fX - p.m_fX) * (y - p.m_fY) / (q.m_fY - p.m_fY) + p.m_fX) {
        inside = !inside;
      }
    }
    return inside ? -best : best;
  }
  BOX Bounds() const {
    // Starts reversed so that the first point sets all four sides.
    BOX b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const POINT& p : m_points) {
      b = BOX{std::min(b.m_fX0, p.m_fX), std::min(b.m_fY0, p.m_fY), std::max(b.m_fX1, p.m_fX),
              std::max(b.m_fY1, p.m_fY)};
    }
    return b;
  }
};

// The band of width 2 x m_fHalfWidth centred on a shape's outline.
template <class Shape>
struct OUTLINE {
  Shape m_shape;
  float m_fHalfWidth;

  float Distance(float x, float y) const {
    return std::fabs(m_shape.Distance(x, y)) - m_fHalfWidth;
  }
  BOX Bounds() const { return m_shape.Bounds().Grown(m_fHalfWidth); }
};
template <class Shape>
OUTLINE<Shape> Outline(const Shape& shape, float halfWidth) {
  return OUTLINE<Shape>{shape, halfWidth};
}

// The part of m_shape that lies inside m_clip.
template <class A, class B>
struct INTERSECTION {
  A m_shape;
  B m_clip;

  float Distance(float x, float y) const {
    // The larger distance is negative only where both are, that is, inside both shapes.
    return std::max(m_shape.Distance(x, y), m_clip.Distance(x, y));
  }
  BOX Bounds() const {
    const BOX p = m_shape.Bounds();
    const BOX q = m_clip.Bounds();
    return BOX{std::max(p.m_fX0, q.m_fX0), std::max(p.m_fY0, q.m_fY0), std::min(p.m_fX1, q.m_fX1),
               std::min(p.m_fY1, q.m_fY1)};
  }
};
template <class A, class B>
INTERSECTION<A, B> Intersect(const A& a, const B& b) {
  return INTERSECTION<A, B>{a, b};
}

// The shape grown (positive m_fBy) or shrunk (negative m_fBy) along its outline.
template <class Shape>
struct OFFSET {
  Shape m_shape;
  float m_fBy;

  float Distance(float x, float y) const { return m_shape.Distance(x, y) - m_fBy; }
  // A shrunk shape keeps the original box, which is larger than needed but still holds it.
  BOX Bounds() const { return m_shape.Bounds().Grown(std::max(m_fBy, 0.0f)); }
};
template <class Shape>
OFFSET<Shape> Offset(const Shape& shape, float by) {
  return OFFSET<Shape>{shape, by};
}
