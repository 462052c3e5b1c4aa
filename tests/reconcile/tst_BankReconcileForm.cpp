// 银行对账窗口 driven as a user drives it: importing through the file
// dialog, matching automatically and by hand, the live 余额调节表, printing
// through the print-table window, closing and reopening through the reason dialog, the reopen right.
#include "cashier/LedgerFixture.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/PdfPages.h"
#include "common/TestDb.h"
#include "common/WindowScript.h"
#include "data/Database.h"
#include "data/TestSupport.h"
#include "data/RunTime.h"
#include "reconcile/BalanceStatementPrint.h"
#include "reconcile/BankReconcileForm.h"
#include "reconcile/Reconciliation.h"
#include "reconcile/StatementImport.h"
#include "report/ReportRunTime.h"
#include "report/SelectPrintTableForm.h"
#include "report/TemplateStore.h"
#include "rights/RightsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace Orb;
using namespace OrbTest::Steps;

namespace {

// Flattens a grid into one string per row: the display text of every column joined by '|'. An
// empty cell leaves two bars side by side, as in "R2|2026-03-05||200.00||". It is also used on
// QTableWidget grids, which are QTableViews.
QStringList Grid(QTableView *grid)
{
    QStringList rows;
    const QAbstractItemModel *m = grid->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Replaces the current selection with whole rows. Each row's column-0 index is selected with the
// Rows flag, so the form's match action sees full rows. The row numbers must exist in the grid's
// model.
void SelectRows(QTableView *grid, std::initializer_list<int> rows)
{
    grid->clearSelection();
    for (int r : rows)
        grid->selectionModel()->select(grid->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

Step ChooseFile(const QString &path)
{
    // The path is captured by value because the step runs later, when the dialog opens, not while
    // ChooseFile is on the stack. Selecting the file and then accepting leaves it as the dialog's
    // chosen file.
    return [path](QDialog *d) {
        auto *files = qobject_cast<QFileDialog *>(d);
        QVERIFY(files);
        files->selectFile(path);
        d->accept();
    };
}

// In the print-table window: the built-in template is the one listed, and
// its preview is written to the PDF as it shows.
void PreviewToPdf(Script &s, const QString &pdf)
{
    // Both handlers below belong to one print and run in order. The first stores the print-table
    // window in this shared slot. The PreviewForm handler runs only after Button_Pre opens the
    // preview, and it reaches ReportRunTime1 through the stored pointer.
    auto table = std::make_shared<TSelectPrintTableForm *>(nullptr);
    s.on("SelectPrintTableForm", [table](QDialog *d) {
        *table = qobject_cast<TSelectPrintTableForm *>(d);
        QVERIFY(*table);
        QCOMPARE(d->windowTitle(), QStringLiteral("打印报表选择窗口"));
        QCOMPARE((*table)->ListedTitles(), QStringList{"银行存款余额调节表"});
        Click(d, "Button_Pre");
    });
    // The PDF is written while the preview is open, so the file holds the page as previewed.
    // QVERIFY fails the test when writing fails.
    s.on("PreviewForm", [table, pdf](QDialog *) { QVERIFY((*table)->ReportRunTime1->WritePdf(pdf)); });
}

// The printed page's text on one line, or a skip when pdftotext is missing.
QString PrintedText(const QString &pdf)
{
    // simplified() collapses line breaks and runs of spaces into single spaces, so a printed row
    // reads as "label amount label amount". The empty string returned without the tools would make
    // ExpectPrinted fail, so callers test HasPdfTools first.
    return OrbTest::HasPdfTools() ? OrbTest::PdfText(pdf).simplified() : QString();
}

void ExpectPrinted(const QString &text, const QStringList &parts)
{
    // On failure, the message shows the missing part followed by the whole printed text, so the
    // layout can be compared by eye.
    for (const QString &part : parts)
        QVERIFY2(text.contains(part), qPrintable(part + " | " + text));
}

} // namespace

class TestBankReconcileForm : public QObject {
    Q_OBJECT
private:
    // Rebuilt in init and dropped in cleanup, so each test slot starts from a fresh SQLite
    // database.
    std::unique_ptr<OrbTest::TestDatabase> m_db;

private slots:
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(SqlEngine::Sqlite);
        QVERIFY(m_db->ok());
        InstallReconciliationGuard();
        OrbTest::AddType("001", "G001", QStringLiteral("收入"), 1);
        OrbTest::AddAccount("002", QStringLiteral("工行基本户"));
        // The start date is written MM/dd/yyyy, so it is 1 March 2026. With R1 (+1000) and R2
        // (-200) below, the book balance comes to 5000 + 1000 - 200 = 5800.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET START_MONEY_ACCOUNT = 5000, "
                        "START_MONEY_ACCOUNT_DATE = '03/01/2026' WHERE MONEY_ACCOUNT_ID = '002'"));
        // The cashier holds both the reconciliation right and the reopen right. The rights tests
        // take one of them away after init.
        OrbTest::LogOnCashier({QStringLiteral("银行对账"), QStringLiteral("反对账")});
        CompanyTitle = QStringLiteral("宏达公司");
        OrbTest::AddEntry("R1", "002", QDate(2026, 3, 2), 1000, 0);
        OrbTest::AddEntry("R2", "002", QDate(2026, 3, 5), 0, 200);
        // Both entries must report Changed when verified, before any form is opened on them.
        for (const char *r : {"R1", "R2"})
            QCOMPARE(int(VerifyEntry(r, kStatusVerified)), int(VerifyResult::Changed));
        QFile csv(m_db->dir() + "/s.csv");
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // 贷方 is money the bank received and 借方 money it paid out. The balances run 5000 + 1000 =
        // 6000, then 6000 - 15 = 5985, then 5985 + 2.50 = 5987.50. The QFile is closed by its
        // destructor when init returns.
        csv.write("交易日期,摘要,借方发生额,贷方发生额,余额\n"
                  "2026-03-02,货款,,1000.00,6000.00\n"
                  "2026-03-10,手续费,15.00,,5985.00\n"
                  "2026-03-20,利息,,2.50,5987.50\n");
    }
    void cleanup()
    {
        SetFixedNow(QDateTime());
        m_db.reset();
    }

