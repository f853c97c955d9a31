#include "snap.h"

#include <cstdlib>

namespace zv {

void SnapEdge(int& v, int target, int offset) {
  if (std::abs(v + offset - target) < 10) v = target - offset;
}

static bool Within(int value, int edge, int buffer) {
  return edge - buffer < value && value < edge + buffer;
}

bool IsNear(const SnapRect& r, const SnapForm& f) {
  const int b = f.snapBuffer;
  return Within(f.left, r.right, b) || Within(f.top, r.bottom, b) ||
         Within(f.left + f.width, r.left, b) || Within(f.top + f.height, r.top, b);
}

void SnapToWindow(const SnapRect& r, const SnapForm& f, SnapRequest& q) {
  SnapEdge(q.x, r.left, 0);         // left edge to the other's left edge
  SnapEdge(q.x, r.left, f.width);   // right edge to the other's left edge
  SnapEdge(q.y, r.bottom, 0);       // top edge to the other's bottom edge
  SnapEdge(q.y, r.top, f.height);   // bottom edge to the other's top edge
  SnapEdge(q.x, r.right, 0);        // left edge to the other's right edge
  SnapEdge(q.y, r.top, 0);          // top edge to the other's top edge
  if (f.sizeable) {                 // same width and height as the other
    SnapEdge(q.cx, r.right - r.left, 0);
    SnapEdge(q.cy, r.bottom - r.top, 0);
  }
}

void SnapToWindows(const std::vector<SnapRect>& others, int self, const SnapForm& form,
                   SnapRequest& request) {
  for (size_t i = 0; i < others.size(); ++i) {
    if (static_cast<int>(i) == self || !IsNear(others[i], form)) continue;
    SnapToWindow(others[i], form, request);
  }
}

void SnapToWorkArea(const SnapRect& a, int buffer, SnapRequest& q) {
  if (std::abs(q.x - a.left) < buffer) q.x = a.left;
  else if (std::abs(q.x + q.cx - a.right) < buffer) q.x = a.right - q.cx;
  if (std::abs(q.y - a.top) < buffer) q.y = a.top;
  else if (std::abs(q.y + q.cy - a.bottom) < buffer) q.y = a.bottom - q.cy;
}

}  // namespace zv
