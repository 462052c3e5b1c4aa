/*
 * Turns a chosen search field, an operator and the typed or picked values into a SQL condition
 * fragment plus the text shown for it, or into a refusal naming the input to focus.
 * BuildFindCondition branches on the field's FindKind and, for numbers and dates, on the data kind
 * and the engine. The two predicates tell callers which kinds take no Like and which take a fixed
 * operator. CleanFindText trims a search text before use.
 */
#include "forms/FindCondition.h"

#include "components/LookupSql.h"
#include "data/Gbk.h"
#include "data/OrbFun.h"

#include <QDate>
#include <QRegularExpression>

namespace Orb {

const TFindConnectNamearray &DefaultConnections()
{
    // Operator symbols paired with their captions. The symbol goes into the SQL as it stands, and
    // "Like" is recognised ignoring case.
    static const TFindConnectNamearray table{
        {QStringLiteral("Like"), QStringLiteral("相似")},
        {QStringLiteral("="), QStringLiteral("等于")},
        {QStringLiteral("<>"), QStringLiteral("不等于")},
        {QStringLiteral("<="), QStringLiteral("小于等于")},
        {QStringLiteral(">="), QStringLiteral("大于等于")},
    };
    return table;
}

namespace {

bool In(const QString &kind, std::initializer_list<const char *> kinds)
{
    // The comparison is exact and case-sensitive, so callers upper-case the kind first.
    for (const char *k : kinds)
        if (kind == QLatin1String(k))
            return true;
    return false;
}

// The searched column: kinds whose values slot names another column use it,
// and the table alias goes before it.
QString Column(const TFieldsData &f, const QString &kind)
{
    // For example, FindAlias "a" with FieldName "NAME" gives "a.NAME". For the listed kinds, a
    // non-empty FindValues replaces the field name.
    QString column = f.FieldName;
    if (In(kind, {"DS", "ES", "ESB", "ELS", "BS", "LBS", "DLS"}) && !f.FindValues.isEmpty())
        column = f.FindValues;
    return f.FindAlias.isEmpty() ? column : f.FindAlias + QLatin1Char('.') + column;
}

bool IsLike(const QString &op)
{
    return op.compare(QLatin1String("Like"), Qt::CaseInsensitive) == 0;
}

FindCondition Refuse(const char *message, FindCondition::Focus focus)
{
    FindCondition c;
    c.error = QString::fromUtf8(message);
    c.focus = focus;
    return c;
}

// A typed number goes bare into SQL, so only a plain decimal number may
// (thousands separators dropped); anything else is refused.
QString BareNumber(const QString &v, bool *ok)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$"));
    // For example, " 1,234.50 " becomes "1234.50" and passes, while "1e3", ".5" or text with a
    // quote fail the pattern.
    QString t = v.trimmed();
    t.remove(QLatin1Char(','));
    *ok = number.match(t).hasMatch();
    return t;
}

// A date as the number YYYYMMDD that the date expressions compare with.
QString DateNumber(const QDate &d)
{
    // For example, 8 August 2000 gives "20000808".
    return d.toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

bool FindKindWithoutLike(const QString &findKind, const QString &dataKind)
{
    const QString k = findKind.toUpper();
    // T and LS skip Like only over numeric data (N); the year, date and pick kinds never use it.
    if (In(k, {"T", "LS"}) && dataKind.toUpper() == QLatin1String("N"))
        return true;
    return In(k, {"Y", "D", "DLS", "ES", "ESB", "ELS", "B", "BLS"});
}

bool FindKindFixedOperator(const QString &findKind)
{
    return In(findKind.toUpper(), {"BS", "LBS", "BT"});
}

FindCondition BuildFindCondition(TSqlType type, const TFieldsData *field, const QString &opSymbol,
                                 const FindValues &in)
{
    // The field and the operator are checked before any value, so their refusals come first.
    if (!field)
        return Refuse("必须有一个查找字段", FindCondition::Field);
    if (opSymbol.isEmpty())
        return Refuse("必须有一个查找关系", FindCondition::Operator);
    const TFieldsData &f = *field;
    const QString kind = f.FindKind.toUpper();
    const QString dataKind = f.DataKind.toUpper();
    const QString c = Column(f, kind);
    const QString op = opSymbol + QLatin1Char(' ');
    FindCondition out;
    out.shown = in.value;

    if (kind == QLatin1String("Y")) {
        if (in.year.isEmpty())
            return Refuse("必须有一个查找的年份", FindCondition::Year);
        // Both parts are checked first for length and then for digits, as in year "2000" and month
        // "08".
        if (in.year.size() != 4)
            return Refuse("错误的年份,正确的年份如2000年是:“2000”", FindCondition::Year);
        if (in.month.isEmpty())
            return Refuse("必须有一个查找的月份", FindCondition::Month);
        if (in.month.size() != 2)
            return Refuse("错误的月份,正确的月份如8月是:“08”", FindCondition::Month);
        bool yearOk = false, monthOk = false;
        const int y = in.year.toInt(&yearOk);
        const int m = in.month.toInt(&monthOk);
        if (!yearOk)
            return Refuse("错误的年份,正确的年份如2000年是:“2000”", FindCondition::Year);
        if (!monthOk)
            return Refuse("错误的月份,正确的月份如8月是:“08”", FindCondition::Month);
        out.shown = in.year + QStringLiteral("年") + in.month + QStringLiteral("月");
        // Character data is compared with the shown text, such as "2000年08月". Other data compares
        // year*100+month, here 200008, with the same sum built from the column by the engine's
        // date functions.
        if (dataKind == QLatin1String("C")) {
            out.sql = c + QLatin1Char(' ') + op + QLatin1Char(' ') + QuotedStr(out.shown);
        } else {
            QString ym;
            if (type == urSql_Server)
                ym = QStringLiteral("(100 * Datepart(yy, %1) + Datepart(mm, %1))").arg(c);
            else if (type == urAccess)
                ym = QStringLiteral("(100 * YEAR(%1) + MONTH(%1))").arg(c);
            else
                ym = QStringLiteral("(100 * EXTRACT(YEAR FROM %1) + EXTRACT(MONTH FROM %1))")
                         .arg(c);
            out.sql = ym + QLatin1Char(' ') + op + QLatin1Char(' ') + QString::number(100 * y + m);
        }
        return out;
    }

    if (kind == QLatin1String("D") || kind == QLatin1String("DLS")) {
        const QString text = in.value.trimmed();
        if (text.isEmpty())
            return Refuse("必须有一个查找的日期", FindCondition::Value);
        // The text must be exactly 10 characters and a valid date in kShortDateFormat.
        const QDate d = QDate::fromString(text, kShortDateFormat);
        if (text.size() != 10 || !d.isValid())
            return Refuse("错误的日期格式,正确的日期格式如2000年8月8日是:“2000-08-08”",
                          FindCondition::Value);
        QString sql;
        // Over date columns, SQL Server compares the quoted text, while Access and the other
        // engines compare the yyyyMMdd number. Any other data kind compares the quoted text.
        if (dataKind == QLatin1String("D")) {
            if (type == urSql_Server)
                sql = c + QLatin1Char(' ') + op + QLatin1Char(' ') + QuotedStr(text);
            else if (type == urAccess)
                sql = QStringLiteral("(10000 * YEAR(%1) +100 * MONTH(%1)) + DAY(%1)").arg(c)
                      + QLatin1Char(' ') + op + QLatin1Char(' ') + DateNumber(d);
            else
                sql = QStringLiteral("(10000 * EXTRACT(YEAR FROM %1)"
                                     " +100 * EXTRACT(Month FROM %1))"
                                     " + EXTRACT(DAY FROM %1)")
                          .arg(c)
                      + QLatin1Char(' ') + op + QLatin1Char(' ') + DateNumber(d);
        } else {
            sql = c + QLatin1Char(' ') + op + QLatin1Char(' ') + QuotedStr(text);
        }
        // DLS: the field's text opens the expression, which the date closes.
        out.sql = kind == QLatin1String("DLS") ? f.FieldName + sql + QLatin1Char(')') : sql;
        return out;
    }

    if (In(kind, {"ES", "ESB", "ELS"})) {
        // These kinds search by the id picked in the popup. A value edited after picking is
        // refused, so the id and the shown text cannot disagree.
        if (in.id.isEmpty())
            return Refuse("必须从弹出的窗口里选择一个值", FindCondition::Value);
        if (in.value != in.pickedValue)
            return Refuse("选择出来的值不能改变", FindCondition::Value);
        out.sql = c + QLatin1Char(' ') + op + QLatin1Char(' ')
                  + (IsLike(opSymbol) ? StartsWithPattern(in.id) : QuotedStr(in.id));
        if (kind == QLatin1String("ELS"))
            out.sql += QLatin1Char(')');
        return out;
    }

    // BS, LBS and BF are exempt because their value is carried in the id.
    if (in.value.isEmpty() && !In(kind, {"BS", "LBS", "BF"}))
        return Refuse("必须有一个查找的值", FindCondition::Value);

    if (kind == QLatin1String("BS") || kind == QLatin1String("LBS")) {
        if (in.id.isEmpty())
            return Refuse("必须有一个查找的值", FindCondition::Value);
        // The id is written as the condition itself, with the field's text before it and a closing
        // bracket after it for LBS.
        out.sql = kind == QLatin1String("LBS") ? f.FieldName + in.id + QLatin1Char(')') : in.id;
        return out;
    }
    if (kind == QLatin1String("BT")) {
        // BT always builds a contains pattern with LIKE, whatever operator was chosen.
        out.sql = c + QStringLiteral(" LIKE ") + ContainsPattern(in.value);
        return out;
    }
    if (kind == QLatin1String("BF")) {
        if (in.id.isEmpty())
            return Refuse("必须有一个查找的值", FindCondition::Value);
        // With '@', the text before it is searched as kind T with '='. For example, id "A01@x"
        // searches "A01" while the typed value stays shown.
        const int at = in.id.indexOf(QLatin1Char('@'));
        if (at >= 0) {
            FindValues plain = in;
            plain.value = in.id.left(at);
            TFieldsData asText = f;
            asText.FindKind = QStringLiteral("T");
            FindCondition t = BuildFindCondition(type, &asText, QStringLiteral("="), plain);
            t.shown = in.value;
            return t;
        }
        const int star = in.id.indexOf(QLatin1Char('*'));
        // Without '@', each '*' stands for the column, so "* > 0" becomes "a.NAME > 0". An id
        // without '*' is used as it stands.
        out.sql = star >= 0 ? QString(in.id).replace(QLatin1Char('*'), c) : in.id;
        return out;
    }
    if (kind == QLatin1String("DS")) {
        // The subquery key is compared with a contains pattern for Like, quoted text for character
        // and date data, and a checked bare number otherwise.
        QString v;
        if (IsLike(opSymbol))
            v = ContainsPattern(in.value);
        else if (dataKind == QLatin1String("C") || dataKind == QLatin1String("D"))
            v = QuotedStr(in.value);
        else {
            bool ok = false;
            v = BareNumber(in.value, &ok);
            if (!ok)
                return Refuse("必须有一个查找的值", FindCondition::Value);
        }
        out.sql = c + QStringLiteral(" IN (SELECT ") + f.SubQueryColumn
                  + QStringLiteral(" FROM ") + f.SubQueryTable + QStringLiteral(" WHERE ")
                  + f.SubQueryKey + QLatin1Char(' ') + op + QLatin1Char(' ') + v
                  + QStringLiteral(") ");
        return out;
    }

    // T, LS, LT, B, BLS, S and the box kinds DT, LDT, DSF.
    const QString &v = in.value;
    if (IsLike(opSymbol)) {
        out.sql = c + QLatin1Char(' ') + op + QLatin1Char(' ') + ContainsPattern(v);
    } else if (dataKind == QLatin1String("C")) {
        out.sql = c + QLatin1Char(' ') + op + QLatin1Char(' ') + QuotedStr(v);
    } else {
        bool ok = false;
        const QString number = BareNumber(v, &ok);
        if (!ok)   // never write typed text bare into SQL
            return Refuse("必须有一个查找的值", FindCondition::Value);
        // On SQL Server these kinds read a NULL column as 0, so a missing value still compares as
        // zero.
        const bool isnull = type == urSql_Server && In(kind, {"T", "LS", "LT", "B", "BLS", "S"});
        out.sql = (isnull ? QStringLiteral("ISNULL(") + c + QStringLiteral(",0)") : c)
                  + QLatin1Char(' ') + op + QLatin1Char(' ') + number;
    }
    if (kind == QLatin1String("LS") || kind == QLatin1String("BLS"))
        out.sql += QStringLiteral(") ");
    else if (kind == QLatin1String("LDT"))
        out.sql += QLatin1Char(')');
    return out;
}

namespace {

QString KeepAfter(const QString &text, const QString &sign)
{
    // Keeps the text after the first occurrence of sign, cut to 200 GBK bytes and trimmed. Text
    // without the sign is returned whole.
    const int at = text.indexOf(sign);
    if (at < 0)
        return text;
    return FromGbk(GbkTruncate(ToGbk(text.mid(at + sign.size())), 200)).trimmed();
}

} // namespace

QString CleanFindText(const QString &text)
{
    QString t = text.trimmed();
    // Each pass drops everything up to and including the first full-width semicolon, so two passes
    // drop up to two leading segments. For example, "a；b；c" becomes "c".
    t = KeepAfter(t, QStringLiteral("；"));
    t = KeepAfter(t, QStringLiteral("；"));
    // Everything from the first question mark on is dropped, then up to three leading segments
    // ending in an ASCII semicolon.
    const int q = t.indexOf(QLatin1Char('?'));
    if (q >= 0)
        t = t.left(q);
    for (int i = 0; i < 3; ++i)
        t = KeepAfter(t, QStringLiteral(";"));
    return t;
}

} // namespace Orb
