/*
 * Turns a bank statement file into checked statement lines and stores the new ones for a money
 * account. ParseStatementFile looks at the file's first bytes and text. XLS and XLSX workbooks and
 * CSV text become rows, which ParseStatementTable matches against column profiles. CAMT.053 XML
 * and MT940 text have their own parsers. Every path yields a ParsedStatement whose refusal is
 * empty when it can be used. ImportStatement then works inside one immediate transaction: it
 * checks the account, drops lines whose duplicate keys are already stored, warns when the opening
 * balance breaks from the last kept balance, and writes one import row plus one row per new line.
 */
#include "reconcile/StatementImport.h"

#include "cashier/LedgerValues.h"
#include "data/Database.h"
#include "data/KeyClaim.h"
#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "reconcile/StatementImportXls.h"
#include "reconcile/StatementImportXlsx.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>

namespace Orb {

namespace {

// Callers pass the 1-based row already shifted, so this only formats the row caption that starts
// most refusals.
QString Row(int row) { return QStringLiteral("第%1行").arg(row); }

// These two texts are stored in DIRECTION, read back by ReadStatementLines and built into each
// dupKey. Changing them would stop stored keys from matching new imports and stored lines from
// reading as outgoing.
QString DirectionText(BankDirection d)
{
    return d == BankDirection::In ? QStringLiteral("收") : QStringLiteral("付");
}

// A cell as banks write it: ="6222…" and a leading tab keep Excel from
// reading it as a number; currency signs and a plus are decoration.
QString CleanCell(QString text)
{
    text = text.trimmed();
    // Only a cell that both begins with =" and ends with a quote is unwrapped. mid(2, size-3)
    // drops the two leading characters and the one trailing character, so ="0012" becomes 0012
    // with its leading zeros kept.
    if (text.startsWith(QLatin1String("=\"")) && text.endsWith(QLatin1Char('"')))
        text = text.mid(2, text.size() - 3).trimmed();
    return text;
}

QString MoneyCell(QString text)
{
    text = CleanCell(text);
    // The two currency-sign characters are removed wherever they occur, not only in front.
    text.remove(QChar(0x00A5)).remove(QChar(0xFFE5));
    // Only one leading plus is dropped; a minus stays for ParseMoney to judge against the sign
    // rule.
    if (text.startsWith(QLatin1Char('+')))
        text.remove(0, 1);
    return text.trimmed();
}

// Empty text is no amount (nullopt with no refusal).
std::optional<Cents> CellMoney(const QString &cell, const QString &caption, MoneySign sign,
                               QString *refusal)
{
    // A blank cell gives nullopt without touching refusal. When ParseMoney refuses, its message,
    // already carrying the row and column caption, goes to refusal and nullopt comes back. Callers
    // must therefore read refusal, not the optional, to tell a bad cell from a blank one.
    const QString text = MoneyCell(cell);
    if (text.isEmpty())
        return std::nullopt;
    const MoneyInput in = ParseMoney(text, caption, sign);
    if (!in.cents)
        *refusal = in.refusal;
    return in.cents;
}

// 2026-01-05, 2026/1/5, 2026.1.5, 20260105, each maybe followed by a time;
// a whole number of a spreadsheet's date cell counts days from 1899-12-30.
QDate ParseDate(QString text, const QString &format, QString *time)
{
    text = CleanCell(text);
    // A profile's explicit format is used alone: no time is split off first and none of the
    // fallbacks below are tried.
    if (!format.isEmpty())
        return QDate::fromString(text, format);
    static const QRegularExpression withTime(QStringLiteral("^(\\S+)\\s+(\\d{1,2}:\\d{2}(:\\d{2})?)"));
    // The time is split off before the date forms are tried, so 2026/1/5 9:30 yields the date
    // 2026/1/5 and the time 9:30 for NormalTime to pad.
    if (const auto m = withTime.match(text); m.hasMatch()) {
        text = m.captured(1);
        if (time)
            *time = m.captured(2);
    }
    // Separators may be -, /, . or the year and month characters, and they need not match each
    // other. An impossible date such as month 13 gives an invalid QDate, which the caller refuses.
    static const QRegularExpression split(QStringLiteral("^(\\d{4})[-/.年](\\d{1,2})[-/.月](\\d{1,2})日?$"));
    if (const auto m = split.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    if (const auto m = compact.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Four or five digits are read as a day count from the base date; for example 60 gives
    // 1900-02-28.
    static const QRegularExpression serial(QStringLiteral("^\\d{4,5}$"));
    if (serial.match(text).hasMatch())
        return QDate(1899, 12, 30).addDays(text.toInt());
    return QDate();
}

QString NormalTime(const QString &text)
{
    QString t = CleanCell(text);
    // The first h:mm or h:mm:ss found anywhere in the cell is padded to hh:mm:ss, so 9:05 becomes
    // 09:05:00. Only the hour needs padding, because the pattern already demands two digits for
    // minutes and seconds.
    static const QRegularExpression hms(QStringLiteral("(\\d{1,2}):(\\d{2})(?::(\\d{2}))?"));
    if (const auto m = hms.match(t); m.hasMatch())
        return QStringLiteral("%1:%2:%3")
            .arg(m.captured(1).toInt(), 2, 10, QLatin1Char('0'))
            .arg(m.captured(2), m.captured(3).isEmpty() ? QStringLiteral("00") : m.captured(3));
    // A bare six-digit cell is read as hhmmss, so 093015 becomes 09:30:15. Text matching neither
    // form is returned cleaned but otherwise unchanged, and an empty cell stays empty.
    static const QRegularExpression compact(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2})$"));
    if (const auto m = compact.match(t); m.hasMatch())
        return QStringLiteral("%1:%2:%3").arg(m.captured(1), m.captured(2), m.captured(3));
    return t;
}

// The running balance: each line's balance after must follow the one
// before; the opening and closing balances of the file come from it.
QString CheckBalances(ParsedStatement &s)
{
    // running holds the last balance seen in list order. A line without a balance neither checks
    // nor moves it.
    std::optional<Cents> running;
    for (const StatementLine &line : s.lines) {
        if (!line.balance)
            continue;
        // For example, running 1,000.00 with an incoming 200.00 requires the file to show
        // 1,200.00; an outgoing 200.00 would require 800.00.
        if (running && *running + line.signedAmount() != *line.balance)
            return Row(line.fileRow)
                   + QStringLiteral("余额不符：上一笔余额%1%2%3应为%4，文件中是%5")
                         .arg(FormatMoney(*running),
                              line.direction == BankDirection::In ? QStringLiteral("加收入")
                                                                  : QStringLiteral("减支出"),
                              FormatMoney(line.amount), FormatMoney(*running + line.signedAmount()),
                              FormatMoney(*line.balance));
        // The opening is worked back from the first balanced line: an outgoing 50.00 shown with
        // balance 950.00 gives an opening of 1,000.00. An opening already set by the caller is
        // kept.
        if (!running && !s.opening)
            s.opening = *line.balance - line.signedAmount();
        running = line.balance;
    }
    // The closing is the last balance in list order, which DateOrder has already made date order.
    if (running && !s.closing)
        s.closing = running;
    return QString();
}

// Lines listed newest first are put in date order.
void DateOrder(QList<StatementLine> &lines)
{
    // Only the first and last dates are compared, so a newest-first file is reversed whole,
    // including the order within each day; equal end dates leave the list alone. This must run
    // before CheckBalances, whose chain follows list order.
    if (lines.size() > 1 && lines.first().date > lines.last().date)
        std::reverse(lines.begin(), lines.end());
}

int FindColumn(const QStringList &header, const QStringList &captions)
{
    // Captions are tried in the profile's order and the first one present anywhere in the row
    // wins, so an earlier caption beats a column further left. The result is -1 when no caption is
    // present.
    for (const QString &caption : captions)
        for (int i = 0; i < header.size(); ++i)
            if (CleanCell(header.at(i)) == caption)
                return i;
    return -1;
}

struct Columns {
    // Each field is a column index into the header row, or -1 when none of the profile's captions
    // for it were found there.
    int date = -1, time = -1, serial = -1, balance = -1, counterName = -1, counterAccount = -1,
        summary = -1, purpose = -1, out = -1, in = -1, amount = -1, flag = -1;

    bool fits(const StatementProfile &p) const
    {
        // A row counts as the header only if it has a date column and the amount columns the
        // profile's shape needs: both the out and in columns for the paired shape, otherwise the
        // single amount column.
        return date >= 0 && (p.pairShape() ? (out >= 0 && in >= 0) : amount >= 0);
    }
};

Columns ResolveColumns(const QStringList &header, const StatementProfile &p)
{
    Columns c;
    c.date = FindColumn(header, p.date);
    c.time = FindColumn(header, p.time);
    // When the time captions resolve to the date column itself, the time is instead split from the
    // date cell by ParseDate.
    if (c.time == c.date)
        c.time = -1;
    c.serial = FindColumn(header, p.serial);
    c.balance = FindColumn(header, p.balance);
    c.counterName = FindColumn(header, p.counterName);
    c.counterAccount = FindColumn(header, p.counterAccount);
    c.summary = FindColumn(header, p.summary);
    c.purpose = FindColumn(header, p.purpose);
    c.out = FindColumn(header, p.outAmount);
    c.in = FindColumn(header, p.inAmount);
    c.amount = FindColumn(header, p.amount);
    c.flag = FindColumn(header, p.flag);
    return c;
}

// "账号：6222 0000 1234" or a cell 账号 with the number in the next one.
QString AccountNumberOf(const QList<QStringList> &block)
{
    // The caption may be followed by a colon of either width and then the number in the same cell.
    // With nothing after the caption, the number comes from the cell to its right, and row.value
    // gives empty text past the end. A caption with no number after it lets the search go on.
    static const QRegularExpression caption(
        QStringLiteral("^(账号|帐号|账户|帐户|本方账号|查询账号|账户号码|卡号)[:：]?\\s*(.*)$"));
    for (const QStringList &row : block)
        for (int i = 0; i < row.size(); ++i) {
            const auto m = caption.match(CleanCell(row.at(i)));
            if (!m.hasMatch())
                continue;
            QString number = m.captured(2).isEmpty() ? CleanCell(row.value(i + 1))
                                                     : m.captured(2);
            number.remove(QLatin1Char(' ')).remove(QLatin1Char('-'));
            if (!number.isEmpty())
                return number;
        }
    return QString();
}

bool IsTotalRow(const QStringList &row)
{
    // One cell starting with a total caption makes the whole row skipped, even if the row also
    // holds a date and an amount.
    for (const QString &cell : row) {
        const QString t = CleanCell(cell);
        if (t.startsWith(QStringLiteral("合计")) || t.startsWith(QStringLiteral("小计"))
            || t.startsWith(QStringLiteral("本页合计")) || t.startsWith(QStringLiteral("总计")))
            return true;
    }
    return false;
}

bool IsEmptyRow(const QStringList &row)
{
    // Cleaning first means a cell holding only ="" or whitespace counts as empty.
    return std::all_of(row.begin(), row.end(),
                       [](const QString &cell) { return CleanCell(cell).isEmpty(); });
}

QString JoinText(const QString &a, const QString &b)
{
    // Equal parts are not repeated, so a summary and a purpose with the same text yield it once.
    // With one side empty, the other is returned unchanged.
    if (a.isEmpty() || a == b)
        return b;
    if (b.isEmpty())
        return a;
    return a + QLatin1Char(' ') + b;
}

// The lines of the rows below the header; empty refusal when all were read.
QString ReadTableLines(const QList<QStringList> &rows, int header, const Columns &c,
                       const StatementProfile &p, QList<StatementLine> *lines)
{
    // The header row is kept because its captions word every refusal about a column.
    const QStringList head = rows.at(header);
    for (int r = header + 1; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        if (IsEmptyRow(row) || IsTotalRow(row))
            continue;
        // rows is 0-based, so fileRow is the 1-based row a user sees. Skipped blank and total rows
        // still keep their numbers.
        const int fileRow = r + 1;
        // Both a missing column (-1) and a row shorter than the column give empty text.
        const auto cell = [&](int column) { return column >= 0 ? CleanCell(row.value(column)) : QString(); };
        StatementLine line;
        line.fileRow = fileRow;
        QString time;
        line.date = ParseDate(row.value(c.date), p.dateFormat, &time);
        // A bad date stops the whole file rather than skipping the line, so the refusal names the
        // first offending row.
        if (!line.date.isValid())
            return Row(fileRow) + QStringLiteral("的%1“%2”不是正确的日期")
                                      .arg(CleanCell(head.at(c.date)), cell(c.date));
        // A separate time column takes precedence over a time split from the date cell.
        line.time = c.time >= 0 ? NormalTime(cell(c.time)) : NormalTime(time);
        line.serial = cell(c.serial);
        line.counterName = cell(c.counterName);
        // Spaces are removed so that an account number written in groups gives the same dupKey as
        // one written without them.
        line.counterAccount = cell(c.counterAccount).remove(QLatin1Char(' '));
        line.summary = JoinText(cell(c.summary), cell(c.purpose));
        QString refusal;
        if (p.pairShape()) {
            const QString outCaption = Row(fileRow) + CleanCell(head.at(c.out));
            const QString inCaption = Row(fileRow) + CleanCell(head.at(c.in));
            // Both cells are parsed before refusal is looked at. A blank cell gives nullopt
            // without a refusal, and zero counts the same as blank below.
            const auto out = CellMoney(row.value(c.out), outCaption, MoneySign::NotNegative, &refusal);
            const auto in = CellMoney(row.value(c.in), inCaption, MoneySign::NotNegative, &refusal);
            if (!refusal.isEmpty())
                return refusal;
            const bool hasOut = out && *out != 0;
            const bool hasIn = in && *in != 0;
            // Exactly one of the two cells must hold a nonzero amount. Both filled, or both blank
            // or zero, is refused with the two column captions.
            if (hasOut == hasIn)
                return Row(fileRow)
                       + (hasOut ? QStringLiteral("同时有%1和%2")
                                 : QStringLiteral("没有%1或%2"))
                             .arg(CleanCell(head.at(c.out)), CleanCell(head.at(c.in)));
            line.direction = hasOut ? BankDirection::Out : BankDirection::In;
            line.amount = hasOut ? *out : *in;
        } else {
            const QString caption = Row(fileRow) + CleanCell(head.at(c.amount));
            // With a flag column the amount must not be negative, because the flag gives the
            // direction. Without a flag column a negative amount means money out.
            const auto amount = CellMoney(row.value(c.amount), caption,
                                          c.flag >= 0 ? MoneySign::NotNegative
                                                      : MoneySign::MayBeNegative,
                                          &refusal);
            if (!refusal.isEmpty())
                return refusal;
            // A blank or zero amount is refused rather than kept as an empty line.
            if (!amount || *amount == 0)
                return Row(fileRow) + QStringLiteral("没有%1").arg(CleanCell(head.at(c.amount)));
            if (c.flag >= 0) {
                const QString flag = cell(c.flag);
                // Flags are matched against the profile's lists without regard to case. The out
                // list is checked first, so a flag found in both lists reads as outgoing.
                if (p.outFlags.contains(flag, Qt::CaseInsensitive))
                    line.direction = BankDirection::Out;
                else if (p.inFlags.contains(flag, Qt::CaseInsensitive))
                    line.direction = BankDirection::In;
                else
                    return Row(fileRow) + QStringLiteral("的%1“%2”不是借或贷")
                                              .arg(CleanCell(head.at(c.flag)), flag);
                line.amount = *amount;
            } else {
                // For example, -120.50 becomes an outgoing 120.50. Across all branches the stored
                // amount is positive and the direction carries the sign.
                line.direction = *amount < 0 ? BankDirection::Out : BankDirection::In;
                line.amount = *amount < 0 ? -*amount : *amount;
            }
        }
        // The balance is optional per line: a blank cell leaves it empty, which both CheckBalances
        // and dupKey accept. Only text that fails to parse is refused.
        if (c.balance >= 0) {
            line.balance = CellMoney(row.value(c.balance),
                                     Row(fileRow) + CleanCell(head.at(c.balance)),
                                     MoneySign::MayBeNegative, &refusal);
            if (!refusal.isEmpty())
                return refusal;
        }
        *lines << line;
    }
    return QString();
}

// MT940 and CAMT amounts: "1234,56" / "1234.56"; a trailing comma means whole.
std::optional<Cents> SwiftAmount(QString text)
{
    // Commas become points first, so 1234,56 reads as 1234.56 and 1234, as 1234. As a result a
    // comma cannot serve as a thousands separator here.
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // NotNegative is used because these formats carry the sign in a separate C/D mark or
    // indicator. Callers ignore ParseMoney's refusal and write their own.
    return ParseMoney(text, QString(), MoneySign::NotNegative).cents;
}

QDate SwiftDate(const QString &yymmdd)
{
    const QDate d = QDate::fromString(yymmdd, QStringLiteral("yyMMdd"));
    // Qt reads yy as a year from 1900 to 1999, so years below 1970 are moved a century on: 260105
    // gives 2026-01-05, while 851231 stays 1985-12-31.
    return d.isValid() && d.year() < 1970 ? d.addYears(100) : d;
}

// Names and accounts in a structured :86: field (?20…?29 text, ?31 account,
// ?32/?33 name); unstructured text is the summary.
void ReadMt940Details(const QString &text, StatementLine *line)
{
    // Text without a leading question mark becomes the whole summary and leaves the counter name
    // and account as they were.
    if (!text.startsWith(QLatin1Char('?'))) {
        line->summary = text.trimmed();
        return;
    }
    static const QRegularExpression sub(QStringLiteral("\\?(\\d{2})([^?]*)"));
    QString summary, name;
    // Subfields 20 to 29 are concatenated without separators, as are 32 and 33. Other codes are
    // ignored, and a repeated 31 overwrites the earlier one.
    for (auto it = sub.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const int code = m.captured(1).toInt();
        const QString value = m.captured(2);
        if (code >= 20 && code <= 29)
            summary += value;
        else if (code == 31)
            line->counterAccount = value.trimmed();
        else if (code == 32 || code == 33)
            name += value;
    }
    line->summary = summary.trimmed();
    line->counterName = name.trimmed();
}

std::optional<Cents> Mt940Balance(const QString &value, QDate *date)
{
    // C260101CNY12345,67
    static const QRegularExpression re(QStringLiteral("^([CD])(\\d{6})([A-Z]{3})([\\d,]+)"));
    // The groups are the C/D mark, a yymmdd date, a three-letter currency and the amount. The
    // currency is not compared with anything, and a D mark makes the balance negative, so
    // D260101CNY100,00 yields -100.00.
    const auto m = re.match(value.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const auto amount = SwiftAmount(m.captured(4));
    if (!amount)
        return std::nullopt;
    if (date)
        *date = SwiftDate(m.captured(2));
    return m.captured(1) == QLatin1String("D") ? -*amount : *amount;
}

QString FirstText(QXmlStreamReader &xml)
{
    // readElementText leaves the reader on the element's end tag, so the parser's end-element
    // branch never sees that tag. This is why each caller removes the element from path itself.
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
}

} // namespace

QString StatementLine::dupKey() const
{
    // A bank serial alone identifies the line. Lines in one file sharing a serial are then told
    // apart only by the #n turn that ImportStatement adds.
    if (!serial.isEmpty())
        return QStringLiteral("S|") + serial;
    // Without a serial, the key joins date, time, amount in cents, direction text, balance and
    // counter account. Lines differing only in summary or counter name get one key. Changing any
    // part changes every future key and makes stored lines look new.
    return QStringList{QStringLiteral("K"), date.toString(Qt::ISODate), time, CentsText(amount),
                       DirectionText(direction), balance ? CentsText(*balance) : QString(),
                       counterAccount}
        .join(QLatin1Char('|'));
}

QString DecodeStatementText(const QByteArray &bytes)
{
    // These three leading bytes are skipped, and the rest is read as UTF-8.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // The decoder is stateless so hasError reflects this whole buffer. Any invalid sequence falls
    // back to GBK. If the Qt build has no GBK codec, the lossy UTF-8 result is returned.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gbk("GBK");
    return gbk.isValid() ? gbk(bytes) : text;
}

QList<QStringList> SplitCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false, any = false;
    // Quoted cells may hold commas, line breaks and doubled quotes; for example "a,""b""" gives
    // a,"b".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += ch;
            }
            continue;
        }
        // A quote opens quoting only when nothing but whitespace precedes it in the cell, and that
        // whitespace is dropped. A quote in the middle of a cell stays as text.
        if (ch == QLatin1Char('"') && cell.trimmed().isEmpty()) {
            quoted = true;
            cell.clear();
            any = true;
        } else if (ch == QLatin1Char(',')) {
            row << cell;
            cell.clear();
            any = true;
        } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            // CR LF counts as one break, and a lone CR also ends a row. A blank line still yields
            // a row with one empty cell, which IsEmptyRow later skips.
            if (ch == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += ch;
            any = true;
        }
    }
    // any is set by content or by a separator on the current row. A final newline therefore adds
    // no empty row, while text without a trailing newline still gives its last row.
    if (any || !cell.isEmpty()) {
        row << cell;
        rows << row;
    }
    return rows;
}

