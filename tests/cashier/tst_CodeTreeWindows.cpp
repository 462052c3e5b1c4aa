// The money type and fund account windows driven through their tree, tool
// bar and edits, on both engines: generated codes and serials, the level
// limits, saving names into the tree, and every delete refusal.
#include "LedgerFixture.h"
#include "cashier/MoneyAccountForm.h"
#include "cashier/MoneyIntoOutTypeForm.h"
#include "cashier/PickMoneyAccount.h"
#include "cashier/Posting.h"
#include "cashier/VerifyEntry.h"
#include "common/TestDb.h"
#include "components/OrbComboBoxes.h"
#include "components/OrbComboEdits.h"
#include "components/OrbEdits.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "components/OrbTreeView.h"
#include "ui/DialogRunner.h"
#include "data/OrbFun.h"
#include "data/TestSupport.h"
#include "forms/SelectForm.h"
#include "rights/RightsModel.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QScopeGuard>
#include <QtTest>

using namespace Orb;
using OrbTest::AddAccount;
using OrbTest::AddEntry;
using OrbTest::Rows;

namespace {

// Looks up the program's id inside the "基本数据录入编辑" group and gives LogonUserID both the add and the
// browse right on it. QVERIFY only returns from this helper, so a failed SetRight is recorded but
// the calling test keeps running.
void GrantAdd(const QString &program)
{
    const int group = ComposeIdOf(QStringLiteral("基本数据录入编辑"));
    const int id = ProgramIdOf(program, group);
    for (int kind : {rkAdd, rkBrowse})
        QVERIFY(SetRight(LogonUserID, group, QStringLiteral("是"), kind, id));
}

// Walks every item the tree widget holds, depth first, and returns the first one whose NodeCode
// equals code. It returns nullptr when no item has that code, which callers such as
// deletedCodesAreReused use to prove that a node is gone.
QTreeWidgetItem *Node(TOrbTreeView *tree, const QString &code)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (tree->NodeCode(*it) == code)
            return *it;
    return nullptr;
}

void Select(TOrbTreeView *tree, const QString &code)
{
    // A missing node fails the test with the code as its message. Select then returns early and
    // leaves the tree's current item unchanged.
    QTreeWidgetItem *node = Node(tree, code);
    QVERIFY2(node, qPrintable(code));
    tree->setCurrentItem(node);
}

// Types the text as a user would: Chinese through the input method.
void Type(QLineEdit *edit, const QString &text)
{
    // selectAll comes first so that the committed string replaces whatever the edit held. Typing
    // "往来'款" over "O'Brien往来" leaves only "往来'款".
    edit->setFocus();
    edit->selectAll();
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(edit, &e);
}

template <class W>
void Show(W &w)
{
    // The window is made active and the helper waits for it before going on, so that later key
    // clicks and focus changes act on this window.
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Adds a child of the selected node named `name`, saved with F8.
void AddNamed(TCodeTreeForm &w, QLineEdit *nameEdit, const QString &name,
              QComboBox *kind = nullptr)
{
    // F5 starts an insert under the node that is selected. The Insert state confirms that the form
    // accepted it and did not refuse with a message.
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(w.Query->state(), DataSetState::Insert);
    Type(nameEdit, name);
    // The account form also needs its kind before a save; index 0 is stored as 现金账, as
    // accountsHaveOneLevel shows.
    if (kind)
        kind->setCurrentIndex(0);
    // F8 is sent to the name edit and saves the record. Browse afterwards means the save went
    // through, because a refused save leaves the form in Insert.
    QTest::keyClick(nameEdit, Qt::Key_F8);
    QCOMPARE(w.Query->state(), DataSetState::Browse);
}

QStringList Captions(QTreeWidgetItem *node)
{
    // Returns the column-0 captions of the direct children only, in tree order, so the comparisons
    // check both the names and their order.
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i)
        out << node->child(i)->text(0);
    return out;
}

} // namespace

