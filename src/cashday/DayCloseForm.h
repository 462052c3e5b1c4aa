#pragma once
// 日结窗口: every fund account with its latest closed day, closing one account
// or all of them up to a date (日结), reopening an account's latest closed day
// with a reason (反日结, a right of its own) and the list of reopenings.

#include "forms/OrbAppForm.h"
#include "forms/ReasonDialog.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace Orb {

// 反日结: asks for the reason; OK is refused while it is empty.
class TDayReopenDialog : public TReasonDialog {
    Q_OBJECT
public:
    TDayReopenDialog(const QString &accountName, const QDate &day, QWidget *parent);
};

class TDayCloseForm : public TOrbAppForm {
    Q_OBJECT
public:
    explicit TDayCloseForm(QWidget *owner = nullptr);

    QComboBox *ComboBoxAccount;   // 全部资金账号 or one account
    QDateEdit *DateEditClose;     // 日结至
    QTableWidget *DBGrid1;        // the accounts
    QTableWidget *DBGrid2;        // the reopenings
    QToolButton *button_reopen;   // 反日结

    void Reload();
    // The account of the selected row of DBGrid1, or empty text.
    QString CurrentAccount() const;

private:
    void closeDays();
    void reopenDay();
    // Opens the journal on the day's unverified entries when the user wants.
    void offerUnverified(const QString &accountId, const QString &name, const QDate &day);
};

void RegisterDayCloseWindows();

} // namespace Orb