ParsedStatement ParseStatementTable(const QList<QStringList> &rows,
                                    const QList<StatementProfile> &profiles)
{
    ParsedStatement s;
    s.format = QStringLiteral("CSV");
    // The header is near the top: below the account block, above the lines.
    const int scan = std::min<int>(rows.size(), 40);
    for (int r = 0; r < scan; ++r) {
        // For each row every profile is tried in the given order. The first row that fits any
        // profile is the header, and on that row the earlier profile wins.
        for (const StatementProfile &p : profiles) {
            const Columns c = ResolveColumns(rows.at(r), p);
            if (!c.fits(p))
                continue;
            s.profileName = p.name;
            // The account number is looked for only in the rows above the header.
            s.accountNumber = AccountNumberOf(rows.mid(0, r));
            s.refusal = ReadTableLines(rows, r, c, p, &s.lines);
            // The first refused row ends parsing. Its refusal makes the statement unusable even
            // though lines before it were read.
            if (!s.ok())
                return s;
            if (s.lines.isEmpty()) {
                s.refusal = QStringLiteral("对账单中没有交易明细");
                return s;
            }
            // Date order must come before CheckBalances, which fills in the opening and closing
            // from the chain.
            DateOrder(s.lines);
            s.refusal = CheckBalances(s);
            return s;
        }
    }
    QStringList names;
    for (const StatementProfile &p : profiles)
        names << p.name;
    // Every profile name is listed so the user sees which layouts were tried.
    s.refusal = QStringLiteral("没有找到对账单的标题行（对账单格式：%1）")
                    .arg(names.join(QStringLiteral("、")));
    return s;
}

