#pragma once
// The slots of the journal's field layout without a window: the field items
// the slot dialog offers, what each writes into SYS_MONEY_FIELD_TABLE, and
// the write of one slot with its checks.

#include <QList>
#include <QString>

namespace Orb {

struct FieldChoice {
    QString item;        // "1字符字段", "编号字段", …
    QString column;
    QString type;
    int width = 0;
    int displayWidth = 0;
    QString findType;
    enum Input { Free, Typed, Picked } input = Free;   // Typed/Picked: locked to that input
};

const QList<FieldChoice> &FieldChoices();
// The choice of an item text or of a column; null when there is none.
const FieldChoice *ChoiceOfItem(const QString &item);
const FieldChoice *ChoiceOfColumn(const QString &column);

inline const QString kTypedInput = QStringLiteral("直接输入");
inline const QString kPickedInput = QStringLiteral("选择输入");

// What a slot holds (as the dialog hands it in and gets it back).
struct FieldSlot {
    QString column;
    QString caption = QStringLiteral("未定义");
    QString type;
    QString findType;
    int width = 0;
    int displayWidth = 0;
    bool sortKey = false;
};

// The row of a slot (1 MONEY_ID, 21 MONEY_TEXT_NOTE, else by FIELD_ORDER);
// a slot without a row gets the preset of slots 1, 2 and 21, or stays empty.
FieldSlot ReadFieldSlot(int slot);

// Writes the slot's definition: the caption check (leaving out the slot's
// own previous row), the column held by another slot, the removal of the
// previous column's row and the write, in one transaction. Returns the
// refusal shown to the user, or empty text when written; `captionRefused`
// tells a refusal about the caption.
QString WriteFieldSlot(int slot, const QString &previousColumn, const FieldChoice &choice,
                       const QString &caption, const QString &input, bool sortKey,
                       FieldSlot *written, bool *captionRefused = nullptr);

// Removes the slot's row (an empty caption); false when the delete failed.
bool ClearFieldSlot(const QString &column);

} // namespace Orb