    // The entries before the month of the first statement line are in its
    // opening balance: listed while no statement is there, not after.
    void entriesBeforeTheFirstStatementMonthAreNotListed()
    {
        QFile csv(m_db->dir() + "/april.csv");
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("交易日期,摘要,借方发生额,贷方发生额,余额\n2026-04-02,利息,,1.00,5801.00\n");
        csv.close();
        RecordingMessageSink sink;
        TBankReconcileForm w;
        w.show();
        // With 30 April as the date, the two March entries are still listed because no statement
        // is there yet.
        w.DateEditStatement->setDate(QDate(2026, 4, 30));
        QCOMPARE(Grid(w.DBGrid1).size(), 2);
        Script s;
        s.on("OpenStatementDialog", ChooseFile(csv.fileName()));
        Click(&w, "button_add");
        QCOMPARE(sink.texts(), QStringList{"导入1笔，跳过已导入的0笔"});
        // Importing the April line moves both March entries into its opening balance, so the book
        // list empties.
        QCOMPARE(Grid(w.DBGrid1), QStringList());
        // The 1.00 of interest is the only open item. The book side is 5800 + 1 = 5801, and the
        // bank's 5801 needs no adjustment.
        QCOMPARE(Grid(w.DBGrid3).first(), QStringLiteral("企业银行存款日记账余额|5,800.00|银行对账单余额|5,801.00"));
        QCOMPARE(Grid(w.DBGrid3).last(), QStringLiteral("调节后的存款余额|5,801.00|调节后的存款余额|5,801.00"));
    }

