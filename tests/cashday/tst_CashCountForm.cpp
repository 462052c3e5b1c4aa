// 现金盘点窗口 driven as a cashier drives it: quantities typed into the
// denomination grid, the figures beside the book, the first difference
// asking for the type its two money types go under, the stored count in the
// day's list, the 现金盘点表 through the print-table window, and the
// denomination list edited.
#include "cashday/CashCountForm.h"
#include "cashier/LedgerFixture.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/PdfPages.h"
#include "common/TestDb.h"
#include "common/WindowScript.h"
#include "components/OrbTreeView.h"
#include "data/Database.h"
#include "data/RunTime.h"
#include "data/TestSupport.h"
#include "report/ReportRunTime.h"
#include "report/SelectPrintTableForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace Orb;
using namespace OrbTest::Steps;
using OrbTest::AddAccount;
using OrbTest::AddEntry;

namespace {

// Types the text into the cell's editor and commits it with Enter.
void TypeCell(QTableWidget *grid, int row, int column, const QString &text)
{
    // The grid keeps no pointer to the delegate's editor, so the last visible QLineEdit under the
    // viewport is taken as the one editItem opened.
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    QLineEdit *editor = nullptr;
    for (QLineEdit *e : grid->viewport()->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    QVERIFY(editor);
    // Selecting first makes the typed text replace the cell's quantity instead of appending to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits on the next turn of the event loop.
    QPointer<QLineEdit> open(editor);
    // QPointer because the delegate may delete the editor when it commits; the wait ends once the
    // editor is gone or hidden.
    QTRY_VERIFY(!open || !open->isVisible());
}

// Reads the displayed texts, formatted figures included, from top to bottom.
QStringList Column(QTableWidget *grid, int column)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->item(r, column)->text();
    return out;
}

} // namespace

class TestCashCountForm : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<OrbTest::TestDatabase> m_db;

