#pragma once
// Text columns are measured in GBK bytes (a Chinese character takes two), so
// a box bound to one limits what can be typed, pasted or committed by an
// input method to the column's width in bytes, not in characters.

#include <QValidator>

class QLineEdit;

namespace Orb {

class FieldBinding;

class GbkLengthValidator : public QValidator {
    Q_OBJECT
public:
    GbkLengthValidator(int maxBytes, QObject *parent);
    int maxBytes() const { return m_maxBytes; }
    State validate(QString &input, int &pos) const override;
    // Cuts a longer text (set by program) at the last whole character that fits.
    void fixup(QString &input) const override;

private:
    int m_maxBytes;
};

// Gives the edit the byte limit of its bound text field; none for other fields.
void LimitToField(QLineEdit *edit, const FieldBinding &binding);

} // namespace Orb
