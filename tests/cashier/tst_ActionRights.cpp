// Rights where the action happens, on the journal: for each right the user
// lacks, the button is disabled and the shared step refuses with the
// system's wording, whichever way it is reached, and the data stays as it
// was. Verifying from the editor saves what was typed first; 全部审核 gives
// every listed entry the status and sums up the refusals.
#include "LedgerFixture.h"
#include "cashier/EditIntoOutMoneyForm.h"
#include "cashier/JournalSteps.h"
#include "cashier/MoneyIntoOutForm.h"
#include "cashier/Posting.h"
#include "common/TestDb.h"
#include "common/WindowScript.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "data/Messages.h"
#include "data/TestSupport.h"
#include "forms/SetStatusForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace Orb;
using OrbTest::AddAccount;
using OrbTest::AddEntry;
using OrbTest::AddType;
using OrbTest::Rows;
using namespace OrbTest::Steps;

namespace {

const char *const kJournal = "资金借贷记录录入编辑";

// U02, not a system user, with only the given rights on the journal.
void LogOnWith(const QList<int> &kinds)
{
    LogonUserID = QStringLiteral("U02");
    LogonUserName = QStringLiteral("李四");
    LogonSysUser = false;
    const int group = ComposeIdOf(QStringLiteral("出纳记账管理"));
    const int program = ProgramIdOf(QString::fromUtf8(kJournal), group);
    for (int kind : {rkAdd, rkEdit, rkDelete, rkBrowse, rkPrint, rkVerify, rkCurrency})
        QVERIFY(SetRight(LogonUserID, group, kinds.contains(kind) ? "是" : "否", kind, program));
}

QStringList Journal()
{
    return Rows("SELECT MONEY_RECORD_ID,MONEY_INTO_NUMBER,STATUS FROM ORB_INTO_OUT_MONEY_TABLE "
                "ORDER BY MONEY_RECORD_ID");
}

// The step refused with the text, aborting silently.
void Refused(RecordingMessageSink &sink, const std::function<void()> &step, const QString &text)
{
    sink.clear();
    QVERIFY_THROWS_EXCEPTION(EAbort, step());
    QCOMPARE(sink.texts(), QStringList{text});
}

void ChooseStatus(Script &s, const QString &status, bool all = false)
{
    s.on("SetStatusForm", [status, all](QDialog *d) {
        auto *f = static_cast<TSetStatusForm *>(d);
        f->StatusComboBox->setCurrentText(status);
        f->AllCheckBox->setChecked(all);
        Click(d, "button_ok");
    });
}

} // namespace

class TestActionRights : public QObject {
    Q_OBJECT
public:
    explicit TestActionRights(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        OrbTest::LogOnCashier({QString::fromUtf8(kJournal)});
        AddType("001", "G001", "收入", 1);
        AddAccount("001", "现金");
        AddEntry("R1", "001", QDate(2026, 3, 1), 100, 0);
    }
    void cleanup()
    {
        m_db.reset();
        SetFixedNow(QDateTime());
    }

    // The rights the user lacks, one at a time: add (which the user window
    // grants for adding, editing and deleting), print and verify.
    void journalRefuses_data()
    {
        QTest::addColumn<int>("lacking");
        QTest::newRow("add") << int(rkAdd);
        QTest::newRow("print") << int(rkPrint);
        QTest::newRow("verify") << int(rkVerify);
    }
    void journalRefuses()
    {
        QFETCH(int, lacking);
        QList<int> granted{rkAdd, rkEdit, rkDelete, rkBrowse, rkPrint, rkVerify, rkCurrency};
        granted.removeAll(lacking);
        LogOnWith(granted);
        const QStringList before = Journal();
        const QStringList ledgers = OrbTest::Ledgers();
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        QCOMPARE(w.Query->RecordCount(), 1);
        RecordingMessageSink sink;
        if (lacking == rkAdd) {
            for (const char *b : {"button_add", "button_edit", "button_delete"})
                QVERIFY2(!Child<QToolButton>(&w, b)->isEnabled(), b);
            QTest::keyClick(&w, Qt::Key_F5);   // the key of a disabled button does nothing
            QTest::keyClick(&w, Qt::Key_F7);
            Refused(sink, [&] { w.Query->AppendRecord(); }, "没有增加记录的权限");
            Refused(sink, [&] { w.Query->EditRecord(); }, "没有修改记录的权限");
            Refused(sink, [&] { w.Query->DeleteRecord(); }, "没有删除记录的权限");
            // A double-click opens the editor, whose edit is refused: it shows
            // the entry without editing it, its edit buttons disabled.
            s.on("EditIntoOutMoneyForm", [](QDialog *d) {
                auto *e = static_cast<TEditIntoOutMoneyForm *>(d);
                QVERIFY(!e->EditDataSet->isEditing());
                QVERIFY(!e->button_edit->isEnabled());
                QTest::keyClick(e, Qt::Key_F6);
                QVERIFY(!e->EditDataSet->isEditing());
                Click(d, "button_close");
            });
            const QModelIndex first = w.DBGrid1->view()->model()->index(0, 1);
            emit w.DBGrid1->view()->doubleClicked(first);
            QVERIFY(sink.texts().contains("没有修改记录的权限"));
        } else if (lacking == rkPrint) {
            QVERIFY(!Child<QToolButton>(&w, "button_print")->isEnabled());
            sink.clear();
            PrintJournal(w.Query, {}, JournalPrint::List, &w);   // no print window opens
            QCOMPARE(sink.texts(), QStringList{"没有打印的权限"});
        } else {
            QVERIFY(!Child<QToolButton>(&w, "button_check")->isEnabled());
            Refused(sink, [&] { VerifyCurrentEntry(w.Query, &w); }, "没有审核记录的权限");
            Refused(sink, [&] { w.Query->SetRecordStatus(kStatusVerified); },
                    "没有审核记录的权限");
        }
        QVERIFY(s.unscripted().isEmpty());
        QCOMPARE(Journal(), before);
        QCOMPARE(OrbTest::Ledgers(), ledgers);
    }

