// The cashier's small pickers through their named controls, on both engines:
// the money type tree picker, the fund account picker and the ledger closing
// day window with the ledger month that follows from it.
#include "cashier/AccountPeriod.h"
#include "cashier/SelectMoneyAccountRootForm.h"
#include "cashier/SelectMoneyTypeForm.h"
#include "cashier/SetAccountDateForm.h"
#include "common/TestDb.h"
#include "components/OrbComboBoxes.h"
#include "components/OrbTreeView.h"
#include "ui/DialogRunner.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "data/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace Orb;

namespace {

// Holds an apostrophe, an ampersand and tag-like text, so the tests can check that this name goes
// through QuotedStr into the table and comes back unchanged as both the tree caption and the
// chosen MoneyTypeName.
const QString kOddName = QStringLiteral("O'Neil & <b>销售</b>");

// Inserts one money type under the node whose code is prior. ORDER_ID, not the code, decides the
// order among siblings. A failed insert marks the running test as failed.
void AddType(const QString &id, const QString &prior, int order, const QString &name)
{
    QVERIFY(ExecSql("INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,ORDER_ID,"
                    "MONEY_TYPE_NAME) VALUES(" + QuotedStr(id) + "," + QuotedStr(prior) + ","
                    + QString::number(order) + "," + QuotedStr(name) + ")"));
}

// Every account hangs under G001 and has the type 现金账. As with types, order decides the order in
// which the picker shows the accounts.
void AddAccount(const QString &id, int order, const QString &name)
{
    QVERIFY(ExecSql("INSERT INTO ORB_MONEY_ACCOUNT_TABLE(MONEY_ACCOUNT_ID,PRIOR_ID,ORDER_ID,"
                    "MONEY_ACCOUNT_NAME,MONEY_ACCOUNT_TYPE) VALUES(" + QuotedStr(id) + ",'G001',"
                    + QString::number(order) + "," + QuotedStr(name) + ",'现金账')"));
}

// The ORDER_ID values 3, 1, 2 make the shown order 现金, O'Brien 账户, 工商银行, which differs from the id
// order 001, 002, 003. accountNotChosen calls this again to put the rows back after it deletes
// them.
void AddAccounts()
{
    AddAccount("001", 3, QStringLiteral("工商银行"));
    AddAccount("002", 1, QStringLiteral("现金"));
    AddAccount("003", 2, QStringLiteral("O'Brien 账户"));
}

// Searches only the direct children of node and matches by NodeCode rather than caption. It
// answers nullptr when no child has the code, which is why callers check the result with QVERIFY.
QTreeWidgetItem *Child(TOrbTreeView *tree, QTreeWidgetItem *node, const QString &code)
{
    for (int i = 0; i < node->childCount(); ++i)
        if (tree->NodeCode(node->child(i)) == code)
            return node->child(i);
    return nullptr;
}

// Returns the captions of node's direct children in the order the tree shows them.
QStringList Captions(QTreeWidgetItem *node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

// Scrolls first so that the item's rectangle lies inside the viewport, then clicks its centre with
// a real mouse event.
void Click(TOrbTreeView *tree, QTreeWidgetItem *node)
{
    tree->scrollToItem(node);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(node).center());
}

// A real double click: press and release, then the double click and its release.
void DoubleClick(TOrbTreeView *tree, QTreeWidgetItem *node)
{
    tree->scrollToItem(node);
    const QPoint at = tree->visualItemRect(node).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    // The plain click before this supplies the first press and release that a real double click
    // has before its double-click event.
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
}

// Whether the last steps left their dialog open (the runner then cancels it).
bool g_leftOpen = false;

// Runs the steps inside the dialog's exec(); answers the result they ended it with.
DialogHandler Steps(std::function<void(QDialog *)> steps)
{
    // Captures steps by value so the handler stays valid for as long as the ScopedDialogHandler
    // keeps it.
    return [steps](QDialog *d) {
        steps(d);
        // A refused OK and a Close click both end with Rejected. g_leftOpen tells them apart: it
        // is true only when the steps left the dialog visible.
        g_leftOpen = d->isVisible();
        return g_leftOpen ? int(QDialog::Rejected) : d->result();
    };
}

// Saves a screenshot only when ORB_SHOT_DIR is set. Otherwise the call does nothing, and a failed
// save is not checked.
void Shot(QWidget *w, const char *file)
{
    const QString dir = qEnvironmentVariable("ORB_SHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(QString::fromLatin1(file)));
}

} // namespace

// Each slot runs against the SqlEngine passed to the constructor.
class TestCashierPickers : public QObject {
    Q_OBJECT
public:
    explicit TestCashierPickers(SqlEngine engine) : m_engine(engine) {}

private slots:
    // One database serves the whole class, so data one slot changes is still there in the next.
    // That is why accountNotChosen restores its accounts and closingDay deletes the setting row
    // before each case.
    void initTestCase()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        // Order 2 for 收入 and order 1 for 支出 make the expected captions 支出 then 收入, which proves
        // that sorting follows ORDER_ID and not the code.
        AddType("001", "G001", 2, QStringLiteral("收入"));
        AddType("002", "G001", 1, QStringLiteral("支出"));
        AddType("001001", "001", 1, kOddName);
        AddType("001002", "001", 2, QStringLiteral("利息"));
        AddType("001001001", "001001", 1, QStringLiteral("产品A"));
        AddType("001001001001", "001001001", 1, QStringLiteral("零件"));
        // Damaged data: a fifth level the editor cannot create.
        AddType("001001001001001", "001001001001", 1, QStringLiteral("第五级"));
        AddAccounts();
    }
    void cleanupTestCase() { m_db.reset(); }

