#pragma once
// Rows of ready-made texts for a read-only table view, each row with a key
// (its record id, its line number) in the first column's Qt::UserRole. A
// view over this model shows a hundred thousand rows at once where a
// QTableWidget would build an item object per cell.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

class QTableView;

namespace Orb {

class TTextRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TTextRowsModel(const QStringList &headers, QObject *parent);
    // Replaces every row; `keys` has one key a row, or is empty.
    void SetRows(QList<QStringList> rows, QList<QVariant> keys = {});
    QString Text(int row, int column) const;
    // Columns of amounts, shown to the right as money is.
    void SetAmountColumns(const QList<int> &columns) { m_amountColumns = columns; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
    QList<QVariant> m_keys;
    QList<int> m_amountColumns;
};

// A read-only view over a new TTextRowsModel: whole rows selected (several
// when `multi`), fixed row heights and columns sized from the first rows, so
// that showing many rows does not measure each one.
QTableView *TextRowsView(QWidget *parent, const QString &name, const QStringList &headers, bool multi);
TTextRowsModel *TextRows(QTableView *view);
// The keys of the selected rows, in row order.
QList<QVariant> SelectedRowKeys(QTableView *view);

} // namespace Orb
