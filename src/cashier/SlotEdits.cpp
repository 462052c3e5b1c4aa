/*
 * Builds the inputs of a slot layout and binds them later. MakeSlotEdit picks the control class by
 * kind and parks the control at the first column, far below the panel. BindSlotEdit attaches
 * whichever of the two classes the control turns out to be.
 */
#include "cashier/SlotEdits.h"

#include "components/OrbComboEdits.h"
#include "components/OrbEdits.h"

namespace Orb {

int SlotLeft(int slot)
{
    static const int lefts[] = {63, 264, 465, 666};
    // Columns repeat every four slots: slot 5 gives (5-1)%4 = 0, so left 63. Slot numbers start at
    // 1.
    return lefts[(slot - 1) % 4];
}

TOrbEdit *MakeSlotEdit(QWidget *panel, const QString &name, SlotEditKind kind)
{
    TOrbEdit *edit = nullptr;
    if (kind == SlotEditKind::Date || kind == SlotEditKind::Pick) {
        auto *combo = new TOrbDBComboEdit(panel);
        combo->setGlyphKind(gkEllipsis);
        if (kind == SlotEditKind::Date)
            combo->setEditType(etDate);
        edit = combo;
    } else {
        auto *plain = new TOrbDBEdit(panel);
        if (kind == SlotEditKind::Number) {
            plain->setEditType(etFloat);
            plain->setMaxLength(12);
        }
        edit = plain;
    }
    edit->setObjectName(name);
    // Top 1000 keeps the control out of view until the layout moves it to SlotTop and SlotLeft.
    edit->setGeometry(SlotLeft(1), 1000, 135, 19);
    edit->hide();
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

void BindSlotEdit(QLineEdit *control, TOrbDataSource *source, const QString &field)
{
    // The combo class is tried first. A control of neither class stays unbound.
    if (auto *e = qobject_cast<TOrbDBComboEdit *>(control))
        e->setDataSource(source, field);
    else if (auto *e = qobject_cast<TOrbDBEdit *>(control))
        e->setDataSource(source, field);
}

} // namespace Orb