ParsedStatement ParseMt940(const QString &text)
{
    ParsedStatement s;
    s.format = QStringLiteral("MT940");
    // Tags start a line with :NN: / :NNA:; a line without one continues the field.
    QList<QPair<QString, QString>> fields;
    QList<int> fieldRows;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    static const QRegularExpression tag(QStringLiteral("^:(\\d{2}[A-Z]?):(.*)$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        if (const auto m = tag.match(line); m.hasMatch()) {
            fields << qMakePair(m.captured(1), m.captured(2));
            fieldRows << i + 1;
        } else if (!fields.isEmpty() && !line.trimmed().isEmpty() && line.trimmed() != QLatin1String("-")) {
            fields.last().second += QLatin1Char('\n') + line;
        }
    }
    // The groups are value date, optional entry date, mark (C, D, RC or RD), optional funds code,
    // amount, transaction type, customer reference up to //, bank reference, and further lines.
    // DotMatchesEverything lets the last group span lines.
    static const QRegularExpression entry(QStringLiteral(
        "^(\\d{6})(\\d{4})?(R?[CD])([A-Z])?([\\d,]+)([A-Z][A-Z0-9]{3})([^/\\n]*)(?://([^\\n]*))?(?:\\n(.*))?$"),
        QRegularExpression::DotMatchesEverythingOption);
    // running stays empty until an opening balance tag, so an entry that comes before one is
    // refused.
    std::optional<Cents> running;
    for (int f = 0; f < fields.size(); ++f) {
        const QString &key = fields.at(f).first;
        const QString &value = fields.at(f).second;
        const int row = fieldRows.at(f);
        if (key == QLatin1String("25")) {
            // Only the part after the last slash is kept, so a form with a bank code and an
            // account yields the account number alone.
            QString number = value.trimmed().section(QLatin1Char('/'), -1);
            s.accountNumber = number.remove(QLatin1Char(' '));
        } else if (key == QLatin1String("60F") || key == QLatin1String("60M")) {
            running = Mt940Balance(value, nullptr);
            if (!running) {
                s.refusal = Row(row) + QStringLiteral("的期初余额“%1”不正确").arg(value.trimmed());
                return s;
            }
            // An intermediate opening resets running, but only the first opening becomes the
            // file's opening.
            if (!s.opening)
                s.opening = running;
        } else if (key == QLatin1String("61")) {
            const auto m = entry.match(value.trimmed());
            const auto amount = m.hasMatch() ? SwiftAmount(m.captured(5)) : std::nullopt;
            if (!amount || !running) {
                s.refusal = Row(row) + QStringLiteral("的交易“%1”不正确").arg(value.trimmed());
                return s;
            }
            StatementLine line;
            line.fileRow = row;
            line.date = SwiftDate(m.captured(1));
            // Any mark other than C or RD counts as outgoing, which makes RC outgoing.
            const QString mark = m.captured(3);
            // A reversal (RC/RD) moves money the other way.
            const bool credit = mark == QLatin1String("C") || mark == QLatin1String("RD");
            line.direction = credit ? BankDirection::In : BankDirection::Out;
            line.amount = *amount;
            // The bank reference after // is preferred as the serial. The customer reference is
            // the fallback unless it is NONREF.
            const QString customerRef = m.captured(7).trimmed();
            line.serial = m.captured(8).trimmed();
            if (line.serial.isEmpty() && customerRef != QLatin1String("NONREF"))
                line.serial = customerRef;
            // A :86: field is used only when it directly follows this :61:. Its line breaks are
            // removed first, so subfield text split over lines joins up.
            if (f + 1 < fields.size() && fields.at(f + 1).first == QLatin1String("86"))
                ReadMt940Details(QString(fields.at(f + 1).second).remove(QLatin1Char('\n')), &line);
            *running += line.signedAmount();
            // Each entry's balance is computed, not read, so every MT940 line has a balance and
            // its dupKey includes one.
            line.balance = *running;
            s.lines << line;
        } else if (key == QLatin1String("62F") || key == QLatin1String("62M")) {
            const auto closing = Mt940Balance(value, nullptr);
            // A closing balance must equal the running total exactly. A missing or unparsable
            // closing, or a closing with no opening before it, is refused, showing the expected
            // figure where one exists.
            if (!closing || !running || *closing != *running) {
                s.refusal = Row(row) + QStringLiteral("余额不符：期末余额是%1，按期初余额和各笔交易应为%2")
                                           .arg(closing ? FormatMoney(*closing) : value.trimmed(),
                                                running ? FormatMoney(*running) : QString());
                return s;
            }
            // A later closing overwrites an earlier one, so the file's closing is the last one in
            // it.
            s.closing = closing;
        }
    }
    if (s.lines.isEmpty())
        s.refusal = QStringLiteral("对账单中没有交易明细");
    return s;
}

