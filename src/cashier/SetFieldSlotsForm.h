#pragma once
// The settings window of a user-defined field layout: the editor's slots
// as buttons with a preview control in each defined slot; a click defines
// the slot in 字段选择窗口. The layout table, the window's title and hint
// and the names of the preview controls come with it.

#include "cashier/FieldSlots.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Orb {

struct FieldSlotsWindow {
    QString objectName;
    QString title;
    QString pickerName;                  // objectName of its 字段选择窗口
    QString hint;                        // Label10
    QSize size;
    // The name part of a column's preview ("OrbDBEdit_" + it).
    std::function<QString(const QString &column)> previewName;
};

class TSetFieldSlotsForm : public QDialog {
    Q_OBJECT
public:
    TSetFieldSlotsForm(const FieldSlotTable &table, const FieldSlotsWindow &window,
                       QWidget *parent = nullptr);

    QList<QPushButton *> SpeedButtons;   // SpeedButton1 … SpeedButton21
    QLabel *Label10;
    QPushButton *Button_Close;
    // Set by every slot click, confirmed or not: the opener rebuilds its layout.
    bool Changed = false;

    QLineEdit *Preview(const QString &name) const { return m_previews.value(name); }
    // The preview control in the slot, or null.
    QLineEdit *SlotControl(int slot) const { return m_slots.value(slot); }

private:
    void makePreviews();
    QLineEdit *addPreview(const QString &name);
    QString controlOf(const QString &findType, const QString &column, QString *twin) const;
    void place(const QString &column, const QString &findType, int slot, const QString &caption);
    void slotClicked(int slot);
    bool isGeneral(int slot) const;

    const FieldSlotTable &m_table;
    FieldSlotsWindow m_window;
    QHash<QString, QLineEdit *> m_previews;
    QHash<int, QLineEdit *> m_slots;
};

} // namespace Orb
