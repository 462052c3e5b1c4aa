// 资金日报表窗口 as a cashier uses it: the day's grid with its groups and the
// limit mark, a range with 期初 and 期末, unverified entries and transfers
// chosen, the chart beside, and the print refused without its right.
#include "cashday/DayReportForm.h"
#include "cashier/LedgerFixture.h"
#include "cashier/MoneyCharts.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/PdfPages.h"
#include "common/TestDb.h"
#include "common/WindowScript.h"
#include "data/RunTime.h"
#include "report/ReportRunTime.h"
#include "report/SelectPrintTableForm.h"
#include "data/Database.h"
#include "data/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace Orb;
using namespace OrbTest;

namespace {

// One string per grid row, with cells joined by '|'. An empty cell shows as two adjacent bars, and
// the empty warning column as a trailing bar.
QStringList Grid(const TDayReportForm &w)
{
    QStringList rows;
    for (int r = 0; r < w.DBGrid1->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < w.DBGrid1->columnCount(); ++c)
            cells << w.DBGrid1->item(r, c)->text();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// The header captions, which change when a range or separate transfers are chosen.
QStringList Captions(const TDayReportForm &w)
{
    QStringList out;
    for (int c = 0; c < w.DBGrid1->columnCount(); ++c)
        out << w.DBGrid1->horizontalHeaderItem(c)->text();
    return out;
}

} // namespace

// Runs on SQLite only, with its own main.
class TestDayReportForm : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestDatabase> m_db;

private slots:
    // Cash 001 opens with 100.00 and a limit of 500; bank 002 opens with 1,000.00 and note 基本户;
    // both start on 03-01. Type 002 is an internal transfer, and LogOnCashier fixes the clock at
    // 2026-03-15.
    void init()
    {
        m_db = std::make_unique<TestDatabase>(SqlEngine::Sqlite);
        QVERIFY(m_db->ok());
        AddAccount("001", QStringLiteral("现金"), 1);
        AddAccount("002", QStringLiteral("工行"), 2);
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET MONEY_ACCOUNT_TYPE = '现金账', "
                        "START_MONEY_ACCOUNT = 100, CASH_HOLD_LIMIT = 500, "
                        "START_MONEY_ACCOUNT_DATE = '2026-03-01' WHERE MONEY_ACCOUNT_ID = '001'"));
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET MONEY_ACCOUNT_TYPE = '银行账', "
                        "START_MONEY_ACCOUNT = 1000, NOTE = '基本户', "
                        "START_MONEY_ACCOUNT_DATE = '2026-03-01' WHERE MONEY_ACCOUNT_ID = '002'"));
        AddType("001", "G001", "收入", 1);
        AddType("002", "G001", "存现", 2);
        QVERIFY(ExecSql("UPDATE ORB_MONEY_INTO_OUT_TYPE_TABLE SET INTERNAL_TRANSFER = '是' "
                        "WHERE MONEY_TYPE_ID = '002'"));
        LogOnCashier({QStringLiteral("资金日报表")});
        // A brings 600.00 into cash on 03-14. On 03-15, B and C move 200.00 from cash to the bank
        // as transfers, and D pays 50.00 from the bank.
        AddEntry("A", "001", QDate(2026, 3, 14), 600, 0, "001");
        AddEntry("B", "001", QDate(2026, 3, 15), 0, 200, "002");
        AddEntry("C", "002", QDate(2026, 3, 15), 200, 0, "002");
        AddEntry("D", "002", QDate(2026, 3, 15), 0, 50, "001");
        // D is left unverified, so it shows only when all entries are chosen.
        for (const char *r : {"A", "B", "C"})
            QCOMPARE(VerifyEntry(QLatin1String(r), kStatusVerified), VerifyResult::Changed);
    }
    void cleanup()
    {
        // Releases the fixed clock that LogOnCashier set.
        SetFixedNow(QDateTime());
        m_db.reset();
    }

    void theDayRangeAndChoices()
    {
        TDayReportForm w;
        w.show();
        // The form opens on the fixed date.
        QCOMPARE(w.DateEditFrom->date(), QDate(2026, 3, 15));
        // On 03-15 cash's prior is 100.00 + 600.00 = 700.00, and it falls to 500.00. Its month
        // column adds 03-14's 600.00. D is not counted, so the bank shows only 200.00 in.
        QCOMPARE(Grid(w),
                 (QStringList{"现金||700.00|0.00|200.00|500.00|1|600.00|200.00|",
                              "现金小计||700.00|0.00|200.00|500.00|1|600.00|200.00|",
                              "工行|基本户|1,000.00|200.00|0.00|1,200.00|1|200.00|0.00|",
                              "银行账小计||1,000.00|200.00|0.00|1,200.00|1|200.00|0.00|",
                              "合计||1,700.00|200.00|200.00|1,700.00|2|800.00|200.00|"}));
        QCOMPARE(w.Chart1->LineCount(), 2);

        // On 03-14 cash ends at 700.00, above its limit of 500. Column 9 therefore gets the mark
        // and the balance in column 5 turns red.
        w.DateEditFrom->setDate(QDate(2026, 3, 14));
        QCOMPARE(w.DBGrid1->item(0, 9)->text(), QStringLiteral("！"));
        QCOMPARE(w.DBGrid1->item(0, 5)->foreground().color(), QColor(Qt::red));

        // Choosing a range, all entries and transfers apart gives the 期初, 本期 and 期末 captions and
        // adds the 内部转账 column.
        QTest::mouseClick(w.CheckBoxRange, Qt::LeftButton);
        QVERIFY(w.DateEditTo->isEnabled());
        w.DateEditTo->setDate(QDate(2026, 3, 15));
        QTest::mouseClick(w.CheckBoxAllEntries, Qt::LeftButton);
        QTest::mouseClick(w.CheckBoxTransfers, Qt::LeftButton);
        QCOMPARE(Captions(w), (QStringList{"资金账号", "说明", "期初余额", "本期收入", "本期支出",
                                           "内部转账", "期末余额", "笔数", "本月累计收入",
                                           "本月累计支出", "警示"}));
        // Over 03-14 to 03-15, cash shows 600.00 in and a -200.00 transfer, while the bank shows
        // 50.00 out from D and a 200.00 transfer. The transfers cancel in the total, and the count
        // now includes D.
        QCOMPARE(Grid(w),
                 (QStringList{"现金||100.00|600.00|0.00|-200.00|500.00|2|600.00|0.00|",
                              "现金小计||100.00|600.00|0.00|-200.00|500.00|2|600.00|0.00|",
                              "工行|基本户|1,000.00|0.00|50.00|200.00|1,150.00|2|0.00|50.00|",
                              "银行账小计||1,000.00|0.00|50.00|200.00|1,150.00|2|0.00|50.00|",
                              "合计||1,100.00|600.00|50.00|0.00|1,650.00|4|600.00|50.00|"}));
        QCOMPARE(w.Chart1->PointCount(), 4);
    }

    // The range prints through the print-table window, a page a day with
    // that day in its heading; transfers apart choose their own template.
    void printsADayAPage()
    {
        // The PDF text is read with external tools; without them the test is skipped.
        if (!HasPdfTools())
            QSKIP("poppler-utils not installed");
        CompanyTitle = QStringLiteral("宏达公司");
        TDayReportForm w;
        w.show();
        w.DateEditFrom->setDate(QDate(2026, 3, 14));
        QTest::mouseClick(w.CheckBoxRange, Qt::LeftButton);
        w.DateEditTo->setDate(QDate(2026, 3, 15));
        QTest::mouseClick(w.CheckBoxTransfers, Qt::LeftButton);
        const QString pdf = m_db->dir() + QStringLiteral("/day.pdf");
        Steps::Script s;
        TSelectPrintTableForm *table = nullptr;
        // The print-table dialog must list both templates. The second, with transfers apart, is
        // chosen and previewed.
        s.on("SelectPrintTableForm", [&](QDialog *d) {
            table = static_cast<TSelectPrintTableForm *>(d);
            QCOMPARE(table->ListedTitles(),
                     (QStringList{"资金日报表", "资金日报表（内部转账单列）"}));
            table->Titles[1]->click();
            Steps::Click(d, "Button_Pre");
        });
        // The preview is written to a PDF file so its pages can be read back.
        s.on("PreviewForm", [&](QDialog *) { QVERIFY(table->ReportRunTime1->WritePdf(pdf)); });
        QTest::mouseClick(w.button_print, Qt::LeftButton);
        // Every dialog that opened must have been handled by the script.
        QVERIFY(s.unscripted().isEmpty());
        // The PDF has one page per day of the range.
        QCOMPARE(PdfPageCount(pdf), 2);
        const QString second = PdfText(pdf, 2).simplified();
        // Page two holds 03-15 with verified entries only: cash goes from 700.00 to 500.00 through
        // a -200.00 transfer, and the total's transfers net to zero.
        for (const char *text :
             {"资金日报表（内部转账单列）", "宏达公司", "日期：2026年03月15日", "仅已审核记录",
              "单位：元", "内部转账", "2026-03-15 现金 700.00 0.00 0.00 -200.00 500.00 1",
              "合计 1,700.00 0.00 0.00 0.00 1,700.00 2", "出纳：", "负责人："})
            QVERIFY2(second.contains(QString::fromUtf8(text)), qPrintable(text + (" in " + second)));
        QVERIFY(PdfText(pdf, 1).contains(QStringLiteral("日期：2026年03月14日")));
    }

    void printNeedsItsRight()
    {
        const int group = ComposeIdOf(QStringLiteral("出纳记账管理"));
        // The print right is refused for this program, and the system-user flag set by
        // LogOnCashier is cleared before the form opens.
        QVERIFY(SetRight(LogonUserID, group, QStringLiteral("否"), rkPrint,
                         ProgramIdOf(QStringLiteral("资金日报表"), group)));
        LogonSysUser = false;
        RecordingMessageSink sink;
        TDayReportForm w;
        w.show();
        QVERIFY(!w.button_print->isEnabled());
        // The button is enabled by hand, so the click itself must also refuse and show the
        // message.
        w.button_print->setEnabled(true);
        QTest::mouseClick(w.button_print, Qt::LeftButton);
        QCOMPARE(sink.texts(), QStringList{"没有打印的权限"});
    }
};

int main(int argc, char **argv)
{
    // A QApplication is needed for the widgets.
    QApplication app(argc, argv);
    TestDayReportForm test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_DayReportForm.moc"