class TestCodeTreeWindows : public QObject {
    Q_OBJECT
public:
    // The engine is kept so that init can build each fresh TestDatabase on the same SQL engine.
    explicit TestCodeTreeWindows(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        // Each test function gets a new database, which is why codes and serials in every test
        // start again at 001.
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogonUserID = QStringLiteral("U01");
        LogonUserName = QStringLiteral("张三");
        // Rights are granted only after LogonUserID is set, because SetRight is given that user.
        GrantAdd(QStringLiteral("资金借贷科目录入编辑"));
        GrantAdd(QStringLiteral("资金账号录入编辑"));
        // The sink records every message the forms show, and its answers list feeds their
        // confirmations. A new sink per test keeps texts() limited to the current test.
        m_sink = std::make_unique<RecordingMessageSink>();
    }
    void cleanup()
    {
        m_sink.reset();
        m_db.reset();
    }

    void typeCodesGrowByLevelUpToFour()
    {
        TMoneyIntoOutTypeForm w;
        Show(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("资金借贷科目录入编辑窗口"));
        QVERIFY(!w.button_find->isVisible() && !w.button_print->isVisible());
        // On an empty table the form starts on the root, whose code is G001.
        QCOMPARE(w.CurrentCode(), QStringLiteral("G001"));
        AddNamed(w, w.OrbDBEdit1, QStringLiteral("收入"));
        AddNamed(w, w.OrbDBEdit1, QStringLiteral("支出"));
        QTreeWidgetItem *root = w.OrbTreeView->topLevelItem(0);
        QCOMPARE(Captions(root), (QStringList{"收入", "支出"}));

        // Each level appends a three-digit serial to its parent's code. The first child under each
        // parent is 001, so the parent grows 001 → 001001 → 001001001, and 甲型 lands at
        // 001001001001, the fourth level.
        QString parent = QStringLiteral("001");
        for (const char *name : {"销售", "产品", "甲型"}) {
            Select(w.OrbTreeView, parent);
            AddNamed(w, w.OrbDBEdit1, QString::fromUtf8(name));
            parent += QStringLiteral("001");
        }
        // ORDER_ID is the serial among siblings: 支出 is the second child of G001, so it gets code
        // 002 and ORDER_ID 2.
        QCOMPARE(Rows("SELECT MONEY_TYPE_ID, PRIOR_ID, ORDER_ID, MONEY_TYPE_NAME, CREATE_NAME "
                      "FROM ORB_MONEY_INTO_OUT_TYPE_TABLE ORDER BY MONEY_TYPE_ID"),
                 (QStringList{"001 G001 1 收入 张三", "001001 001 1 销售 张三",
                              "001001001 001001 1 产品 张三",
                              "001001001001 001001001 1 甲型 张三", "002 G001 2 支出 张三"}));

        Select(w.OrbTreeView, QStringLiteral("001001001001"));
        QCOMPARE(w.OrbDBEdit1->text(), QStringLiteral("甲型"));
        // F5 on a fourth-level node is refused with a message, and the form stays in Browse with
        // nothing inserted.
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(m_sink->texts(), QStringList{"借贷科目只能有四级"});
        QCOMPARE(w.Query->state(), DataSetState::Browse);
    }

    void savedNamesReachTheTree()
    {
        TMoneyIntoOutTypeForm w;
        Show(w);
        // Apostrophes in both names check that quotes survive the save into the table and into the
        // tree caption.
        AddNamed(w, w.OrbDBEdit1, QStringLiteral("O'Brien往来"));
        Select(w.OrbTreeView, QStringLiteral("001"));
        QTest::keyClick(&w, Qt::Key_F6);
        QVERIFY(!w.TreePanel->isEnabled());   // no other record while this one is edited
        Type(w.OrbDBEdit1, QStringLiteral("往来'款"));
        // The cash flow combo's index 2 is stored as the text that the query below reads back from
        // CASH_FLOWS.
        w.OrbDBComboBox1->setCurrentIndex(2);
        QTest::keyClick(w.OrbDBEdit1, Qt::Key_F8);
        QVERIFY(w.TreePanel->isEnabled());
        QCOMPARE(Node(w.OrbTreeView, "001")->text(0), QStringLiteral("往来'款"));
        QCOMPARE(Rows("SELECT MONEY_TYPE_NAME, CASH_FLOWS, EDIT_NAME "
                      "FROM ORB_MONEY_INTO_OUT_TYPE_TABLE"),
                 QStringList{"往来'款 4收到的其他与经营活动有关的现金 张三"});
        QCOMPARE(CashFlowItems().size(), 22);
        QVERIFY(m_sink->texts().isEmpty());
    }

