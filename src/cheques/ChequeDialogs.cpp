/*
 * Builds the cheque register's three dialogs from shared widget helpers. Each accept() hands the
 * typed values to a register call and closes the dialog only when that call reports success. The
 * leaf form creates every control in both modes but adds only the rows its mode needs. A leaf
 * whose status is unused is issued. Otherwise it is reimbursed, with a combo of the account's
 * payments and a button that books a new payment from the cheque's stored row. Button handlers run
 * inside Guarded.
 */
#include "cheques/ChequeDialogs.h"

#include "cashier/JournalEntryAdd.h"
#include "cashier/JournalRules.h"
#include "cashier/MoneyTypes.h"
#include "cashier/SelectMoneyTypeForm.h"

#include "cheques/ChequeRegister.h"
#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/MoneyText.h"
#include "data/RunTime.h"
#include "forms/PersonPickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>

namespace Orb {

namespace {

QDate WorkDay()
{
    // WorkDate is read as an ISO date. An empty or malformed value falls back to Today().
    const QDate work = QDate::fromString(WorkDate, Qt::ISODate);
    return work.isValid() ? work : Today();
}

template <class T>
T *Named(const char *name, T *w)
{
    // Returns the widget so that creating and naming fit in one expression.
    w->setObjectName(QLatin1String(name));
    return w;
}

QLineEdit *Edit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = Named(name, new QLineEdit(parent));
    e->setMaxLength(maxLength);
    return e;
}

QDateEdit *DateEdit(QWidget *parent, const char *name, const QDate &date)
{
    auto *d = Named(name, new QDateEdit(parent));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setDate(date);
    return d;
}

// An edit with a "…" button beside it that opens a picker.
QWidget *Picked(QWidget *parent, QLineEdit *edit, const char *buttonName,
                std::function<void()> pick)
{
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(edit);
    auto *b = Named(buttonName, new QPushButton(QStringLiteral("…"), row));
    // The button is not auto-default, so giving it focus does not make Enter press it.
    b->setFixedWidth(28);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, row, [pick] { Guarded(pick); });
    h->addWidget(b);
    return row;
}

