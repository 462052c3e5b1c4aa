#pragma once
// The slots of a user-defined field layout (the journal's, the employees')
// without a window: the field items a slot may hold, what each writes into
// the layout table, and the write of one slot with its checks. A layout
// table has the columns FIELD_NAME, FIELD_DISPLAY_NAME, FIELD_TYPE,
// FIELD_WIDTH, FIELD_DISPLAY_WIDTH, FIELD_FIND_TYPE, FIELD_ORDER_TYPE and
// FIELD_ORDER; FIELD_ORDER is the slot.

#include <QHash>
#include <QList>
#include <QString>

namespace Orb {

struct FieldChoice {
    QString item; // "1字符字段", "编号字段", …
    QString column;
    QString type;
    int width = 0;
    int displayWidth = 0;
    QString findType;
    enum Input { Free, Typed, Picked } input = Free; // Typed/Picked: locked to that input
};

// One row of a layout table.
struct FieldLayoutRow {
    QString name;      // FIELD_NAME
    QString caption;   // FIELD_DISPLAY_NAME
    QString type;      // "String", "Date", "Float", "Integer"
    QString findType;  // "T", "D", "DT"
    QString orderType; // "是" for a sort key
    int width = 0;
    int displayWidth = 0;
    int order = 0; // the editor's slot
};

// The rows of the layout table in FIELD_ORDER.
QList<FieldLayoutRow> ReadFieldRows(const QString &table);
// Writes the rows when the table has none, in one transaction; true when it wrote them.
bool SeedFieldRows(const QString &table, const QList<FieldLayoutRow> &rows);

inline const QString kTypedInput = QStringLiteral("直接输入");
inline const QString kPickedInput = QStringLiteral("选择输入");
inline const QString kUndefinedField = QStringLiteral("未定义");

inline FieldChoice MakeFieldChoice(const QString &item, const QString &column, const char *type,
                                   int width, int displayWidth, const char *findType,
                                   FieldChoice::Input input)
{
    return {item, column, QLatin1String(type), width, displayWidth, QLatin1String(findType), input};
}

// What a slot holds (as the dialog hands it in and gets it back).
struct FieldSlot {
    QString column;
    QString caption = kUndefinedField;
    QString type;
    QString findType;
    int width = 0;
    int displayWidth = 0;
    bool sortKey = false;
};

// A slot that only one column may take and that cannot be emptied: the
// record number, the remark. Its row is found by its column.
struct FixedFieldSlot {
    int slot = 0;
    QString column;
    QString misplaced; // the refusal when its item is chosen for another slot
};

struct FieldSlotTable {
    QString table;
    QList<FieldChoice> choices;
    QList<FixedFieldSlot> fixed;
    inline FieldChoice MakeFieldChoice(const QString &item, const QString &column, const char *type,
                                       int width, int displayWidth, const char *findType,
                                       FieldChoice::Input input)
    {
        return {item, column, QLatin1String(type), width, displayWidth, QLatin1String(findType),
                input};
    }

    // What a slot holds while it has no row.
    QHash<int, FieldSlot> presets;

    const FieldChoice *choiceOfItem(const QString &item) const;
    const FieldChoice *choiceOfColumn(const QString &column) const;
    const FixedFieldSlot *fixedOfColumn(const QString &column) const;
    const FixedFieldSlot *fixedOfSlot(int slot) const;
};

// The row of a slot; a slot without a row gets its preset, or stays empty.
FieldSlot ReadFieldSlot(const FieldSlotTable &t, int slot);

// Writes the slot's definition: the caption check (leaving out the slot's
// own previous row), the column held by another slot, the removal of the
// previous column's row and the write, in one transaction. Returns the
// refusal shown to the user, or empty text when written; `captionRefused`
// tells a refusal about the caption.
QString WriteFieldSlot(const FieldSlotTable &t, int slot, const QString &previousColumn,
                       const FieldChoice &choice, const QString &caption, const QString &input,
                       bool sortKey, FieldSlot *written, bool *captionRefused = nullptr);

// Removes the slot's row (an empty caption); false when the delete failed.
bool ClearFieldSlot(const FieldSlotTable &t, const QString &column);

} // namespace Orb
