/*
 * Implements the behaviour shared by entry controls. enter saves the widget's base colour and
 * paints the focus colour, sets the max length by edit type and applies the input-method rule.
 * leave restores the colour and, when the user committed text through an input method, stores that
 * method's name in ImeName for the next enter. filterKey sends each typed character through
 * FilterKey, and filterInputMethod sends the characters that number and date boxes get from an
 * input method through that same filter. Every control shares one input-method name source.
 */
#include "components/EntryBehaviour.h"

#include "data/ErrorTranslation.h"
#include "data/RunTime.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>

namespace Orb {

namespace {

// A function-local static, built on first use and empty until SetInputMethodNameSource gives it a
// function.
std::function<QString()> &NameSource()
{
    static std::function<QString()> source;
    return source;
}

} // namespace

void SetInputMethodNameSource(std::function<QString()> source)
{
    NameSource() = std::move(source);
}

bool RunSelectEvent(const TSelectEvent &onSelect, QObject *control)
{
    if (!onSelect)
        return false;
    bool handled = false;
    const bool ran = Guarded([&] { handled = onSelect(control); }, control);
    return handled || !ran;
}

QString CurrentInputMethodName()
{
    if (NameSource())
        return NameSource()();
    // With no source set, the platform module name from the environment is used, which may be
    // empty.
    return qEnvironmentVariable("QT_IM_MODULE");
}

QColor WidgetColor(const QWidget *w)
{
    return w->palette().color(QPalette::Base);
}

void SetWidgetColor(QWidget *w, const QColor &color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

void EntryBehaviour::applyInputMethod(QWidget *w) const
{
    if (!ImeHandling || RememberOnly)
        return;
    const bool ime = UsesInputMethod(EditType);
    w->setAttribute(Qt::WA_InputMethodEnabled, ime);
    // Boxes that do not use an input method ask for number entry and turn off prediction.
    w->setInputMethodHints(ime ? Qt::ImhNone : Qt::ImhPreferNumbers | Qt::ImhNoPredictiveText);
    // The input method the box opens with (Qt cannot pick one per box; the
    // name is kept on the widget for the platform integration and the tests).
    w->setProperty("ImeName", ime ? ImeName : QString());
}

void EntryBehaviour::enter(QWidget *w, QLineEdit *edit)
{
    if (edit) {
        // 32767 is QLineEdit's default maxLength and is read as no limit (0) before
        // EnteredMaxLength decides. A result of 0 or less leaves the length as it is.
        const int current = edit->maxLength() == 32767 ? 0 : edit->maxLength();
        const int max = EnteredMaxLength(EditType, current);
        if (max > 0)
            edit->setMaxLength(max);
    }
    if (FocusColorChange) {
        // The colour is saved only on the first focus-in, so a second enter does not save the
        // focus colour as the normal one.
        if (!m_entered)
            m_savedColor = WidgetColor(w);
        SetWidgetColor(w, ColorOnFocus);
    }
    m_entered = true;
    applyInputMethod(w);
    m_typedWithInputMethod = false;
}

void EntryBehaviour::leave(QWidget *w)
{
    if (FocusColorChange && m_savedColor.isValid())
        SetWidgetColor(w, m_savedColor);
    m_entered = false;
    // ImeName changes only if text was committed through an input method since enter. An empty
    // name from the source keeps the old one.
    if ((ImeHandling || RememberOnly) && UsesInputMethod(EditType) && m_typedWithInputMethod) {
        const QString name = CurrentInputMethodName();
        if (!name.isEmpty())
            ImeName = name;
    }
    m_typedWithInputMethod = false;
}

void EntryBehaviour::setColors(QWidget *w, const QColor &color, const QColor &focusColor)
{
    // While focused the control keeps its focus colour until it is left.
    SetWidgetColor(w, m_entered && FocusColorChange ? focusColor : color);
    m_savedColor = color;
    ColorOnFocus = focusColor;
}

bool EntryBehaviour::filterKey(QKeyEvent *event, QLineEdit *edit)
{
    const QString t = event->text();
    if (!edit || t.size() != 1 || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar key = t.at(0);
    // Control characters other than backspace and Enter edit rather than type;
    // the desktop sends Delete with the text "\x7f".
    const bool control = key.unicode() < 32 || key.unicode() == 127;
    if (control && key != QChar(8) && key != QChar(13))
        return false;
    const int max = edit->maxLength() == 32767 ? 0 : edit->maxLength();
    // With a selection, FilterKey gets its start and length, since the key replaces it; otherwise
    // it gets the cursor position with length 0.
    const int selStart = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int selLength = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;
    // The locale's decimal separator is passed so number boxes accept it rather than a fixed '.'.
    const QChar dec = QLocale().decimalPoint().at(0);
    const KeyFilterResult r =
        FilterKey(EditType, key, edit->text(), selStart, selLength, max, dec);
    if (r.maxLength != max && r.maxLength > 0)
        edit->setMaxLength(r.maxLength);
    if (!r.accepted) {
        event->accept();
        return true;
    }
    // A replaced character is inserted here and the original key is swallowed, so the box never
    // sees it.
    if (r.character != key) {
        edit->insert(QString(r.character));
        event->accept();
        return true;
    }
    return false;
}

bool EntryBehaviour::filterInputMethod(QInputMethodEvent *event, QLineEdit *edit)
{
    if (!event->commitString().isEmpty())
        m_typedWithInputMethod = true;
    if (UsesInputMethod(EditType) || !edit)
        return false;
    // A number or date box: each committed character goes through the key filter.
    for (QChar c : event->commitString()) {
        // A synthetic key press carries each committed character. Any character filterKey leaves
        // to the box is inserted directly, because this event reaches no widget.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        if (!filterKey(&key, edit))
            edit->insert(QString(c));
    }
    // The commit is always consumed, so the box never takes the commit string itself.
    event->accept();
    return true;
}

} // namespace Orb