void AddButtons(QDialog *dialog, QFormLayout *form)
{
    auto *row = new QWidget(dialog);
    auto *h = new QHBoxLayout(row);
    h->addStretch();
    auto *ok = Named("button_ok", new QPushButton(QStringLiteral("确定"), row));
    auto *cancel = Named("button_cancel", new QPushButton(QStringLiteral("取消"), row));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    h->addWidget(ok);
    h->addWidget(cancel);
    // OK calls accept(), which each form overrides to validate. Cancel rejects directly, with no
    // check.
    QObject::connect(ok, &QPushButton::clicked, dialog,
                     [dialog] { Guarded([dialog] { dialog->accept(); }); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    form->addRow(row);
}

// An amount typed into the editor: empty is 0; refused text is told and aborts.
Cents TypedAmount(QLineEdit *edit, const QString &caption)
{
    // Blank or spaces-only text counts as 0 and is not parsed.
    if (edit->text().trimmed().isEmpty())
        return 0;
    const MoneyInput input = ParseMoney(edit->text(), caption, MoneySign::NotNegative);
    // No cents means the text was refused: the reason is shown, focus goes back to the edit, and
    // Abort() is called instead of returning a value.
    if (!input.cents) {
        ShowWarning(input.refusal);
        edit->setFocus();
        Abort();
    }
    return *input.cents;
}

} // namespace

TChequeBookForm::TChequeBookForm(const QString &accountId, QWidget *parent)
    : QDialog(parent), m_accountId(accountId)
{
    setObjectName(QStringLiteral("ChequeBookForm"));
    setWindowTitle(QStringLiteral("支票簿登记窗口"));
    auto *form = new QFormLayout(this);
    ComboBoxType = Named("ComboBoxType", new QComboBox(this));
    ComboBoxType->addItems({kTransferCheque, kCashCheque});
    EditFirstNumber = Edit(this, "EditFirstNumber", 8);
    // This is only a hint to input methods. It does not restrict what can be typed.
    EditFirstNumber->setInputMethodHints(Qt::ImhDigitsOnly);
    SpinLeaves = Named("SpinLeaves", new QSpinBox(this));
    // A book has 1 to 100 leaves. The default is kDefaultLeafCount.
    SpinLeaves->setRange(1, 100);
    SpinLeaves->setValue(kDefaultLeafCount);
    EditBank = Edit(this, "EditBank", 40);
    EditBankAccount = Edit(this, "EditBankAccount", 40);
    form->addRow(QStringLiteral("支票类型"), ComboBoxType);
    form->addRow(QStringLiteral("起始号码"), EditFirstNumber);
    form->addRow(QStringLiteral("张数"), SpinLeaves);
    form->addRow(QStringLiteral("开户银行"), EditBank);
    form->addRow(QStringLiteral("银行账号"), EditBankAccount);
    AddButtons(this, form);
}

void TChequeBookForm::accept()
{
    ChequeBook book;
    book.accountId = m_accountId;
    book.type = ComboBoxType->currentText();
    book.firstNumber = EditFirstNumber->text().trimmed();
    book.leafCount = SpinLeaves->value();
    book.bank = EditBank->text().trimmed();
    book.accountNumber = EditBankAccount->text().trimmed();
    // The book is dated by the working date, not by a field on the form.
    book.bookDate = WorkDay();
    // An empty result from RegisterChequeBook means the book was registered. Any other result
    // leaves the dialog open.
    if (RegisterChequeBook(Database::Connection(), &book, LogonUserName).isEmpty())
        QDialog::accept();
}

TChequeLeafForm::TChequeLeafForm(const QString &accountId, const QString &number,
                                 const QString &status, QWidget *parent)
    : QDialog(parent), m_accountId(accountId), m_number(number), m_issuing(status == kLeafUnused)
{
    setObjectName(QStringLiteral("ChequeLeafForm"));
    setWindowTitle(m_issuing ? QStringLiteral("支票领用窗口") : QStringLiteral("支票报销窗口"));
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("支票号码"), new QLineEdit(number, this));
    // The number row is the layout's row 0, so its field widget is the number edit, made read-only
    // here.
    static_cast<QLineEdit *>(form->itemAt(0, QFormLayout::FieldRole)->widget())->setReadOnly(true);
    DateIssue = DateEdit(this, "DateIssue", WorkDay());
    DateCheque = DateEdit(this, "DateCheque", WorkDay());
    EditEmployee = Edit(this, "EditEmployee", 20);
    EditDept = Edit(this, "EditDept", 20);
    EditPayee = Edit(this, "EditPayee", 60);
    EditAmount = Edit(this, "EditAmount", 18);
    EditLimit = Edit(this, "EditLimit", 18);
    EditPurpose = Edit(this, "EditPurpose", 60);
    // The expected reimbursement date defaults to the working date plus kPresentmentDays.
    DateExpected = DateEdit(this, "DateExpected", WorkDay().addDays(kPresentmentDays));
    EditNote = Edit(this, "EditNote", 160);
    DateReimburse = DateEdit(this, "DateReimburse", WorkDay());
    ComboBoxEntry = Named("ComboBoxEntry", new QComboBox(this));
    // Every control exists in both modes. The mode only decides which ones become rows; the rest
    // are hidden.
    if (m_issuing) {
        form->addRow(QStringLiteral("领用日期"), DateIssue);
        form->addRow(QStringLiteral("出票日期"), DateCheque);
        form->addRow(QStringLiteral("领用人"),
                     Picked(this, EditEmployee, "button_employee", [this] { pickEmployee(); }));
        form->addRow(QStringLiteral("部门"),
                     Picked(this, EditDept, "button_dept", [this] { pickDept(); }));
        form->addRow(QStringLiteral("收款人"), EditPayee);
        form->addRow(QStringLiteral("金额"), EditAmount);
        form->addRow(QStringLiteral("限额"), EditLimit);
        form->addRow(QStringLiteral("用途"), EditPurpose);
        form->addRow(QStringLiteral("预计报销日期"), DateExpected);
        form->addRow(QStringLiteral("备注"), EditNote);
        DateReimburse->hide();
        ComboBoxEntry->hide();
    } else {
        form->addRow(QStringLiteral("报销日期"), DateReimburse);
        auto *entryRow = new QWidget(this);
        auto *h = new QHBoxLayout(entryRow);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(ComboBoxEntry, 1);
        auto *create = Named("button_newEntry", new QPushButton(QStringLiteral("新建"), entryRow));
        create->setAutoDefault(false);
        create->setToolTip(QStringLiteral("按这张支票生成一条贷出的资金借贷记录"));
        connect(create, &QPushButton::clicked, this, [this] { Guarded([this] { newEntry(); }); });
        h->addWidget(create);
        form->addRow(QStringLiteral("记账记录"), entryRow);
        // The combo is filled while the form is built, so it lists the payments as they stand when
        // the dialog opens.
        loadEntries();
        for (QWidget *w : std::initializer_list<QWidget *>{DateIssue, DateCheque, EditEmployee,
                                                           EditDept, EditPayee, EditAmount,
                                                           EditLimit, EditPurpose, DateExpected,
                                                           EditNote})
            w->hide();
    }
    AddButtons(this, form);
}

