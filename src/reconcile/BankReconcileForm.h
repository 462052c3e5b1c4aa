#pragma once
// 银行对账窗口: one bank account's verified entries and imported statement
// lines side by side (the open ones only, or all with their matches), the
// statement imported from a bank's file, matched automatically within ±N
// days or by hand, the live 余额调节表 at the statement date, printed through
// the print-table window, and the reconciliation closed (结账) or the latest reopened (反结账, a
// right of its own).

#include "forms/OrbAppForm.h"
#include "forms/ReasonDialog.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class QTableWidget;

namespace Orb {

// 反结账: asks for the reason; OK is refused while it is empty.
class TBankReopenDialog : public TReasonDialog {
    Q_OBJECT
public:
    TBankReopenDialog(const QString &accountName, const QDate &date, QWidget *parent);
};

// 期初未达账项: one opening item of the account, its class (which side
// booked it and which way), date, amount and text; OK is refused while the
// amount is not an exact amount above zero.
class TBankOpeningDialog : public QDialog {
    Q_OBJECT
public:
    TBankOpeningDialog(const QString &accountName, const QDate &date, QWidget *parent);
    QComboBox *ComboBoxClass;
    QDateEdit *DateEditItem;
    QLineEdit *EditAmount;
    QLineEdit *EditText;
    void accept() override;
};

// 对账记录: the account's reconciliations, the latest first (statement date,
// bank balance, book balance, who closed it and when, its status); 重印
// prints the selected one through the print-table window from what was kept
// when it was closed.
class TBankHistoryDialog : public QDialog {
    Q_OBJECT
public:
    TBankHistoryDialog(const QString &accountId, const QString &accountName, QWidget *parent);
    QTableWidget *GridHistory;

private:
    void reprint();
    QList<int> m_ids;
};

// 对账单格式: a layout for a statement file no known profile fits. The
// header row is chosen by its number, each field by a column of that row,
// with the date format and the sign convention; the first rows below the
// header are previewed, and OK saves the layout under its name.
class TBankProfileDialog : public QDialog {
    Q_OBJECT
public:
    TBankProfileDialog(const QList<QStringList> &rows, QWidget *parent);
    QLineEdit *EditName;
    QSpinBox *SpinBoxHeader;        // 标题行 (from 1)
    QComboBox *ComboBoxSign;        // 借方/贷方两列, 金额加借贷标志, 带正负号的金额
    QLineEdit *EditDateFormat;      // empty: the usual forms are all read
    QTableWidget *GridPreview;
    QComboBox *Column(const QString &field) const;   // 日期, 时间, 流水号, 借方金额, 贷方金额, 金额, 借贷标志, 余额, 对方户名, 对方账号, 摘要, 用途
    void accept() override;

private:
    void fillColumns();
    QList<QStringList> m_rows;
    QList<QPair<QString, QComboBox *>> m_columns;
};

class TBankReconcileForm : public TOrbAppForm {
    Q_OBJECT
public:
    explicit TBankReconcileForm(QWidget *owner = nullptr);

    QComboBox *ComboBoxAccount;
    QDateEdit *DateEditStatement;   // 对账日期
    QSpinBox *SpinBoxDays;          // 自动对账的日期范围 ±N 天
    QCheckBox *CheckBoxOpenOnly;    // 只显示未达账项
    QTableView *DBGrid1;          // 企业日记账 (verified entries)
    QTableView *DBGrid2;          // 银行对账单 (statement lines)
    QTableView *DBGrid3;          // 余额调节表
    QLabel *LabelBalance;           // whether the adjusted balances agree
    QToolButton *button_auto;       // 自动对账
    QToolButton *button_reopen;     // 反结账
    QToolButton *button_opening;    // 期初未达账项
    QToolButton *button_clear;      // 自动清账
    QToolButton *button_history;    // 对账记录
    QToolButton *button_profile;    // 对账单格式

    void Reload();
    QString CurrentAccount() const;

private:
    void importStatement();
    void autoMatch();
    void addOpeningItem();
    void autoClear();
    void showHistory();
    void layOutProfile();
    void matchByHand();
    void unmatch();
    void printStatement();
    void closeReconciliation();
    void reopenReconciliation();
};

void RegisterBankReconcileWindows();

} // namespace Orb
