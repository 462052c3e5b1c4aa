#pragma once
// A question for the reason of an undoing (反日结, 反结账): what is undone in
// a label, the reason in a line of at most 80 characters; OK is refused
// while the reason is empty.

#include <QDialog>

class QLineEdit;

namespace Orb {

struct ReasonTexts {
    QString objectName;   // the dialog's, for scripts and the help
    QString title;
    QString labelName;    // the label saying what is undone
    QString what;
    QString caption;      // over the reason
    QString missing;      // the refusal of an empty reason
};

class TReasonDialog : public QDialog {
    Q_OBJECT
public:
    TReasonDialog(const ReasonTexts &texts, QWidget *parent);
    QLineEdit *EditReason;
    QString Reason() const;
    void accept() override;

private:
    QString m_missing;
};

} // namespace Orb
