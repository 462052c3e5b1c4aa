/*
 * Implements the entry edit boxes. TOrbEdit passes focus, key and input-method events to its
 * EntryBehaviour before QLineEdit sees them. TOrbDBEdit adds a FieldBinding: the text is written
 * to the field on every edit and again on focus out, and refreshFromField reads the field back
 * unless the binding is in the middle of a write. Money fields take their own path: showMoney
 * chooses the text to show, and refuseMoneyKey and inputMethodEvent check each typed or committed
 * character before it reaches QLineEdit. TOrbMEdit repeats the focus handling without a key
 * filter.
 */
#include "components/OrbEdits.h"

#include "components/GbkLimit.h"
#include "components/OneLineText.h"
#include "components/MoneyEdit.h"
#include "components/OrbQueryUnit.h"
#include "components/OrbDataSource.h"
#include "data/ErrorTranslation.h"

#include <QApplication>
#include <QFocusEvent>
#include <QToolTip>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace Orb {

// --- TOrbEdit ------------------------------------------------------------------

TOrbEdit::TOrbEdit(QWidget *parent) : QLineEdit(parent)
{
    m_behaviour.applyInputMethod(this);
    // The caption is fetched through a lambda rather than now, because inside this constructor the
    // virtual fieldCaption would still resolve to TOrbEdit's empty version.
    KeepOneLine(this, [this] { return fieldCaption(); });
}

