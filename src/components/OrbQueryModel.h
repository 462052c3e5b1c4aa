#pragma once
// A table model over a TOrbQuery for grids: it reports every row of the result
// and reads the rows the view shows through the query's window, never all at once.

#include <QAbstractTableModel>

namespace Orb {

class TOrbQuery;

class TOrbQueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TOrbQueryModel(TOrbQuery *query);
    // Header role that carries a column's field name.
    static constexpr int FieldNameRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    TOrbQuery *query() const { return m_query; }

private:
    TOrbQuery *m_query;
};

} // namespace Orb
