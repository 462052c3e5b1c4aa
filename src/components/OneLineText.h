#pragma once
// One-line edit boxes keep one line and never drop input unseen: a line
// break that arrives by paste, drop or input method becomes a space, and
// text refused because the box is full says so below the box, naming the
// field and its limit.

#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace Orb {

// "\r\n", "\r" and "\n" each become one space.
QString OneLine(const QString &text);

// The message for text refused by a box of the field: maxChars characters,
// or (when maxBytes > 0) that many GBK bytes, a Chinese character taking two.
QString LengthRefusal(const QString &field, int maxChars, int maxBytes);

// The name of a box for its messages: its accessible name, else the text of
// the label it is the buddy of, else its placeholder.
QString EditCaption(const QLineEdit *edit);
// The accessible name of a control, else the text of the label it is the buddy of.
QString ControlCaption(const QWidget *control);

// Keeps the box on one line and shows its length refusals; caption names the
// field in the message (EditCaption when empty).
void KeepOneLine(QLineEdit *edit, std::function<QString()> caption = {});
// The same for the text box of an editable combo box, which takes at most
// maxChars characters and is named by the combo box's own label.
void KeepOneLine(QComboBox *box, int maxChars);

} // namespace Orb
