#pragma once
// The journal entries behind a row of another window, in a modal list that
// follows that window's current row: 单位收支明细记录窗口 behind a ledger row
// (the verified entries of its account and day or date range) and
// 资金借贷明细显示窗口 behind a statistics row (the entries of its type's
// subtree under the statistics' find condition).

#include "cashier/LedgerRules.h"
#include "cashier/MoneyFieldLayout.h"
#include "forms/OrbAppPopForm.h"

class QLabel;

namespace Orb {

class TSelectShowIntoOutMoneyForm : public TOrbAppPopForm {
    Q_OBJECT
public:
    TOrbQuery *Source = nullptr;       // its current row decides the list
    TExcelFieldArray SourcePrintFields;

    QLabel *Label24;
    QPushButton *button1_first;
    QPushButton *button1_prior;
    QPushButton *button1_next;
    QPushButton *button1_last;

    const JournalLayout &Layout() const { return m_layout; }
    void ReadList();

protected:
    explicit TSelectShowIntoOutMoneyForm(QWidget *owner);
    void FirstShow() override;
    // The condition of the entries behind the current row, and what the label says.
    virtual QString ListCondition() const = 0;
    virtual QString ListCaption() const = 0;
    void PrintList(const QString &caption, const QString &detailPath,
                   const QString &excelName);

private:
    void move(int step);

    JournalLayout m_layout;
};

class TSelectShowIntoOutMoneyAccountForm : public TSelectShowIntoOutMoneyForm {
    Q_OBJECT
public:
    explicit TSelectShowIntoOutMoneyAccountForm(QWidget *owner = nullptr);
    LedgerMode Mode = LedgerMode::Day;
    void PrintClick() override;

protected:
    QString ListCondition() const override;
    QString ListCaption() const override;
};

class TSelectShowIntoOutMoneyDetailForm : public TSelectShowIntoOutMoneyForm {
    Q_OBJECT
public:
    explicit TSelectShowIntoOutMoneyDetailForm(QWidget *owner = nullptr);
    QString FindCondition;   // the statistics' own
    QString FindLabel;       // the statistics' label text
    void PrintClick() override;

protected:
    QString ListCondition() const override;
    QString ListCaption() const override;
};

} // namespace Orb