ParsedStatement ParseCamt053(const QByteArray &bytes)
{
    ParsedStatement s;
    s.format = QStringLiteral("CAMT.053");
    QXmlStreamReader xml(bytes);
    std::optional<Cents> opening, closing;
    QList<int> order;
    // The current element path, to tell the account's Id from a party's.
    QStringList path;
    StatementLine line;
    // While inEntry is set, elements read belong to the current line; it is true between an Ntry
    // start tag and its end tag.
    bool inEntry = false;
    // amountText and indicator are shared by Bal and Ntry and reset at each one's start. The
    // values read last before an end tag therefore belong to that element.
    QString balanceCode, amountText, indicator, partyName, debtorName, creditorName,
        debtorAccount, creditorAccount;
    // DBIT makes the value negative. Any other indicator, including a missing one, is taken as a
    // credit.
    const auto signedOf = [](const QString &amount, const QString &ind) -> std::optional<Cents> {
        const auto cents = SwiftAmount(amount);
        if (!cents)
            return std::nullopt;
        return ind == QLatin1String("DBIT") ? -*cents : *cents;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString();
            path << name;
            // parent is the enclosing element's name, or empty text for the root.
            const QString parent = path.value(path.size() - 2);
            if (name == QLatin1String("Bal")) {
                balanceCode.clear();
                amountText.clear();
                indicator.clear();
            } else if (name == QLatin1String("Ntry")) {
                inEntry = true;
                line = StatementLine();
                line.fileRow = int(xml.lineNumber());
                amountText.clear();
                indicator.clear();
                debtorName.clear();
                creditorName.clear();
                debtorAccount.clear();
                creditorAccount.clear();
            } else if (name == QLatin1String("Cd") && path.contains(QLatin1String("Bal"))) {
                balanceCode = FirstText(xml);
                path.removeLast();
            } else if (name == QLatin1String("Amt") && (parent == QLatin1String("Ntry") || parent == QLatin1String("Bal"))) {
                amountText = FirstText(xml);
                path.removeLast();
            } else if (name == QLatin1String("CdtDbtInd") && (parent == QLatin1String("Ntry") || parent == QLatin1String("Bal"))) {
                indicator = FirstText(xml);
                path.removeLast();
            } else if (inEntry && (name == QLatin1String("Dt") || name == QLatin1String("DtTm"))
                       && parent == QLatin1String("BookgDt")) {
                const QString t = FirstText(xml);
                line.date = QDate::fromString(t.left(10), Qt::ISODate);
                if (name == QLatin1String("DtTm"))
                    line.time = t.mid(11, 8);
                path.removeLast();
            } else if (inEntry && name == QLatin1String("AcctSvcrRef") && line.serial.isEmpty()) {
                line.serial = FirstText(xml);
                path.removeLast();
            } else if (inEntry && name == QLatin1String("Ustrd")) {
                // All Ustrd texts are joined with spaces. AddtlNtryInf is used only if the summary
                // is still empty when that element is met.
                line.summary = JoinText(line.summary, FirstText(xml));
                path.removeLast();
            } else if (inEntry && name == QLatin1String("AddtlNtryInf") && line.summary.isEmpty()) {
                line.summary = FirstText(xml);
                path.removeLast();
            } else if (inEntry && name == QLatin1String("Nm") && path.contains(QLatin1String("RltdPties"))) {
                (path.contains(QLatin1String("Dbtr")) ? debtorName : creditorName) = FirstText(xml);
                path.removeLast();
            } else if (inEntry && (name == QLatin1String("IBAN") || name == QLatin1String("Id"))
                       && (path.contains(QLatin1String("DbtrAcct")) || path.contains(QLatin1String("CdtrAcct")))) {
                // An Id not directly under Othr is skipped without reading, which leaves it on
                // path for its own end tag to remove.
                if (name == QLatin1String("Id") && parent != QLatin1String("Othr"))
                    continue;
                (path.contains(QLatin1String("DbtrAcct")) ? debtorAccount : creditorAccount) = FirstText(xml);
                path.removeLast();
            } else if (!inEntry && (name == QLatin1String("IBAN") || (name == QLatin1String("Id") && parent == QLatin1String("Othr")))
                       && path.contains(QLatin1String("Acct")) && s.accountNumber.isEmpty()) {
                s.accountNumber = FirstText(xml).remove(QLatin1Char(' '));
                path.removeLast();
            }
        } else if (xml.isEndElement()) {
            const QString name = xml.name().toString();
            if (!path.isEmpty())
                path.removeLast();
            // A balance with an unreadable amount refuses the file. Types other than OPBD, PRCD
            // and CLBD are ignored, and a later balance of the same kind replaces an earlier one.
            if (name == QLatin1String("Bal")) {
                const auto value = signedOf(amountText, indicator);
                if (!value) {
                    s.refusal = Row(int(xml.lineNumber())) + QStringLiteral("的余额“%1”不正确").arg(amountText);
                    return s;
                }
                if (balanceCode == QLatin1String("OPBD") || balanceCode == QLatin1String("PRCD"))
                    opening = value;
                else if (balanceCode == QLatin1String("CLBD"))
                    closing = value;
            } else if (name == QLatin1String("Ntry")) {
                inEntry = false;
                const auto amount = SwiftAmount(amountText);
                // An entry needs an amount, a valid booking date and a DBIT or CRDT indicator;
                // otherwise the file is refused at the line where the entry starts.
                if (!amount || !line.date.isValid()
                    || (indicator != QLatin1String("DBIT") && indicator != QLatin1String("CRDT"))) {
                    s.refusal = Row(line.fileRow) + QStringLiteral("的交易不完整：金额、借贷标志或记账日期不正确");
                    return s;
                }
                line.amount = *amount;
                line.direction = indicator == QLatin1String("DBIT") ? BankDirection::Out : BankDirection::In;
                // The other party: the creditor of a payment, the debtor of a receipt.
                line.counterName = line.direction == BankDirection::Out ? creditorName : debtorName;
                line.counterAccount = line.direction == BankDirection::Out ? creditorAccount : debtorAccount;
                s.lines << line;
            }
        }
    }
    // A malformed or truncated document is refused with the reader's line and message, even after
    // lines were gathered.
    if (xml.hasError()) {
        s.refusal = QStringLiteral("CAMT.053文件第%1行格式错误：%2").arg(xml.lineNumber()).arg(xml.errorString());
        return s;
    }
    if (s.lines.isEmpty()) {
        s.refusal = QStringLiteral("对账单中没有交易明细");
        return s;
    }
    // stable_sort keeps the file's order within a date. Balances are computed after sorting, so
    // they follow date order.
    std::stable_sort(s.lines.begin(), s.lines.end(),
                     [](const StatementLine &a, const StatementLine &b) { return a.date < b.date; });
    // Without an opening balance the lines get no balances, the statement has no opening or
    // closing, and CLBD is not checked.
    if (opening) {
        Cents running = *opening;
        for (StatementLine &l : s.lines) {
            running += l.signedAmount();
            l.balance = running;
        }
        // For example, opening 1,000.00 with entries +200.00 and -50.00 gives 1,150.00, which CLBD
        // must equal. The computed figure, not CLBD, becomes the closing.
        if (closing && *closing != running) {
            s.refusal = QStringLiteral("余额不符：期末余额是%1，按期初余额和各笔交易应为%2")
                            .arg(FormatMoney(*closing), FormatMoney(running));
            return s;
        }
        s.opening = opening;
        s.closing = running;
    }
    return s;
}

