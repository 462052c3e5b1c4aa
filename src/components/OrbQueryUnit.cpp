// TOrbQuery: fields, reading on demand, navigation and values.
#include "components/OrbQueryUnit.h"

#include "components/MoneyEdit.h"
#include "components/OrbQueryModel.h"
#include "components/QueryLink.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Gbk.h"
#include "data/IsoDate.h"
#include "data/Messages.h"
#include "data/Money.h"
#include "data/OrbFun.h"
#include "data/Schema.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace Orb {

namespace {

// Amount columns read as Float; Text, and any kind with no case of its own, ends at the return
// below the switch.
FieldType TypeOf(const ColumnDef &c)
{
    switch (c.kind) {
    case ColumnKind::Integer: return FieldType::Integer;
    case ColumnKind::Float: return FieldType::Float;
    case ColumnKind::Amount: return FieldType::Float;
    case ColumnKind::Date: return FieldType::Date;
    case ColumnKind::Memo: return FieldType::Memo;
    case ColumnKind::Picture: return FieldType::Picture;
    case ColumnKind::Text: break;
    }
    return FieldType::Text;
}

// A column's kind from the table the query edits, else from any table of
// the schema with a column of that name, else from what the engine reports.
TOrbField DescribeField(const QString &name, const QString &tableName, const QSqlField &sqlField)
{
    TOrbField f;
    // Upper-cased before the schema lookups below, which look columns up by that form; the caption
    // starts as the same text.
    f.name = name.toUpper();
    f.displayLabel = f.name;
    const ColumnDef *def = nullptr;
    if (const TableDef *t = FindTable(tableName))
        def = t->column(f.name);
    // When the edited table has no such column, the first schema table in SchemaTables order that
    // has one decides the kind.
    if (!def) {
        for (const TableDef &t : SchemaTables())
            if ((def = t.column(f.name)))
                break;
    }
    // Only a schema column gives a width; a field typed from the engine keeps size 0.
    if (def) {
        f.type = TypeOf(*def);
        f.size = def->width;
        return f;
    }
    // Signed and unsigned, 32- and 64-bit integers all become Integer, a byte array is taken as a
    // picture, and every other type, strings included, becomes Text; Boolean is never chosen here.
    switch (sqlField.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        f.type = FieldType::Integer;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        f.type = FieldType::Float;
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        f.type = FieldType::Date;
        break;
    case QMetaType::QByteArray:
        f.type = FieldType::Picture;
        break;
    default:
        f.type = FieldType::Text;
    }
    return f;
}

QString FloatText(double v)
{
    // At most 15 significant digits, which a double always holds: 8 decimals
    // of 3252524180.73 would show the binary residue 3252524180.73000002.
    int whole = 1;
    // Counts the digits before the point, capped at 15; the decimals are what is left of 15, at
    // most 8. For 3252524180.73 there are 10 digits, so 5 decimals give "3252524180.73000",
    // trimmed to "3252524180.73"; 0.5 gets 8 decimals, "0.50000000", trimmed to "0.5".
    for (double a = std::fabs(v); a >= 10 && whole < 15; a /= 10)
        ++whole;
    QString s = QString::number(v, 'f', std::clamp(15 - whole, 0, 8));
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A small negative that rounds to zero, as -0.000000001 at 8 decimals, trims to "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QDate ParseDate(const QString &text)
{
    // The stored ISO form is tried first, then the listed formats in order, so a slashed text with
    // the year last is read month first.
    if (const QDate stored = IsoDateText(text); stored.isValid())
        return stored;
    const QString t = text.trimmed();
    for (const char *fmt : {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy-M-d", "yyyy/M/d", "MM/dd/yyyy",
                            "yyyyMMdd"}) {
        const QDate d = QDate::fromString(t, QLatin1String(fmt));
        if (d.isValid())
            return d;
    }
    // A longer text is retried on its first 10 characters, as in "yyyy-MM-dd hh:mm"; the recursion
    // ends because that text is at most 10 long.
    if (t.size() > 10)   // a date with a time part
        return ParseDate(t.left(10));
    return QDate();
}

} // namespace

TOrbQuery::TOrbQuery(QObject *parent)
    : QObject(parent)
{
    // The logon user, work date and SQL type are copied once, at construction; later changes to
    // them are not followed.
    UserName = LogonUserName;
    WorkDate = Orb::WorkDate;
    SqlType = AppSqlType;
}

TOrbQuery::~TOrbQuery()
{
    closeCursor();
}

void TOrbQuery::setTableName(const QString &name)
{
    if (name == m_tableName)
        return;
    m_tableName = name;
    // A new name replaces SQL with a whole-table select, dropping any SQL set before; setting the
    // same name again keeps it.
    SQL = QStringLiteral("SELECT  *  FROM  ") + name;
}

QString TOrbQuery::ValueText(const TOrbField &f, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // A string is returned as it stands whatever the field type, so a value TextValue could not
    // convert shows as it was typed.
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    switch (f.type) {
    case FieldType::Float:
        return FloatText(v.toDouble());
    case FieldType::Integer:
        return QString::number(v.toLongLong());
    case FieldType::Date:
        return v.toDate().toString(kShortDateFormat);
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return FieldText(v);
    }
}

QVariant TOrbQuery::TextValue(const TOrbField &f, const QString &text, bool *ok)
{
    // ok starts true and is cleared only by a failed conversion; empty text for a number or date
    // gives a null value and ok stays true.
    if (ok)
        *ok = true;
    const QString t = text.trimmed();
    if (IsAmountColumnName(f.name) && !t.isEmpty()) {
        // Money is taken exactly or kept as typed, for the save to refuse
        // with its reason.
        const MoneyInput m = ParseMoney(t, f.name, MoneySignOf(f.name));
        if (ok)
            *ok = m.cents.has_value();
        return m.cents ? QVariant(CentsToDouble(*m.cents)) : QVariant(text);
    }
    switch (f.type) {
    case FieldType::Float:
    case FieldType::Integer: {
        if (t.isEmpty())
            return QVariant();
        QString n = t;
        // Commas are dropped as group separators: "1,234.5" becomes 1234.5, and for an Integer
        // field "2.5" rounds to 3.
        n.remove(QLatin1Char(','));
        bool good = false;
        const double d = n.toDouble(&good);
        if (ok)
            *ok = good;
        // The untrimmed text is returned, so the caller keeps exactly what was typed.
        if (!good)
            return text;
        return f.type == FieldType::Integer ? QVariant(qlonglong(qRound64(d))) : QVariant(d);
    }
    case FieldType::Date: {
        if (t.isEmpty())
            return QVariant();
        const QDate d = ParseDate(t);
        if (ok)
            *ok = d.isValid();
        return d.isValid() ? QVariant(d) : QVariant(text);
    }
    case FieldType::Boolean:
        // Any other text, the empty one included, gives false with ok still true.
        return t == QStringLiteral("是") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    default:
        return text;
    }
}

void TOrbQuery::buildFields(const QSqlQuery &q)
{
    m_fields.clear();
    const QSqlRecord rec = q.record();
    // One field per result column, in column order; readRow reads value i into field i, so the two
    // must match.
    for (int i = 0; i < rec.count(); ++i)
        m_fields << DescribeField(rec.fieldName(i), m_tableName, rec.field(i));
}

QList<QVariant> TOrbQuery::readRow(const QSqlQuery &q) const
{
    QList<QVariant> row;
    row.reserve(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i) {
        const QVariant v = q.value(i);
        const TOrbField &f = m_fields[i];
        if (v.isNull()) {
            // A null Text or Memo value becomes an empty string; other nulls stay null variants.
            row << (f.type == FieldType::Text || f.type == FieldType::Memo ? QVariant(QString())
                                                                            : QVariant());
            continue;
        }
        switch (f.type) {
        case FieldType::Date:
            // A date the driver delivers as text is parsed like typed input; one it cannot parse
            // becomes an invalid date.
            row << (v.typeId() == QMetaType::QString ? QVariant(ParseDate(v.toString()))
                                                     : QVariant(v.toDate()));
            break;
        case FieldType::Float:
            row << QVariant(v.toDouble());
            break;
        case FieldType::Integer:
            row << QVariant(v.toLongLong());
            break;
        case FieldType::Picture:
            row << QVariant(v.toByteArray());
            break;
        default:
            row << QVariant(v.toString());
        }
    }
    return row;
}

void TOrbQuery::setCurrent(int row)
{
    // Moving to the same row emits nothing and runs no AfterScroll.
    if (row == m_current)
        return;
    m_current = row;
    emit currentChanged();
    scrolled();
}

void TOrbQuery::scrolled()
{
    // AfterScroll is held back while m_opening is set.
    if (!m_opening && AfterScroll)
        AfterScroll(this);
}

void TOrbQuery::First()
{
    // A failed read of row 0 means the result is empty: Eof is set and there is no current row.
    const bool any = ensureRow(0);
    m_bof = true;
    m_eof = !any;
    setCurrent(any ? 0 : -1);
}

// Counts the result again (see countsForTail) and reads only its tail; a
// window that holds the tail of a result unchanged since it was counted stays.
void TOrbQuery::Last()
{
    // Skipped when the window already holds the whole result, while a record is edited, or when
    // the query is closed.
    if (!allLoaded() && !isEditing() && Active()) {
        const int before = m_total;
        try {
            const bool recount = countsForTail();
            // The window holds the tail when it ends at the counted last row and no rows were
            // inserted or deleted since it was read.
            const bool holdsTail = m_shift == 0 && !m_rows.isEmpty()
                                   && m_winStart + m_rows.size() == m_total;
            if (recount || !holdsTail) {
                closeReader();
                m_rows.clear();
                m_shift = 0;
                if (recount) {
                    m_total = countSource();
                    sourceCounted();
                }
                if (m_total > 0)
                    reread(m_total - 1, true);
            }
        } catch (const std::exception &) {
            closeReader();
        }
        if (m_total != before)
            emit rowsReset();
    }
    // Uses RecordCount, so a row being inserted counts; when that row cannot be read there is no
    // current row and Bof is set too.
    const int last = RecordCount() - 1;
    const bool any = ensureRow(last);
    m_eof = true;
    m_bof = !any;
    setCurrent(any ? last : -1);
}

void TOrbQuery::Next()
{
    // Past the end only Eof is set; the current row and Bof stay.
    if (!ensureRow(m_current + 1)) {
        m_eof = true;
        return;
    }
    m_bof = false;
    m_eof = false;
    setCurrent(m_current + 1);
}

void TOrbQuery::Prior()
{
    // At row 0, or when the row before cannot be read, only Bof is set.
    if (m_current <= 0 || !ensureRow(m_current - 1)) {
        m_bof = true;
        return;
    }
    m_eof = false;
    m_bof = false;
    setCurrent(m_current - 1);
}

bool TOrbQuery::MoveTo(int row)
{
    if (!ensureRow(row))
        return false;
    // Eof is cleared even on the last row; Bof is set only for row 0.
    m_bof = row == 0;
    m_eof = false;
    setCurrent(row);
    return true;
}

bool TOrbQuery::Locate(const QString &name, const QVariant &v)
{
    const int c = fieldIndex(name);
    if (c < 0)
        return false;
    // Values are compared by their text for the field, so an integer 5 and the text "5" both match
    // "5".
    const QString wanted = ValueText(m_fields[c], v);
    // Reads on from row 0 through rowAt until a row is missing, so a search without a match reads
    // the whole result; the first match wins.
    for (int r = 0;; ++r) {
        const QList<QVariant> *row = rowAt(r);
        if (!row)
            return false;
        if (ValueText(m_fields[c], (*row)[c]) == wanted)
            return MoveTo(r);
    }
}

int TOrbQuery::fieldIndex(const QString &name) const
{
    // Case-insensitive; with two fields of one name the first is found.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const TOrbField *TOrbQuery::field(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &m_fields[i];
}

QVariant TOrbQuery::value(const QString &name) const
{
    const int c = fieldIndex(name);
    if (c < 0)
        return QVariant();
    // While editing, the edit buffer answers whatever row is current.
    if (isEditing())
        return m_editBuffer.value(c);
    const QList<QVariant> *row = rowAt(m_current);
    return row ? row->value(c) : QVariant();
}

QVariant TOrbQuery::value(int row, int column)
{
    // Only the current row is answered from the edit buffer; other rows come from the window.
    if (isEditing() && row == m_current)
        return m_editBuffer.value(column);
    // A column out of range gives a null value without reading a row.
    const QList<QVariant> *r = column < 0 || column >= m_fields.size() ? nullptr : rowAt(row);
    return r ? r->value(column) : QVariant();
}

QString TOrbQuery::text(const QString &name) const
{
    const int c = fieldIndex(name);
    return c < 0 ? QString() : ValueText(m_fields[c], value(name));
}

QString TOrbQuery::textAt(int row, int column)
{
    if (column < 0 || column >= m_fields.size())
        return QString();
    return ValueText(m_fields[column], value(row, column));
}

void TOrbQuery::setValue(const QString &name, const QVariant &v)
{
    const int c = fieldIndex(name);
    // An unknown field or a query not being edited throws instead of ignoring the value.
    if (c < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    if (!isEditing())
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    QVariant stored = v;
    // Text set on a number or date field is converted; text that does not convert is stored as
    // typed, the ok flag left unused.
    if (v.typeId() == QMetaType::QString && m_fields[c].type != FieldType::Text
        && m_fields[c].type != FieldType::Memo)
        stored = TextValue(m_fields[c], v.toString());
    m_editBuffer[c] = stored;
    emit rowChanged(m_current);
}

void TOrbQuery::setText(const QString &name, const QString &t)
{
    setValue(name, QVariant(t));
}

void TOrbQuery::addLink(QueryLink *link)
{
    // A null link or one already held is ignored, so each link is told once.
    if (link && !m_links.contains(link))
        m_links << link;
}

void TOrbQuery::removeLink(QueryLink *link)
{
    m_links.removeAll(link);
}

TOrbQueryModel *TOrbQuery::model()
{
    // Made on first use, with this query as its parent.
    if (!m_model)
        m_model = new TOrbQueryModel(this);
    return m_model;
}

void TOrbQuery::takeOverEvents()
{
    // The window's handlers are called from the component's own steps, after
    // its checks; nothing more to wire in this implementation.
    m_eventsTaken = true;
}

void TOrbQuery::OpenQuery()
{
    if (!m_eventsTaken)
        takeOverEvents();
    // The detail query is closed first, even when this one is already open.
    if (QyDetail)
        QyDetail->CloseQuery();
    if (!Active()) {
        // Links are suspended while the cursor opens and the saved layouts are merged, and are
        // resumed before the reset signals.
        for (QueryLink *l : m_links)
            l->suspend(true);
        m_opening = true;
        m_state = DataSetState::Opening;
        for (QueryLink *l : m_links)
            l->mergeSavedLayout();
        bool failed = false;
        try {
            m_current = -1;
            openCursor();
            m_state = DataSetState::Browse;
        } catch (const std::exception &) {
            // A failed open leaves an inactive, empty query; the warning and Abort follow only
            // after the links and signals are told.
            closeCursor();
            m_rows.clear();
            m_total = 0;
            m_state = DataSetState::Inactive;
            failed = true;
        }
        applyDisplaySettings();
        for (QueryLink *l : m_links)
            l->suspend(false);
        m_opening = false;
        emit rowsReset();
        emit stateChanged();
        if (failed) {
            ShowWarning(QStringLiteral("数据库操作过程发生错误"));
            Abort();
        }
        // m_opening holds AfterScroll back during First, so scrolled below fires it once for the
        // open.
        m_opening = true;
        First();
        m_opening = false;
        for (QueryLink *l : m_links)
            l->applyLayout();
        m_sumsHeld = false;   // for the footers of this open only
        if (AfterOpen)
            AfterOpen(this);
    }
    scrolled();
}

void TOrbQuery::CloseQuery()
{
    // Drops the window, counters and any edit without a question; the links are told before the
    // signals.
    closeCursor();
    m_rows.clear();
    m_winStart = 0;
    m_total = 0;
    m_shift = 0;
    m_editBuffer.clear();
    m_current = -1;
    m_state = DataSetState::Inactive;
    for (QueryLink *l : m_links)
        l->layoutClosed();
    emit rowsReset();
    emit stateChanged();
}

} // namespace Orb
