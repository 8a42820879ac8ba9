// List views: columns, rows and check marks from the model; the user's check
// marks and header clicks go back to it.
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

#include "window/control.h"
#include "window/qt/control_widgets.h"
#include "window/qt/handler_stack.h"

namespace fendral {

namespace {

void showRow(QTreeWidgetItem* item, const ListRow& row) {
  if (item->text(0) != row.text) item->setText(0, row.text);
  for (int k = 0; k < row.subItems.size(); ++k)
    if (item->text(k + 1) != row.subItems[k]) item->setText(k + 1, row.subItems[k]);
  const Qt::CheckState state = row.checked ? Qt::Checked : Qt::Unchecked;
  if (item->checkState(0) != state) item->setCheckState(0, state);
}

void showHeaders(QTreeWidget* tree, const ListView& c) {
  if (tree->columnCount() != std::max<int>(1, c.columns().size())) tree->setColumnCount(std::max<int>(1, c.columns().size()));
  tree->setHeaderLabels(c.columns());
}

void showList(QTreeWidget* tree, const ListView& c) {
  showHeaders(tree, c);
  const int rows = static_cast<int>(c.rows().size());
  while (tree->topLevelItemCount() > rows) delete tree->takeTopLevelItem(tree->topLevelItemCount() - 1);
  for (int i = 0; i < rows; ++i) {
    QTreeWidgetItem* item = tree->topLevelItem(i);
    if (!item) {
      item = new QTreeWidgetItem;
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      tree->addTopLevelItem(item);
    }
    showRow(item, c.rows()[i]);
  }
}

}  // namespace

QWidget* makeListView(ListView& c, QWidget* parent, HandlerStack& handlers) {
  auto* tree = new QTreeWidget(parent);
  tree->setRootIsDecorated(false);
  tree->header()->setSectionsClickable(true);
  auto showing = std::make_shared<bool>(false);
  QObject::connect(tree, &QTreeWidget::itemChanged, &c, [tree, &c, showing](QTreeWidgetItem* item, int column) {
    if (*showing || column != 0) return;
    c.setChecked(tree->indexOfTopLevelItem(item) + 1, item->checkState(0) == Qt::Checked);
  });
  QObject::connect(tree->header(), &QHeaderView::sectionClicked, &c,
                   [&c, &handlers](int section) { handlers.run([&c, section] { c.columnClick(section + 1); }); });

  // Rows may be added one by one in a loop: redraw once per pass of the event
  // loop, and not at all while the list is hidden.
  auto pending = std::make_shared<bool>(false);
  auto sync = [tree, &c, showing, pending] {
    *pending = false;
    *showing = true;
    showList(tree, c);
    *showing = false;
  };
  QObject::connect(&c, &Control::changed, tree, [tree, &c, pending, sync] {
    if (*pending || !c.visible()) return;
    *pending = true;
    QTimer::singleShot(0, tree, sync);
  });
  sync();
  return tree;
}

bool fitColumnsToHeaders(QWidget* list, const ListView& c) {
  auto* tree = qobject_cast<QTreeWidget*>(list);
  if (!tree) return false;
  // The headers may have changed since the last redraw.
  showHeaders(tree, c);
  tree->setUpdatesEnabled(false);
  QHeaderView* header = tree->header();
  // The last column fills what is left of the list when it stretches.
  for (int i = 0; i < header->count(); ++i) header->resizeSection(i, header->sectionSizeHint(i));
  tree->setUpdatesEnabled(true);
  return true;
}

}  // namespace fendral