ParsedStatement ParseStatementFile(const QString &path, const QList<StatementProfile> &profiles)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ParsedStatement s;
        s.refusal = QStringLiteral("不能打开对账单文件%1：%2").arg(path, file.errorString());
        return s;
    }
    const QByteArray bytes = file.readAll();
    // An Excel 97–2003 workbook is an OLE2 compound file.
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        QString error;
        // The XLS reader is given the path, while the XLSX reader below takes the bytes already
        // read. Both results go through the same table parsing, and only the format is overwritten
        // afterwards.
        const auto rows = ReadXlsRows(path, &error);
        if (!rows) {
            ParsedStatement s;
            s.refusal = error;
            return s;
        }
        ParsedStatement s = ParseStatementTable(*rows, profiles);
        s.format = QStringLiteral("XLS");
        return s;
    }
    if (bytes.startsWith("PK\x03\x04")) {
        QString error;
        const auto rows = ReadXlsxRows(bytes, &error);
        if (!rows) {
            ParsedStatement s;
            s.refusal = error;
            return s;
        }
        ParsedStatement s = ParseStatementTable(*rows, profiles);
        s.format = QStringLiteral("XLSX");
        return s;
    }
    // Only files that are not workbooks are decoded as text. The first 2000 characters decide
    // between CAMT.053, MT940 and CSV, in that order.
    const QString text = DecodeStatementText(bytes);
    const QString head = text.left(2000);
    if (head.trimmed().startsWith(QLatin1Char('<')) && head.contains(QLatin1String("BkToCstmrStmt")))
        return ParseCamt053(bytes);
    // MT940 needs a :20: tag at the start of a line and a :25: tag anywhere in the head.
    if (head.contains(QRegularExpression(QStringLiteral("(^|\\n):20:")))
        && head.contains(QLatin1String(":25:")))
        return ParseMt940(text);
    // Anything else is read as CSV. When no profile fits, the refusal lists all of them.
    return ParseStatementTable(SplitCsv(text), profiles);
}

