#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <algorithm>
#include <vector>

#include "app/FileListBox.h"

namespace framara::app {
namespace {

// The largest difference in gray level between two pixels of `area`.
int Contrast(const QImage& image, QRect area) {
  int darkest = 255;
  int lightest = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      int gray = qGray(image.pixel(x, y));
      darkest = std::min(darkest, gray);
      lightest = std::max(lightest, gray);
    }
  }
  return lightest - darkest;
}

TEST(FileListBoxTest, EveryRowShowsItsTextSelectedOrNot) {
  FileListBox list;
  list.resize(300, 120);
  list.AddRow("/photos/first.jpg");
  list.AddRow("/photos/second.jpg");
  list.setCurrentItem(list.topLevelItem(1));
  QImage shown = list.viewport()->grab().toImage();
  for (int row : {0, 1}) {
    SCOPED_TRACE(row);
    // The path column, inside any focus frame and above the line under the row.
    QRect path = list.visualItemRect(list.topLevelItem(row));
    path.setLeft(list.columnWidth(0));
    EXPECT_GT(Contrast(shown, path.adjusted(3, 3, -3, -3)), 100);
  }
}

// Of several selected rows the preview is of the current one, or else of the first selected.
TEST(FileListBoxTest, SelectedRowIsTheCurrentOneWhileItIsSelected) {
  struct Case {
    const char* name;
    int current;
    std::vector<int> selected;
    int expected;
  };
  const Case cases[] = {
      {"none", -1, {}, -1},
      {"one", 2, {2}, 2},
      {"current among several", 3, {1, 3}, 3},
      {"current deselected", 0, {1, 3}, 1},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    FileListBox list;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) list.AddRow(name);
    if (row.current >= 0) {
      list.setCurrentItem(list.topLevelItem(row.current), 0, QItemSelectionModel::NoUpdate);
    }
    for (int selected : row.selected) list.topLevelItem(selected)->setSelected(true);
    EXPECT_EQ(list.SelectedRow(), row.expected);
  }
}

}  // namespace
}  // namespace framara::app
