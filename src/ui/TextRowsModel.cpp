/*
 * A flat, read-only table model over string rows: SetRows swaps in all rows and keys under one
 * model reset, and data serves the text, right alignment for amount columns and each row's key.
 * Free helpers build a configured QTableView that owns its model and read back the keys of the
 * selected rows.
 */
#include "ui/TextRowsModel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <algorithm>

namespace Orb {

TTextRowsModel::TTextRowsModel(const QStringList &headers, QObject *parent)
    : QAbstractTableModel(parent), m_headers(headers)
{
}

void TTextRowsModel::SetRows(QList<QStringList> rows, QList<QVariant> keys)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_keys = std::move(keys);
    endResetModel();
}

// value() yields an empty string for a row or column out of range, so short rows read as blank
// cells.
QString TTextRowsModel::Text(int row, int column) const { return m_rows.value(row).value(column); }

int TTextRowsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, which keeps the model flat.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TTextRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant TTextRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_rows.at(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole && m_amountColumns.contains(index.column()))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    // Keys are given only in column 0; an empty or shorter key list gives an invalid QVariant for
    // the missing rows.
    if (role == Qt::UserRole && index.column() == 0)
        return m_keys.value(index.row());
    return {};
}

QVariant TTextRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QTableView *TextRowsView(QWidget *parent, const QString &name, const QStringList &headers, bool multi)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    // The model is parented to the view and is deleted with it.
    view->setModel(new TTextRowsModel(headers, view));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without multi the view allows no selection at all, so SelectedRowKeys then returns an empty
    // list.
    view->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::NoSelection);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setResizeContentsPrecision(200);
    return view;
}

// Precondition: the view's model came from TextRowsView, since static_cast does no check.
TTextRowsModel *TextRows(QTableView *view) { return static_cast<TTextRowsModel *>(view->model()); }

QList<QVariant> SelectedRowKeys(QTableView *view)
{
    QList<int> rows;
    for (const QModelIndex &i : view->selectionModel()->selectedRows())
        rows << i.row();
    // selectedRows() comes in selection order; sorting turns it into top-to-bottom order before
    // the keys are read.
    std::sort(rows.begin(), rows.end());
    QList<QVariant> keys;
    for (int r : rows)
        keys << view->model()->index(r, 0).data(Qt::UserRole);
    return keys;
}

} // namespace Orb
