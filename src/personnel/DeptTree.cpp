/*
 * Reads the department tree from SYS_COMPANY_TABLE. The subtree condition matches the first three
 * characters per level of a code. DeptFullName climbs PRIOR_ID links and joins the names on the
 * way up. DeptPrintLines starts a depth-first walk in AppendLines, which emits each department and
 * then its children, with two-space indents and optional outline numbers from OutlineNumber.
 */
#include "personnel/DeptTree.h"

#include "cashier/MoneyTypes.h"
#include "data/OrbFun.h"

#include <QSqlQuery>

namespace Orb {

namespace {

// Four levels are allowed; the limit stops a damaged chain of parents that
// loops back on itself.
constexpr int kMaxWalk = 16;

// Siblings come out in ORDER_ID order, both in the print and in their outline numbers.
const QString kOrder = QStringLiteral(" ORDER BY ORDER_ID");

void AppendLines(QList<DeptPrintLine> &out, const QString &code, const QString &indent,
                 bool numbers, int depth)
{
    if (depth > kMaxWalk)
        return;
    auto q = OpenSql(QStringLiteral("SELECT COMPANY_ID,COMPANY_NAME,NOTE,ORDER_ID FROM "
                                    "SYS_COMPANY_TABLE WHERE PRIOR_ID = ")
                     + QuotedStr(code) + kOrder);
    struct Child {
        QString code, name, note;
    };
    QList<Child> children;
    while (q->next())
        children.append({FieldText(q->value(0)), FieldText(q->value(1)), FieldText(q->value(2))});
    // All children are read and the query is released before recursing, so no query opened by this
    // walk is still open when a nested one starts.
    q.reset();
    for (int i = 0; i < children.size(); ++i) {
        const Child &c = children[i];
        // The number counts only within this sibling list, and its padding comes from the size of
        // that list.
        const QString prefix = numbers ? indent + OutlineNumber(i + 1, int(children.size()))
                                       : indent;
        out.append({prefix + c.name, c.note});
        AppendLines(out, c.code, indent + QStringLiteral("  "), numbers, depth + 1);
    }
}

} // namespace

TCodeTreeTable DeptTreeTable()
{
    return {QStringLiteral("SYS_COMPANY_TABLE"), QStringLiteral("COMPANY_ID"),
            QStringLiteral("COMPANY_NAME"), 4};
}

QString DeptSubtreeCondition(const QString &code, int level, const QString &alias)
{
    if (level <= 0)
        return QString();
    // Example: level 2 gives " SUBSTRING(COMPANY_ID FROM 1  FOR  6) = 'code'". Every code whose
    // first six characters equal the given code matches, the department itself included.
    const QString n = QString::number(3 * level);
    if (alias.isEmpty())
        return QStringLiteral(" SUBSTRING(COMPANY_ID FROM 1  FOR  ") + n
               + QStringLiteral(") = ") + QuotedStr(code);
    return QStringLiteral(" SUBSTRING(") + alias + QStringLiteral(".COMPANY_ID FROM  1  FOR  ") + n
           + QStringLiteral(") = ") + QuotedStr(code);
}

QString DeptFullName(const QString &code)
{
    QString name;
    QString current = code;
    for (int i = 0; i < kMaxWalk; ++i) {
        const QVariant row = GetSqlRow(QStringLiteral("SELECT PRIOR_ID,COMPANY_NAME FROM "
                                                      "SYS_COMPANY_TABLE WHERE COMPANY_ID = ")
                                       + QuotedStr(current));
        if (row.isNull())
            return QString();
        const QVariantList values = row.toList();
        const QString prior = FieldText(values.value(0));
        if (current == kTreeRoot)
            return QString();   // the company's name is not part of a department's
        // Names are prepended while climbing, so a level-3 department yields its top-level
        // ancestor's name, then its parent's, then its own, run together.
        name.prepend(FieldText(values.value(1)));
        if (prior == kTreeRoot)
            return name;
        current = prior;
    }
    return QString();
}

QString OutlineNumber(int i, int count)
{
    const int digits = int(QString::number(count).size());
    QString filler;
    // Example with count 12: 3 gives "3. " and 11 gives "11.". With count 150: 5 gives "5.  ", 42
    // gives "42. " and 120 gives "120.". Counts of four or more digits get no filler.
    if (digits == 2 && i < 10)
        filler = QStringLiteral(" ");
    else if (digits == 3 && i < 10)
        filler = QStringLiteral("  ");
    else if (digits == 3 && i < 100)
        filler = QStringLiteral(" ");
    return QString::number(i) + QLatin1Char('.') + filler;
}

QList<DeptPrintLine> DeptPrintLines(const QString &code, bool outlineNumbers,
                                    const QString &startName, const QString &startNote)
{
    QList<DeptPrintLine> out;
    QString indent;
    // A start line takes the top position, so the walk below begins one indent in.
    if (!startName.isEmpty()) {
        out.append({startName, startNote});
        indent = QStringLiteral("  ");
    }
    AppendLines(out, code, indent, outlineNumbers, 0);
    return out;
}

} // namespace Orb
