/*
 * Lays out a fixed-size dialog of 21 flat slot buttons in rows of four, with slot 21 alone on the
 * last row, and makes read-only preview edits for every choice column, parked below the window at
 * y 1000. The constructor reads the stored field rows and places each one. Fixed slots only get a
 * caption, while general slots 1 to 20 get their column's preview moved into view. A slot click
 * opens the picker and, on OK, gives the button its new caption and places or clears the slot's
 * preview. m_slots maps each general slot to its visible preview, and moving a control to y 1000
 * is how it is hidden.
 */
#include "cashier/SetFieldSlotsForm.h"

#include "cashier/SelectFieldSlotForm.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace Orb {

namespace {

const int kButtonLefts[] = {0, 196, 398, 600};
const int kControlLefts[] = {63, 264, 466, 668};

// Four slots per row, 20 pixels apart from y 10: slots 1 to 4 sit at 10, 5 to 8 at 30 and 17 to 20
// at 90, with slot 21 placed at 110 by hand.
int RowTop(int slot) { return 10 + 20 * ((slot - 1) / 4); }

} // namespace

TSetFieldSlotsForm::TSetFieldSlotsForm(const FieldSlotTable &table,
                                       const FieldSlotsWindow &window, QWidget *parent)
    : QDialog(parent), m_table(table), m_window(window)
{
    setObjectName(window.objectName);
    setWindowTitle(window.title);
    setFixedSize(window.size);
    for (int n = 1; n <= 21; ++n) {
        auto *b = new QPushButton(kUndefinedField, this);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(n));
        b->setAutoDefault(false);
        b->setFlat(true);
        if (n == 21)
            b->setGeometry(0, 110, 65, 20);
        else
            b->setGeometry(kButtonLefts[(n - 1) % 4], RowTop(n), (n - 1) % 4 == 0 ? 65 : 70, 20);
        connect(b, &QPushButton::clicked, this,
                [this, n] { Guarded([this, n] { slotClicked(n); }, this); });
        SpeedButtons << b;
    }
    makePreviews();
    Label10 = new QLabel(window.hint, this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setStyleSheet(QStringLiteral("color: red"));
    Label10->setGeometry(8, 140, 760, 20);
    Button_Close = new QPushButton(QStringLiteral("关闭"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setAutoDefault(false);
    Button_Close->setGeometry(width() - 95, height() - 34, 80, 26);
    connect(Button_Close, &QPushButton::clicked, this, [this] { close(); });

    // A fixed column's row captions its fixed slot; place then does nothing unless the row's order
    // names a general slot.
    for (const FieldLayoutRow &r : ReadFieldRows(table.table)) {
        if (const FixedFieldSlot *fixed = table.fixedOfColumn(r.name))
            SpeedButtons[fixed->slot - 1]->setText(r.caption);
        place(r.name, r.findType, r.order, r.caption);
    }
}

QLineEdit *TSetFieldSlotsForm::addPreview(const QString &name)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    // Each new preview starts at y 1000, outside the fixed-size window, until makePreviews or
    // place moves it.
    e->setGeometry(63, 1000, 135, 19);
    if (name.startsWith(QLatin1String("OrbDBComboEdit")))
        e->setPlaceholderText(QStringLiteral("…"));
    m_previews.insert(name, e);
    return e;
}

// A plain edit for typed columns, an edit with a button for picked ones,
// both for columns that may be either; the fixed slots' edits stand in place.
void TSetFieldSlotsForm::makePreviews()
{
    for (const FieldChoice &c : m_table.choices) {
        const QString name = m_window.previewName(c.column);
        if (const FixedFieldSlot *fixed = m_table.fixedOfColumn(c.column)) {
            QLineEdit *e = addPreview(QStringLiteral("OrbDBEdit_") + name);
            // Slot 21's edit spans the window's width less 75 pixels on its own row; other fixed
            // slots reuse the grid positions.
            if (fixed->slot == 21)
                e->setGeometry(63, 109, width() - 75, 19);
            else
                e->move(kControlLefts[(fixed->slot - 1) % 4], RowTop(fixed->slot));
            continue;
        }
        // A column gets a plain edit unless it is only picked and a button edit unless it is only
        // typed, so a column allowing both gets both and place shows one of them.
        if (c.input != FieldChoice::Picked)
            addPreview(QStringLiteral("OrbDBEdit_") + name);
        if (c.input != FieldChoice::Typed)
            addPreview(QStringLiteral("OrbDBComboEdit_") + name);
    }
}

QString TSetFieldSlotsForm::controlOf(const QString &findType, const QString &column,
                                      QString *twin) const
{
    const QString name = m_window.previewName(column);
    const QString plain = QStringLiteral("OrbDBEdit_") + name;
    const QString button = QStringLiteral("OrbDBComboEdit_") + name;
    // Find types D and DT show the button edit and hide the plain twin; any other type, an empty
    // one included, shows the plain edit.
    const bool picked = findType == QLatin1String("D") || findType == QLatin1String("DT");
    *twin = picked ? plain : button;
    return picked ? button : plain;
}

bool TSetFieldSlotsForm::isGeneral(int slot) const
{
    // Only slots 1 to 20 that no fixed column owns take previews; slot 21 and the fixed slots only
    // show captions.
    return slot >= 1 && slot <= 20 && !m_table.fixedOfSlot(slot);
}

void TSetFieldSlotsForm::place(const QString &column, const QString &findType, int slot,
                                      const QString &caption)
{
    if (!isGeneral(slot))
        return;
    QString twin;
    QLineEdit *control = Preview(controlOf(findType, column, &twin));
    if (!control)
        return;
    // Hides the column's other edit and whatever control held this slot before, so a slot shows
    // one control.
    if (QLineEdit *other = Preview(twin))
        other->move(other->x(), 1000);
    if (QLineEdit *old = m_slots.value(slot); old && old != control)
        old->move(old->x(), 1000);
    control->setGeometry(kControlLefts[(slot - 1) % 4], RowTop(slot), 135, 19);
    control->raise();
    m_slots.insert(slot, control);
    SpeedButtons[slot - 1]->setText(caption);
}

void TSetFieldSlotsForm::slotClicked(int slot)
{
    // Changed is set before the picker runs, so a cancelled click still marks the layout as
    // changed.
    Changed = true;
    TSelectFieldSlotForm dialog(m_table, slot, ReadFieldSlot(m_table, slot), this);
    dialog.setObjectName(m_window.pickerName);
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    const FieldSlot result = dialog.Result();
    // The button takes the new caption for any slot, fixed or general, before the general check.
    SpeedButtons[slot - 1]->setText(result.caption);
    if (!isGeneral(slot))
        return;
    // An empty column clears the slot: its control leaves m_slots and is parked at y 1000.
    if (result.column.isEmpty()) {
        if (QLineEdit *old = m_slots.take(slot))
            old->move(old->x(), 1000);
        return;
    }
    place(result.column, result.findType, slot, result.caption);
}

} // namespace Orb
