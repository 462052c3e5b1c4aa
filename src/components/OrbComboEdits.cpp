/*
 * Implements edit boxes with a button at their right edge. TOrbCustomComboEdit places a
 * TEditButton inside the edit, reserves its width as a right text margin, and sizes it from the
 * glyph kind. It raises OnButtonClick on a click or on ClickKey, and without DirectInput no text
 * can be typed. DBComboEditBinding holds the field logic the data-bound variants share: Escape
 * restores the field, leaving writes the text, and refresh copies the field's text into the box.
 * The L variants show a caption button instead of a glyph.
 */
#include "components/OrbComboEdits.h"

#include "components/GbkLimit.h"
#include "components/OrbDataSource.h"
#include "data/ErrorTranslation.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace Orb {

// --- TEditButton -------------------------------------------------------------------

TEditButton::TEditButton(QWidget *parent) : QToolButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
}

void TEditButton::paintEvent(QPaintEvent *e)
{
    QToolButton::paintEvent(e);
    QPainter p(this);
    // Two vertical lines at the button's left edge, in the button and light colors, separate it
    // from the text beside it.
    p.setPen(palette().color(QPalette::Button));
    p.drawLine(0, 0, 0, height() - 1);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(1, 0, 1, height() - 1);
}

// --- TOrbCustomComboEdit ---------------------------------------------------------------

TOrbCustomComboEdit::TOrbCustomComboEdit(QWidget *parent)
    : TOrbEdit(parent), ClickKey(QKeySequence(Qt::ALT | Qt::Key_Down)),
      m_button(new TEditButton(this))
{
    m_button->setObjectName(QStringLiteral("EditButton"));
    m_button->resize(21, 17);
    setFixedHeight(21);
    connect(m_button, &QToolButton::clicked, this, [this] { Guarded([this] { ButtonClick(); }); });
    updateGlyph();
    placeButton();
}

QString TOrbCustomComboEdit::ButtonCaption() const { return m_button->text(); }
void TOrbCustomComboEdit::setButtonCaption(const QString &c) { m_button->setText(c); }
QString TOrbCustomComboEdit::ButtonHint() const { return m_button->toolTip(); }
void TOrbCustomComboEdit::setButtonHint(const QString &h) { m_button->setToolTip(h); }
bool TOrbCustomComboEdit::ButtonEnabled() const { return m_button->isEnabled(); }
void TOrbCustomComboEdit::setButtonEnabled(bool on) { m_button->setEnabled(on); }
bool TOrbCustomComboEdit::ButtonVisible() const { return !m_button->isHidden(); }

void TOrbCustomComboEdit::setButtonVisible(bool on)
{
    m_button->setVisible(on);
    placeButton();
}

void TOrbCustomComboEdit::setButtonWidth(int width)
{
    m_buttonWidth = qMax(0, width);
    placeButton();
}

void TOrbCustomComboEdit::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    updateGlyph();
}

void TOrbCustomComboEdit::setNumGlyphs(int n)
{
    m_numGlyphs = qMax(1, n);
    updateGlyph();
}

void TOrbCustomComboEdit::setGlyphKind(TGlyphKind kind)
{
    m_glyphKind = kind;
    updateGlyph();
}

void TOrbCustomComboEdit::updateGlyph()
{
    switch (m_glyphKind) {
    case gkDefault:
        if (!m_glyph.isNull())
            m_buttonWidth = qMax(m_buttonWidth, m_glyph.width() / m_numGlyphs + 6);
        m_button->setArrowType(Qt::NoArrow);
        m_button->setIcon(m_glyph.isNull() ? QIcon() : QIcon(m_glyph));
        break;
    case gkDropDown:
        // The drop-down arrow takes the style's scroll-bar width, replacing any width set before.
        m_buttonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        m_button->setIcon(QIcon());
        m_button->setArrowType(Qt::DownArrow);
        break;
    case gkEllipsis:
        m_button->setIcon(QIcon());
        m_button->setArrowType(Qt::NoArrow);
        // The ellipsis keeps any caption already set. gkEllipsis and gkCustom leave m_buttonWidth
        // as it stands.
        if (m_button->text().isEmpty())
            m_button->setText(QStringLiteral("..."));
        break;
    case gkCustom:
        m_button->setArrowType(Qt::NoArrow);
        m_button->setIcon(m_glyph.isNull() ? QIcon() : QIcon(m_glyph));
        break;
    }
    placeButton();
}

void TOrbCustomComboEdit::placeButton()
{
    // A hidden button takes no width. A shown one sits 2 pixels inside the right and top edges and
    // is at least 17 high, and the right text margin keeps the text out from under it.
    const int w = m_button->isHidden() ? 0 : m_buttonWidth;
    m_button->setGeometry(width() - w - 2, 2, w, qMax(17, height() - 4));
    setTextMargins(0, 0, w, 0);
}

void TOrbCustomComboEdit::resizeEvent(QResizeEvent *e)
{
    TOrbEdit::resizeEvent(e);
    placeButton();
}

void TOrbCustomComboEdit::ButtonClick()
{
    if (OnButtonClick)
        OnButtonClick(this);
}