    void typeDeleteRefusals()
    {
        TMoneyIntoOutTypeForm w;
        Show(w);
        // After each save the selection stays on the parent, so 销售 and 租金 become 001001 and 001002
        // under 001.
        AddNamed(w, w.OrbDBEdit1, QStringLiteral("收入"));
        Select(w.OrbTreeView, QStringLiteral("001"));
        AddNamed(w, w.OrbDBEdit1, QStringLiteral("销售"));
        AddNamed(w, w.OrbDBEdit1, QStringLiteral("租金"));

        w.OrbTreeView->setCurrentItem(w.OrbTreeView->topLevelItem(0));
        w.button_delete->click();
        Select(w.OrbTreeView, QStringLiteral("001"));
        w.button_delete->click();
        AddEntry("R1", "001", QDate(2009, 1, 5), 10, 0);
        // AddEntry files the entry under another type, and the UPDATE moves it to 001002 so that
        // this type is in use.
        ExecSql("UPDATE ORB_INTO_OUT_MONEY_TABLE SET MONEY_TYPE_ID = '001002'");
        Select(w.OrbTreeView, QStringLiteral("001002"));
        w.button_delete->click();
        // With no current item, delete, add and edit each give the same "必须选择一个节点" refusal, which
        // accounts for the last three expected messages.
        w.OrbTreeView->setCurrentItem(nullptr);
        w.button_delete->click();
        w.button_add->click();
        w.button_edit->click();
        QCOMPARE(m_sink->texts(),
                 (QStringList{"根节点不能删除", "请先删除该借贷科目的下级借贷科目",
                              "有该借贷科目的收支记录，该借贷科目不能删除", "必须选择一个节点",
                              "必须选择一个节点", "必须选择一个节点"}));
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_MONEY_INTO_OUT_TYPE_TABLE"), QStringList{"3"});

        // A parent whose children were never expanded cannot go either.
        TMoneyIntoOutTypeForm again;
        Show(again);
        m_sink->clear();
        QVERIFY(!Node(again.OrbTreeView, "001")->isExpanded());
        Select(again.OrbTreeView, QStringLiteral("001"));
        again.button_delete->click();
        QCOMPARE(m_sink->texts(), QStringList{"请先删除该借贷科目的下级借贷科目"});

        // Nor one whose child another workstation added after the tree was read.
        QVERIFY(ExecSql("INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,"
                        "MONEY_TYPE_NAME,ORDER_ID) VALUES('001001001','001001','零售',1)"));
        m_sink->clear();
        Select(w.OrbTreeView, QStringLiteral("001001"));
        // The tree of w still shows no child under 001001, yet the delete is refused. The check
        // therefore reads the table at the time of the delete, not the tree read earlier.
        QCOMPARE(w.OrbTreeView->currentItem()->childCount(), 0);
        w.button_delete->click();
        QCOMPARE(m_sink->texts(), QStringList{"请先删除该借贷科目的下级借贷科目"});
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_MONEY_INTO_OUT_TYPE_TABLE"), QStringList{"4"});
    }

    void deletedCodesAreReused()
    {
        TMoneyIntoOutTypeForm w;
        Show(w);
        for (const char *name : {"收入", "支出", "往来"})
            AddNamed(w, w.OrbDBEdit1, QString::fromUtf8(name));
        Select(w.OrbTreeView, QStringLiteral("003"));
        // The sink answers the first confirmation with false. Once that list is used up, the
        // second confirmation lets the delete go through, as the vanished node shows.
        m_sink->answers = {false};
        w.button_delete->click();   // not confirmed: row and node stay
        QVERIFY(Node(w.OrbTreeView, "003"));
        w.button_delete->click();
        QVERIFY(!Node(w.OrbTreeView, "003"));
        QCOMPARE(m_sink->texts(), (QStringList{"请确认是否删除 ?", "请确认是否删除 ?"}));
        w.OrbTreeView->setCurrentItem(w.OrbTreeView->topLevelItem(0));
        // The new root child gets the freed code 003 and ORDER_ID 3, so deleting a code leaves no
        // gap.
        AddNamed(w, w.OrbDBEdit1, QStringLiteral("借款"));
        QCOMPARE(Rows("SELECT MONEY_TYPE_ID, ORDER_ID, MONEY_TYPE_NAME FROM "
                      "ORB_MONEY_INTO_OUT_TYPE_TABLE ORDER BY MONEY_TYPE_ID"),
                 (QStringList{"001 1 收入", "002 2 支出", "003 3 借款"}));
    }