QList<QStringList> ReadStatementRows(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("不能打开对账单文件%1：%2").arg(path, file.errorString());
        return {};
    }
    // This uses the same workbook sniffing as ParseStatementFile but never treats the text as XML
    // or MT940, and returns raw rows. On failure error is set and the list is empty, so callers
    // must read error to tell a failure from an empty file.
    const QByteArray bytes = file.readAll();
    std::optional<QList<QStringList>> rows;
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        rows = ReadXlsRows(path, error);
    else if (bytes.startsWith("PK\x03\x04"))
        rows = ReadXlsxRows(bytes, error);
    else
        rows = SplitCsv(DecodeStatementText(bytes));
    return rows ? *rows : QList<QStringList>();
}

QList<StoredLine> ReadStatementLines(QSqlDatabase db, const QString &accountId)
{
    QList<StoredLine> out;
    QSqlQuery q = Database::ReadBound(
        db,
        QStringLiteral("SELECT LINE_ID,LINE_DATE,LINE_TIME,BANK_SERIAL,LINE_AMOUNT,DIRECTION,"
                       "BALANCE_AFTER,COUNTER_NAME,COUNTER_ACCOUNT,SUMMARY FROM ORB_BANK_LINE_TABLE "
                       "WHERE MONEY_ACCOUNT_ID = ? ORDER BY LINE_DATE, LINE_ID"),
        {accountId});
    while (q.next()) {
        StoredLine s;
        s.id = q.value(0).toInt();
        StatementLine &l = s.line;
        l.date = FieldDate(q.value(1));
        l.time = q.value(2).toString();
        l.serial = q.value(3).toString();
        // An amount that does not parse reads as 0, and a NULL balance stays empty.
        l.amount = ParseCents(FieldText(q.value(4))).value_or(0);
        // Any direction text other than the outgoing one reads as incoming.
        l.direction = q.value(5).toString() == DirectionText(BankDirection::Out) ? BankDirection::Out
                                                                                 : BankDirection::In;
        if (!q.value(6).isNull())
            l.balance = ParseCents(FieldText(q.value(6)));
        l.counterName = q.value(7).toString();
        l.counterAccount = q.value(8).toString();
        l.summary = q.value(9).toString();
        out << s;
    }
    return out;
}

