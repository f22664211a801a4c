#pragma once

#include <QStringList>
#include <QTreeWidget>

namespace framara::app {

// The file list: rows of a number and a full path, in the order they were added. A row's
// number is set once, to the row count before it plus one, and never changed, so numbers may
// repeat after a removal. No sorting, at most one selected row. Files and folders dropped
// from a file manager are handed on through PathsDropped.
class FileListBox : public QTreeWidget {
  Q_OBJECT

 public:
  explicit FileListBox(QWidget* parent = nullptr);

  void AddRow(const QString& path);
  int RowCount() const { return topLevelItemCount(); }
  QString RowPath(int row) const;
  // The selected row, -1 when none.
  int SelectedRow() const;
  // Removes the selected row and leaves no row selected.
  void RemoveSelectedRow();

 signals:
  void PathsDropped(const QStringList& paths);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

}  // namespace framara::app
