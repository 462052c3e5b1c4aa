#pragma once
// Reading a sorted result on from a row without an OFFSET: the rows after the
// last one read are those whose sort values come after its values, which an
// index on the first sort column finds at once however far into the result
// they lie; read in the reverse order, the same gives the rows before a row.
// NULLs sort as PostgreSQL sorts them: after every value in an ascending
// term, before every value in a descending one.

#include "data/Schema.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>

class QSqlQuery;

namespace Orb {

struct SortTerm {
    QString column;   // upper case, a column of the result
    bool descending = false;
};

// The terms of an ORDER BY list ("M.MONEY_DATE", "MONEY_ID DESC"); empty
// when a term is anything but a column name with an optional direction.
QList<SortTerm> ParseSortTerms(const QStringList &terms);
QList<SortTerm> Backwards(QList<SortTerm> order);

// A value of a stored column as a literal the column compares with exactly;
// "NULL" for none.
QString KeyLiteral(ColumnKind kind, const QVariant &value);

// Where a row's sort values and its key are in the rows of a result.
struct SortKey {
    QList<std::pair<int, ColumnKind>> sort;      // field and kind of each sort term
    QList<std::pair<int, ColumnKind>> primary;   // those of the table's key
    bool isEmpty() const { return sort.isEmpty(); }
    template <class Values> QStringList literals(const Values &values) const
    {
        return Literals(sort, values);
    }
    // The row's key as one text: quoted texts and plain numbers in turn.
    template <class Values> QString identity(const Values &values) const
    {
        return Literals(primary, values).join(QLatin1Char(','));
    }

private:
    template <class Values>
    static QStringList Literals(const QList<std::pair<int, ColumnKind>> &fields,
                                const Values &values)
    {
        QStringList out;
        for (const auto &[field, kind] : fields)
            out << KeyLiteral(kind, values(field));
        return out;
    }
};

// Empty unless each sort term is a stored column of the table that the
// result (its field names) holds once, and the terms include the table's
// key: without it two rows may sort alike, and one would be passed over.
SortKey KeyOf(const QString &tableName, const QStringList &fieldNames,
              const QList<SortTerm> &order);

// The statements that read on after the row whose sort values are `last`
// (literals from KeyLiteral): one or two, each to be completed with a LIMIT
// and run in turn (the second only when the first gave too few rows); none
// when no row can follow. `unordered` is the statement without its ORDER BY.
QStringList RowsAfterSql(const QString &unordered, const QList<SortTerm> &order,
                         const QStringList &last);

// The statement that reads the sort values of the result's row `row` (0-based)
// and nothing else: the rows it passes on the way cost no lookups.
QString SortValuesSql(const QString &unordered, const QList<SortTerm> &order, int row);

// A statement run whole on the connection (its rows are few).
QSqlQuery RunWhole(const QString &sql);

// On the connection: the sort values of the result's row `row` in `order`;
// empty past its end.
QStringList SortValuesAt(const QString &unordered, const QList<SortTerm> &order,
                         const SortKey &key, int row);
// The sort values of the row whose key `row` holds, as stored now; empty
// when it is gone.
QStringList SortValuesOf(const QString &unordered, const QStringList &fieldNames,
                         const QList<SortTerm> &order, const SortKey &key,
                         const QList<QVariant> &row);

// One run of reading on: up to `rows` rows after `after` in `order` go to
// `out` as `read` makes them, and `after` becomes the last one's values;
// the rows whose keys are in `passOver` are read past. False when the
// result ended first.
struct ReadOnRun {
    QString unordered;
    QList<SortTerm> order;
    SortKey key;
    QSet<QString> passOver;
    std::function<QList<QVariant>(const QSqlQuery &)> read;
};
bool ReadOn(const ReadOnRun &run, int rows, QStringList &after, QList<QList<QVariant>> &out);

} // namespace Orb
