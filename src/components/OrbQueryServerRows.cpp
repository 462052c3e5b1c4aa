// TOrbQuery on PostgreSQL: each chunk of the window is read by a statement of
// its own. The first at its offset; then on from the last row's sort values,
// which an index finds at once (RowsAfter), when the order is made of the
// table's own columns and its key; else at the offset again.
#include "components/OrbQueryUnit.h"

#include "components/RowsAfter.h"
#include "data/Database.h"

#include <QSqlQuery>
#include <algorithm>

namespace Orb {

namespace {

QStringList Names(const QList<TOrbField> &fields)
{
    QStringList out;
    for (const TOrbField &f : fields)
        out << f.name;
    return out;
}

} // namespace

// The statement as read without the ORDER BY the reading gave it.
QString TOrbQuery::pgUnordered() const
{
    return m_readSql.left(m_readSql.lastIndexOf(QLatin1String("ORDER BY")));
}

// The statement that reads from m_readPos on; a LIMIT completes it.
QString TOrbQuery::pgOffsetSql() const
{
    const QString sql = m_readOrder.isEmpty() ? QStringLiteral("SELECT * FROM (") + m_readSql
                                                    + QStringLiteral(") ORB_WINDOW")
                                              : m_readSql;
    return m_readPos == 0 ? sql : sql + QStringLiteral(" OFFSET ") + QString::number(m_readPos);
}

// PostgreSQL: appends up to `rows` rows from m_readPos on to the window; the
// number read. The first chunk is read at its offset; the reading goes on
// from the last row's sort values when they are the table's own columns,
// else at the offset again.
int TOrbQuery::readPgRows(int rows) const
{
    const SortKey key = KeyOf(m_tableName, Names(m_fields), ParseSortTerms(m_readOrder));
    if (m_readAfter.isEmpty() && (m_readPos == 0 || key.isEmpty()))
        return readPgAt(rows);
    if (m_readAfter.isEmpty()) {
        // A jump: on from the row before, found without reading the rows
        // before it whole, counted from the nearer end.
        const QList<SortTerm> order = ParseSortTerms(m_readOrder);
        const int before = m_readPos - 1;
        const int fromEnd = m_total - 1 - before;
        m_readAfter = fromEnd >= 0 && fromEnd < before
                          ? SortValuesAt(pgUnordered(), Backwards(order), key, fromEnd)
                          : SortValuesAt(pgUnordered(), order, key, before);
        if (m_readAfter.isEmpty())
            return 0;
    }
    const int had = m_rows.size();
    ReadOn(pgRun(false), rows, m_readAfter, m_rows);
    return m_rows.size() - had;
}

// The rows from m_readPos on, at their offset; the first read also learns
// the fields.
int TOrbQuery::readPgAt(int rows) const
{
    QSqlQuery q = RunWhole(pgOffsetSql() + QStringLiteral(" LIMIT ") + QString::number(rows));
    if (m_fields.isEmpty())
        const_cast<TOrbQuery *>(this)->buildFields(q);
    const SortKey key = KeyOf(m_tableName, Names(m_fields), ParseSortTerms(m_readOrder));
    int n = 0;
    while (q.next()) {
        m_rows << readRow(q);
        ++n;
        if (!key.isEmpty() && n == rows)
            m_readAfter = key.literals([&](int f) { return q.value(f); });
    }
    return n;
}

// Reading on in the order or against it, past the rows this query wrote since
// the positions were taken: those sort anew among the rows still to come, and
// were shown where they were written, as a cursor over the result before the
// write would show them.
ReadOnRun TOrbQuery::pgRun(bool backwards) const
{
    const QList<SortTerm> order = ParseSortTerms(m_readOrder);
    return {pgUnordered(), backwards ? Backwards(order) : order,
            KeyOf(m_tableName, Names(m_fields), order), m_written,
            [this](const QSqlQuery &q) { return readRow(q); }};
}

// PostgreSQL: reads the rows before the window until `row` is in it, a chunk
// at a time, the order reversed from the first row's sort values. False when
// it cannot (the order is not the table's own, that row is gone or written,
// the rows no longer fit their counted positions): the window is placed anew.
bool TOrbQuery::readPgBefore(int row, int chunk) const
{
    ReadOnRun run = pgRun(true);
    if (run.key.isEmpty() || m_rows.isEmpty()
        || m_written.contains(run.key.identity([&](int f) { return m_rows.first().value(f); })))
        return false;
    QStringList before =
        SortValuesOf(run.unordered, Names(m_fields), run.order, run.key, m_rows.first());
    while (!before.isEmpty() && row < m_winStart) {
        QList<QList<QVariant>> rows;
        const bool more = ReadOn(run, qMin(chunk, m_winStart), before, rows);
        if (rows.isEmpty() || (!more && rows.size() != m_winStart))
            return false;
        std::reverse(rows.begin(), rows.end());
        m_rows = rows + m_rows;
        m_winStart -= rows.size();
        if (m_rows.size() > WindowRows()) {   // the reader's end is dropped
            m_rows.resize(WindowRows());
            closeReader();
        }
    }
    return inWindow(row);
}

void TOrbQuery::rememberWritten(const QList<QVariant> &row)
{
    if (Database::Engine() != SqlEngine::Postgres)
        return;
    const SortKey key = KeyOf(m_tableName, Names(m_fields), ParseSortTerms(m_readOrder));
    if (!key.isEmpty())
        m_written << key.identity([&](int f) { return row.value(f); });
}

} // namespace Orb
