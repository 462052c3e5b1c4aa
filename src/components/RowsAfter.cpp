/*
 * Keyset paging over a sorted result: KeyOf checks that an order can be paged this way and maps
 * each term to a field of the result, and SortValuesAt or SortValuesOf turns a starting row into
 * literals of its sort values. RowsAfterSql turns those literals into bounded statements, and
 * ReadOn runs them in chunks. ReadOn writes the last row's literals back into `after`, so that
 * list is the only position carried from one call to the next. Every statement wraps the caller's
 * unordered statement as the subquery ORB_PAGE.
 */
#include "components/RowsAfter.h"

#include "data/Database.h"
#include "data/Money.h"
#include "data/OrbFun.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

namespace Orb {

namespace {

const QString kNull = QStringLiteral("NULL");

// A NULL literal needs IS NULL, since "= NULL" is never true in SQL.
QString Same(const QString &column, const QString &value)
{
    return value == kNull ? column + QStringLiteral(" IS NULL")
                          : column + QStringLiteral(" = ") + value;
}

// The rows strictly after the value in the term's direction; empty when none
// is (an ascending term puts nothing after NULL).
QString Beyond(const SortTerm &t, const QString &value)
{
    // Descending puts NULLs first, so every non-NULL row comes after NULL, and only smaller values
    // come after a value.
    if (t.descending)
        return value == kNull ? t.column + QStringLiteral(" IS NOT NULL")
                              : t.column + QStringLiteral(" < ") + value;
    if (value == kNull)
        return QString();
    // Ascending: a larger value, or NULL, which comes after every value; e.g. ID after 7 gives
    // "(ID > 7 OR ID IS NULL)".
    return QStringLiteral("(%1 > %2 OR %1 IS NULL)").arg(t.column, value);
}

// The rows after `last` among those that equal it in the terms before `from`;
// empty when none can be.
QString AfterFrom(const QList<SortTerm> &order, const QStringList &last, int from)
{
    // Recursively builds "beyond at term `from` OR (equal at `from` AND after in the later
    // terms)"; the last term has no rest, so it yields its Beyond alone.
    const QString beyond = Beyond(order[from], last[from]);
    const QString rest = from + 1 < order.size() ? AfterFrom(order, last, from + 1) : QString();
    const QString tie = rest.isEmpty() ? QString()
                                       : QStringLiteral("(%1 AND %2)")
                                             .arg(Same(order[from].column, last[from]), rest);
    // When either part is empty the other is the whole answer; both empty gives empty, meaning no
    // row can follow.
    if (beyond.isEmpty() || tie.isEmpty())
        return beyond + tie;
    return QStringLiteral("(%1 OR %2)").arg(beyond, tie);
}

QString OrderBy(const QList<SortTerm> &order)
{
    QStringList by;
    for (const SortTerm &t : order)
        by << t.column + (t.descending ? QStringLiteral(" DESC") : QString());
    return QStringLiteral(" ORDER BY ") + by.join(QStringLiteral(", "));
}

// -1 when the name is missing or appears more than once, since a repeated name leaves it unclear
// which field holds the sort value.
int UniqueField(const QStringList &names, const QString &name)
{
    const int field = int(names.indexOf(name));
    return field >= 0 && names.lastIndexOf(name) == field ? field : -1;
}


// The statement selects the sort columns in order, so column i holds term i's value; only the
// first row is read, and no row gives an empty list.
QStringList ValuesRead(QSqlQuery &q, const SortKey &key)
{
    QStringList out;
    if (q.next())
        for (int i = 0; i < key.sort.size(); ++i)
            out << KeyLiteral(key.sort[i].second, q.value(i));
    return out;
}

} // namespace

QList<SortTerm> ParseSortTerms(const QStringList &terms)
{
    static const QRegularExpression term(
        QStringLiteral("^(?:\\w+\\.)?(\\w+)(?:\\s+(ASC|DESC))?$"),
        QRegularExpression::CaseInsensitiveOption);
    QList<SortTerm> out;
    for (const QString &t : terms) {
        const auto m = term.match(t.trimmed());
        // A leading digit would make the term a positional reference rather than a column, so the
        // whole list is refused.
        if (!m.hasMatch() || m.captured(1).front().isDigit())
            return {};
        // Without a direction, captured(2) is empty and the term is ascending.
        out.append({m.captured(1).toUpper(),
                    m.captured(2).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0});
    }
    return out;
}

// Reversing every term gives the order in which reading on walks to the rows before a row.
QList<SortTerm> Backwards(QList<SortTerm> order)
{
    for (SortTerm &t : order)
        t.descending = !t.descending;
    return order;
}

QString KeyLiteral(ColumnKind kind, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return kNull;
    switch (kind) {
    case ColumnKind::Integer:
        return QString::number(value.toLongLong());
    case ColumnKind::Float:
        // Seventeen significant digits print a double so that it parses back to the same value,
        // which the equality test on ties needs.
        return QString::number(value.toDouble(), 'g', 17);
    case ColumnKind::Amount:
        return CentsText(CentsOf(value.toDouble()));
    case ColumnKind::Date:
        return QuotedStr(value.toDate().toString(Qt::ISODate));
    default:
        return QuotedStr(value.toString());
    }
}

QStringList RowsAfterSql(const QString &unordered, const QList<SortTerm> &order,
                         const QStringList &last)
{
    const QString head = QStringLiteral("SELECT * FROM (") + unordered
                         + QStringLiteral(") ORB_PAGE WHERE ");
    const QString tail = OrderBy(order);
    const SortTerm &first = order.first();
    const QString &value = last.first();
    // Ties on the first term are settled by the later terms; with a single term nothing follows a
    // row within its own value.
    const QString within = order.size() > 1 ? AfterFrom(order, last, 1) : QString();
    QStringList out;
    // First the rows in the first value's class (NULL or not), bounded so
    // that an index on the first column reads only them; then, when that
    // class ends before the result does, the other class.
    if (value == kNull) {
        // Only rows that are NULL in the first column and after `last` in the later terms.
        if (!within.isEmpty())
            out << head + first.column + QStringLiteral(" IS NULL AND ") + within + tail;
        // In a descending term every non-NULL row follows the NULLs; ascending NULLs come last, so
        // nothing else follows them.
        if (first.descending)
            out << head + first.column + QStringLiteral(" IS NOT NULL") + tail;
        return out;
    }
    const QString op = first.descending ? QStringLiteral(" < ") : QStringLiteral(" > ");
    QString after = first.column + op + value;
    if (!within.isEmpty())
        after = QStringLiteral("(%1 OR (%2 AND %3))")
                    .arg(after, Same(first.column, value), within);
    // E.g. ascending (AMOUNT, ID) after ("12","7") gives "AMOUNT >= 12 AND (AMOUNT > 12 OR (AMOUNT
    // = 12 AND (ID > 7 OR ID IS NULL)))"; the redundant >= bound is what an index range scan can
    // use.
    out << head + first.column + (first.descending ? QStringLiteral(" <= ") : QStringLiteral(" >= "))
               + value + QStringLiteral(" AND ") + after + tail;
    // The NULLs of an ascending first column follow every value, so they come as a second
    // statement.
    if (!first.descending)
        out << head + first.column + QStringLiteral(" IS NULL") + tail;
    return out;
}

QString SortValuesSql(const QString &unordered, const QList<SortTerm> &order, int row)
{
    QStringList columns;
    for (const SortTerm &t : order)
        columns << t.column;
    // The second arg call fills %4 with the row number.
    return QStringLiteral("SELECT %1 FROM (%2) ORB_PAGE%3 OFFSET %4 LIMIT 1")
        .arg(columns.join(QLatin1Char(',')), unordered, OrderBy(order))
        .arg(row);
}

// A chunk's rows come in one result: read forward only, the server's driver
// would fetch them one at a time, at several times the cost.
QSqlQuery RunWhole(const QString &sql)
{
    // The query is left scrollable, which ReadOn needs to step back with last().
    QSqlQuery q(Database::Connection());
    // The statement runs as given, without Translate; a failure throws through ThrowError.
    if (!q.exec(sql))
        Database::ThrowError(q, sql);
    return q;
}

SortKey KeyOf(const QString &tableName, const QStringList &fieldNames,
              const QList<SortTerm> &order)
{
    const TableDef *table = FindTable(tableName);
    // Without a table, a primary key or any order, the rows cannot be keyed.
    if (!table || table->primaryKey.isEmpty() || order.isEmpty())
        return {};
    SortKey key;
    for (const SortTerm &t : order) {
        const ColumnDef *c = table->column(t.column);
        const int field = UniqueField(fieldNames, t.column);
        // A picture column, a column the table lacks, or a field the result lacks or repeats makes
        // the whole key empty.
        if (!c || c->kind == ColumnKind::Picture || field < 0)
            return {};
        key.sort.append({field, c->kind});
        if (table->primaryKey.contains(t.column, Qt::CaseInsensitive))
            key.primary.append(key.sort.last());
    }
    // The order is total only when every key column is among the terms; otherwise the key is
    // empty.
    return key.primary.size() == table->primaryKey.size() ? key : SortKey();
}

QStringList SortValuesAt(const QString &unordered, const QList<SortTerm> &order,
                         const SortKey &key, int row)
{
    QSqlQuery q = RunWhole(SortValuesSql(unordered, order, row));
    return ValuesRead(q, key);
}

QStringList SortValuesOf(const QString &unordered, const QStringList &fieldNames,
                         const QList<SortTerm> &order, const SortKey &key,
                         const QList<QVariant> &row)
{
    QStringList columns;
    for (const SortTerm &t : order)
        columns << t.column;
    QStringList where;
    // The row is found by its key columns under the result's own field names, so the values read
    // are the stored ones even after an edit.
    for (const auto &[field, kind] : key.primary)
        where << fieldNames[field] + QStringLiteral(" = ") + KeyLiteral(kind, row.value(field));
    QSqlQuery q = RunWhole(QStringLiteral("SELECT %1 FROM (%2) ORB_PAGE WHERE %3")
                          .arg(columns.join(QLatin1Char(',')), unordered,
                               where.join(QStringLiteral(" AND "))));
    return ValuesRead(q, key);
}

bool ReadOn(const ReadOnRun &run, int rows, QStringList &after, QList<QList<QVariant>> &out)
{
    // n counts rows delivered, not rows read; passed-over rows leave it unchanged.
    for (int n = 0; n < rows;) {
        bool full = false;
        // The statements are built once per round; the second covers a whole NULL class, so it
        // stays right even though `after` moves during the first.
        for (const QString &statement : RowsAfterSql(run.unordered, run.order, after)) {
            const int limit = rows - n;
            // The limit is worked out again for each statement, so the second asks only for what
            // the first left unfilled.
            QSqlQuery q = RunWhole(statement + QStringLiteral(" LIMIT ") + QString::number(limit));
            const auto value = [&](int f) { return q.value(f); };
            int got = 0;
            while (q.next()) {
                ++got;
                // Passed-over rows still count in got, so a chunk made up only of them still
                // counts as full, and the next round reads on past them.
                if (!run.passOver.isEmpty() && run.passOver.contains(run.key.identity(value)))
                    continue;
                out << run.read(q);
                ++n;
            }
            // The loop leaves the query past its end; last() steps back so that the value lambda
            // reads the final row, whether it was passed over or not.
            if (got > 0 && q.last())
                after = run.key.literals(value);
            // A chunk that filled its LIMIT may have more behind it, so a new round starts from
            // the updated `after`. E.g. with rows 10, a first chunk of 10 with 2 passed over gives
            // n 8 and a next round with limit 2.
            if (got == limit) {
                full = true;
                break;
            }
        }
        // Every statement came back short, or there was none, so the result has ended.
        if (!full)
            return false;
    }
    return true;
}

} // namespace Orb
