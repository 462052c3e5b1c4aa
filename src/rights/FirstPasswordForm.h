#pragma once
// Asked right after the logon of a user whose password was given by the
// administrator: the user sets a password of their own before going on.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace Orb {

class TFirstPasswordForm : public QDialog {
    Q_OBJECT
public:
    TFirstPasswordForm(const QString &userId, const QString &givenPassword,
                       QWidget *parent = nullptr);

    QLineEdit *OrbEdit1 = nullptr;   // new password
    QLineEdit *OrbEdit2 = nullptr;   // the same again
    QPushButton *Button_ok = nullptr;
    QPushButton *Button_Close = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void okClick();

    QString m_userId;
    QString m_given;
};

} // namespace Orb
