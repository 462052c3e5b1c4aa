/*
 * Reads, seeds and writes the rows of a field-layout table, where each row ties a column to a slot
 * through FIELD_ORDER. The FieldSlotTable lookups find a choice or fixed slot by item, column or
 * slot with a linear scan. ReadFieldSlot uses the fixed-slot lookup to decide whether a slot's row
 * is found by its column or by its order, and falls back to the table's presets. WriteFieldSlot
 * runs its checks and its write inside one immediate transaction, and ClearFieldSlot removes a row
 * by its column alone.
 */
#include "cashier/FieldSlots.h"

#include "data/Database.h"
#include "data/KeyClaim.h"
#include "data/OrbFun.h"

#include <QSqlQuery>
#include <QVariant>

#include <stdexcept>

namespace Orb {

// Linear scan returning the first choice with that item, or null; the pointer points into
// `choices` and holds only while that list stays unchanged.
const FieldChoice *FieldSlotTable::choiceOfItem(const QString &item) const
{
    for (const FieldChoice &c : choices)
        if (c.item == item)
            return &c;
    return nullptr;
}

// As choiceOfItem, but matched on the column; if two choices share a column, the earlier one wins.
const FieldChoice *FieldSlotTable::choiceOfColumn(const QString &column) const
{
    for (const FieldChoice &c : choices)
        if (c.column == column)
            return &c;
    return nullptr;
}

// The first fixed slot bound to the column, or null for any column that may move between slots.
const FixedFieldSlot *FieldSlotTable::fixedOfColumn(const QString &column) const
{
    for (const FixedFieldSlot &f : fixed)
        if (f.column == column)
            return &f;
    return nullptr;
}

// The fixed slot at that slot number, or null when the slot is free for any choice.
const FixedFieldSlot *FieldSlotTable::fixedOfSlot(int slot) const
{
    for (const FixedFieldSlot &f : fixed)
        if (f.slot == slot)
            return &f;
    return nullptr;
}

// Names and find types are trimmed and upper-cased so they compare with the upper-case codes,
// while captions, types and order types are kept as stored; an empty table gives an empty list.
QList<FieldLayoutRow> ReadFieldRows(const QString &table)
{
    QList<FieldLayoutRow> rows;
    auto q = OpenSql(QStringLiteral("SELECT FIELD_NAME,FIELD_DISPLAY_NAME,FIELD_TYPE,"
                                    "FIELD_FIND_TYPE,FIELD_ORDER_TYPE,FIELD_WIDTH,"
                                    "FIELD_DISPLAY_WIDTH,FIELD_ORDER FROM ")
                     + table + QStringLiteral(" ORDER BY FIELD_ORDER"));
    while (q->next()) {
        FieldLayoutRow r;
        r.name = FieldText(q->value(0)).trimmed().toUpper();
        r.caption = FieldText(q->value(1));
        r.type = FieldText(q->value(2));
        r.findType = FieldText(q->value(3)).trimmed().toUpper();
        r.orderType = FieldText(q->value(4));
        r.width = q->value(5).toInt();
        r.displayWidth = q->value(6).toInt();
        r.order = q->value(7).toInt();
        rows << r;
    }
    return rows;
}

bool SeedFieldRows(const QString &table, const QList<FieldLayoutRow> &rows)
{
    // Looked at and written under the table's lock, so that two workstations
    // opening a new book at once seed it once.
    Transaction transaction(Database::Connection(), TransactionMode::Immediate);
    LockKeyClaims(Database::Connection(), table);
    // A table that already has any row is left alone and the transaction is still committed, so a
    // second caller gets false rather than a second set of rows.
    if (GetSqlNumber(QStringLiteral("SELECT COUNT(FIELD_NAME) FROM ") + table) > 0) {
        transaction.commit();
        return false;
    }
    // The transaction is committed only after every row has been inserted.
    for (const FieldLayoutRow &r : rows)
        ExecSqlOrThrow(QStringLiteral("INSERT INTO ") + table
                       + QStringLiteral("(FIELD_NAME,FIELD_DISPLAY_NAME,FIELD_TYPE,"
                                        "FIELD_FIND_TYPE,FIELD_ORDER_TYPE,FIELD_WIDTH,"
                                        "FIELD_DISPLAY_WIDTH,FIELD_ORDER) VALUES(%1,%2,%3,%4,%5,"
                                        "%6,%7,%8)")
                             .arg(QuotedStr(r.name), QuotedStr(r.caption), QuotedStr(r.type),
                                  QuotedStr(r.findType), QuotedStr(r.orderType))
                             .arg(r.width)
                             .arg(r.displayWidth)
                             .arg(r.order));
    transaction.commit();
    return true;
}

FieldSlot ReadFieldSlot(const FieldSlotTable &t, int slot)
{
    // A fixed slot's row is looked up by its column, so the record number or remark is found
    // whatever FIELD_ORDER it holds; any other slot is looked up by FIELD_ORDER.
    const FixedFieldSlot *fixed = t.fixedOfSlot(slot);
    const QString sql = QStringLiteral("SELECT * FROM ") + t.table + QStringLiteral(" WHERE ")
                        + (fixed ? QStringLiteral("FIELD_NAME = ") + QuotedStr(fixed->column)
                                 : QStringLiteral("FIELD_ORDER = ") + QString::number(slot));
    FieldSlot s;
    auto q = OpenSql(sql);
    if (q->next()) {
        s.column = FieldText(q->value(QStringLiteral("FIELD_NAME"))).trimmed();
        s.caption = FieldText(q->value(QStringLiteral("FIELD_DISPLAY_NAME")));
        s.type = FieldText(q->value(QStringLiteral("FIELD_TYPE")));
        s.findType = FieldText(q->value(QStringLiteral("FIELD_FIND_TYPE"))).trimmed();
        s.width = q->value(QStringLiteral("FIELD_WIDTH")).toInt();
        s.displayWidth = q->value(QStringLiteral("FIELD_DISPLAY_WIDTH")).toInt();
        // Only the exact text 是 marks a sort key; any other or empty value reads as false.
        s.sortKey = FieldText(q->value(QStringLiteral("FIELD_ORDER_TYPE"))) == QStringLiteral("是");
        return s;
    }
    // With no row, the slot gets its preset if one is set, else a default FieldSlot with an empty
    // column and the 未定义 caption.
    return t.presets.value(slot, s);
}

bool ClearFieldSlot(const FieldSlotTable &t, const QString &column)
{
    // Matches by column only, whatever slot the row sits in.
    return ExecSql(QStringLiteral("DELETE FROM ") + t.table + QStringLiteral(" WHERE FIELD_NAME = ")
                   + QuotedStr(column));
}

QString WriteFieldSlot(const FieldSlotTable &t, int slot, const QString &previousColumn,
                       const FieldChoice &choice, const QString &caption, const QString &input,
                       bool sortKey, FieldSlot *written, bool *captionRefused)
{
    QSqlDatabase db = Database::Connection();
    Transaction transaction(db, TransactionMode::Immediate);
    // The caption check skips the chosen column's own row and, when the slot is changing column,
    // the previous column's row, since both belong to this slot; e.g. slot 5 moving from C1 to C2
    // with caption X ignores the rows of C1 and C2.
    QString others = QStringLiteral(" AND FIELD_NAME <> ") + QuotedStr(choice.column);
    if (!previousColumn.isEmpty() && previousColumn != choice.column)
        others += QStringLiteral(" AND FIELD_NAME <> ") + QuotedStr(previousColumn);
    // Captions must be unique across the table; this refusal sets captionRefused so the caller can
    // tell it from the others.
    if (GetSqlNumber(QStringLiteral("SELECT Count(FIELD_NAME) FROM ") + t.table
                     + QStringLiteral(" WHERE FIELD_DISPLAY_NAME = ") + QuotedStr(caption) + others)
        > 0) {
        if (captionRefused)
            *captionRefused = true;
        return QStringLiteral("字段名称重复");
    }
    QSqlQuery row = Database::Exec(db, QStringLiteral("SELECT FIELD_ORDER,FIELD_DISPLAY_NAME FROM ")
                                           + t.table + QStringLiteral(" WHERE FIELD_NAME = ")
                                           + QuotedStr(choice.column));
    const bool exists = row.next();
    // The chosen column already sits at another slot, so the write is refused with that slot's
    // caption; a row already at this same slot is updated instead.
    if (exists && row.value(0).toInt() != slot)
        return QStringLiteral("该字段已被定义为：") + FieldText(row.value(1))
               + QStringLiteral("\r\n不能重复定义");
    // The slot's old column row is deleted so the slot holds only the new column; this runs before
    // the write and in the same transaction.
    if (!previousColumn.isEmpty() && previousColumn != choice.column)
        Database::Exec(db, QStringLiteral("DELETE FROM ") + t.table
                               + QStringLiteral(" WHERE FIELD_NAME = ")
                               + QuotedStr(previousColumn));
    QString findType = choice.findType;
    // Picked input on a String choice turns its find type to DT unless the choice's find type is
    // D; e.g. a String choice with find type T chosen with 选择输入 is stored as DT, while typed input
    // keeps T.
    if (input == kPickedInput && choice.type == QLatin1String("String")
        && choice.findType != QLatin1String("D"))
        findType = QStringLiteral("DT");
    const QString order = sortKey ? QStringLiteral("是") : QStringLiteral("否");
    // Bound values: a caption is the user's text.
    QSqlQuery write(db);
    // Both statements take their values in the same order with FIELD_NAME last, so the one bind
    // loop below serves either.
    write.prepare(exists ? QStringLiteral("UPDATE ") + t.table
                               + QStringLiteral(" SET FIELD_DISPLAY_NAME = ?,FIELD_TYPE = ?,"
                                                "FIELD_WIDTH = ?,FIELD_DISPLAY_WIDTH = ?,"
                                                "FIELD_ORDER_TYPE = ?,FIELD_FIND_TYPE = ?,"
                                                "FIELD_ORDER = ? WHERE FIELD_NAME = ?")
                         : QStringLiteral("INSERT INTO ") + t.table
                               + QStringLiteral("(FIELD_DISPLAY_NAME,FIELD_TYPE,FIELD_WIDTH,"
                                                "FIELD_DISPLAY_WIDTH,FIELD_ORDER_TYPE,"
                                                "FIELD_FIND_TYPE,FIELD_ORDER,FIELD_NAME) "
                                                "VALUES(?,?,?,?,?,?,?,?)"));
    for (const QVariant &v : {QVariant(caption), QVariant(choice.type), QVariant(choice.width),
                              QVariant(choice.displayWidth), QVariant(order), QVariant(findType),
                              QVariant(slot), QVariant(choice.column)})
        write.addBindValue(v);
    // A failed write throws rather than returning text; only the checks above return a refusal.
    if (!write.exec())
        throw std::runtime_error("field layout not written");
    transaction.commit();
    // `written` receives what was stored, including the find type as it may have been changed
    // above.
    if (written)
        *written = {choice.column,       caption, choice.type, findType, choice.width,
                    choice.displayWidth, sortKey};
    return {};
}

} // namespace Orb
