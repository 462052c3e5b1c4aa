#pragma once
// The modal editors of one ledger row, on the ledger window's day or month
// query: 资金账号日结账录入编辑窗口 and 资金账号月结账录入编辑窗口. The closing
// balance follows every change of the three amounts; verifying a row writes
// its status only (nothing is posted).

#include "cashier/LedgerRules.h"
#include "forms/OrbBasePopEditShowForm.h"

class QGridLayout;
class QLabel;

namespace Orb {

class TOrbDBEdit;
class TOrbDBComboEdit;
class TSelectMonthForm;

class TLedgerRowEditor : public TOrbBasePopEditShowForm {
    Q_OBJECT
public:
    enum Mode { Browse, Add, Edit };

    // Handed over by the ledger window before showing.
    Mode StartMode = Browse;
    QString AccountID;     // empty or 'G001': the account is picked on add
    QString AccountName;

    QLabel *Label24;
    QLabel *Panel3;
    TOrbDBEdit *OrbDBEdit3;    // brought forward
    TOrbDBEdit *OrbDBEdit10;   // in
    TOrbDBEdit *OrbDBEdit1;    // out
    TOrbDBEdit *OrbDBEdit2;    // closing
    TOrbDBEdit *OrbDBEdit15;   // note

    void AddClick() override;
    void OkClick() override;
    void DeleteClick() override;
    void CancelClick() override;
    void SaveClick() override;
    void FirstClick() override;
    void PriorClick() override;
    void NextClick() override;
    void LastClick() override;

protected:
    TLedgerRowEditor(LedgerMode mode, QWidget *owner);
    void showEvent(QShowEvent *event) override;
    // The period's inputs go into rows 0.. of the grid, the amounts below them.
    QGridLayout *Grid() const { return m_grid; }
    TOrbDBComboEdit *DateEdit(const char *name, const QString &field);
    void AddRow(int row, const char *caption, QWidget *input);
    void AddAmounts(int firstRow, const char *prior, const char *into, const char *out,
                    const char *closing);
    virtual QWidget *FirstInput() const = 0;

private:
    void start();
    void refresh();
    void recompute();
    bool chooseAccount();
    void pickDate(TOrbDBComboEdit *edit, const QString &field);

    LedgerMode m_mode;
    QGridLayout *m_grid;
    bool m_started = false;
};

class TEditIntoOutMoneyDayForm : public TLedgerRowEditor {
    Q_OBJECT
public:
    explicit TEditIntoOutMoneyDayForm(QWidget *owner = nullptr);
    TOrbDBComboEdit *OrbDBComboEdit1;   // the day

protected:
    QWidget *FirstInput() const override;
};

class TEditIntoOutMoneyMonthForm : public TLedgerRowEditor {
    Q_OBJECT
public:
    explicit TEditIntoOutMoneyMonthForm(QWidget *owner = nullptr);
    TSelectMonthForm *MonthPicker = nullptr;   // the ledger window's; made when not handed over
    TOrbDBComboEdit *OrbDBComboEdit8;   // the month label
    TOrbDBComboEdit *OrbDBComboEdit1;   // first date
    TOrbDBComboEdit *OrbDBComboEdit2;   // last date

protected:
    QWidget *FirstInput() const override;

private:
    void pickMonth();
};

} // namespace Orb