    void importMatchPrintCloseReopen()
    {
        RecordingMessageSink sink;
        TBankReconcileForm w;
        w.show();
        QCOMPARE(w.ComboBoxAccount->currentText(), QStringLiteral("工行基本户"));
        QCOMPARE(w.DateEditStatement->date(), QDate(2026, 3, 15));
        w.DateEditStatement->setDate(QDate(2026, 3, 31));
        // Right after the date change, no statement has been imported, so the label says there is
        // no balance to reconcile against.
        QCOMPARE(w.LabelBalance->text(), QStringLiteral("资金账号“工行基本户”没有2026-03-31以前带余额的银行对账单"));

        Script s;
        s.on("OpenStatementDialog", ChooseFile(m_db->dir() + "/s.csv"));
        Click(&w, "button_add");
        QCOMPARE(sink.texts(), QStringList{"导入3笔，跳过已导入的0笔"});
        QCOMPARE(Grid(w.DBGrid2).size(), 3);

        sink.clear();
        Click(&w, "button_auto");
        // Only R1 and the 1000 credit of 2 March agree in amount and date. R2 (-200) has no
        // statement line of its amount, so nothing is left to confirm by hand.
        QCOMPARE(sink.texts(), QStringList{"自动对账1笔，有0对需要手工确认"});
        QCOMPARE(Grid(w.DBGrid1), QStringList{"R2|2026-03-05||200.00||"});
        QCOMPARE(Grid(w.DBGrid2), (QStringList{"2|2026-03-10||15.00|5,985.00|手续费|",
                                               "3|2026-03-20|2.50||5,987.50|利息|"}));
        // Book side: 5800 + 2.50 - 15 = 5787.50. Bank side: 5987.50 + 0 - 200 = 5787.50. The two
        // sides meet, which is what the label below reports.
        QCOMPARE(Grid(w.DBGrid3),
                 (QStringList{"企业银行存款日记账余额|5,800.00|银行对账单余额|5,987.50",
                              "加：银行已收、企业未收|2.50|加：企业已收、银行未收|0.00",
                              "减：银行已付、企业未付|15.00|减：企业已付、银行未付|200.00",
                              "调节后的存款余额|5,787.50|调节后的存款余额|5,787.50"}));
        QCOMPARE(w.LabelBalance->text(), QStringLiteral("两边调节后的存款余额相等"));
        w.CheckBoxOpenOnly->setChecked(false);
        QCOMPARE(Grid(w.DBGrid1).first(), QStringLiteral("R1|2026-03-02|1,000.00|||1 金额日期"));
        w.CheckBoxOpenOnly->setChecked(true);

        // Sums that differ are refused; nothing is matched.
        sink.clear();
        SelectRows(w.DBGrid1, {0});
        SelectRows(w.DBGrid2, {0});
        Click(&w, "button_edit");
        QCOMPARE(sink.texts(), QStringList{"所选资金借贷记录合计-200.00与对账单明细合计-15.00不等，不能对账"});
        QCOMPARE(Grid(w.DBGrid1).size(), 1);

        // The statement prints through the print-table window on its built-in template.
        const QString pdf = m_db->dir() + "/statement.pdf";
        // The handlers must be registered before the click that opens the print-table window.
        PreviewToPdf(s, pdf);
        Click(&w, "button_print");
        // The PDF must exist even without pdftotext; its text is only checked when the tools are
        // present.
        QVERIFY(QFile::exists(pdf));
        if (OrbTest::HasPdfTools())
            ExpectPrinted(PrintedText(pdf),
                          {"银行存款余额调节表", "单位名称： 宏达公司", "对账日期： 2026年03月31日",
                           "资金账号： 工行基本户", "单位：元",
                           "企业银行存款日记账余额 5,800.00 银行对账单余额 5,987.50",
                           "加：银行已收、企业未收 2.50 加：企业已收、银行未收 0.00",
                           "2026-03-20 利息 2.50 减：企业已付、银行未付 200.00",
                           "减：银行已付、企业未付 15.00 2026-03-05 R2 200.00",
                           "2026-03-10 手续费 15.00",
                           "调节后的存款余额 5,787.50 调节后的存款余额 5,787.50",
                           "编制：", "审核：", "日期："});

        sink.clear();
        Click(&w, "button_check");
        QCOMPARE(sink.texts(), QStringList{"资金账号“工行基本户”2026-03-31的银行对账已结账"});
        // Closing changes the status of account 002's first reconciliation record.
        QCOMPARE(ReadReconciliations(Database::Connection(), "002").first().status, kReconcileClosed);

        // The first OK, with the reason still empty, is refused and the dialog stays open; that
        // refusal is the one message asserted below. The second OK carries a reason.
        s.on("BankReopenDialog", [](QDialog *d) {
            QCOMPARE(Child<QLabel>(d, "LabelReconciliation")->text(),
                     QStringLiteral("资金账号“工行基本户”反结账2026-03-31的银行对账"));
            Click(d, "button_ok");
            QVERIFY(d->isVisible());
            Type(Child<QLineEdit>(d, "EditReason"), QStringLiteral("漏记手续费"));
            Click(d, "button_ok");
        });
        sink.clear();
        Click(&w, "button_reopen");
        QCOMPARE(sink.texts(), QStringList{"必须输入反结账的原因"});
        QCOMPARE(ReadReconciliations(Database::Connection(), "002").first().status, kReconcileReopened);
        // The script must report no dialogs that opened without a handler.
        QCOMPARE(s.unscripted(), QStringList());
    }

