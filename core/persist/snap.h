// Snapping of a window being moved to the edges of other marked windows and of the work area.
#pragma once

#include <vector>

namespace zv {

struct SnapRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The moving form as it is now (not where it is asked to go).
struct SnapForm {
  int left = 0, top = 0, width = 0, height = 0;
  int snapBuffer = 10;
  bool sizeable = false;  // border style 2 or 5: sizes snap as well
};

// The requested position and size, changed in place.
struct SnapRequest {
  int x = 0, y = 0, cx = 0, cy = 0;
};

// If |v + offset - target| < 10, v := target - offset.
void SnapEdge(int& v, int target, int offset);

// Whether an edge of the form lies strictly within snapBuffer of the facing edge of `other`.
bool IsNear(const SnapRect& other, const SnapForm& form);

// The seven snapping steps against one near window.
void SnapToWindow(const SnapRect& other, const SnapForm& form, SnapRequest& request);

// Snaps against each near window in order (each sees the values left by the earlier ones).
// `self` is the form's own rectangle entry index in `others`, or -1.
void SnapToWindows(const std::vector<SnapRect>& others, int self, const SnapForm& form,
                   SnapRequest& request);

// Pulls the request onto the work area's edges within snapBuffer pixels.
void SnapToWorkArea(const SnapRect& workArea, int snapBuffer, SnapRequest& request);

}  // namespace zv
