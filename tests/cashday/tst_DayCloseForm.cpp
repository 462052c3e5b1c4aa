// 日结窗口 driven as a user drives it: closing all accounts up to a date,
// the refusal of a day with an unverified entry, reopening through the
// reason dialog, and the reopen right asked where the action happens.
#include "cashday/CashCount.h"
#include "cashday/DayCloseForm.h"
#include "cashier/LedgerFixture.h"
#include "cashier/MoneyIntoOutForm.h"
#include "components/OrbNDBGrid.h"
#include "forms/Orb3DLabel.h"
#include "rights/WindowRegistry.h"
#include <QTableView>
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/TestDb.h"
#include "common/WindowScript.h"
#include "data/Database.h"
#include "data/TestSupport.h"
#include "rights/RightsModel.h"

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

// Drives the 日结 window the way a user does, against a fresh SQLite database built for each slot.
// init gives the cash account one verified entry and two confirmed cash counts, and gives the bank
// account one unverified entry. Closing all accounts up to 03-10 therefore closes cash and refuses
// the bank. Message boxes land in a RecordingMessageSink, and dialogs or opened windows are
// handled by scripted callbacks. Grid turns the chosen columns of each table row into one "a|b|c"
// string, so the visible grid can be compared as a list.
QStringList Grid(QTableWidget *grid, std::initializer_list<int> columns)
{
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells << grid->item(r, c)->text();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

class TestDayCloseForm : public QObject {
    Q_OBJECT
private:
    // Replaced in init and released in cleanup, so no slot sees another slot's rows.
    std::unique_ptr<OrbTest::TestDatabase> m_db;

private slots:
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(SqlEngine::Sqlite);
        QVERIFY(m_db->ok());
        OrbTest::AddType("001", "G001", QStringLiteral("收入"), 1);
        AddAccount("001", QStringLiteral("现金"));
        AddAccount("002", QStringLiteral("工行基本户"), 2);
        // Gives only cash an account type, which is why the bank's type cell stays empty in the
        // grid.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET MONEY_ACCOUNT_TYPE = '现金账' "
                        "WHERE MONEY_ACCOUNT_ID = '001'"));
        // The logon grants both the close and the reopen rights. reopenNeedsItsOwnRight later
        // revokes one of them.
        OrbTest::LogOnCashier({QStringLiteral("日结"), QStringLiteral("反日结")});
        AddEntry("R1", "001", QDate(2026, 3, 2), 1234.5, 0);
        AddEntry("R2", "002", QDate(2026, 3, 3), 0, 10);
        // R2 stays unverified, so the bank's 03-03 close is refused in every slot.
        QCOMPARE(int(VerifyEntry("R1", kStatusVerified)), int(VerifyResult::Changed));
        // The cash box counted on both days it is closed: 1,234.50 as booked.
        QString refusal;
        // Read as denomination=count: 100×12 + 10×3 + 1×4 + 0.5×1 = 1,234.50, equal to R1's
        // income.
        const auto lines = ParseCountNotes(ReadDenominations(Database::Connection()),
                                           QStringLiteral("100=12,10=3,1=4,0.5=1"), &refusal);
        QVERIFY2(lines, qPrintable(refusal));
        // Counts are confirmed for 03-02 and 03-10, the two days cash closes.
        for (int day : {2, 10})
            QVERIFY(ConfirmCashCount({"001", QDate(2026, 3, day), *lines, QStringLiteral("张三"),
                                      QString(), QString()},
                                     QString()));
    }
    void cleanup()
    {
        // Clears any fixed clock so the next slot reads real time again.
        SetFixedNow(QDateTime());
        m_db.reset();
    }

    void closeAllThenReopen()
    {
        RecordingMessageSink sink;
        TDayCloseForm w;
        w.show();
        QCOMPARE(w.DateEditClose->date(), QDate(2026, 3, 15));
        w.DateEditClose->setDate(QDate(2026, 3, 10));
        QCOMPARE(w.ComboBoxAccount->currentText(), QStringLiteral("全部资金账号"));
        // One message reports each account's result: cash closed on 03-02 and 03-10, while the
        // bank was refused. A second message offers to open the journal.
        Click(&w, "button_check");
        QCOMPARE(sink.texts(),
                 (QStringList{"现金：已日结2026-03-02、2026-03-10\n工行基本户："
                              "资金账号“工行基本户”2026-03-03有1条未审核的资金借贷记录，该日不能日结",
                              "是否打开资金借贷记录录入编辑窗口查看资金账号“工行基本户”2026-03-03"
                              "未审核的记录？ ?"}));
        QCOMPARE(Grid(w.DBGrid1, {0, 1, 2, 3, 4}),
                 (QStringList{"现金|现金账|2026-03-10|1,234.50|张三", "工行基本户||||"}));

        // Reopening asks for a reason and refuses an empty one.
        Script s;
        // The first OK press has no reason and must leave the dialog open. The second press, after
        // typing, goes through.
        s.on("DayReopenDialog", [](QDialog *d) {
            QCOMPARE(Child<QLabel>(d, "LabelDay")->text(),
                     QStringLiteral("资金账号“现金”反日结2026-03-10"));
            Click(d, "button_ok");
            QVERIFY(d->isVisible());
            Type(Child<QLineEdit>(d, "EditReason"), QStringLiteral("漏记"));
            Click(d, "button_ok");
        });
        sink.clear();
        w.DBGrid1->setCurrentCell(0, 0);
        Click(&w, "button_reopen");
        QCOMPARE(sink.texts(), QStringList{"必须输入反日结的原因"});
        // Reopening removes cash's latest close, so its last closed day falls back to 03-02.
        QCOMPARE(Grid(w.DBGrid1, {2}), (QStringList{"2026-03-02", ""}));
        QCOMPARE(Grid(w.DBGrid2, {0, 1, 2, 3, 4}),
                 QStringList{"现金|2026-03-10|张三|2026-03-15 09:00:00|漏记"});
    }

    // A day refused for its unverified entries offers them in the journal.
    void unverifiedEntriesOpenInTheJournal()
    {
        RecordingMessageSink sink;
        std::unique_ptr<TMoneyIntoOutForm> journal;
        // Hands the form a real journal window only when asked for MoneyIntoOutForm. Any other
        // name gets nullptr.
        SetWindowOpener([&](const QString &name) -> QWidget * {
            if (name != QLatin1String("MoneyIntoOutForm"))
                return nullptr;
            journal = std::make_unique<TMoneyIntoOutForm>();
            journal->show();
            return journal.get();
        });
        TDayCloseForm w;
        w.show();
        w.DateEditClose->setDate(QDate(2026, 3, 10));
        Click(&w, "button_check");
        // Clearing the opener keeps this lambda, which captures locals, from outliving the slot.
        SetWindowOpener({});
        QCOMPARE(sink.texts().value(1),
                 QStringLiteral("是否打开资金借贷记录录入编辑窗口查看资金账号“工行基本户”"
                                "2026-03-03未审核的记录？ ?"));
        QVERIFY(journal);
        QCOMPARE(journal->Orb3DLabel1->text(),
                 QStringLiteral("查找条件：资金账号“工行基本户”2026-03-03未审核的记录"));
        QCOMPARE(journal->DBGrid1->view()->model()->rowCount(), 1);
        // Exactly two messages: the close summary and the offer, with nothing from a find window.
        QCOMPARE(sink.texts().size(), 2);   // no find window, no other message
    }

    void reopenNeedsItsOwnRight()
    {
        const int group = ComposeIdOf(QStringLiteral("出纳记账管理"));
        // Revokes the reopen right within the 出纳记账管理 group, leaving the close right in place.
        QVERIFY(SetRight(LogonUserID, group, QStringLiteral("否"), rkVerify,
                         ProgramIdOf(QStringLiteral("反日结"), group)));
        RecordingMessageSink sink;
        TDayCloseForm w;
        w.show();
        QVERIFY(w.button_check->isEnabled());
        QVERIFY(!w.button_reopen->isEnabled());
        w.DBGrid1->setCurrentCell(0, 0);
        // A button enabled before the right was taken away meets the same check.
        w.button_reopen->setEnabled(true);
        Click(&w, "button_reopen");
        QCOMPARE(sink.texts(), QStringList{NoRightText(QStringLiteral("反日结"))});
    }
};

QTEST_MAIN(TestDayCloseForm)
#include "tst_DayCloseForm.moc"