    // A cheque the book wrote before it started reconciling: the sides part
    // until it is entered as an opening item through its dialog; auto-clear
    // then finds the one set of open items that reaches the bank's balance.
    void openingItemThenAutoClear()
    {
        QFile csv(m_db->dir() + "/o.csv");
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // The bank opens at 6300 - 1000 = 5300 and ends at 5800, the same as the book. Before any
        // opening item the sides still part: book 5800 + 1000 - 500 = 6300, bank 5800 + 1000 - 200
        // = 6600.
        csv.write("交易日期,摘要,借方发生额,贷方发生额,余额\n"
                  "2026-03-02,货款,,1000.00,6300.00\n"
                  "2026-03-03,支票,300.00,,6000.00\n"
                  "2026-03-06,付款,200.00,,5800.00\n");
        csv.close();
        // The file is imported directly rather than through the form, so the sink records no
        // import message.
        QVERIFY(ImportStatementFile(Database::Connection(), "002", csv.fileName(), QString(), LogonUserName).ok());
        RecordingMessageSink sink;
        TBankReconcileForm w;
        w.show();
        w.DateEditStatement->setDate(QDate(2026, 3, 31));
        QCOMPARE(w.LabelBalance->text(), QStringLiteral("两边调节后的存款余额不相等"));

        Script s;
        s.on("BankOpeningDialog", [](QDialog *d) {
            auto *kind = Child<QComboBox>(d, "ComboBoxClass");
            kind->setCurrentIndex(kind->findText(QStringLiteral("企业已付、银行未付")));
            Child<QDateEdit>(d, "DateEditItem")->setDate(QDate(2026, 2, 27));
            // 1.999 has three decimals, so OK is refused and the dialog stays open. The field is
            // then cleared before 300 is typed, or the amounts would run together.
            Type(Child<QLineEdit>(d, "EditAmount"), QStringLiteral("1.999"));
            Click(d, "button_ok");
            QVERIFY(d->isVisible());
            Child<QLineEdit>(d, "EditAmount")->clear();
            Type(Child<QLineEdit>(d, "EditAmount"), QStringLiteral("300"));
            Type(Child<QLineEdit>(d, "EditText"), QStringLiteral("支票"));
            Click(d, "button_ok");
        });
        Click(&w, "button_opening");
        QCOMPARE(sink.texts(), QStringList{"金额“1.999”不是正确的金额：最多两位小数"});
        // The opening item is listed under its own code, dated 27 February, and its text gets a
        // fixed prefix.
        QCOMPARE(Grid(w.DBGrid1), (QStringList{"R1|2026-03-02|1,000.00|||", "R2|2026-03-05||200.00||",
                                               "期初1|2026-02-27||300.00|期初未达账项 支票|"}));
        // Bank paid, book not: 300 + 200 = 500. Book paid, bank not: R2's 200 + the opening 300 =
        // 500. So the book side is 5800 + 1000 - 500 = 6300, and so is the bank side.
        QCOMPARE(Grid(w.DBGrid3).at(2), QStringLiteral("减：银行已付、企业未付|500.00|减：企业已付、银行未付|500.00"));
        QCOMPARE(w.LabelBalance->text(), QStringLiteral("两边调节后的存款余额相等"));

        sink.clear();
        Click(&w, "button_clear");
        // Once cleared, both lists are empty and each side's adjusted balance is the plain 5800.
        QCOMPARE(sink.texts(), QStringList{"已达到对账单余额5,800.00：清账3笔记录，合计500.00"});
        QCOMPARE(Grid(w.DBGrid1), QStringList());
        QCOMPARE(Grid(w.DBGrid2), QStringList());
        QCOMPARE(Grid(w.DBGrid3).last(), QStringLiteral("调节后的存款余额|5,800.00|调节后的存款余额|5,800.00"));

        // Closed, then a payment of the month booked late: the past
        // reconciliation is listed and reprinted as it was closed.
        Click(&w, "button_check");
        // R3 pays 50 in March after the close. A live statement would now show a book balance of
        // 5750, but the history reprints the closed 5800.
        OrbTest::AddEntry("R3", "002", QDate(2026, 3, 20), 0, 50);
        QCOMPARE(int(VerifyEntry("R3", kStatusVerified)), int(VerifyResult::Changed));
        const QString pdf = m_db->dir() + "/kept.pdf";
        PreviewToPdf(s, pdf);
        s.on("BankHistoryDialog", [](QDialog *d) {
            QStringList cells = Grid(Child<QTableWidget>(d, "GridHistory"));
            QCOMPARE(cells.size(), 1);
            QStringList row = cells.first().split(QLatin1Char('|'));
            row.removeAt(4);   // the time of the close
            QCOMPARE(row, (QStringList{"2026-03-31", "5,800.00", "5,800.00", "张三", "已结账"}));
            // Printing from the history goes through the same print-table window, so the handlers
            // PreviewToPdf registered above serve it.
            Click(d, "button_print");
            Click(d, "button_close");
        });
        Click(&w, "button_history");
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(s.unscripted(), QStringList());
        // The test ends here without pdftotext, after every check that needs no tools.
        if (!OrbTest::HasPdfTools())
            QSKIP("pdftotext is not installed");
        ExpectPrinted(PrintedText(pdf), {"企业银行存款日记账余额 5,800.00 银行对账单余额 5,800.00",
                                         "调节后的存款余额 5,800.00 调节后的存款余额 5,800.00"});
        // The print-table window added the built-in template once, not at each print.
        QCOMPARE(GroupTemplates(kBalanceStatementPrintGroup).size(), 1);
    }

