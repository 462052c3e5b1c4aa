/*
 * Looks up a text column's GBK byte width in the schema and words a refusal when a text exceeds
 * it.
 */
#include "data/TextLimits.h"

#include "data/Gbk.h"
#include "data/Schema.h"

namespace Orb {

int TextColumnLimit(const QString &table, const QString &column)
{
    const TableDef *t = FindTable(table);
    const ColumnDef *c = t ? t->column(column) : nullptr;
    return c && c->kind == ColumnKind::Text ? c->width : 0;
}

QString TextLimitRefusal(const QString &table, const QString &column, const QString &caption,
                         const QString &text)
{
    const int limit = TextColumnLimit(table, column);
    if (limit <= 0)
        return QString();
    const int bytes = GbkLength(text);
    if (bytes <= limit)
        return QString();
    // For example, width 10 with six Chinese characters gives 12 bytes, so the refusal reports 10
    // and 12. It names the column when no caption is given.
    return QStringLiteral("%1太长：最多%2个字节（一个汉字占两个字节），现有%3个字节")
        .arg(caption.isEmpty() ? column : caption)
        .arg(limit)
        .arg(bytes);
}

} // namespace Orb
