#include "core/persist/snap.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {
const SnapRect kOther{100, 100, 300, 200};

SnapRequest Snap(SnapForm form, int x, int y, int cx = 50, int cy = 40) {
  SnapRequest q{x, y, cx, cy};
  SnapToWindows({kOther}, -1, form, q);
  return q;
}
}  // namespace

TEST(Snap, EdgeMovesWhenCloserThanTen) {
  struct Case {
    int v, target, offset, expected;
  } cases[] = {{109, 100, 0, 100}, {91, 100, 0, 100}, {110, 100, 0, 110},
               {90, 100, 0, 90},   {45, 100, 50, 50}, {61, 100, 50, 61}};
  for (const Case& c : cases) {
    int v = c.v;
    SnapEdge(v, c.target, c.offset);
    EXPECT_EQ(v, c.expected) << c.v << " " << c.target << " " << c.offset;
  }
}

TEST(Snap, NearTestIsStrictAndUsesTheCurrentPosition) {
  SnapForm f{0, 205, 50, 40, 10, false};
  EXPECT_TRUE(IsNear(kOther, f));   // top 205 near bottom 200
  f.top = 210;
  EXPECT_FALSE(IsNear(kOther, f));  // 10 is not less than 10
  f = {305, 0, 50, 40, 10, false};
  EXPECT_TRUE(IsNear(kOther, f));   // left near the other's right
  f = {45, 500, 50, 40, 10, false};
  EXPECT_TRUE(IsNear(kOther, f));   // right edge 95 near the other's left
  f = {0, 55, 50, 40, 10, false};
  EXPECT_TRUE(IsNear(kOther, f));   // bottom edge 95 near the other's top
  f = {105, 500, 50, 40, 10, false};
  EXPECT_FALSE(IsNear(kOther, f));  // a left edge close to the other's left edge is not enough
}

TEST(Snap, FlushBelowAndLinedUpOnTheLeft) {
  const SnapForm f{120, 205, 50, 40, 10, false};
  const SnapRequest a = Snap(f, 109, 205);
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.y, 200);
  const SnapRequest b = Snap(f, 110, 205);
  EXPECT_EQ(b.x, 110);
  EXPECT_EQ(b.y, 200);
}

TEST(Snap, AFormNearNoEdgeIsNotMoved) {
  const SnapForm f{105, 500, 50, 40, 10, false};
  const SnapRequest q = Snap(f, 105, 500);
  EXPECT_EQ(q.x, 105);
  EXPECT_EQ(q.y, 500);
}

TEST(Snap, StepsRunInOrderEachSeeingTheLastValue) {
  // Right edge to the other's left (step 2), then the bottom edge to its top (step 4).
  const SnapForm f{45, 55, 50, 40, 10, false};
  const SnapRequest q = Snap(f, 47, 63);
  EXPECT_EQ(q.x, 50);
  EXPECT_EQ(q.y, 60);
  // Step 5 after step 1: x 295 is 195 from the left edge, 5 from the right edge.
  const SnapRequest r = Snap({305, 150, 50, 40, 10, false}, 295, 150);
  EXPECT_EQ(r.x, 300);
  EXPECT_EQ(r.y, 150);
}

TEST(Snap, OnlySizeableFormsTakeTheOthersSize) {
  SnapForm f{120, 205, 195, 95, 10, false};
  SnapRequest q = Snap(f, 120, 205, 195, 95);
  EXPECT_EQ(q.cx, 195);
  EXPECT_EQ(q.cy, 95);
  f.sizeable = true;
  q = Snap(f, 120, 205, 195, 95);
  EXPECT_EQ(q.cx, 200);
  EXPECT_EQ(q.cy, 100);
}

TEST(Snap, OwnWindowIsSkippedAndLaterWindowsSeeEarlierResults) {
  const SnapForm f{120, 205, 50, 40, 10, false};
  SnapRequest q{109, 205, 50, 40};
  SnapToWindows({kOther}, 0, f, q);  // the only marked window is the form itself
  EXPECT_EQ(q.x, 109);
  const SnapRect second{95, 300, 400, 400};  // near by its left edge...
  SnapForm g{120, 205, 50, 95, 10, false};    // ...bottom 300 at its top
  q = {109, 205, 50, 95};
  SnapToWindows({kOther, second}, -1, g, q);
  EXPECT_EQ(q.x, 95);  // 100 after the first window, then 95 by the second's left edge
  EXPECT_EQ(q.y, 205);
}

TEST(Snap, WorkAreaEdgesPullWithinTheBuffer) {
  SnapRequest q{8, 1010 - 40 - 3, 50, 40};
  SnapToWorkArea({0, 0, 1280, 1010}, 10, q);
  EXPECT_EQ(q.x, 0);
  EXPECT_EQ(q.y, 970);
  q = {10, 500, 50, 40};
  SnapToWorkArea({0, 0, 1280, 1010}, 10, q);
  EXPECT_EQ(q.x, 10);
}
