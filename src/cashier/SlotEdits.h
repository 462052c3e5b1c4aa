#pragma once
// The inputs of a record editor laid out by slots (the journal's entry
// editor, the employee editor): 20 slots four to a row, each input made
// hidden and unbound until the layout binds and places it.

#include <QString>

class QLineEdit;
class QWidget;

namespace Orb {

class TOrbDataSource;
class TOrbEdit;

enum class SlotEditKind { Plain, Number, Date, Pick };

inline int SlotTop(int slot) { return 10 + 20 * ((slot - 1) / 4); }
int SlotLeft(int slot);

// A plain edit (Number: a float of at most 12 characters) or an edit with
// a button (Date: a date), named, hidden below the panel.
TOrbEdit *MakeSlotEdit(QWidget *panel, const QString &name, SlotEditKind kind);
// Binds the input made by MakeSlotEdit to the field.
void BindSlotEdit(QLineEdit *control, TOrbDataSource *source, const QString &field);

} // namespace Orb