private slots:
    void init()
    {
        // The form tests run on SQLite only.
        m_db = std::make_unique<OrbTest::TestDatabase>(SqlEngine::Sqlite);
        QVERIFY(m_db->ok());
        OrbTest::AddType("001", "G001", QStringLiteral("收入"), 1);
        OrbTest::AddType("002", "G001", QStringLiteral("营业外收支"), 2);
        AddAccount("001", QStringLiteral("现金"));
        AddAccount("002", QStringLiteral("工行基本户"), 2);
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET MONEY_ACCOUNT_TYPE = '现金账',"
                        "START_MONEY_ACCOUNT = 500,START_MONEY_ACCOUNT_DATE = '2026-03-01' "
                        "WHERE MONEY_ACCOUNT_ID = '001'"));
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET MONEY_ACCOUNT_TYPE = '银行账' "
                        "WHERE MONEY_ACCOUNT_ID = '002'"));
        OrbTest::LogOnCashier({QStringLiteral("现金盘点")});
        // The company title is printed at the head of the table, as checked among the PDF texts
        // below.
        CompanyTitle = QStringLiteral("宏达公司");
        // R1 is verified and R2 is not, so the verified book is 500 + 1000 = 1500.00 and the
        // all-entries book is 1500 - 80 = 1420.00.
        AddEntry("R1", "001", QDate(2026, 3, 10), 1000, 0);
        AddEntry("R2", "001", QDate(2026, 3, 10), 0, 80);
        QCOMPARE(int(VerifyEntry("R1", kStatusVerified)), int(VerifyResult::Changed));
    }
    void cleanup()
    {
        SetFixedNow(QDateTime());
        m_db.reset();
    }

    void countBookPrint()
    {
        RecordingMessageSink sink;
        TCashCountForm w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("现金盘点窗口"));
        // The combo box lists only cash accounts.
        QCOMPARE(w.ComboBoxAccount->count(), 1);   // the bank account is not counted
        QCOMPARE(w.ComboBoxAccount->currentText(), QStringLiteral("现金"));
        // Setting the date refreshes the book labels.
        w.DateEditCount->setDate(QDate(2026, 3, 10));
        QCOMPARE(w.LabelBook->text(), QStringLiteral("1,500.00"));      // 500 + 1,000
        QCOMPARE(w.LabelBookAll->text(), QStringLiteral("1,420.00"));   // less 80 unverified
        QCOMPARE(w.EditCounter->text(), QStringLiteral("张三"));

        // Column 2 holds the quantity and column 3 the amount: 100×15 = 1,500.00.
        TypeCell(w.DBGrid1, 0, 2, QStringLiteral("15"));
        // Row 8 is 5角硬币 in the default order. The counted total becomes 1500 + 0.50 = 1500.50,
        // which is 0.50 over the book of 1500.00.
        TypeCell(w.DBGrid1, 8, 2, QStringLiteral("1"));   // 5角硬币
        QCOMPARE(w.DBGrid1->item(0, 3)->text(), QStringLiteral("1,500.00"));
        QCOMPARE(w.LabelCounted->text(), QStringLiteral("1,500.50"));
        QCOMPARE(w.LabelDifference->text(), QStringLiteral("0.50"));
        // A quantity that is not an integer is refused with a message, the cell returns to 0 and
        // the totals stay as they were.
        TypeCell(w.DBGrid1, 1, 2, QStringLiteral("2x"));
        QCOMPARE(sink.texts(), QStringList{"50元纸币的数量必须是0到9999999之间的整数"});
        QCOMPARE(w.DBGrid1->item(1, 2)->text(), QStringLiteral("0"));
        QCOMPARE(w.LabelCounted->text(), QStringLiteral("1,500.50"));

        Type(w.EditSupervisor, QStringLiteral("李四"));
        Script s;
        // The scripted dialog picks node 002 as the parent of the difference types.
        s.on("SelectMoneyTypeForm", [](QDialog *d) {
            auto *tree = Child<TOrbTreeView>(d, "OrbTreeView");
            QTreeWidgetItem *node = Node(tree, QStringLiteral("002"));
            QVERIFY(node);
            tree->setCurrentItem(node);
            Click(d, "Button_ok");
        });
        sink.clear();
        // Saving first asks for the parent type, then confirms the difference, then reports the
        // save. The first two messages are compared exactly and the last by its start.
        Click(&w, "button_save");
        QVERIFY(s.unscripted().isEmpty());
        QCOMPARE(sink.texts().mid(0, 2),
                 (QStringList{"盘点有差额，请选择现金长款、现金短款所属的借贷科目",
                              "实点金额1,500.50，账面余额1,500.00，长款0.50，将记入现金长款并审核，"
                              "是否继续？ ?"}));
        QVERIFY2(sink.last().startsWith(QStringLiteral("盘点已保存，差额0.50已记入资金借贷记录")),
                 qPrintable(sink.last()));
        // DBGrid2 lists the day's stored counts: one row, with counted, difference and supervisor
        // columns.
        QCOMPARE(Column(w.DBGrid2, 1), QStringList{"1,500.50"});
        QCOMPARE(Column(w.DBGrid2, 3), QStringList{"0.50"});
        QCOMPARE(Column(w.DBGrid2, 6), QStringList{"李四"});
        // The book now includes the booked 0.50 surplus, and the grid is reset to zero.
        QCOMPARE(w.LabelBook->text(), QStringLiteral("1,500.50"));
        QCOMPARE(w.LabelCounted->text(), QStringLiteral("0.00"));

        // The PDF checks need the PDF tools and are skipped when those are absent.
        if (!OrbTest::HasPdfTools())
            return;
        const QString pdf = m_db->dir() + QStringLiteral("/count.pdf");
        TSelectPrintTableForm *table = nullptr;
        s.on("SelectPrintTableForm", [&](QDialog *d) {
            table = static_cast<TSelectPrintTableForm *>(d);
            QCOMPARE(table->ListedTitles(), QStringList{"现金盘点表"});
            Click(d, "Button_Pre");
        });
        // This handler uses the table dialog captured by the handler above, so that one must run
        // first.
        s.on("PreviewForm", [&](QDialog *) { QVERIFY(table->ReportRunTime1->WritePdf(pdf)); });
        Click(&w, "button_print");
        QVERIFY(s.unscripted().isEmpty());
        const QString text = OrbTest::PdfText(pdf).simplified();
        // simplified() collapses whitespace, so each table row reads as name, face, quantity and
        // amount separated by single spaces.
        for (const char *part : {"现金盘点表", "宏达公司", "100元纸币 100.00 15 1,500.00",
                                 "5角硬币 0.50 1 0.50", "合计 1,500.50", "含未审核余额 1,420.00",
                                 "长款 0.50", "监盘人： 李四"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(part + (" in " + text)));
    }

    void denominationsEdited()
    {
        RecordingMessageSink sink;
        TCashCountForm w;
        w.show();
        Script s;
        s.on("DenominationDialog", [](QDialog *d) {
            auto *grid = Child<QTableWidget>(d, "DBGrid1");
            Click(d, "button_add");
            grid->item(grid->rowCount() - 1, 0)->setText(QStringLiteral("2元纸币"));
            // 2.005 has more than two decimals, so OK is refused with one message and the dialog
            // stays open until the face is corrected.
            grid->item(grid->rowCount() - 1, 1)->setText(QStringLiteral("2.005"));
            Click(d, "button_ok");
            QVERIFY(d->isVisible());
            grid->item(grid->rowCount() - 1, 1)->setText(QStringLiteral("2.00"));
            Click(d, "button_ok");
        });
        Click(&w, "button_denominations");
        QVERIFY(s.unscripted().isEmpty());
        QCOMPARE(sink.texts().size(), 1);
        // The eleven defaults plus the added denomination, shown last.
        QCOMPARE(w.DBGrid1->rowCount(), 12);
        QCOMPARE(w.DBGrid1->item(11, 0)->text(), QStringLiteral("2元纸币"));
        QCOMPARE(w.DBGrid1->item(11, 1)->text(), QStringLiteral("2.00"));
    }
};

QTEST_MAIN(TestCashCountForm)
#include "tst_CashCountForm.moc"
