// 支票登记簿窗口 driven as a user drives it: a book registered (F5), a leaf
// issued in the row editor (F6), one voided with its reason (F7), the
// outstanding cheque marked, the rights asked where the action happens, and
// the layout's offset saved from the print window, whose PDF carries it.
#include "cashier/LedgerFixture.h"
#include "cheques/ChequeLayout.h"
#include "cheques/ChequePrintForm.h"
#include "cheques/ChequeRegister.h"
#include "cheques/ChequeRegisterForm.h"
#include "common/PdfPages.h"
#include "common/TestDb.h"
#include "common/WindowScript.h"
#include "data/Database.h"
#include "data/TestSupport.h"
#include "forms/PersonPickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using namespace Orb;
using namespace OrbTest::Steps;
using OrbTest::AddAccount;

namespace {

// The grid's number, status, amount, void reason and overdue mark per row.
QStringList Grid(TChequeRegisterForm &w)
{
    // Drives TChequeRegisterForm through its buttons as a user would, on a fresh SQLite database
    // with a cash account 001 and a bank account 002, logged on as a cashier with the 支票登记簿 right.
    // A Script answers each dialog by its object name. Its handlers must be registered with s.on
    // before the click that opens the dialog, and an empty s.unscripted() shows that no dialog
    // opened without a handler. Outcomes are read from the grid through Grid, from table rows and
    // from the RecordingMessageSink. cleanup clears the fixed clock before dropping the database.
    QStringList rows;
    for (int r = 0; r < w.DBGrid1->rowCount(); ++r) {
        QStringList cells;
        // Columns 0, 2, 8, 14 and 16 hold the number, status, amount, void reason and overdue
        // mark. Joining them with '|' turns empty cells into consecutive bars, as in
        // "00012301|未用|||".
        for (int c : {0, 2, 8, 14, 16})
            cells << w.DBGrid1->item(r, c)->text();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Only queues the handler for ChequeBookForm. The book is registered when the caller's click opens
// that dialog.
void RegisterBook(Script &s, const QString &first, int leaves)
{
    s.on("ChequeBookForm", [first, leaves](QDialog *d) {
        Type(Child<QLineEdit>(d, "EditFirstNumber"), first);
        Child<QSpinBox>(d, "SpinLeaves")->setValue(leaves);
        Type(Child<QLineEdit>(d, "EditBank"), QStringLiteral("工商银行"));
        Type(Child<QLineEdit>(d, "EditBankAccount"), QStringLiteral("1001234509876543210"));
        Click(d, "button_ok");
    });
}

} // namespace

class TestChequeRegisterForm : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<OrbTest::TestDatabase> m_db;

private slots:
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(SqlEngine::Sqlite);
        QVERIFY(m_db->ok());
        AddAccount("001", QStringLiteral("现金"));
        AddAccount("002", QStringLiteral("工行基本户"), 2);
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT = 10000"));
        // Making 001 a 现金账 keeps it out of the account combo, which registerIssueAndVoid checks.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET MONEY_ACCOUNT_TYPE = '现金账' "
                        "WHERE MONEY_ACCOUNT_ID = '001'"));
        OrbTest::LogOnCashier({QStringLiteral("支票登记簿")});
    }
    void cleanup()
    {
        // Passes a null date-time, undoing the fixed clock that registerIssueAndVoid sets.
        SetFixedNow(QDateTime());
        m_db.reset();
    }

    void registerIssueAndVoid()
    {
        RecordingMessageSink sink;
        TChequeRegisterForm w;
        w.show();
        // The cash account has no cheques to register.
        QCOMPARE(w.ComboBoxAccount->count(), 1);
        QCOMPARE(w.ComboBoxAccount->currentText(), QStringLiteral("工行基本户"));
        Script s;
        RegisterBook(s, "00012301", 3);
        // The click opens ChequeBookForm, and the queued handler registers three leaves.
        Click(&w, "button_add");
        QCOMPARE(Grid(w), QStringList({"00012301|未用|||", "00012302|未用|||", "00012303|未用|||"}));

        // The personnel pickers fill 领用人 and 部门; a refused amount keeps
        // the editor open, the corrected one issues.
        PersonPickers().employee = [](QWidget *, const QString &, QString *id, QString *name) {
            *id = "E0001";
            *name = QStringLiteral("李四");
            return true;
        };
        PersonPickers().department = [](QWidget *, QString *id, QString *name) {
            *id = "001";
            *name = QStringLiteral("财务部");
            return true;
        };
        s.on("ChequeLeafForm", [](QDialog *d) {
            Click(d, "button_employee");
            Click(d, "button_dept");
            Type(Child<QLineEdit>(d, "EditPayee"), QStringLiteral("甲公司"));
            // "1.999" has three decimals and is refused. The editor stays visible and the sink
            // gets one message about the amount.
            Type(Child<QLineEdit>(d, "EditAmount"), "1.999");
            Click(d, "button_ok");
            QVERIFY(d->isVisible());
            Type(Child<QLineEdit>(d, "EditAmount"), "325.04");
            Click(d, "button_ok");
        });
        // Row 0 is selected first, so button_edit opens the unused 00012301 in the issue editor.
        w.DBGrid1->setCurrentCell(0, 0);
        Click(&w, "button_edit");
        QCOMPARE(sink.texts().size(), 1);
        QVERIFY2(sink.texts().first().contains("金额"), qPrintable(sink.texts().first()));

        s.on("ChequeVoidForm", [](QDialog *d) {
            // OK with no reason is refused and keeps the dialog open. The second OK, with a
            // reason, voids row 1.
            Click(d, "button_ok");
            QVERIFY(d->isVisible());
            Type(Child<QLineEdit>(d, "EditReason"), QStringLiteral("填写错误"));
            Click(d, "button_ok");
        });
        w.DBGrid1->setCurrentCell(1, 0);
        Click(&w, "button_delete");
        QCOMPARE(sink.last(), QStringLiteral("作废原因必须输入"));
        QCOMPARE(Grid(w), QStringList({"00012301|领用|325.04||", "00012302|作废||填写错误|",
                                       "00012303|未用|||"}));
        QCOMPARE(OrbTest::Rows("SELECT EMPLOYEE_NAME, DEPT_NAME, PAYEE_NAME FROM ORB_CHEQUE_TABLE "
                               "WHERE CHEQUE_NUMBER = '00012301'"),
                 QStringList{QStringLiteral("李四 财务部 甲公司")});

        // Eleven days after its date the cheque is outstanding.
        SetFixedNow(QDateTime(QDate(2026, 3, 26), QTime(9, 0)));
        // The work date is refreshed from the fixed clock and the grid reloaded, so the overdue
        // column is recomputed.
        RefreshWorkDate();
        w.Reload();
        QCOMPARE(Grid(w).first(), QStringLiteral("00012301|领用|325.04||逾期"));
        QVERIFY(s.unscripted().isEmpty());
    }

    void rightsAreAskedWhereTheActionHappens()
    {
        QVERIFY(registerBook());
        // User U02 is not a system user. It is denied add, edit, delete and print on the program
        // and allowed only to browse.
        LogonUserID = QStringLiteral("U02");
        LogonSysUser = false;
        const int group = ComposeIdOf(QStringLiteral("出纳记账管理"));
        const int program = ProgramIdOf(QStringLiteral("支票登记簿"), group);
        for (int kind : {rkAdd, rkEdit, rkDelete, rkPrint})
            QVERIFY(SetRight(LogonUserID, group, "否", kind, program));
        QVERIFY(SetRight(LogonUserID, group, "是", rkBrowse, program));
        RecordingMessageSink sink;
        TChequeRegisterForm w;
        w.show();
        Script s;
        // Six buttons are checked, including lost and layout, none of which this user may use.
        for (const char *button : {"button_add", "button_edit", "button_delete", "button_print",
                                   "button_lost", "button_layout"})
            QVERIFY2(!Child<QAbstractButton>(&w, button)->isEnabled(), button);
        // A double-click on a leaf reaches the step, which refuses.
        QVERIFY(w.DBGrid1->rowCount() > 0);
        // A double-click bypasses the disabled buttons. The edit step checks the right itself,
        // refuses, and both leaves stay unused.
        emit w.DBGrid1->cellDoubleClicked(0, 0);
        QCOMPARE(sink.texts(), QStringList{"没有修改记录的权限"});
        QVERIFY(s.unscripted().isEmpty());
        QCOMPARE(OrbTest::Rows("SELECT COUNT(*) FROM ORB_CHEQUE_TABLE WHERE STATUS = '未用'"),
                 QStringList{"2"});
    }

    // Reimbursing an issued cheque links the payment it made in the journal.
    void reimbursingLinksTheJournalEntry()
    {
        QVERIFY(registerBook());
        // Two payments, 100 and 325.04. The cheque below is for 32504 cents, matching R2.
        OrbTest::AddEntry("R1", "002", QDate(2026, 3, 10), 0, 100);
        OrbTest::AddEntry("R2", "002", QDate(2026, 3, 12), 0, 325.04);
        ChequeIssue issue;
        issue.accountId = "002";
        issue.type = kTransferCheque;
        issue.issueDate = QDate(2026, 3, 12);
        issue.payee = QStringLiteral("甲公司");
        issue.amount = 32504;
        QCOMPARE(IssueCheque(Database::Connection(), issue, "张三").number, "00012301");
        RecordingMessageSink sink;
        TChequeRegisterForm w;
        w.show();
        w.DBGrid1->setCurrentCell(0, 0);
        Script s;
        s.on("ChequeLeafForm", [](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("支票报销窗口"));
            auto *entries = Child<QComboBox>(d, "ComboBoxEntry");
            // The newest payment first, after the empty choice.
            QCOMPARE(entries->count(), 3);
            QVERIFY(entries->itemText(1).contains("325.04"));
            entries->setCurrentIndex(1);
            Child<QDateEdit>(d, "DateReimburse")->setDate(QDate(2026, 3, 14));
            Click(d, "button_ok");
        });
        Click(&w, "button_edit");
        QVERIFY(s.unscripted().isEmpty());
        QCOMPARE(OrbTest::Rows("SELECT STATUS, REIMBURSE_DATE, MONEY_RECORD_ID FROM "
                               "ORB_CHEQUE_TABLE WHERE CHEQUE_NUMBER = '00012301'"),
                 QStringList{QStringLiteral("已报销 2026-03-14 R2")});
        // Reimbursing with a linked entry raises no message.
        QVERIFY(sink.entries.isEmpty());
    }

    // The payment can be booked from the leaf itself: the money type chosen,
    // the cheque's amount paid out of its account on the reimbursement date.
    void reimbursingBooksThePayment()
    {
        QVERIFY(registerBook());
        OrbTest::AddType("002", "G001", "支出", 2);
        ChequeIssue issue;
        issue.accountId = "002";
        issue.type = kTransferCheque;
        issue.issueDate = QDate(2026, 3, 12);
        issue.employee = QStringLiteral("王出纳");
        issue.payee = QStringLiteral("甲公司");
        issue.purpose = QStringLiteral("货款");
        issue.amount = 140950;
        QCOMPARE(IssueCheque(Database::Connection(), issue, "张三").number, "00012301");
        RecordingMessageSink sink;
        TChequeRegisterForm w;
        w.show();
        w.DBGrid1->setCurrentCell(0, 0);
        Script s;
        s.on("SelectMoneyTypeForm", [](QDialog *d) {
            auto *tree = Child<TOrbTreeView>(d, "OrbTreeView");
            QTreeWidgetItem *node = Node(tree, "002");
            QVERIFY(node);
            tree->setCurrentItem(node);
            Click(d, "Button_ok");
        });
        s.on("ChequeLeafForm", [](QDialog *d) {
            Child<QDateEdit>(d, "DateReimburse")->setDate(QDate(2026, 3, 14));
            // button_newEntry opens SelectMoneyTypeForm, handled above, and books the payment. The
            // combo then shows 1,409.50, the cheque's 140950 cents.
            Click(d, "button_newEntry");
            auto *entries = Child<QComboBox>(d, "ComboBoxEntry");
            QVERIFY2(entries->currentText().contains("1,409.50"), qPrintable(entries->currentText()));
            Click(d, "button_ok");
        });
        Click(&w, "button_edit");
        QVERIFY(s.unscripted().isEmpty());
        QVERIFY2(sink.entries.isEmpty(), qPrintable(sink.texts().join('|')));
        // The book numbers entries by hand: the cheque's number is the entry's.
        QCOMPARE(OrbTest::Rows("SELECT c.STATUS, e.MONEY_ID, e.MONEY_ACCOUNT_ID, e.MONEY_TYPE_ID, e.MONEY_DATE, "
                               "e.MONEY_OUT_NUMBER, e.MONEY_EMPLOYEE_NAME, e.MONEY_TEXT_FIELD1 "
                               "FROM ORB_CHEQUE_TABLE c JOIN ORB_INTO_OUT_MONEY_TABLE e "
                               "ON e.MONEY_RECORD_ID = c.MONEY_RECORD_ID"),
                 QStringList{QStringLiteral("已报销 00012301 002 002 2026-03-14 1409.5 王出纳 "
                                            "支票00012301 货款 付甲公司")});
    }

    // The offset set in the print window is saved with the bank's layout and
    // moves the printed items.
    void printWindowSavesTheLayoutAndWritesThePdf()
    {
        QVERIFY(registerBook());
        ChequeIssue issue;
        issue.accountId = "002";
        issue.type = kTransferCheque;
        issue.issueDate = QDate(2026, 3, 15);
        issue.payee = QStringLiteral("甲公司");
        issue.amount = 140950;
        QCOMPARE(IssueCheque(Database::Connection(), issue, "张三").number, "00012301");

        RecordingMessageSink sink;
        TChequeRegisterForm w;
        w.show();
        w.DBGrid1->setCurrentCell(0, 0);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("cheque.pdf");
        Script s;
        s.on("ChequePrintForm", [](QDialog *d) {
            // Sets an X offset of 2.5 and, in column 1 of row 0 of the item grid, an x of 81. Then
            // it saves the layout, writes the PDF and closes.
            Child<QDoubleSpinBox>(d, "SpinOffsetX")->setValue(2.5);
            Child<QTableWidget>(d, "GridItems")->item(0, 1)->setText("81");
            Click(d, "button_save_layout");
            Click(d, "button_pdf");
            Click(d, "button_close");
        });
        // The PDF file dialog is answered with the temporary path.
        s.on("PdfFileDialog", [pdf](QDialog *d) {
            static_cast<QFileDialog *>(d)->selectFile(pdf);
            d->accept();
        });
        Click(&w, "button_print");
        QVERIFY(s.unscripted().isEmpty());
        // The layout confirmation is the only message.
        QCOMPARE(sink.texts(), QStringList{"支票版式已保存"});
        const ChequeLayout stored = ReadChequeLayout(Database::Connection(), QStringLiteral("工商银行"),
                                                     kTransferCheque);
        QCOMPARE(stored.offsetX, 2.5);
        // The 81 typed into row 0 comes back as the date item's x, read from the stored layout of
        // 工商银行.
        QCOMPARE(stored.item(kItemDate)->x, 81.0);
        QVERIFY(QFile::exists(pdf));
        // The PDF text is checked only where PDF tools exist. Spaces are removed before searching
        // for the amount in Chinese capitals.
        if (OrbTest::HasPdfTools())
            QVERIFY(OrbTest::PdfText(pdf).remove(' ').contains(
                QStringLiteral("人民币壹仟肆佰零玖元伍角整")));
    }

private:
    // Registers two leaves, 00012301–00012302, on account 002. It returns true when no refusal
    // text came back.
    bool registerBook()
    {
        ChequeBook book;
        book.accountId = "002";
        book.type = kTransferCheque;
        book.bank = QStringLiteral("工商银行");
        book.firstNumber = "00012301";
        book.leafCount = 2;
        return RegisterChequeBook(Database::Connection(), &book, "张三").isEmpty();
    }
};

QTEST_MAIN(TestChequeRegisterForm)
#include "tst_ChequeRegisterForm.moc"
