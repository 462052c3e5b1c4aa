/*
 * Keeps one-line edit boxes on one line and reports refused input. KeepOneLine connects the box's
 * textEdited signal to flattening line breaks, and its inputRejected signal to a beep and a
 * tooltip below the box naming the field and its limit. The name comes from the caller's caption
 * function, else the accessible name or buddy label, else the placeholder, else a generic word.
 */
#include "components/OneLineText.h"

#include "components/GbkLimit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

namespace Orb {

QString OneLine(const QString &text)
{
    if (!text.contains(u'\r') && !text.contains(u'\n'))
        return text;
    QString t = text;
    // The pair is replaced first, so "\r\n" gives one space rather than two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t;
}

QString LengthRefusal(const QString &field, int maxChars, int maxBytes)
{
    if (maxBytes > 0)
        return QStringLiteral("“%1”最多只能输入%2个字节（一个汉字占两个字节），超出的内容未输入")
            .arg(field)
            .arg(maxBytes);
    return QStringLiteral("“%1”最多只能输入%2个字符，超出的内容未输入").arg(field).arg(maxChars);
}

QString ControlCaption(const QWidget *control)
{
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    if (const QWidget *window = control->window())
        for (const QLabel *label : window->findChildren<QLabel *>())
            if (label->buddy() == control) {
                QString t = label->text();
                t.remove(u'&');
                // Trailing full-width or ASCII colons are dropped, so a label "Name:" gives
                // "Name".
                while (t.endsWith(u'：') || t.endsWith(u':'))
                    t.chop(1);
                return t.trimmed();
            }
    return {};
}

QString EditCaption(const QLineEdit *edit)
{
    const QString caption = ControlCaption(edit);
    return caption.isEmpty() ? edit->placeholderText() : caption;
}

namespace {

// Replaces line breaks that reached the text, keeping the cursor where the
// user left it (a "\r\n" shrinks to one character).
void FlattenLineBreaks(QLineEdit *edit)
{
    const QString text = edit->text();
    const QString flat = OneLine(text);
    if (flat == text)
        return;
    // The cursor is mapped by flattening only the text before it. With "ab\r\n" before the cursor,
    // position 4 becomes 3.
    const int cursor = int(OneLine(text.left(edit->cursorPosition())).size());
    edit->setText(flat);
    edit->setCursorPosition(cursor);
}

// QLineEdit refuses for three reasons: the maximum length, a byte-limit
// validator and other validators. Only the first two are about length.
void ShowLengthRefusal(QLineEdit *edit, const std::function<QString()> &caption)
{
    const auto *bytes = qobject_cast<const GbkLengthValidator *>(edit->validator());
    // A box at its maximum length is full. Otherwise the refusal counts as a length refusal only
    // when a byte-limit validator is set; any other refusal shows nothing.
    const bool full = edit->text().size() >= edit->maxLength();
    if (!bytes && !full)
        return;
    QString field = caption ? caption() : QString();
    if (field.isEmpty())
        field = EditCaption(edit);
    if (field.isEmpty())
        field = QStringLiteral("此栏");
    const QString message =
        LengthRefusal(field, edit->maxLength(), bytes && !full ? bytes->maxBytes() : 0);
    QApplication::beep();
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), message, edit);
}

} // namespace

void KeepOneLine(QLineEdit *edit, std::function<QString()> caption)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { FlattenLineBreaks(edit); });
    QObject::connect(edit, &QLineEdit::inputRejected, edit,
                     [edit, caption] { ShowLengthRefusal(edit, caption); });
}

void KeepOneLine(QComboBox *box, int maxChars)
{
    QLineEdit *edit = box->lineEdit();
    if (!edit)
        return;
    edit->setMaxLength(maxChars);
    KeepOneLine(edit, [box] { return ControlCaption(box); });
}

} // namespace Orb
