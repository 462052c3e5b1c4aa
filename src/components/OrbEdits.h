#pragma once
// The edit boxes of the entry-control family: a focus colour (ColorOnFocus
// while focused, back to the previous colour on leaving), a key filter by
// EditType and the input-method rule (number and date boxes type without an
// input method; leaving a text box remembers the one used in ImeName).
// The window's guard sees them through IOrbEditControl: Enter first runs
// OnSelect, and only text kinds take the input method.
//
//   TOrbEdit     plain edit box
//   TOrbDBEdit   edit box bound to a field (DataSource + DataField)
//   TOrbMEdit    mask edit, no EditType; always uses the focus colour

#include "components/EntryBehaviour.h"
#include "components/EntryControl.h"
#include "components/FieldBinding.h"
#include "rights/ChildInterfaces.h"

#include <QLineEdit>

namespace Orb {

class TOrbEdit : public QLineEdit, public StyledEntryControl {
    Q_OBJECT
public:
    explicit TOrbEdit(QWidget *parent = nullptr);

    QColor ColorOnFocus() const { return m_behaviour.ColorOnFocus; }
    void setColorOnFocus(const QColor &c) { m_behaviour.ColorOnFocus = c; }
    bool FocusColorChange() const { return m_behaviour.FocusColorChange; }
    void setFocusColorChange(bool on) { m_behaviour.FocusColorChange = on; }
    TEditTypes EditType() const { return m_behaviour.EditType; }
    void setEditType(TEditTypes type);
    // Raised by windows, not by the control; true when it handled the key.
    TSelectEvent OnSelect;

    bool HandleEnter() override { return RunSelectEvent(OnSelect, this); }
    bool IsStringEdit() const override { return UsesInputMethod(m_behaviour.EditType); }

    EntryKind entryKind() const override { return EntryKind::Edit; }
    QWidget *entryWidget() override { return this; }
    void setEntryReadOnly(bool readOnly) override { setReadOnly(readOnly); }
    void setEntryColors(const QColor &color, const QColor &focus) override;
    // The field's name in the box's messages; empty: its label's text.
    virtual QString fieldCaption() const { return {}; }

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    EntryBehaviour m_behaviour;
};

class TOrbDBEdit : public TOrbEdit {
    Q_OBJECT
public:
    explicit TOrbDBEdit(QWidget *parent = nullptr);
    ~TOrbDBEdit() override;
    void setDataSource(TOrbDataSource *source, const QString &field);
    TOrbDataSource *DataSource() const { return m_binding.source(); }
    QString DataField() const { return m_binding.field(); }

    EntryKind entryKind() const override { return EntryKind::DBEdit; }
    TOrbDataSource *boundSource() const override { return m_binding.source(); }
    QString boundField() const override { return m_binding.field(); }
    void refreshFromField() override;
    QString fieldCaption() const override;

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;

private:
    // Shows why typed text cannot be money, where the cashier looks.
    void showRefusal(const QString &refusal);
    // A money field: true when the key was refused (and the reason shown).
    bool refuseMoneyKey(QKeyEvent *e);
    void showMoney();

    FieldBinding m_binding;
};

class TOrbMEdit : public QLineEdit, public StyledEntryControl {
    Q_OBJECT
public:
    explicit TOrbMEdit(QWidget *parent = nullptr);
    QColor ColorOnFocus() const { return m_behaviour.ColorOnFocus; }
    void setColorOnFocus(const QColor &c) { m_behaviour.ColorOnFocus = c; }
    TSelectEvent OnSelect;

    // Always a text box: it takes the input method.
    bool HandleEnter() override { return RunSelectEvent(OnSelect, this); }

    EntryKind entryKind() const override { return EntryKind::MaskEdit; }
    QWidget *entryWidget() override { return this; }
    void setEntryReadOnly(bool readOnly) override { setReadOnly(readOnly); }
    void setEntryColors(const QColor &color, const QColor &focus) override;

protected:
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;

private:
    EntryBehaviour m_behaviour;
};

} // namespace Orb