void TOrbEdit::setEditType(TEditTypes type)
{
    m_behaviour.EditType = type;
    // Applied again because the input-method rule depends on EditType.
    m_behaviour.applyInputMethod(this);
    if (type == etInteger || type == etFloat)
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TOrbEdit::setEntryColors(const QColor &color, const QColor &focus)
{
    m_behaviour.setColors(this, color, focus);
}

void TOrbEdit::focusInEvent(QFocusEvent *e)
{
    m_behaviour.enter(this, this);
    QLineEdit::focusInEvent(e);
}

void TOrbEdit::focusOutEvent(QFocusEvent *e)
{
    m_behaviour.leave(this);
    QLineEdit::focusOutEvent(e);
}

void TOrbEdit::keyPressEvent(QKeyEvent *e)
{
    // Read-only boxes skip the filter. A true result from filterKey means the key was used up, so
    // QLineEdit never receives it.
    if (!isReadOnly() && m_behaviour.filterKey(e, this))
        return;
    QLineEdit::keyPressEvent(e);
}

void TOrbEdit::inputMethodEvent(QInputMethodEvent *e)
{
    if (!isReadOnly() && m_behaviour.filterInputMethod(e, this))
        return;
    QLineEdit::inputMethodEvent(e);
}

// --- TOrbDBEdit ------------------------------------------------------------------

TOrbDBEdit::TOrbDBEdit(QWidget *parent) : TOrbEdit(parent)
{
    // Typed text goes into the record at once, so a save by key while the
    // box still has the focus stores what was typed. The text is read back
    // rather than taken from the signal: a pasted line break is already a space.
    connect(this, &QLineEdit::textEdited, this, [this] {
        Guarded([&] { m_binding.write(text()); });
    });
}

QString TOrbDBEdit::fieldCaption() const
{
    // Without a query or a field name the caption stays empty, and the box falls back to its
    // label's text.
    if (TOrbQuery *q = m_binding.query(); q && !m_binding.field().isEmpty())
        return FieldCaption(*q, m_binding.field());
    return {};
}

TOrbDBEdit::~TOrbDBEdit()
{
    m_binding.unbind();
}

void TOrbDBEdit::setDataSource(TOrbDataSource *source, const QString &field)
{
    m_binding.bind(this, source, field);
    // The field's current value is shown at once instead of waiting for the next change.
    refreshFromField();
}

void TOrbDBEdit::refreshFromField()
{
    // While the binding is writing, no read-back replaces the text being written.
    if (m_binding.writing())
        return;
    m_binding.settle();
    LimitToField(this, m_binding);
    if (m_binding.moneyField()) {
        showMoney();
        return;
    }
    const QString t = m_binding.text();
    // The texts are compared first because setText moves the cursor and clears QLineEdit's undo
    // history even when the text is the same.
    if (t != text())
        setText(t);
}

// Money reads as money; while the cashier types, the plain digits, left as
// typed while they still name the field's amount.
void TOrbDBEdit::showMoney()
{
    const TOrbField *f = m_binding.moneyField();
    setMaxLength(kMoneyEditLength);
    const QVariant v = m_binding.value();
    // Typing means focused and editable; only then does the box show the plain digits.
    const bool typing = hasFocus() && !isReadOnly();
    // If the text as typed already parses to the same cents as the stored value, it is left alone
    // instead of being rewritten under the cashier. A value held as a string skips this check.
    if (typing && v.isValid() && v.typeId() != QMetaType::QString) {
        const MoneyInput shown = ParseMoney(text(), f->name, MoneySign::MayBeNegative);
        if (shown.cents && *shown.cents == CentsOf(v.toDouble()))
            return;
    }
    const QString t = MoneyEditText(v, typing);
    if (t != text())
        setText(t);
}

void TOrbDBEdit::focusInEvent(QFocusEvent *e)
{
    TOrbEdit::focusInEvent(e);
    // An editable money box switches to its typing form and selects everything, so the first key
    // replaces the whole amount.
    if (m_binding.moneyField() && !isReadOnly()) {
        showMoney();
        selectAll();
    }
}

void TOrbDBEdit::focusOutEvent(QFocusEvent *e)
{
    // The typed text reaches the record and is settled before the behaviour's leave runs. The
    // money form is redrawn last, from the stored value.
    Guarded([&] { m_binding.write(text()); });
    m_binding.settle();
    TOrbEdit::focusOutEvent(e);
    if (m_binding.moneyField())
        showMoney();
}

bool TOrbDBEdit::refuseMoneyKey(QKeyEvent *e)
{
    const TOrbField *f = m_binding.moneyField();
    const QString typed = e->text();
    // Only single-character text without Ctrl or Alt is checked. Navigation keys have empty text,
    // so they pass, as do shortcuts.
    if (!f || isReadOnly() || typed.size() != 1
        || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString refusal = MoneyKeyRefusal(FieldCaption(*m_binding.query(), f->name), typed.at(0));
    if (refusal.isEmpty())
        return false;
    showRefusal(refusal);
    e->accept();
    return true;
}

// A refused key never vanishes unseen: the box beeps and says why below it.
void TOrbDBEdit::showRefusal(const QString &refusal)
{
    QApplication::beep();
    QToolTip::showText(mapToGlobal(QPoint(0, height())), refusal, this);
}

void TOrbDBEdit::inputMethodEvent(QInputMethodEvent *e)
{
    const TOrbField *f = m_binding.moneyField();
    if (!f || isReadOnly()) {
        TOrbEdit::inputMethodEvent(e);
        return;
    }
    // Every committed character is checked, and one refusal drops the whole commit.
    for (const QChar c : e->commitString()) {
        const QString refusal = MoneyKeyRefusal(FieldCaption(*m_binding.query(), f->name), c);
        if (!refusal.isEmpty()) {
            showRefusal(refusal);
            e->accept();
            return;
        }
    }
    // QLineEdit is called directly, so TOrbEdit's EditType input-method filter does not apply to
    // money.
    QLineEdit::inputMethodEvent(e);
}

void TOrbDBEdit::keyPressEvent(QKeyEvent *e)
{
    // Escape puts back the field's earlier value and reloads the text. The event is then ignored,
    // so it still travels on to the parent widget.
    if (e->key() == Qt::Key_Escape && m_binding.canModify()) {
        Guarded([&] { m_binding.restore(); });
        refreshFromField();
        e->ignore();
        return;
    }
    // Cut and paste are swallowed whenever the field cannot be modified, even if the box itself is
    // not read-only.
    if ((e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste))
        && !m_binding.canModify()) {
        e->accept();
        return;
    }
    if (m_binding.moneyField() && !isReadOnly()) {
        // Money has its own key rule: "80,000.50" needs a comma and a point.
        if (!refuseMoneyKey(e))
            QLineEdit::keyPressEvent(e);
        return;
    }
    TOrbEdit::keyPressEvent(e);
}

// --- TOrbMEdit ---------------------------------------------------------------------

TOrbMEdit::TOrbMEdit(QWidget *parent) : QLineEdit(parent)
{
    m_behaviour.applyInputMethod(this);
    KeepOneLine(this);
}

void TOrbMEdit::setEntryColors(const QColor &color, const QColor &focus)
{
    m_behaviour.setColors(this, color, focus);
}

void TOrbMEdit::focusInEvent(QFocusEvent *e)
{
    m_behaviour.enter(this, nullptr);
    QLineEdit::focusInEvent(e);
}

void TOrbMEdit::focusOutEvent(QFocusEvent *e)
{
    m_behaviour.leave(this);
    QLineEdit::focusOutEvent(e);
}

void TOrbMEdit::inputMethodEvent(QInputMethodEvent *e)
{
    // Unlike TOrbEdit, the filter's result is not used: QLineEdit always receives the event,
    // read-only or not.
    m_behaviour.filterInputMethod(e, this);
    QLineEdit::inputMethodEvent(e);
}

} // namespace Orb
