// TOrbQuery: the window of rows held in memory and how rows outside it are read
// again. The window streams forward from an open reader; a row further away is
// read by position: a statement started at an OFFSET (or, near the end, the
// same statement in reverse order). On SQLite the reader is one open
// statement; on PostgreSQL each chunk is a statement of its own, reading on
// after the last row's sort values: a server cursor held over a commit would
// compute the whole result before its first row. A result that fits in the
// window is read once and held, as it always was.
#include "components/OrbQueryUnit.h"
#include "components/QueryLink.h"

#include "data/Database.h"
#include "data/Money.h"
#include "data/OrbFun.h"
#include "data/Schema.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <algorithm>
#include <utility>

namespace Orb {

namespace {

constexpr int kFetchChunk = 256;
int g_windowRows = 20000;

// Where the statement's final ORDER BY starts; -1 when it has none we can read.
int FinalOrderBy(const QString &sql)
{
    const int at = sql.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive);
    if (at < 0 || sql.indexOf(QLatin1Char(')'), at) >= 0 || sql.indexOf(QLatin1Char('\''), at) >= 0)
        return -1;
    return at;
}

// Whether the columns are stored in the table: a computed one (the journal's
// 余额) is stale in a row just saved, so the database sums it afresh.
bool StoredColumns(const QString &table, const QStringList &fields)
{
    const TableDef *def = FindTable(table);
    if (!def)
        return true;
    for (const QString &f : fields)
        if (!def->column(f.toUpper()))
            return false;
    return true;
}

// The statement without its final ORDER BY: counting and summing need no order.
QString Unordered(const QString &sql)
{
    const int at = FinalOrderBy(sql);
    return at < 0 ? sql : sql.left(at);
}

// The rows the statement selects, counted by the database.
double CountRows(const QString &sql)
{
    return GetSqlNumber(QStringLiteral("SELECT COUNT(*) FROM (") + Unordered(sql)
                        + QStringLiteral(") ORB_COUNT"));
}

QString Reversed(const QString &term)
{
    static const QRegularExpression direction(QStringLiteral("\\s+(ASC|DESC)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const auto m = direction.match(term);
    if (!m.hasMatch())
        return term + QStringLiteral(" DESC");
    const bool desc = m.captured(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    return term.left(m.capturedStart()) + (desc ? QString() : QStringLiteral(" DESC"));
}

int ChunkRows()
{
    // A chunk never exceeds half the window, so the row asked for survives
    // the trimming that follows it.
    return qMin(kFetchChunk, qMax(1, g_windowRows / 2));
}

// PostgreSQL runs a statement for each chunk, planned anew and, in an order
// no index gives, sorted anew: reading on, larger chunks spread that over
// more rows.
int ReadOnRows()
{
    return qMin(4 * kFetchChunk, qMax(1, g_windowRows / 2));
}

} // namespace

void TOrbQuery::SetWindowRows(int rows)
{
    g_windowRows = qMax(2, rows);
}

int TOrbQuery::WindowRows()
{
    return g_windowRows;
}

bool TOrbQuery::allLoaded() const
{
    return m_winStart == 0 && m_readPos < 0 && m_rows.size() == m_total;
}

// The window reads by position, so the order must be total: the table's key
// is added after the window's own ORDER BY. Reading the tail in reverse order
// then gives the same rows as reading to the end. PostgreSQL has no stable
// order without one: there the key alone orders a statement without ORDER BY.
void TOrbQuery::prepareReadSql()
{
    const QString sql = Database::Translate(SQL);
    m_readSql = sql;
    m_reverseSql.clear();
    m_readOrder.clear();
    static const QRegularExpression limit(QStringLiteral("\\b(LIMIT|OFFSET|NULLS|UNION)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Where the key is no column of the result, or not only one.
    static const QRegularExpression grouped(
        QStringLiteral("\\b(DISTINCT|GROUP|HAVING|JOIN|INTERSECT|EXCEPT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const bool postgres = Database::Engine() == SqlEngine::Postgres;
    int at = FinalOrderBy(sql);
    if (sql.contains(limit))
        return;
    // A statement PostgreSQL refuses would end the caller's transaction.
    if (postgres && (sql.contains(grouped) || Transaction::IsOpen(Database::Connection())))
        return;
    if (postgres && at < 0 && !sql.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive))
        at = sql.size();   // ordered by the key alone
    if (at < 0)
        return;
    QStringList terms;
    for (const QString &t : sql.mid(at + 8).split(QLatin1Char(','), Qt::SkipEmptyParts))
        terms << t.trimmed();
    QStringList named;
    for (const QString &t : terms)
        named << t.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('.'), -1).toUpper();
    if (const TableDef *table = FindTable(m_tableName))
        for (const QString &key : table->primaryKey)
            if (!named.contains(key.toUpper()))
                terms << key;
    if (terms.isEmpty())
        return;
    QStringList reversed;
    for (const QString &t : terms)
        reversed << Reversed(t);
    const QString head = at < sql.size() ? sql.left(at) : sql + QLatin1Char(' ');
    m_readSql = head + QStringLiteral("ORDER BY ") + terms.join(QStringLiteral(", "));
    m_reverseSql = head + QStringLiteral("ORDER BY ") + reversed.join(QStringLiteral(", "));
    m_readOrder = terms;
}

// The statement as written, when the one with the key was refused; false
// when it was read as written already.
bool TOrbQuery::readAsWritten()
{
    const QString sql = Database::Translate(SQL);
    if (m_readSql == sql)
        return false;
    m_readSql = sql;
    m_reverseSql.clear();
    m_readOrder.clear();
    return true;
}

// Positions the reader on the result's row `from` (0-based).
void TOrbQuery::openReaderAt(int from) const
{
    closeReader();
    if (Database::Engine() == SqlEngine::Postgres) {
        if (m_sourceStale) {   // positions as they are now, with this query's own writes
            m_total = countSource();
            sourceCounted();
        }
        m_readPos = from;   // read by the next chunk
        return;
    }
    auto q = std::make_unique<QSqlQuery>(Database::Connection());
    q->setForwardOnly(true);
    const QString sql = from == 0 ? m_readSql
                                  : QStringLiteral("SELECT * FROM (") + m_readSql
                                        + QStringLiteral(") ORB_WINDOW LIMIT -1 OFFSET ")
                                        + QString::number(from);
    if (!q->exec(sql))
        Database::ThrowError(*q, sql);
    m_cursor = std::move(q);
    m_readPos = from;
}

void TOrbQuery::closeReader() const
{
    m_cursor.reset();
    m_readPos = -1;
    m_readAfter.clear();
}

void TOrbQuery::closeCursor() const
{
    closeReader();
}

// SQLite counts again when it places rows from the end unless the database
// is unchanged since the last count (another connection may have added rows).
// PostgreSQL keeps the positions it counted, as a cursor over the result
// would, until a write of this query's own moves them: counting ten million
// rows takes longer than reading the last ones.
bool TOrbQuery::countsForTail() const
{
    if (m_sourceStale)
        return true;
    if (Database::Engine() != SqlEngine::Sqlite)
        return false;
    return m_countMark.isEmpty() || Database::ChangeMark() != m_countMark;
}

void TOrbQuery::sourceCounted() const
{
    m_sourceStale = false;
    m_written.clear();
}

// Appends the reader's next rows to the window; the number read.
int TOrbQuery::readChunk() const
{
    if (m_readPos < 0)
        return 0;
    const bool onward = Database::Engine() == SqlEngine::Postgres && m_readPos > 0;
    const int chunk = onward ? ReadOnRows() : ChunkRows();
    int n = 0;
    if (m_cursor) {
        while (n < chunk && m_cursor->next()) {
            m_rows << readRow(*m_cursor);
            ++n;
        }
    } else if (Database::Engine() == SqlEngine::Postgres) {
        n = readPgRows(chunk);
    }
    m_readPos += n;
    if (n < chunk) {   // the end of the result
        m_total = m_winStart + m_rows.size();
        closeReader();
        if (m_winStart == 0)
            closeCursor();   // the whole result is held
    }
    return n;
}

void TOrbQuery::evictFront() const
{
    const int drop = m_rows.size() - g_windowRows;
    if (drop <= 0)
        return;
    m_rows.remove(0, drop);
    m_winStart += drop;
}

void TOrbQuery::readOn(int row) const
{
    while (!inWindow(row) && readChunk() > 0)
        evictFront();
}

// The rows of the result as the source counts them now.
int TOrbQuery::countSource() const
{
    const QString mark = Database::ChangeMark();   // taken first: a change while counting shows
    const int rows = int(CountRows(SQL));
    m_countMark = mark;
    return rows;
}

// Reads the last rows from `from` on through the reverse statement; false
// when the statement is not known or fails.
bool TOrbQuery::readTail(int from) const
{
    if (m_reverseSql.isEmpty())
        return false;
    const int rows = m_total - from;
    QSqlQuery q(Database::Connection());
    q.setForwardOnly(true);
    if (!q.exec(m_reverseSql + QStringLiteral(" LIMIT ") + QString::number(rows))) {
        m_reverseSql.clear();
        return false;
    }
    QList<QList<QVariant>> tail;
    tail.reserve(rows);
    while (q.next())
        tail << readRow(q);
    std::reverse(tail.begin(), tail.end());
    m_rows = std::move(tail);
    m_winStart = m_total - m_rows.size();
    return true;
}

// Places the window around `row`: most of it before the row when moving back;
// when moving on or jumping (to the end, say) the whole result if it is within
// a quarter of the window, else a few chunks before the row, so that the rows
// shown come after reading a thousand rows, not a quarter of the window.
// `counted`: m_total was just counted.
void TOrbQuery::reread(int row, bool counted) const
{
    const int n = g_windowRows;
    const bool back = row < m_winStart;
    const int ahead = row <= n / 4 ? row : qMin(n / 4, 4 * ChunkRows());
    const int from = qMax(0, back ? row - n * 3 / 4 : row - ahead);
    closeReader();
    m_rows.clear();
    m_winStart = from;
    m_shift = 0;
    const bool nearEnd = m_total - from <= n && m_total - from < from;
    if (nearEnd) {
        int fromEnd = m_total - from;
        // Read by a statement of its own, each row costs: only a chunk
        // before the row, the rest when it is scrolled to.
        if (Database::Engine() == SqlEngine::Postgres && !back)
            fromEnd = qMin(fromEnd, m_total - row + ChunkRows());
        if (!counted && countsForTail()) {
            m_total = countSource();   // the tail is placed by counting from the end
            sourceCounted();
        }
        if (row < m_total && readTail(qMax(0, m_total - fromEnd)))
            return;
        m_winStart = from;
    }
    openReaderAt(from);
    readOn(row);
}

bool TOrbQuery::ensureRow(int row) const
{
    if (row < 0 || !Active())
        return false;
    if (inWindow(row))
        return true;
    if (isEditing() || row >= m_total)
        return false;
    const int end = m_winStart + m_rows.size();
    try {
        // On PostgreSQL a write of this query's own may have moved the rows
        // still to be read: unless they are read on by their sort values,
        // they are placed again by position.
        const bool readOnward = !(m_sourceStale && Database::Engine() == SqlEngine::Postgres
                                  && m_readAfter.isEmpty());
        if (readOnward && m_readPos >= 0 && m_readPos + m_shift == end && row >= end
            && row - end < g_windowRows)
            readOn(row);
        else if (!(Database::Engine() == SqlEngine::Postgres && row < m_winStart
                   && m_winStart - row < g_windowRows && readPgBefore(row, ChunkRows())))
            reread(row);
    } catch (const std::exception &) {
        closeReader();
        return false;
    }
    return inWindow(row);
}

const QList<QVariant> *TOrbQuery::rowAt(int row) const
{
    return ensureRow(row) ? &m_rows[row - m_winStart] : nullptr;
}

void TOrbQuery::openCursor()
{
    closeCursor();
    m_fields.clear();
    m_rows.clear();
    m_winStart = 0;
    m_shift = 0;
    m_total = 0;
    m_countMark.clear();
    m_sumsHeld = false;
    prepareReadSql();
    if (Database::Engine() == SqlEngine::Postgres) {
        sourceCounted();
        openReaderAt(0);
        try {
            m_openCount = readChunk() == ChunkRows();
        } catch (const std::exception &) {
            if (Transaction::IsOpen(Database::Connection()) || !readAsWritten())
                throw;
            m_fields.clear();
            m_rows.clear();
            openReaderAt(0);
            m_openCount = readChunk() == ChunkRows();
        }
    } else {
        try {
            openReaderAt(0);
        } catch (const std::exception &) {
            if (m_readSql == Database::Translate(SQL))
                throw;
            m_readSql = Database::Translate(SQL);   // the key cannot be named here
            m_reverseSql.clear();
            openReaderAt(0);
        }
        buildFields(*m_cursor);
        m_openCount = readChunk() == ChunkRows();
    }
    if (m_openCount && !countWithFooterSums())
        m_total = countSource();
}

// The open counts a result larger than its first chunk; the grid's footers
// then sum the same selection. Both in one statement: on a large book each
// is a pass over it. False when no grid asks for sums or the statement is
// refused (the count is then taken on its own).
bool TOrbQuery::countWithFooterSums()
{
    QStringList fields;
    BalanceFrame balances;
    bool asked = false;
    for (QueryLink *l : std::as_const(m_links))
        if (l->footerSums(fields, balances)) {
            asked = true;
            break;
        }
    if (!asked)
        return false;
    const QString mark = Database::ChangeMark();   // taken first, as countSource does
    qint64 count = 0;
    try {
        m_heldSums = sumsInDatabase(fields, balances, &count);
    } catch (const EDBEngineError &) {
        return false;
    }
    m_total = int(count);
    m_countMark = mark;
    m_heldFields = fields;
    m_heldFrame = balances;
    m_sumsHeld = true;
    return true;
}

bool TOrbQuery::IsEmpty()
{
    if (m_state == DataSetState::Insert)
        return false;
    return !Active() || m_total <= 0;
}

int TOrbQuery::RecordCount()
{
    return Active() ? m_total : 0;
}

qint64 TOrbQuery::TotalRecordCount()
{
    if (!Active())
        return 0;
    if (allLoaded())
        return m_rows.size();
    if (m_openCount && m_shift == 0) {   // the footers right after the open
        m_openCount = false;
        return m_total;
    }
    return qint64(CountRows(SQL));
}

DecimalSum TOrbQuery::SqlSum(const QString &field)
{
    return SqlSums({field}).value(0);
}

// Amounts are summed in whole cents, exactly, however many and large; other
// numbers as the engine sums them.
QList<DecimalSum> TOrbQuery::SqlSums(const QStringList &fields, const BalanceFrame &balances)
{
    QList<DecimalSum> sums(fields.size());
    if (!Active() || fields.isEmpty())
        return sums;
    // Read by the open's count, before any row moved.
    if (std::exchange(m_sumsHeld, false) && m_shift == 0 && fields == m_heldFields
        && balances == m_heldFrame)
        return m_heldSums;
    if (!allLoaded())
        return sumsInDatabase(fields, balances);
    if (LocalPost || StoredColumns(m_tableName, fields)) {
        for (int i = 0; i < fields.size(); ++i) {
            const int c = fieldIndex(fields[i]);
            if (c < 0)
                continue;
            const bool amount = IsAmountColumnName(fields[i]);
            for (const auto &row : m_rows) {
                if (amount)
                    sums[i].addCents(CentsOf(row[c].toDouble()));
                else
                    sums[i].add(row[c].toDouble());
            }
        }
    } else {
        sums = sumsInDatabase(fields, {});
    }
    // The rows are all here: the balance columns are taken from them.
    if (balances.edges.isEmpty())
        return sums;
    const QList<DecimalSum> edges =
        BalanceSums(*this, balances.edges, balances.accountField, balances.orderField);
    for (int e = 0; e < balances.edges.size(); ++e) {
        const int i = fields.indexOf(balances.edges[e].field);
        if (i >= 0)
            sums[i] = edges.value(e);
    }
    return sums;
}

// One pass over the selection for all the columns: a large book is read
// once. SQLite refuses a sum of whole cents past 64 bits, and then the yuan
// and the cents are summed apart; PostgreSQL's sum is exact and is read as
// text (a refused statement would spoil the caller's transaction).
QList<DecimalSum> TOrbQuery::sumsInDatabase(const QStringList &fields, const BalanceFrame &balances,
                                            qint64 *count)
{
    if (Database::Engine() == SqlEngine::Postgres)
        return sumsInOnePass(fields, SumTerms::Text, balances, count);
    try {
        return sumsInOnePass(fields, SumTerms::Cents, balances, count);
    } catch (const EDBEngineError &) {
        return sumsInOnePass(fields, SumTerms::Split, balances, count);
    }
}

// A balance column's term takes each account's first (last) row only: the
// rows are read beside their account's first and last order value (window
// functions) in the same pass as the other sums. A frame whose columns the
// selection lacks sums its balance columns to nothing.
QList<DecimalSum> TOrbQuery::sumsInOnePass(const QStringList &fields, SumTerms kind,
                                           const BalanceFrame &balances, qint64 *count)
{
    bool framed = !balances.edges.isEmpty() && hasField(balances.accountField)
                  && hasField(balances.orderField);
    for (const BalanceEdge &e : balances.edges)
        framed = framed && hasField(e.field);
    auto summed = [&](const QString &f) { return hasField(f) && (framed || !balances.edgeOf(f)); };
    QList<DecimalSum> sums(fields.size());
    QStringList terms, columns;
    for (const QString &f : fields) {
        if (!summed(f)) {
            terms << QStringLiteral("0,0");
            continue;
        }
        QString x = f;
        if (framed) {
            if (const BalanceEdge *edge = balances.edgeOf(f))
                x = QStringLiteral("(CASE WHEN ORB_O = %1 THEN %2 END)")
                        .arg(edge->closing ? QStringLiteral("ORB_LAST") : QStringLiteral("ORB_FIRST"), f);
            if (!columns.contains(f, Qt::CaseInsensitive))
                columns << f;
        }
        if (!IsAmountColumnName(f))
            terms << QStringLiteral("SUM(") + x + QStringLiteral("),0");
        else if (kind == SumTerms::Split)
            terms << ExactSumSql(x);
        else
            terms << (kind == SumTerms::Text ? SumCentsTextSql(x) : SumCentsSql(x))
                         + QStringLiteral(",0");
    }
    QString from = Unordered(SQL);
    if (framed) {
        QString picked;
        for (const QString &c : std::as_const(columns))
            picked += QStringLiteral("ORB_X.") + c + QLatin1Char(',');
        from = QStringLiteral("SELECT %1ORB_X.%2 AS ORB_O, "
                              "MIN(ORB_X.%2) OVER (PARTITION BY ORB_X.%3) AS ORB_FIRST, "
                              "MAX(ORB_X.%2) OVER (PARTITION BY ORB_X.%3) AS ORB_LAST "
                              "FROM (%4) ORB_X")
                   .arg(picked, balances.orderField, balances.accountField, from);
    }
    if (count)
        terms << QStringLiteral("COUNT(*)");
    QSqlQuery q = Database::Exec(QStringLiteral("SELECT ") + terms.join(QLatin1Char(','))
                                 + QStringLiteral(" FROM (") + from + QStringLiteral(") ORB_SUM"));
    if (!q.next())
        return sums;
    if (count)
        *count = q.value(2 * fields.size()).toLongLong();
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant first = q.value(2 * i);
        if (!summed(fields[i]))
            continue;
        if (!IsAmountColumnName(fields[i]))
            sums[i].add(first.toDouble());
        else if (kind == SumTerms::Split)
            sums[i] = ExactSumValue(first, q.value(2 * i + 1));
        else if (kind == SumTerms::Text)
            sums[i] = CentsTextValue(first);
        else
            sums[i].addCents(SumCentsValue(first));
    }
    return sums;
}

} // namespace Orb