void TOrbCustomComboEdit::keyPressEvent(QKeyEvent *e)
{
    const QKeyCombination pressed = e->keyCombination();
    // ClickKey acts only while the button has width, and only the first key of the sequence is
    // compared, so by default Alt+Down clicks.
    if (!ClickKey.isEmpty() && m_buttonWidth > 0 && ClickKey[0] == pressed) {
        e->accept();
        Guarded([this] { ButtonClick(); });
        return;
    }
    // Without DirectInput, keys that produce text are swallowed. Return, Enter, Escape and keys
    // without text, such as arrows, go on to TOrbEdit.
    if (!DirectInput && !e->text().isEmpty() && e->key() != Qt::Key_Return
        && e->key() != Qt::Key_Enter && e->key() != Qt::Key_Escape) {
        e->accept();
        return;
    }
    TOrbEdit::keyPressEvent(e);
}

void TOrbCustomComboEdit::inputMethodEvent(QInputMethodEvent *e)
{
    // Without DirectInput, input-method text is dropped as well, so composed text cannot enter
    // either.
    if (!DirectInput) {
        e->accept();
        return;
    }
    TOrbEdit::inputMethodEvent(e);
}

// --- data-aware combo edits -------------------------------------------------------------

bool DBComboEditBinding::dbKey(QLineEdit *edit, QKeyEvent *e)
{
    // Escape restores the field only when it may be modified, then refreshes the box. The event is
    // ignored so it still reaches the parent, for example a dialog.
    if (e->key() == Qt::Key_Escape && m_binding.canModify()) {
        Guarded([&] { m_binding.restore(); });
        dbRefresh(edit);
        e->ignore();
        return true;
    }
    // Cut and paste are swallowed when the field cannot be modified. Returning false lets every
    // other key take the edit's normal path.
    if ((e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste))
        && !m_binding.canModify()) {
        e->accept();
        return true;
    }
    return false;
}

void DBComboEditBinding::dbLeave(QLineEdit *edit)
{
    Guarded([&] { m_binding.write(edit->text()); });
    m_binding.settle();
}

void DBComboEditBinding::dbRefresh(QLineEdit *edit)
{
    // A refresh raised by the box's own write is skipped, so the typed text and cursor stay as
    // they are.
    if (m_binding.writing())
        return;
    m_binding.settle();
    LimitToField(edit, m_binding);
    const QString t = m_binding.text();
    // setText runs only on a difference, since it clears the undo history and moves the cursor to
    // the end.
    if (t != edit->text())
        edit->setText(t);
}

static void WriteAsTyped(QLineEdit *edit, FieldBinding *binding)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, binding](const QString &t) {
        // Each text change is written while the box has focus or the field may be modified. A
        // setText on an unfocused box whose field cannot be modified writes nothing.
        if (edit->hasFocus() || binding->canModify())
            Guarded([&] { binding->write(t); });
    });
}

TOrbDBComboEdit::TOrbDBComboEdit(QWidget *parent) : TOrbCustomComboEdit(parent)
{
    WriteAsTyped(this, &m_binding);
}

TOrbDBComboEdit::~TOrbDBComboEdit() { m_binding.unbind(); }

void TOrbDBComboEdit::setDataSource(TOrbDataSource *source, const QString &field)
{
    m_binding.bind(this, source, field);
    dbRefresh(this);
}

void TOrbDBComboEdit::keyPressEvent(QKeyEvent *e)
{
    if (!dbKey(this, e))
        TOrbCustomComboEdit::keyPressEvent(e);
}

void TOrbDBComboEdit::focusOutEvent(QFocusEvent *e)
{
    dbLeave(this);
    TOrbCustomComboEdit::focusOutEvent(e);
}

// --- caption-button variants ---------------------------------------------------------------

TOrbLCustomComboEdit::TOrbLCustomComboEdit(QWidget *parent) : TOrbCustomComboEdit(parent)
{
    // The caption variant has no click key and turns ImeHandling off, letting the input method
    // through with no hints.
    ClickKey = QKeySequence();
    m_behaviour.ImeHandling = false;
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setInputMethodHints(Qt::ImhNone);
    m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_button->setAutoRaise(false);
}

QFont TOrbLCustomComboEdit::ButtonFont() const { return m_button->font(); }
void TOrbLCustomComboEdit::setButtonFont(const QFont &f) { m_button->setFont(f); }
QColor TOrbLCustomComboEdit::ButtonColor() const
{
    return m_button->palette().color(QPalette::Button);
}

void TOrbLCustomComboEdit::setButtonColor(const QColor &c)
{
    QPalette p = m_button->palette();
    p.setColor(QPalette::Button, c);
    m_button->setPalette(p);
    m_button->setAutoFillBackground(true);
}

TOrbLDBComboEdit::TOrbLDBComboEdit(QWidget *parent) : TOrbLCustomComboEdit(parent)
{
    WriteAsTyped(this, &m_binding);
}

TOrbLDBComboEdit::~TOrbLDBComboEdit() { m_binding.unbind(); }

void TOrbLDBComboEdit::setDataSource(TOrbDataSource *source, const QString &field)
{
    m_binding.bind(this, source, field);
    dbRefresh(this);
}

void TOrbLDBComboEdit::keyPressEvent(QKeyEvent *e)
{
    // The binding handles Escape, cut and paste first; other keys go to the caption-button edit.
    if (!dbKey(this, e))
        TOrbLCustomComboEdit::keyPressEvent(e);
}

void TOrbLDBComboEdit::focusOutEvent(QFocusEvent *e)
{
    dbLeave(this);
    TOrbLCustomComboEdit::focusOutEvent(e);
}

} // namespace Orb