StatementImportResult ImportStatement(QSqlDatabase db, const QString &accountId,
                                      const ParsedStatement &statement, const QString &fileName,
                                      const QString &user)
{
    StatementImportResult r;
    const auto refuse = [&](const QString &text) {
        r.refusal = text;
        return r;
    };
    // Every read and write below happens inside this transaction. Each return through refuse
    // leaves before commit.
    Transaction transaction(db, TransactionMode::Immediate);
    // Two workstations importing at once: one reads the stored keys and
    // claims the next ids after the other has written its lines.
    LockKeyClaims(db, QStringLiteral("ORB_BANK_LINE_TABLE"));
    QSqlQuery account = Database::ExecBound(
        db, QStringLiteral("SELECT MONEY_ACCOUNT_NAME FROM ORB_MONEY_ACCOUNT_TABLE WHERE MONEY_ACCOUNT_ID = ?"),
        {accountId});
    // The account is checked before the statement's own refusal, so a missing account is reported
    // first.
    if (!account.next())
        return refuse(QStringLiteral("资金账号%1不存在").arg(accountId));
    const QString accountName = account.value(0).toString();
    account.finish();
    if (!statement.ok())
        return refuse(statement.refusal);
    // The number is compared only with the latest import of this account that recorded one. A
    // statement without a number, or an account never imported with one, is not checked.
    if (!statement.accountNumber.isEmpty()) {
        QSqlQuery known = Database::ExecBound(
            db,
            QStringLiteral("SELECT BANK_ACCOUNT_NUMBER FROM ORB_BANK_IMPORT_TABLE WHERE MONEY_ACCOUNT_ID = ? "
                           "AND BANK_ACCOUNT_NUMBER <> '' ORDER BY IMPORT_ID DESC"),
            {accountId});
        if (known.next() && known.value(0).toString() != statement.accountNumber)
            return refuse(QStringLiteral("对账单的账号%1与资金账号“%2”以前导入的账号%3不同")
                              .arg(statement.accountNumber, accountName, known.value(0).toString()));
    }

    QSet<QString> stored;
    QSqlQuery keys = Database::ReadBound(
        db, QStringLiteral("SELECT DUP_KEY FROM ORB_BANK_LINE_TABLE WHERE MONEY_ACCOUNT_ID = ?"), {accountId});
    while (keys.next())
        stored.insert(keys.value(0).toString());
    // Lines alike in every part within one file are told apart by their turn.
    QHash<QString, int> seen;
    QList<QPair<QString, const StatementLine *>> fresh;
    QSet<QString> inFile;
    for (const StatementLine &line : statement.lines) {
        // For example, three identical lines without a serial get key, key#2 and key#3. Importing
        // the same file again finds all three stored and skips them, while a later file with four
        // such lines adds only key#4.
        QString key = line.dupKey();
        if (const int n = ++seen[key]; n > 1)
            key += QStringLiteral("#%1").arg(n);
        inFile.insert(key);
        if (stored.contains(key))
            ++r.skipped;
        else
            fresh << qMakePair(key, &line);
    }
    // A file whose every line is already stored is refused rather than recorded as an empty
    // import.
    if (fresh.isEmpty())
        return refuse(QStringLiteral("该对账单已经导入过"));

    // The file's opening balance against the last line kept before it.
    if (statement.opening && !statement.lines.isEmpty()) {
        QSqlQuery before = Database::ExecBound(
            db,
            QStringLiteral("SELECT DUP_KEY, BALANCE_AFTER FROM ORB_BANK_LINE_TABLE WHERE MONEY_ACCOUNT_ID = ? "
                           "AND LINE_DATE <= ? ORDER BY LINE_DATE DESC, LINE_ID DESC"),
            {accountId, statement.lines.first().date});
        // Rows of this same file that are already stored are passed over. The first other row on
        // or before the first date decides: without a balance it gives no warning, and a mismatch
        // only warns while the import goes on.
        while (before.next()) {
            if (inFile.contains(before.value(0).toString()))
                continue;
            if (!before.value(1).isNull()) {
                const Cents last = ParseCents(FieldText(before.value(1))).value_or(0);
                if (last != *statement.opening)
                    r.warning = QStringLiteral("对账单的期初余额%1与上次导入的期末余额%2不符，中间可能缺少对账单")
                                    .arg(FormatMoney(*statement.opening), FormatMoney(last));
            }
            break;
        }
    }

    // New ids are one past the current maxima, and the line id is taken over all accounts. The
    // lock taken above keeps two imports from claiming the same ids.
    QSqlQuery ids = Database::ExecBound(
        db, QStringLiteral("SELECT COALESCE(MAX(IMPORT_ID),0), (SELECT COALESCE(MAX(LINE_ID),0) FROM "
                           "ORB_BANK_LINE_TABLE) FROM ORB_BANK_IMPORT_TABLE"));
    ids.next();
    r.importId = ids.value(0).toInt() + 1;
    int lineId = ids.value(1).toInt();
    // The import row records the count of all lines with how many were added and skipped, and the
    // first and last dates. It stores the profile name, or the format when there is none, and NULL
    // for a missing opening or closing.
    Database::ExecBound(
        db,
        QStringLiteral("INSERT INTO ORB_BANK_IMPORT_TABLE(IMPORT_ID,MONEY_ACCOUNT_ID,FILE_NAME,PROFILE_NAME,"
                       "BANK_ACCOUNT_NUMBER,IMPORT_NAME,IMPORT_TIME,LINE_COUNT,ADDED_COUNT,SKIPPED_COUNT,"
                       "OPENING_BALANCE,CLOSING_BALANCE,FIRST_DATE,LAST_DATE) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {r.importId, accountId, QFileInfo(fileName).fileName(),
         statement.profileName.isEmpty() ? statement.format : statement.profileName,
         statement.accountNumber, user, Now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
         int(statement.lines.size()), int(fresh.size()), r.skipped,
         statement.opening ? QVariant(CentsToDouble(*statement.opening)) : QVariant(QMetaType::fromType<double>()),
         statement.closing ? QVariant(CentsToDouble(*statement.closing)) : QVariant(QMetaType::fromType<double>()),
         statement.lines.first().date, statement.lines.last().date});
    // One prepared statement is reused for every line, with positional values bound afresh each
    // time. A failed insert goes to ThrowError before anything is committed.
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO ORB_BANK_LINE_TABLE(LINE_ID,MONEY_ACCOUNT_ID,IMPORT_ID,LINE_DATE,LINE_TIME,BANK_SERIAL,"
        "LINE_AMOUNT,DIRECTION,BALANCE_AFTER,COUNTER_NAME,COUNTER_ACCOUNT,SUMMARY,DUP_KEY) "
        "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    // fresh points into statement.lines, which outlives this loop. Lines are written in statement
    // order, and each key, including any #n turn, is stored as DUP_KEY.
    for (const auto &[key, line] : fresh) {
        const QVariantList values{++lineId, accountId, r.importId, line->date, line->time, line->serial,
                                  CentsToDouble(line->amount), DirectionText(line->direction),
                                  line->balance ? QVariant(CentsToDouble(*line->balance))
                                                : QVariant(QMetaType::fromType<double>()),
                                  line->counterName, line->counterAccount, line->summary, key};
        for (const QVariant &v : values)
            insert.addBindValue(v);
        if (!insert.exec())
            Database::ThrowError(insert, insert.lastQuery());
    }
    r.added = int(fresh.size());
    transaction.commit();
    return r;
}

StatementImportResult ImportStatementFile(QSqlDatabase db, const QString &accountId,
                                          const QString &path, const QString &profileName,
                                          const QString &user)
{
    QList<StatementProfile> profiles;
    // An empty profile name tries every profile. A named profile must exist, and a wrong name is
    // refused before the file is opened.
    if (profileName.isEmpty()) {
        profiles = AllProfiles(db);
    } else if (const auto p = FindProfile(db, profileName)) {
        profiles << *p;
    } else {
        StatementImportResult r;
        r.refusal = QStringLiteral("没有名为“%1”的对账单格式").arg(profileName);
        return r;
    }
    // The full path goes in as fileName, and ImportStatement keeps only its file name part.
    return ImportStatement(db, accountId, ParseStatementFile(path, profiles), path, user);
}

} // namespace Orb
