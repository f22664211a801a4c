#pragma once

#include <QStringList>
#include <QTreeWidget>

namespace framara::app {

// The file list: rows of a number and a full path, in the order they were added. A row's
// number is set once, to the row count before it plus one, and never changed, so numbers may
// repeat after a removal. No sorting; several rows may be selected (Shift and Ctrl with a
// click or the arrows). Files and folders dropped from a file manager are handed on through
// PathsDropped (while the list accepts drops), the Delete key through DeletePressed, and
// every change of the row count through RowCountChanged.
class FileListBox : public QTreeWidget {
  Q_OBJECT

 public:
  explicit FileListBox(QWidget* parent = nullptr);
  ~FileListBox() override;

  void AddRow(const QString& path);
  int RowCount() const { return topLevelItemCount(); }
  QString RowPath(int row) const;
  // The row the preview and the thumbnail are of: the current row when it is selected,
  // otherwise the first selected one; -1 when none is selected.
  int SelectedRow() const;
  // Removes every selected row and leaves no row selected.
  void RemoveSelectedRows();

 signals:
  void PathsDropped(const QStringList& paths);
  void DeletePressed();
  void RowCountChanged(int rowCount);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QStringList DroppablePaths(const QDropEvent& event) const;
};

}  // namespace framara::app