    // One instance shown three times, as a journal window does.
    void moneyTypePicker()
    {
        RecordingMessageSink sink;
        // The same form object is shown three times, so the tree, its expansion and its selection
        // carry over from one showing to the next.
        TSelectMoneyTypeForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("资金借贷科目选择窗口"));
        // Before anything is chosen, the form reports the root G001 and its name.
        QCOMPARE(form.MoneyTypeID(), QString("G001"));
        QCOMPARE(form.MoneyTypeName(), QStringLiteral("借贷科目"));
        auto *tree = form.findChild<TOrbTreeView *>("OrbTreeView");
        auto *ok = form.findChild<QPushButton *>("Button_ok");
        auto *close = form.findChild<QPushButton *>("Button_Close");
        QVERIFY(tree && ok && close);
        QCOMPARE(ok->text(), QStringLiteral("确定"));
        QCOMPARE(close->text(), QStringLiteral("关闭"));

        // First showing: the root alone, selected; children read on expanding.
        ScopedDialogHandler first(Steps([&](QDialog *d) {
            QCOMPARE(tree->topLevelItemCount(), 1);
            QTreeWidgetItem *root = tree->topLevelItem(0);
            QCOMPARE(root->text(0), QStringLiteral("借贷科目"));
            QCOMPARE(tree->currentItem(), root);
            root->setExpanded(true);
            QCOMPARE(Captions(root), (QStringList{QStringLiteral("支出"),
                                                  QStringLiteral("收入")}));
            QTreeWidgetItem *income = Child(tree, root, "001");
            QVERIFY(tree->hasPlaceholder(income));          // not read yet
            income->setExpanded(true);
            QCOMPARE(Captions(income), (QStringList{kOddName, QStringLiteral("利息")}));
            // Picks the odd-named level-2 node with a real mouse click, so the choice comes from
            // the tree's own selection handling.
            Click(tree, Child(tree, income, "001001"));
            Shot(d, "select-money-type.png");
            ok->click();
        }));
        QCOMPARE(RunModal(&form), int(QDialog::Accepted));
        QCOMPARE(form.MoneyTypeID(), QString("001001"));
        QCOMPARE(form.MoneyTypeName(), kOddName);
        QVERIFY(sink.texts().isEmpty());

        // Second showing: the tree and its selection as they were.
        ScopedDialogHandler second(Steps([&](QDialog *) {
            // Closing with Close must not undo the earlier choice: the node is still current and
            // selected, and MoneyTypeID still answers 001001 afterwards.
            QCOMPARE(tree->NodeCode(tree->currentItem()), QString("001001"));
            QVERIFY(tree->currentItem()->isSelected());
            QVERIFY(tree->topLevelItem(0)->isExpanded());
            close->click();
        }));
        QCOMPARE(RunModal(&form), int(QDialog::Rejected));
        QCOMPARE(form.MoneyTypeID(), QString("001001"));

