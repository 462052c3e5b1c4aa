#pragma once
// 现金盘点窗口: the cash box of a cash account counted by denomination, the
// total beside the book balance (verified, and with the unverified entries),
// the difference, who counted and who supervised; confirming stores the
// count and books the difference, 打印 prints the 现金盘点表 of a stored
// count, 面额 edits the list of denominations.

#include "forms/OrbAppForm.h"

#include "cashday/CashCount.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace Orb {

// 面额设置: the denominations, their names and values; OK saves the list.
class TDenominationDialog : public QDialog {
    Q_OBJECT
public:
    explicit TDenominationDialog(QWidget *parent);
    QTableWidget *DBGrid1;
    void accept() override;
};

class TCashCountForm : public TOrbAppForm {
    Q_OBJECT
public:
    explicit TCashCountForm(QWidget *owner = nullptr);

    QComboBox *ComboBoxAccount;   // the cash accounts
    QDateEdit *DateEditCount;     // 盘点日期
    QLineEdit *EditCounter;       // 盘点人
    QLineEdit *EditSupervisor;    // 监盘人
    QLineEdit *EditNote;          // 备注
    QTableWidget *DBGrid1;        // denominations and quantities
    QTableWidget *DBGrid2;        // the stored counts of the day
    QLabel *LabelCounted;
    QLabel *LabelBook;
    QLabel *LabelBookAll;
    QLabel *LabelDifference;
    QToolButton *button_denominations;

    // Opens on this account (when it is a cash account).
    void SelectAccount(const QString &accountId);
    // The quantities typed, by row of DBGrid1.
    QList<CountLine> Lines() const;
    // Book balances and stored counts of the chosen account and day.
    void Reload();

private:
    void loadDenominations();
    void recompute();
    void confirm();
    void printCount();
    void editDenominations();

    QList<Denomination> m_denominations;
    std::optional<CashBookBalance> m_book;
    QList<StoredCashCount> m_counts;
    bool m_filling = false;
};

void RegisterCashCountWindows();

} // namespace Orb