    // A bank's file with captions no built-in layout knows: laid out once in
    // the mapping dialog (header row 3 under a title block), saved by name,
    // and then imported with it.
    void unknownLayoutMappedAndSaved()
    {
        QFile csv(m_db->dir() + "/odd.csv");
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // Two title lines come before the header, and dates are written day/month/year.
        csv.write("某某银行账户明细\n户名：某公司\n"
                  "记账日,交易流水,出账,入账,账户余额,备注\n"
                  "02/03/2026,A1,,1000.00,6000.00,货款\n"
                  "10/03/2026,A2,15.00,,5985.00,手续费\n");
        csv.close();
        // No built-in layout fits these captions, so an import without a profile is refused.
        QVERIFY(!ImportStatementFile(Database::Connection(), "002", csv.fileName(), QString(), LogonUserName).ok());
        RecordingMessageSink sink;
        TBankReconcileForm w;
        Script s;
        s.on("OpenStatementDialog", ChooseFile(csv.fileName()));
        s.on("BankProfileDialog", [](QDialog *d) {
            auto *profile = qobject_cast<TBankProfileDialog *>(d);
            QVERIFY(profile);
            // The header row number counts the two title lines, so the preview's first row is the
            // first data line.
            profile->SpinBoxHeader->setValue(3);
            QCOMPARE(Grid(profile->GridPreview).first(), QStringLiteral("02/03/2026|A1||1000.00|6000.00|货款"));
            const auto pick = [&](const char *field, const char *caption) {
                QComboBox *c = profile->Column(QString::fromUtf8(field));
                c->setCurrentIndex(c->findText(QString::fromUtf8(caption)));
            };
            pick("日期", "记账日");
            pick("借方金额", "出账");
            Type(profile->EditName, QStringLiteral("某某银行"));
            // With only the debit column picked, OK is refused (the first message below) and the
            // dialog stays open for the remaining picks.
            Click(d, "button_ok");
            QVERIFY(d->isVisible());
            pick("贷方金额", "入账");
            pick("余额", "账户余额");
            pick("流水号", "交易流水");
            pick("摘要", "备注");
            // dd/MM/yyyy reads 02/03/2026 as 2 March.
            Type(profile->EditDateFormat, QStringLiteral("dd/MM/yyyy"));
            Click(d, "button_ok");
        });
        Click(&w, "button_profile");
        QCOMPARE(sink.texts(), (QStringList{"借方/贷方两列时必须选择借方金额和贷方金额所在的列",
                                            "对账单格式“某某银行”已保存"}));
        QCOMPARE(s.unscripted(), QStringList());
        // The saved layout is used by name, outside the form.
        const StatementImportResult r = ImportStatementFile(Database::Connection(), "002", csv.fileName(),
                                                            QStringLiteral("某某银行"), LogonUserName);
        QVERIFY2(r.ok(), qPrintable(r.refusal));
        QCOMPARE(r.added, 2);
        // The serial is mapped from 交易流水, so the last line keeps A2.
        QCOMPARE(ReadStatementLines(Database::Connection(), "002").last().line.serial, QStringLiteral("A2"));
    }