        // Third showing: OK without a node is refused; a double click on a
        // level-4 node chooses it, and that node offers no deeper level.
        ScopedDialogHandler third(Steps([&](QDialog *d) {
            // clearSelection leaves the current item alone. So after the refusal, currentItem is
            // still the 001001 node from the first showing, and the test uses it as the level-2
            // node.
            tree->clearSelection();
            ok->click();
            QCOMPARE(sink.texts(), QStringList{QStringLiteral("必须选择一个借贷科目节点")});
            QVERIFY(d->isVisible());
            QTreeWidgetItem *level2 = tree->currentItem();
            level2->setExpanded(true);
            QTreeWidgetItem *level3 = Child(tree, level2, "001001001");
            QVERIFY(level3);
            level3->setExpanded(true);
            QTreeWidgetItem *level4 = Child(tree, level3, "001001001001");
            QVERIFY(level4);
            // The damaged fifth-level row exists under this node, yet the node gets no children,
            // so the picker stops at level 4.
            QCOMPARE(level4->childCount(), 0);
            // The double click alone must end the dialog, because the handler returns d->result()
            // when the dialog is no longer visible.
            DoubleClick(tree, level4);
        }));
        QCOMPARE(RunModal(&form), int(QDialog::Accepted));
        QCOMPARE(form.MoneyTypeID(), QString("001001001001"));
        QCOMPARE(form.MoneyTypeName(), QStringLiteral("零件"));
    }

    // Enter on the tree moves to the button; Enter on the button presses it.
    void enterMovesOn()
    {
        TSelectMoneyTypeForm form;
        ScopedDialogHandler handler(Steps([&](QDialog *d) {
            // The window is activated and waited for so that the key events reach the tree and the
            // focus widget can be checked.
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            QTest::keyClick(form.OrbTreeView, Qt::Key_Return);
            QVERIFY(d->isVisible());
            QCOMPARE(QApplication::focusWidget(), form.Button_ok);
            QTest::keyClick(form.Button_ok, Qt::Key_Return);
        }));
        QCOMPARE(RunModal(&form), int(QDialog::Accepted));
        // Nothing was clicked, so the choice is the root that a fresh form selects.
        QCOMPARE(form.MoneyTypeID(), QString("G001"));   // the root was selected
    }

    void accountPicker()
    {
        RecordingMessageSink sink;
        TSelectMoneyAccountRootForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("资金账号选择窗口"));
        // -1 means that no account has been chosen yet.
        QCOMPARE(form.AccountIndex(), -1);
        auto *tree = form.findChild<TOrbTreeView *>("OrbTreeView");
        auto *ok = form.findChild<QPushButton *>("Button_ok");
        QVERIFY(tree && ok);
        QCOMPARE(ok->text(), QStringLiteral("确定"));
        // One row per account in ORDER_ID order; the root is not shown.
        const QModelIndex top = tree->rootIndex();
        QCOMPARE(tree->model()->rowCount(top), 3);
        QStringList shown;
        for (int row = 0; row < 3; ++row)
            shown << tree->model()->index(row, 0, top).data().toString();
        QCOMPARE(shown, (QStringList{QStringLiteral("现金"), QStringLiteral("O'Brien 账户"),
                                     QStringLiteral("工商银行")}));
        QTreeWidgetItem *first = tree->currentItem();
        QCOMPARE(first->text(0), QStringLiteral("现金"));   // first selected
        // Children of this parent are indexed in shown order, so child(2) is 工商银行. AccountIndex
        // reports this position (2) while AccountID reports its code 001.
        QTreeWidgetItem *list = first->parent();

        ScopedDialogHandler click(Steps([&](QDialog *d) {
            Shot(d, "select-money-account.png");
            Click(tree, list->child(2));
            ok->click();
        }));
        QCOMPARE(RunModal(&form), int(QDialog::Accepted));
        QCOMPARE(form.AccountIndex(), 2);
        QCOMPARE(form.AccountID(), QString("001"));
        QCOMPARE(form.AccountName(), QStringLiteral("工商银行"));

        ScopedDialogHandler doubleClick(Steps([&](QDialog *) {
            // Double-clicking the second shown row gives index 1 and code 003, and it accepts the
            // dialog without pressing OK.
            DoubleClick(tree, list->child(1));
        }));
        QCOMPARE(RunModal(&form), int(QDialog::Accepted));
        QCOMPARE(form.AccountIndex(), 1);
        QCOMPARE(form.AccountID(), QString("003"));
        QCOMPARE(form.AccountName(), QStringLiteral("O'Brien 账户"));
        QVERIFY(sink.texts().isEmpty());
    }

    void accountNotChosen_data()
    {
        QTest::addColumn<bool>("noAccounts");
        QTest::newRow("selection cleared") << false;
        QTest::newRow("no account at all") << true;
    }
    void accountNotChosen()
    {
        QFETCH(bool, noAccounts);
        // The no-account case empties the shared table. The restore at the end of the slot puts
        // the three accounts back for the later slots.
        if (noAccounts)
            QVERIFY(ExecSql("DELETE FROM ORB_MONEY_ACCOUNT_TABLE"));
        RecordingMessageSink sink;
        TSelectMoneyAccountRootForm form;
        ScopedDialogHandler handler(Steps([&](QDialog *) {
            form.OrbTreeView->clearSelection();
            form.Button_ok->click();
        }));
        // Rejected together with g_leftOpen shows that the refusal kept the dialog open and the
        // runner then cancelled it, rather than OK closing it.
        QCOMPARE(RunModal(&form), int(QDialog::Rejected));
        QVERIFY(g_leftOpen);
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("必须选择一个资金账号节点")});
        QCOMPARE(form.AccountIndex(), -1);
        QCOMPARE(form.AccountID(), QString());
        if (noAccounts)
            AddAccounts();
    }

    // What the window shows for a stored value, what it stores for a choice,
    // and the ledger month of 09/29/2008 afterwards.
    void closingDay_data()
    {
        // stored is written to the setting before the window opens. shownIndex is the item it
        // should select, chosenIndex the item the test picks, and written the stored result. Day n
        // sits at index n-1.
        QTest::addColumn<QString>("stored");     // "-": no row
        QTest::addColumn<int>("shownIndex");
        QTest::addColumn<int>("chosenIndex");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("label");
        // With 31号 chosen the ledger month is the month of the date itself, so 09/29/2008 gives
        // 2008年09月. With 28 it falls after 09/28 and gives 2008年10月, as the next row shows.
        QTest::newRow("28 shown, 31号 chosen") << "28" << 27 << 30 << "31" << "2008年09月";
        QTest::newRow("1 shown, 28号 chosen") << "1" << 0 << 27 << "28" << "2008年10月";
        // Both trailing empty items store 0, which keeps the date's own month, the same as
        // choosing nothing.
        QTest::newRow("empty item") << "28" << 27 << 31 << "0" << "2008年09月";
        QTest::newRow("second empty item") << "28" << 27 << 32 << "0" << "2008年09月";
        QTest::newRow("no row, nothing chosen") << "-" << -1 << -1 << "0" << "2008年09月";
        // 0, 40 and non-numeric text select no item. Picking index 9 then stores 10, and 09/29
        // falls after the 10th, giving October.
        QTest::newRow("0 shows nothing") << "0" << -1 << 9 << "10" << "2008年10月";
        QTest::newRow("40 shows nothing") << "40" << -1 << -1 << "0" << "2008年09月";
        QTest::newRow("text shows nothing") << "abc" << -1 << 27 << "28" << "2008年10月";
    }
    void closingDay()
    {
        QFETCH(QString, stored);
        QFETCH(int, shownIndex);
        QFETCH(int, chosenIndex);
        QFETCH(QString, written);
        QFETCH(QString, label);
        // Removing the row first makes the "-" case start with no setting. The count check then
        // shows that a save leaves exactly one row, whether or not a row existed before.
        QVERIFY(ExecSql("DELETE FROM SYS_ID_TABLE WHERE NAME_ID = 'GACCOUNT_DAY'"));
        if (stored != "-")
            QVERIFY(WriteSetting(kClosingDaySetting, stored));
        RecordingMessageSink sink;
        TSetAccountDateForm form;
        auto *combo = form.findChild<TOrbComboBox *>("OrbComboBox1");
        QVERIFY(combo);
        ScopedDialogHandler handler(Steps([&](QDialog *) {
            QCOMPARE(combo->currentIndex(), shownIndex);
            combo->setCurrentIndex(chosenIndex);
            form.findChild<QPushButton *>("Button_ok")->click();
        }));
        QCOMPARE(RunModal(&form), int(QDialog::Accepted));
        QVERIFY(sink.texts().isEmpty());
        QCOMPARE(ReadSetting(kClosingDaySetting), written);
        QCOMPARE(GetSqlText("SELECT COUNT(*) FROM SYS_ID_TABLE WHERE NAME_ID = 'GACCOUNT_DAY'"),
                 QString("1"));
        QCOMPARE(AccountPeriod(QDate(2008, 9, 29)).label, label);
    }

    void closingDayWindow()
    {
        QVERIFY(WriteSetting(kClosingDaySetting, "28"));
        TSetAccountDateForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("台账年月日期设置窗口"));
        TOrbComboBox *combo = form.OrbComboBox1;
        // 33 items: the days 1号 to 31号 at indexes 0–30, followed by two empty items.
        QCOMPARE(combo->count(), 33);
        QCOMPARE(combo->itemText(0), QStringLiteral("1号"));
        QCOMPARE(combo->itemText(30), QStringLiteral("31号"));
        QCOMPARE(combo->itemText(31), QString());
        QCOMPARE(combo->itemText(32), QString());
        QVERIFY(!combo->isEditable());
        QStringList texts;
        for (QLabel *label : form.findChildren<QLabel *>())
            texts << label->text();
        // Each line of the explanatory text must appear as the complete text of some label.
        for (const char *line : {"日期选择", "不选择或选择31号就是以帐款日期所在月为",
                                 "台账年月。选择28号，比如台账年月是：2008年9月",
                                 "的收入和支出的帐款日期范围：大于2008年8月28日",
                                 "并且小于等于2008年9月28日。"})
            QVERIFY2(texts.contains(QString::fromUtf8(line)), line);

        // Close keeps the stored day, whatever was chosen.
        ScopedDialogHandler handler(Steps([&](QDialog *d) {
            Shot(d, "set-account-date.png");
            // The choice changes to 3号, but Close must keep 28. That is why 09/29 still maps to
            // 2008年10月.
            combo->setCurrentIndex(2);
            form.Button_Close->click();
        }));
        QCOMPARE(RunModal(&form), int(QDialog::Rejected));
        QCOMPARE(ReadSetting(kClosingDaySetting), QString("28"));
        QCOMPARE(AccountPeriod(QDate(2008, 9, 29)).label, QStringLiteral("2008年10月"));
    }

    // A write that fails is reported and the window stays open.
    void closingDayNotWritten()
    {
        QVERIFY(WriteSetting(kClosingDaySetting, "28"));
        RecordingMessageSink sink;
        TSetAccountDateForm form;
        ScopedDialogHandler handler(Steps([&](QDialog *) {
            form.OrbComboBox1->setCurrentIndex(4);
            // Renaming the table makes the save fail while the dialog is open. The table is
            // renamed back before the steps end, so the checks after the dialog can read the
            // setting again.
            QVERIFY(ExecSql("ALTER TABLE SYS_ID_TABLE RENAME TO SYS_ID_TABLE_AWAY"));
            form.Button_ok->click();
            QVERIFY(ExecSql("ALTER TABLE SYS_ID_TABLE_AWAY RENAME TO SYS_ID_TABLE"));
        }));
        // The failed save leaves the dialog open and shows the error, and the stored day stays 28.
        QCOMPARE(RunModal(&form), int(QDialog::Rejected));
        QVERIFY(g_leftOpen);
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("参数保存过程发生错误")});
        QCOMPARE(ReadSetting(kClosingDaySetting), QString("28"));
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

ORB_TEST_BOTH_ENGINES(TestCashierPickers)
#include "tst_CashierPickers.moc"
