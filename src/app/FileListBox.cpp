#include "app/FileListBox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QUrl>

namespace framara::app {
namespace {

constexpr int kNumberColumn = 0;
constexpr int kPathColumn = 1;

QStringList LocalPaths(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

// Draws each cell as usual and a line along its bottom, so that lines separate the rows. (An
// item style sheet would do the same but stops the selected row from being highlighted.)
class RowLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Midlight));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->restore();
  }
};

}  // namespace

FileListBox::FileListBox(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(2);
  setHeaderLabels({"No.", "파일경로"});
  headerItem()->setTextAlignment(kNumberColumn, Qt::AlignCenter);
  headerItem()->setTextAlignment(kPathColumn, Qt::AlignCenter);
  header()->setSectionsClickable(false);
  header()->setSectionsMovable(false);
  header()->setStretchLastSection(true);
  header()->setSectionResizeMode(kNumberColumn, QHeaderView::Fixed);
  setColumnWidth(kNumberColumn, 35);
  setColumnWidth(kPathColumn, 242);
  setSortingEnabled(false);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // The path column fills the list; a long path is cut at its start, so the file name shows.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideLeft);
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  setItemDelegate(new RowLineDelegate(this));
}

void FileListBox::AddRow(const QString& path) {
  auto* row = new QTreeWidgetItem({QString::number(RowCount() + 1), path});
  row->setTextAlignment(kNumberColumn, Qt::AlignCenter);
  row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren);
  addTopLevelItem(row);
}

QString FileListBox::RowPath(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? item->text(kPathColumn) : QString();
}

int FileListBox::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.front());
}

void FileListBox::RemoveSelectedRow() {
  int row = SelectedRow();
  if (row < 0) return;
  delete takeTopLevelItem(row);
  setCurrentItem(nullptr);
  clearSelection();
}

void FileListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (LocalPaths(event->mimeData()).isEmpty()) return event->ignore();
  event->acceptProposedAction();
}

void FileListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (LocalPaths(event->mimeData()).isEmpty()) return event->ignore();
  event->acceptProposedAction();
}

void FileListBox::dropEvent(QDropEvent* event) {
  QStringList paths = LocalPaths(event->mimeData());
  if (paths.isEmpty()) return event->ignore();
  event->acceptProposedAction();
  emit PathsDropped(paths);
}

}  // namespace framara::app