// The account's payments, newest first: the entry the cheque paid is among them.
void TChequeLeafForm::loadEntries()
{
    // The blank first item carries empty data, so reimbursing with nothing picked passes an empty
    // record id.
    ComboBoxEntry->addItem(QString(), QString());
    QSqlQuery q(Database::Connection());
    // Only this account's payments (out amount above 0) are listed, newest date first, then by
    // MONEY_ID descending within a day.
    q.prepare(QStringLiteral("SELECT MONEY_RECORD_ID, MONEY_ID, MONEY_DATE, MONEY_OUT_NUMBER FROM "
                             "ORB_INTO_OUT_MONEY_TABLE WHERE MONEY_ACCOUNT_ID = ? AND "
                             "MONEY_OUT_NUMBER > 0 ORDER BY MONEY_DATE DESC, MONEY_ID DESC"));
    q.addBindValue(m_accountId);
    if (!q.exec())
        Database::ThrowError(q, q.lastQuery());
    // Each item shows MONEY_ID, the date and the formatted amount, and carries MONEY_RECORD_ID as
    // its data.
    while (q.next())
        ComboBoxEntry->addItem(QStringLiteral("%1  %2  %3")
                                   .arg(q.value(1).toString(),
                                        q.value(2).toDate().toString(QStringLiteral("yyyy-MM-dd")),
                                        FormatMoney(CentsOf(q.value(3).toDouble()))),
                               q.value(0).toString());
}

// The payment the cheque made, booked from the leaf: its amount paid out of the
// cheque's account on the reimbursement date, under the money type chosen,
// with the holder, the department and the cheque's number and purpose.
void TChequeLeafForm::newEntry()
{
    QSqlQuery q(Database::Connection());
    q.prepare(QStringLiteral("SELECT CHEQUE_AMOUNT, EMPLOYEE_NAME, DEPT_NAME, PURPOSE, PAYEE_NAME "
                             "FROM ORB_CHEQUE_TABLE WHERE MONEY_ACCOUNT_ID = ? AND CHEQUE_NUMBER = ?"));
    q.addBindValue(m_accountId);
    q.addBindValue(m_number);
    if (!q.exec())
        Database::ThrowError(q, q.lastQuery());
    // Both a missing cheque row and a zero amount read as 0, and both are refused.
    const Cents amount = q.next() ? CentsOf(q.value(0).toDouble()) : 0;
    if (amount <= 0) {
        ShowWarning(QStringLiteral("支票%1没有金额，不能生成资金借贷记录").arg(m_number));
        return;
    }
    TSelectMoneyTypeForm picker(this);
    if (RunModal(&picker) != QDialog::Accepted)
        return;
    // The tree's root is not a money type, so it is refused like no choice at all.
    if (picker.MoneyTypeID() == kTreeRoot) {
        ShowWarning(QStringLiteral("必须选择一个借贷科目"));
        return;
    }
    NewJournalEntry e;
    e.typeId = picker.MoneyTypeID();
    e.accountId = m_accountId;
    e.date = DateReimburse->date();
    e.amount = amount;
    // A book numbered by hand takes the cheque's number as the entry's.
    if (!ReadJournalNumbering().automatic)
        e.moneyId = m_number;
    // q is still on the cheque row read above, so the holder and department come from that row.
    e.person = q.value(1).toString();
    e.dept = q.value(2).toString();
    // Cheque 123 with purpose 差旅 and payee A gives the text 支票123 差旅 付A. An empty purpose or payee
    // drops its part.
    QString text = QStringLiteral("支票%1").arg(m_number);
    if (!q.value(3).toString().isEmpty())
        text += QLatin1Char(' ') + q.value(3).toString();
    if (!q.value(4).toString().isEmpty())
        text += QStringLiteral(" 付") + q.value(4).toString();
    e.text = text;
    const std::optional<AddedJournalEntry> added = AddJournalEntry(e);
    // If the add fails, the combo stays as it was.
    if (!added)
        return;
    // The new entry goes in at index 1, right after the blank item, which keeps the newest-first
    // order. It is then selected, so accept() links it.
    ComboBoxEntry->insertItem(1, QStringLiteral("%1  %2  %3")
                                     .arg(added->moneyId,
                                          e.date.toString(QStringLiteral("yyyy-MM-dd")),
                                          FormatMoney(amount)),
                              added->recordId);
    ComboBoxEntry->setCurrentIndex(1);
}

