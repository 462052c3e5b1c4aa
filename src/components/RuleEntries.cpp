/*
 * Small builders that each fill one record-rule entry from their arguments and leave its other
 * members at their defaults; they share no state.
 */
#include "components/RuleEntries.h"

namespace Orb {

TFieldsData FieldEntry(const QString &field, const QString &caption, const QString &kind,
                       const QString &findKind, bool visible)
{
    TFieldsData f;
    f.FieldName = field;
    f.Caption = caption;
    f.DataKind = kind;
    f.FindKind = findKind;
    f.Visible = visible;
    return f;
}

QString DataKindOfType(const QString &type)
{
    // The matches are exact and case-sensitive, so "integer" gives "C".
    if (type == QLatin1String("Integer") || type == QLatin1String("Float"))
        return QStringLiteral("N");
    if (type == QLatin1String("Date"))
        return QStringLiteral("D");
    return QStringLiteral("C");
}

TInsertData InsertRule(const QString &field, const char *kind, int width, const QString &value)
{
    TInsertData e;
    e.FieldName = field;
    e.Kind = QLatin1String(kind);
    e.Width = width;
    e.Value = value;
    return e;
}

TCheckData UniqueCheck(const QString &table, const QString &field, const QString &message,
                       QObject *control)
{
    TCheckData c;
    // Only the first condition is filled; the field serves as both of its names, with kind "C".
    c.Conditions[0] = {field, field, {}, {}, QStringLiteral("C")};
    c.Message = message;
    c.FieldName = field;
    c.Control = control;
    // The text ends in " WHERE ", ready for a condition to be appended.
    c.BaseSQL = QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + table
                + QStringLiteral(" WHERE ");
    return c;
}

TEditDataArray EditStamps(const QString &user, const QString &date)
{
    // Two entries, EDIT_NAME first, with their middle members left empty.
    return MakeArray<TEditData>({TEditData{QStringLiteral("EDIT_NAME"), {}, user},
                                 TEditData{QStringLiteral("EDIT_DATE"), {}, date}});
}

} // namespace Orb