    // F3 while editing: the typed amount is saved, then verified and posted.
    void verifyWhileEditingSavesFirst()
    {
        RecordingMessageSink sink;
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        ChooseStatus(s, kStatusVerified);
        s.on("EditIntoOutMoneyForm", [](QDialog *d) {
            auto *e = static_cast<TEditIntoOutMoneyForm *>(d);
            (void)QTest::qWaitFor([e] { return e->EditDataSet->isEditing(); }, 2000);
            Type(e->Control("OrbDBEdit_MONEY_INTO_NUMBER"), "250");
            QTest::keyClick(e, Qt::Key_F3);
            QVERIFY(!e->EditDataSet->isEditing());
            Click(d, "button_close");
        });
        QTest::keyClick(&w, Qt::Key_F6);
        QCOMPARE(Journal(), QStringList{"R1 250 已审核"});
        QCOMPARE(OrbTest::DayRows().size(), 1);
        QVERIFY(OrbTest::DayRows().first().contains(" 250 "));
    }

    // A save the record rules refuse: nothing is verified and the typed
    // amount is still in the edit.
    void verifyWhileEditingKeepsARefusedEdit()
    {
        RecordingMessageSink sink;
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        s.on("EditIntoOutMoneyForm", [](QDialog *d) {
            auto *e = static_cast<TEditIntoOutMoneyForm *>(d);
            (void)QTest::qWaitFor([e] { return e->EditDataSet->isEditing(); }, 2000);
            Type(e->Control("OrbDBEdit_MONEY_INTO_NUMBER"), "250");
            Type(e->Control("OrbDBEdit_MONEY_ID"), " ");
            QTest::keyClick(e, Qt::Key_F3);
            QVERIFY(e->EditDataSet->isEditing());
            // Shown as an amount once the field was left, still the typed 250.
            QCOMPARE(e->Control("OrbDBEdit_MONEY_INTO_NUMBER")->text(), QString("250.00"));
            Click(d, "button_cancel");
            Click(d, "button_close");
        });
        QTest::keyClick(&w, Qt::Key_F6);
        QVERIFY(sink.texts().contains("必须输入记录编号"));
        QCOMPARE(Journal(), QStringList{"R1 100 未审核"});
    }

    // 全部审核: every listed entry, each on its own; the refused one is named.
    void verifyAll()
    {
        AddEntry("R2", "001", QDate(), 5, 0);
        AddEntry("R3", "001", QDate(2026, 3, 2), 7, 0);
        RecordingMessageSink sink;
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        ChooseStatus(s, kStatusVerified, true);
        Click(&w, "button_check");
        QCOMPARE(Journal(), (QStringList{"R1 100 已审核", "R2 5 未审核", "R3 7 已审核"}));
        QCOMPARE(sink.last(), QString("2条记录改为已审核，0条记录原来就是已审核，1条记录被拒绝：\n"
                                      "记录编号 R2：没有: 账款日期不能审核"));
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

ORB_TEST_BOTH_ENGINES(TestActionRights)
#include "tst_ActionRights.moc"
