#include "app/FileListBox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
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
  header()->setSectionResizeMode(kNumberColumn, QHeaderView::Fixed);
  // The path column takes the rest of the list's width, whatever that is, and no more.
  header()->setSectionResizeMode(kPathColumn, QHeaderView::Stretch);
  setColumnWidth(kNumberColumn, 35);
  setSortingEnabled(false);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // The path column fills the list; a long path is cut at its start, so the file name shows.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideLeft);
  setAcceptDrops(true);
  setDropIndicatorShown(false);
  setItemDelegate(new RowLineDelegate(this));
  const auto countChanged = [this] { emit RowCountChanged(RowCount()); };
  connect(model(), &QAbstractItemModel::rowsInserted, this, countChanged);
  connect(model(), &QAbstractItemModel::rowsRemoved, this, countChanged);
  connect(model(), &QAbstractItemModel::modelReset, this, countChanged);
}

// The model empties itself while the widget is being torn down; by then there is no list
// whose count could change.
FileListBox::~FileListBox() {
  model()->disconnect(this);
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
  QTreeWidgetItem* current = currentItem();
  if (current && current->isSelected()) return indexOfTopLevelItem(current);
  for (int row = 0; row < RowCount(); ++row) {
    if (topLevelItem(row)->isSelected()) return row;
  }
  return -1;
}

void FileListBox::RemoveSelectedRows() {
  // Taken from the last row up, so the rows still to go keep their places.
  for (int row = RowCount() - 1; row >= 0; --row) {
    if (topLevelItem(row)->isSelected()) delete takeTopLevelItem(row);
  }
  setCurrentItem(nullptr);
  clearSelection();
}

// The local files a drag carries, none while the list takes no drops.
QStringList FileListBox::DroppablePaths(const QDropEvent& event) const {
  return acceptDrops() ? LocalPaths(event.mimeData()) : QStringList();
}

void FileListBox::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppablePaths(*event).isEmpty()) return event->ignore();
  event->acceptProposedAction();
}

void FileListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (DroppablePaths(*event).isEmpty()) return event->ignore();
  event->acceptProposedAction();
}

void FileListBox::dropEvent(QDropEvent* event) {
  QStringList paths = DroppablePaths(*event);
  if (paths.isEmpty()) return event->ignore();
  event->acceptProposedAction();
  emit PathsDropped(paths);
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    emit DeletePressed();
    return event->accept();
  }
  QTreeWidget::keyPressEvent(event);
}

}  // namespace framara::app