    void accountsHaveOneLevel()
    {
        TMoneyAccountForm w;
        Show(w);
        QCOMPARE(w.windowTitle(), QStringLiteral("资金账号录入编辑窗口"));
        // The first account takes kind index 0 inside AddNamed. The second takes index 1, which is
        // stored as 银行账.
        AddNamed(w, w.OrbDBEdit5, QStringLiteral("现金"), w.OrbDBComboBox1);
        QTest::keyClick(&w, Qt::Key_F5);
        Type(w.OrbDBEdit5, QStringLiteral("工行"));
        w.OrbDBComboBox1->setCurrentIndex(1);
        w.OrbDBEdit1->setFocus();
        // A negative opening balance is accepted and stored as -1250.5, unlike the negative
        // holding limit refused in transferMarkAndHoldingLimit.
        QTest::keyClicks(w.OrbDBEdit1, "-1250.5");
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(w.Query->state(), DataSetState::Browse);
        QCOMPARE(Captions(w.OrbTreeView->topLevelItem(0)), (QStringList{"现金", "工行"}));
        QCOMPARE(Rows("SELECT MONEY_ACCOUNT_ID, PRIOR_ID, ORDER_ID, MONEY_ACCOUNT_NAME, "
                      "MONEY_ACCOUNT_TYPE, COALESCE(START_MONEY_ACCOUNT, 0) "
                      "FROM ORB_MONEY_ACCOUNT_TABLE "
                      "ORDER BY MONEY_ACCOUNT_ID"),
                 (QStringList{"001 G001 1 现金 现金账 0", "002 G001 2 工行 银行账 -1250.5"}));
        Select(w.OrbTreeView, QStringLiteral("001"));
        // Accounts are one level deep, so F5 with an account selected is refused instead of adding
        // a child.
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(m_sink->texts(), QStringList{"资金账号只能有一级"});
        // An opening balance without entries makes no ledger rows.
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_MONEY_DAY_TABLE"), QStringList{"0"});
    }

    // What the daily fund report reads: a type marked 内部转账, a cash box
    // with its holding limit (optional; a negative one is refused).
    void transferMarkAndHoldingLimit()
    {
        {
            TMoneyIntoOutTypeForm w;
            Show(w);
            QTest::keyClick(&w, Qt::Key_F5);
            Type(w.OrbDBEdit1, QStringLiteral("存现"));
            // Index 1 of this combo is stored as 是 in INTERNAL_TRANSFER.
            w.OrbDBComboBox2->setCurrentIndex(1);
            QTest::keyClick(w.OrbDBEdit1, Qt::Key_F8);
            QCOMPARE(w.Query->state(), DataSetState::Browse);
        }
        QCOMPARE(Rows("SELECT MONEY_TYPE_NAME, INTERNAL_TRANSFER FROM ORB_MONEY_INTO_OUT_TYPE_TABLE"),
                 QStringList{"存现 是"});
        TMoneyAccountForm w;
        Show(w);
        AddNamed(w, w.OrbDBEdit5, QStringLiteral("工行"), w.OrbDBComboBox1);
        QTest::keyClick(&w, Qt::Key_F5);
        Type(w.OrbDBEdit5, QStringLiteral("现金"));
        w.OrbDBComboBox1->setCurrentIndex(0);
        w.OrbDBEdit7->setFocus();
        QTest::keyClicks(w.OrbDBEdit7, "-5");
        QTest::keyClick(&w, Qt::Key_F8);
        // The refused save keeps the record in Insert with its typed fields, so the limit can be
        // corrected and saved again.
        QCOMPARE(w.Query->state(), DataSetState::Insert);
        QCOMPARE(m_sink->texts(), QStringList{"库存限额“-5”不是正确的金额：不能为负数"});
        // selectAll makes the new digits replace "-5" instead of being appended to it.
        w.OrbDBEdit7->selectAll();
        QTest::keyClicks(w.OrbDBEdit7, "5000.5");
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(w.Query->state(), DataSetState::Browse);
        // No limit: blank, or 0 as the server keeps it.
        QCOMPARE(Rows("SELECT MONEY_ACCOUNT_NAME, COALESCE(CASH_HOLD_LIMIT, 0) FROM "
                      "ORB_MONEY_ACCOUNT_TABLE ORDER BY MONEY_ACCOUNT_ID"),
                 (QStringList{"工行 0", "现金 5000.5"}));
    }

