/*
 * Checks by a table of cases where a window's client area lands when the window with its frame has
 * to fit the free screen area.
 */
#include <gtest/gtest.h>

#include "app/WindowParts.h"

namespace framara::app {
namespace {

TEST(WindowPartsTest, FittedWindowsLieWithinTheFreeScreenArea) {
  struct Case {
    const char* name;
    QSize wanted;
    QPoint frameTopLeft;
    QRect available;
    QRect client;
  };
  // Left, top, right, bottom: the client lies 1 right of and 24 below the frame's corner, so a
  // frame at (100, 50) gives (101, 74). Off the edges, a 300 x 200 client has a 302 x 225 frame,
  // moved to (498, 260), which puts the client at (499, 284).
  const QMargins frame(1, 24, 1, 1);
  const Case cases[] = {
      {"fits where asked", {583, 586}, {100, 50}, {0, 0, 1600, 970}, {101, 74, 583, 586}},
      // A 1600 x 1000 screen at scale 2 offers 800 x 485 with a panel of 30 device pixels.
      {"too tall at scale 2: shorter, and its caption on the screen",
       {583, 586},
       {108, -74},
       {0, 0, 800, 485},
       {109, 24, 583, 460}},
      {"off the right and bottom edges: moved back inside",
       {300, 200},
       {700, 400},
       {0, 0, 800, 485},
       {499, 284, 300, 200}},
      {"free area not at the origin", {300, 200}, {0, 0}, {0, 30, 800, 455}, {1, 54, 300, 200}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const QRect client = FittedClientGeometry(row.wanted, row.frameTopLeft, frame, row.available);
    EXPECT_EQ(client, row.client);
    EXPECT_TRUE(row.available.contains(client.marginsAdded(frame)));
  }
}

}  // namespace
}  // namespace framara::app
