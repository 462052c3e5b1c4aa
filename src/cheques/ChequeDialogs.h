#pragma once
// The small windows of the cheque register: registering a book, the row
// editor that issues or reimburses a leaf, and the void reason. Each
// validates in accept() and stays open on a refusal.

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;

namespace Orb {

class TChequeBookForm : public QDialog {
    Q_OBJECT
public:
    TChequeBookForm(const QString &accountId, QWidget *parent);
    QComboBox *ComboBoxType;
    QLineEdit *EditFirstNumber;
    QSpinBox *SpinLeaves;
    QLineEdit *EditBank;
    QLineEdit *EditBankAccount;
    void accept() override;

private:
    QString m_accountId;
};

// Issues an unused leaf (待领用) or records the reimbursement of an issued one.
class TChequeLeafForm : public QDialog {
    Q_OBJECT
public:
    TChequeLeafForm(const QString &accountId, const QString &number, const QString &status,
                    QWidget *parent);
    QDateEdit *DateIssue;
    QDateEdit *DateCheque;
    QLineEdit *EditEmployee;
    QLineEdit *EditDept;
    QLineEdit *EditPayee;
    QLineEdit *EditAmount;
    QLineEdit *EditLimit;
    QLineEdit *EditPurpose;
    QDateEdit *DateExpected;
    QLineEdit *EditNote;
    QDateEdit *DateReimburse;
    QComboBox *ComboBoxEntry;   // the journal entry the cheque paid
    void accept() override;

private:
    void pickEmployee();
    void pickDept();
    void loadEntries();
    void newEntry();
    QString m_accountId, m_number;
    bool m_issuing;
};

class TChequeVoidForm : public QDialog {
    Q_OBJECT
public:
    TChequeVoidForm(const QString &accountId, const QString &number, QWidget *parent);
    QLineEdit *EditReason;
    void accept() override;

private:
    QString m_accountId, m_number;
};

} // namespace Orb
