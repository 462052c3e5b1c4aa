/*
 * Adapts a TOrbQuery to Qt's table model so a QTableView reads cells straight from the query: the
 * row count is the query's RecordCount, the columns are its fields, and each cell is fetched only
 * when the view asks for it. Query signals drive the view: a reset, an appended row or a removed
 * row each reset the whole model, while a changed row repaints just that row. Amount columns
 * holding numbers show through MoneyDisplay, and every other cell shows the query's own text.
 */
#include "components/OrbQueryModel.h"

#include "components/OrbQueryUnit.h"
#include "data/MoneyText.h"
#include "data/Schema.h"

namespace Orb {

TOrbQueryModel::TOrbQueryModel(TOrbQuery *query)
    : QAbstractTableModel(query)
    , m_query(query)
{
    connect(query, &TOrbQuery::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // A reset rather than an insert: the view re-reads rowCount as a whole, so the appended
    // indices sent by the query are not needed here.
    connect(query, &TOrbQuery::rowsAppended, this, [this] {
        beginResetModel();   // a row being inserted
        endResetModel();
    });
    connect(query, &TOrbQuery::rowChanged, this, [this](int row) {
        // A row index outside the current count emits nothing.
        if (row >= 0 && row < rowCount())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    connect(query, &TOrbQuery::rowRemoved, this, [this](int) {
        beginResetModel();
        endResetModel();
    });
}

int TOrbQueryModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_query->RecordCount();
}

int TOrbQueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_query->fields().size();
}

QVariant TOrbQueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        const QVariant v = m_query->value(index.row(), index.column());
        // Only a valid, non-null, non-string value in an amount column gets money formatting; a
        // value that is already text falls through to textAt unchanged.
        if (IsAmountColumnName(m_query->fields()[index.column()].name) && v.isValid() && !v.isNull()
            && v.typeId() != QMetaType::QString)
            return MoneyDisplay(v.toDouble(), FinanceFormat);
        return m_query->textAt(index.row(), index.column());
    }
    if (role == Qt::EditRole)
        return m_query->value(index.row(), index.column());
    // Fields that hold numbers are right-aligned; every other column gets the view's default
    // alignment.
    if (role == Qt::TextAlignmentRole && m_query->fields()[index.column()].isNumber())
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TOrbQueryModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Vertical headers and sections past the field list fall back to the base class.
    if (o != Qt::Horizontal || section < 0 || section >= m_query->fields().size())
        return QAbstractTableModel::headerData(section, o, role);
    const TOrbField &f = m_query->fields()[section];
    if (role == Qt::DisplayRole)
        return f.displayLabel.isEmpty() ? f.name : f.displayLabel;
    if (role == FieldNameRole)
        return f.name;
    return {};
}

} // namespace Orb