void TChequeLeafForm::pickEmployee()
{
    const auto &pick = PersonPickers().employee;
    QString id, name;
    // A picker may not be registered, and then the click does nothing. Only the picked name goes
    // into the edit; the id is dropped.
    if (pick && pick(this, QString(), &id, &name))
        EditEmployee->setText(name);
}

void TChequeLeafForm::pickDept()
{
    const auto &pick = PersonPickers().department;
    QString id, name;
    if (pick && pick(this, &id, &name))
        EditDept->setText(name);
}

void TChequeLeafForm::accept()
{
    // Reimbursing passes the selected item's record id, which is empty for the blank item, and
    // ignores the issuing fields.
    if (!m_issuing) {
        if (ReimburseCheque(Database::Connection(), m_accountId, m_number, DateReimburse->date(),
                            ComboBoxEntry->currentData().toString(), LogonUserName)
                .isEmpty())
            QDialog::accept();
        return;
    }
    ChequeIssue issue;
    issue.accountId = m_accountId;
    issue.number = m_number;
    // The leaf's type is read from the stored leaf, not from the form.
    issue.type = ChequeLeafType(Database::Connection(), m_accountId, m_number);
    issue.issueDate = DateIssue->date();
    issue.chequeDate = DateCheque->date();
    issue.employee = EditEmployee->text().trimmed();
    issue.dept = EditDept->text().trimmed();
    issue.payee = EditPayee->text().trimmed();
    // Empty amount fields count as 0. A refused one is handled inside TypedAmount through Abort.
    issue.amount = TypedAmount(EditAmount, QStringLiteral("金额"));
    issue.limit = TypedAmount(EditLimit, QStringLiteral("限额"));
    issue.purpose = EditPurpose->text().trimmed();
    issue.expectedDate = DateExpected->date();
    issue.note = EditNote->text().trimmed();
    // Here success is a non-empty number in the returned issue, unlike the empty refusal text the
    // other calls return.
    if (!IssueCheque(Database::Connection(), issue, LogonUserName).number.isEmpty())
        QDialog::accept();
}

TChequeVoidForm::TChequeVoidForm(const QString &accountId, const QString &number, QWidget *parent)
    : QDialog(parent), m_accountId(accountId), m_number(number)
{
    setObjectName(QStringLiteral("ChequeVoidForm"));
    setWindowTitle(QStringLiteral("支票作废窗口"));
    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("支票号码"), new QLineEdit(number, this));
    static_cast<QLineEdit *>(form->itemAt(0, QFormLayout::FieldRole)->widget())->setReadOnly(true);
    EditReason = Edit(this, "EditReason", 60);
    form->addRow(QStringLiteral("作废原因"), EditReason);
    AddButtons(this, form);
}

void TChequeVoidForm::accept()
{
    // The reason is passed as typed, without trimming.
    if (VoidCheque(Database::Connection(), m_accountId, m_number, EditReason->text(), LogonUserName)
            .isEmpty())
        QDialog::accept();
}

} // namespace Orb