    void reopenNeedsItsOwnRight()
    {
        const int group = ComposeIdOf(QStringLiteral("出纳记账管理"));
        // Sets the reopen program's verify right to 否 for the logged-on user, inside the composed
        // group.
        QVERIFY(SetRight(LogonUserID, group, QStringLiteral("否"), rkVerify,
                         ProgramIdOf(QStringLiteral("反对账"), group)));
        RecordingMessageSink sink;
        TBankReconcileForm w;
        w.show();
        QVERIFY(w.button_check->isEnabled());
        QVERIFY(!w.button_reopen->isEnabled());
        // The button is forced on so the click reaches the handler. The handler checks the right
        // again and refuses.
        w.button_reopen->setEnabled(true);
        Click(&w, "button_reopen");
        QCOMPARE(sink.texts(), QStringList{NoRightText(QStringLiteral("反对账"))});
    }

    // Without the print right neither the statement nor a past one opens
    // the print-table window.
    void printNeedsItsRight()
    {
        const int group = ComposeIdOf(QStringLiteral("出纳记账管理"));
        QVERIFY(SetRight(LogonUserID, group, QStringLiteral("否"), rkPrint,
                         ProgramIdOf(QStringLiteral("银行对账"), group)));
        // Cleared before the form is built, so the form is made under a logon that is not a system
        // user.
        LogonSysUser = false;
        RecordingMessageSink sink;
        TBankReconcileForm w;
        w.show();
        Script s;
        // Both buttons start disabled. Each is forced on and clicked, and each click gives the
        // same refusal. The script has no handlers, so any print-table window would show up as
        // unscripted.
        for (QToolButton *b : {w.button_print, w.button_history}) {
            QVERIFY(!b->isEnabled());
            b->setEnabled(true);
            QTest::mouseClick(b, Qt::LeftButton);
        }
        QCOMPARE(sink.texts(), (QStringList{"没有打印的权限", "没有打印的权限"}));
        QCOMPARE(s.unscripted(), QStringList());
    }
};

QTEST_MAIN(TestBankReconcileForm)
#include "tst_BankReconcileForm.moc"