    void accountNamesAreUnique()
    {
        TMoneyAccountForm w;
        Show(w);
        AddNamed(w, w.OrbDBEdit5, QStringLiteral("现金"), w.OrbDBComboBox1);
        QTest::keyClick(&w, Qt::Key_F5);
        Type(w.OrbDBEdit5, QStringLiteral("现金"));
        w.OrbDBComboBox1->setCurrentIndex(0);
        QTest::keyClick(w.OrbDBEdit5, Qt::Key_F8);
        QCOMPARE(m_sink->texts(), QStringList{"资金账号名称重复"});
        QCOMPARE(w.Query->state(), DataSetState::Insert);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.OrbDBEdit5));
        QTest::keyClick(&w, Qt::Key_F9);
        QCOMPARE(Captions(w.OrbTreeView->topLevelItem(0)), QStringList{"现金"});
    }

    // A new account needs its kind and start date (the first day of the
    // working month unless another is typed); blank opening figures are 0.
    void accountNeedsKindAndStartDate()
    {
        // With now fixed at 2026-03-15, the default start date is the first of that month,
        // 2026-03-01. The scope guard clears the fixed time even when a QCOMPARE returns early.
        SetFixedNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        const auto back = qScopeGuard([] { SetFixedNow(QDateTime()); });
        TMoneyAccountForm w;
        Show(w);
        QTest::keyClick(&w, Qt::Key_F5);
        Type(w.OrbDBEdit5, QStringLiteral("现金"));
        QCOMPARE(w.OrbDBComboEdit1->text(), QStringLiteral("2026-03-01"));
        w.OrbDBEdit2->setFocus();
        w.OrbDBEdit2->selectAll();
        // Clearing OrbDBEdit2 leaves the account kind blank, as the next message shows; picking
        // combo index 0 fills it again.
        QTest::keyClick(w.OrbDBEdit2, Qt::Key_Delete);
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(m_sink->texts(), QStringList{"账号类别必须有一个值"});
        QCOMPARE(w.Query->state(), DataSetState::Insert);
        w.OrbDBComboBox1->setCurrentIndex(0);
        w.OrbDBComboEdit1->setFocus();
        w.OrbDBComboEdit1->selectAll();
        QTest::keyClick(w.OrbDBComboEdit1, Qt::Key_Delete);
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(m_sink->last(), QStringLiteral("启用日期必须有一个值"));
        // A typed 2026/02/01 is stored as 2026-02-01. A start date before the default is accepted
        // because the account has no entries.
        QTest::keyClicks(w.OrbDBComboEdit1, "2026/02/01");
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(w.Query->state(), DataSetState::Browse);
        QCOMPARE(Rows("SELECT MONEY_ACCOUNT_TYPE, START_MONEY_ACCOUNT_DATE, START_MONEY_ACCOUNT, "
                      "START_MONEY_ACCOUNT_INTO, START_MONEY_ACCOUNT_OUT "
                      "FROM ORB_MONEY_ACCOUNT_TABLE"),
                 QStringList{"现金账 2026-02-01 0 0 0"});
    }

    // A changed opening balance moves every ledger row of the account, in
    // the save; a start date after the account's entries is refused.
    void changedOpeningBalanceMovesTheRows()
    {
        AddAccount("001", QStringLiteral("现金"), 1);
        // The SQL date literal is written month first, 03/01/2026, while Rows returns dates as
        // 2026-03-01.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_ACCOUNT_TABLE SET MONEY_ACCOUNT_TYPE = '现金账', "
                        "START_MONEY_ACCOUNT = 5000, START_MONEY_ACCOUNT_DATE = '03/01/2026'"));
        AddEntry("R1", "001", QDate(2026, 3, 5), 100, 0);
        AddEntry("R2", "001", QDate(2026, 4, 2), 0, 20.25);
        LogonUserName = QStringLiteral("张三");
        WorkDate = QStringLiteral("2026-04-30");
        // Verifying both entries creates the day and month ledger rows that the new opening
        // balance must then shift.
        for (const char *id : {"R1", "R2"})
            QCOMPARE(VerifyEntry(id, kStatusVerified), VerifyResult::Changed);
        TMoneyAccountForm w;
        Show(w);
        Select(w.OrbTreeView, QStringLiteral("001"));
        QTest::keyClick(&w, Qt::Key_F6);
        w.OrbDBEdit1->setFocus();
        w.OrbDBEdit1->selectAll();
        QTest::keyClicks(w.OrbDBEdit1, "80000.5");
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(w.Query->state(), DataSetState::Browse);
        // Worked through: the 3-05 row starts at 80000.5 and adds the 100 taken in, giving
        // 80100.5. The 4-02 row starts there and takes off the 20.25 paid out, giving 80080.25.
        // The month rows carry the same figures.
        QCOMPARE(Rows("SELECT MONEY_DAY_DATE, PRIOR_DAY_MONEY, TODAY_DAY_MONEY "
                      "FROM ORB_MONEY_DAY_TABLE ORDER BY MONEY_DAY_DATE"),
                 (QStringList{"2026-03-05 80000.5 80100.5", "2026-04-02 80100.5 80080.25"}));
        QCOMPARE(Rows("SELECT MONEY_MONTH, PRIOR_MONTH_MONEY, TODAY_MONTH_MONEY "
                      "FROM ORB_MONEY_MONTH_TABLE ORDER BY MONEY_MONTH"),
                 (QStringList{"2026年03月 80000.5 80100.5", "2026年04月 80100.5 80080.25"}));

        QTest::keyClick(&w, Qt::Key_F6);
        w.OrbDBComboEdit1->setFocus();
        w.OrbDBComboEdit1->selectAll();
        // A start date of 2026-03-10 falls after R1 (2026-03-05), so the save is refused. The form
        // stays in Edit, and F9 then cancels, leaving 2026-03-01.
        QTest::keyClicks(w.OrbDBComboEdit1, "2026/03/10");
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(m_sink->texts(),
                 QStringList{"资金账号“现金”有1条借贷记录和2条台账记录的日期早于2026-03-10，"
                             "启用日期不能晚于这些记录的日期"});
        QCOMPARE(w.Query->state(), DataSetState::Edit);
        QTest::keyClick(&w, Qt::Key_F9);
        QCOMPARE(Rows("SELECT START_MONEY_ACCOUNT_DATE FROM ORB_MONEY_ACCOUNT_TABLE"),
                 QStringList{"2026-03-01"});

        // A closed day keeps the balance it was closed with.
        QVERIFY(ExecSql("UPDATE ORB_MONEY_DAY_TABLE SET STATUS = '已审核' "
                        "WHERE MONEY_DAY_DATE = '03/05/2026'"));
        m_sink->clear();
        QTest::keyClick(&w, Qt::Key_F6);
        w.OrbDBEdit1->setFocus();
        w.OrbDBEdit1->selectAll();
        QTest::keyClicks(w.OrbDBEdit1, "1");
        // With the 3-05 day closed, any change to the opening balance is refused. After F9 the
        // rows and START_MONEY_ACCOUNT still hold the figures from the earlier save.
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(m_sink->texts(),
                 QStringList{"资金账号“现金”已日结至2026-03-05，不能修改启动期初余额"});
        QTest::keyClick(&w, Qt::Key_F9);
        QCOMPARE(Rows("SELECT MONEY_DAY_DATE, PRIOR_DAY_MONEY, TODAY_DAY_MONEY "
                      "FROM ORB_MONEY_DAY_TABLE ORDER BY MONEY_DAY_DATE"),
                 (QStringList{"2026-03-05 80000.5 80100.5", "2026-04-02 80100.5 80080.25"}));
        QCOMPARE(Rows("SELECT START_MONEY_ACCOUNT FROM ORB_MONEY_ACCOUNT_TABLE"),
                 QStringList{"80000.5"});
    }

    void accountsInUseStay()
    {
        AddAccount("001", QStringLiteral("现金"), 1);
        AddAccount("002", QStringLiteral("工行"), 2);
        AddAccount("003", QStringLiteral("农行"), 3);
        AddEntry("R1", "001", QDate(2009, 1, 5), 10, 0);
        // Each account is in use in a different way: 001 has an entry, 002 only a month ledger
        // row, and 003 only a day ledger row. Each form of use must block its delete.
        QVERIFY(ExecSql("INSERT INTO ORB_MONEY_MONTH_TABLE(MONEY_MONTH,MONEY_ACCOUNT_ID,STATUS) "
                        "VALUES('2009年01月','002','未审核')"));
        QVERIFY(ExecSql("INSERT INTO ORB_MONEY_DAY_TABLE(MONEY_DAY_DATE,MONEY_ACCOUNT_ID,STATUS) "
                        "VALUES('01/05/2009','003','未审核')"));
        TMoneyAccountForm w;
        Show(w);
        for (const char *code : {"001", "002", "003"}) {
            Select(w.OrbTreeView, QLatin1String(code));
            w.button_delete->click();
        }
        QCOMPARE(m_sink->texts(),
                 (QStringList{"有该资金账号的借贷记录，该资金账号不能删除",
                              "有该资金账号的收支台账记录，该资金账号不能删除",
                              "有该资金账号的收支台账记录，该资金账号不能删除"}));
        QCOMPARE(w.OrbTreeView->topLevelItem(0)->childCount(), 3);
    }

    void accountPickerListsTheAccounts()
    {
        // PickMoneyAccount returns true when nothing is picked, and leaves name and id as they
        // were; the "x" and "y" prove both are untouched.
        QString name = "x", id = "y";
        QVERIFY(PickMoneyAccount(name, id));
        QCOMPARE(m_sink->texts(), QStringList{"资金账号数据库中找不到符合查找条件的资金账号资料"});
        QCOMPARE(name + id, QString("xy"));

        AddAccount("002", QStringLiteral("工行'东城"), 1);
        // Row 0 of the picker grid holds 002, the account with ORDER_ID 1, even though its code
        // sorts after 001.
        AddAccount("001", QStringLiteral("现金"), 2);
        QStringList shown;
        {
            // The handler inspects and answers the picker dialog in place of a user. Leaving the
            // scope removes it, so the later call meets the cancel handler.
            ScopedDialogHandler pick([&shown](QDialog *d) {
                auto *form = qobject_cast<TSelectForm *>(d);
                QTableView *view = form->DBGrid->view();
                // Only the visible columns are collected, so the comparison shows that the picker
                // displays just the name and the serial.
                for (int c = 0; c < view->model()->columnCount(); ++c)
                    if (!view->isColumnHidden(c))
                        shown << view->model()->headerData(c, Qt::Horizontal).toString();
                form->Query_Select->MoveTo(0);
                form->Button_OK->click();
                return int(QDialog::Accepted);
            });
            QVERIFY(!PickMoneyAccount(name, id));
        }
        QCOMPARE(shown, (QStringList{"资金账号", "序号"}));
        QCOMPARE(name, QStringLiteral("工行'东城"));
        QCOMPARE(id, QStringLiteral("002"));
        // A rejected dialog counts as no pick, so the call returns true again.
        ScopedDialogHandler cancel([](QDialog *) { return int(QDialog::Rejected); });
        QVERIFY(PickMoneyAccount(name, id));
    }

    void screenshots()
    {
        TMoneyIntoOutTypeForm w;
        Show(w);
        for (const char *name : {"收入", "支出"})
            AddNamed(w, w.OrbDBEdit1, QString::fromUtf8(name));
        Select(w.OrbTreeView, QStringLiteral("001"));
        AddNamed(w, w.OrbDBEdit1, QStringLiteral("销售收入"));
        // Saves PNG captures of the browse and edit states to the temporary directory.
        // button_cancel then takes the form out of Edit before the account window opens.
        QVERIFY(w.grab().save(QDir::tempPath() + "/orb-types-browse.png"));
        w.button_edit->click();
        QVERIFY(w.grab().save(QDir::tempPath() + "/orb-types-edit.png"));
        w.button_cancel->click();
        TMoneyAccountForm a;
        Show(a);
        AddNamed(a, a.OrbDBEdit5, QStringLiteral("现金"), a.OrbDBComboBox1);
        Select(a.OrbTreeView, QStringLiteral("001"));
        QVERIFY(a.grab().save(QDir::tempPath() + "/orb-accounts.png"));
    }

private:
    // m_engine chooses the SQL engine for every database the tests open. m_db and m_sink are made
    // in init and dropped in cleanup.
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    std::unique_ptr<RecordingMessageSink> m_sink;
};

// The same tests are run once for each SQL engine.
ORB_TEST_BOTH_ENGINES(TestCodeTreeWindows)
#include "tst_CodeTreeWindows.moc"
