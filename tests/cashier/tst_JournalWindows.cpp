// The journal window and its entry editor driven as a cashier drives them:
// through the find dialog, F5 and the editor's inputs and pick buttons, the
// numbering scopes, the save refusals, verify and un-verify, and the refusals
// on verified entries.
#include "LedgerFixture.h"
#include "cashier/EditIntoOutMoneyForm.h"
#include "cashier/MoneyIntoOutForm.h"
#include "common/TestDb.h"
#include "common/WindowScript.h"
#include "components/OrbComboEdits.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "components/OrbTreeView.h"
#include "ui/DialogRunner.h"
#include "data/MoneyText.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "data/TestSupport.h"
#include "forms/Orb3DLabel.h"
#include "forms/SelectForm.h"
#include "forms/SetStatusForm.h"
#include "report/BuiltInTemplates.h"
#include "report/ReportRunTime.h"
#include "report/SelectPrintTableForm.h"
#include "rights/RightsModel.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QInputMethodEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

using namespace Orb;
using OrbTest::AddAccount;
using OrbTest::AddType;
using OrbTest::DayRows;
using OrbTest::MonthRows;
using OrbTest::Rows;
using namespace OrbTest::Steps;

namespace {


// The editor once its add or edit has started (right after it is shown).
TEditIntoOutMoneyForm *Started(QDialog *d)
{
    // The cast takes for granted that the dialog is the entry editor. The wait for the edit
    // dataset to start editing gives up after 2000 ms and its result is discarded. A slow start
    // therefore shows up as failures in the caller's later checks rather than here.
    auto *e = static_cast<TEditIntoOutMoneyForm *>(d);
    (void)QTest::qWaitFor([e] { return e->EditDataSet->isEditing(); }, 2000);
    return e;
}

// The picker's first account, chosen with its OK button.
void PickFirstAccount(Script &s)
{
    // Answers the account picker that the editor's account button opens. Whichever row the picker
    // has current is taken with OK. It must be registered before the keystroke that opens the
    // editor.
    s.on("SelectForm", [](QDialog *d) { Click(d, "Button_OK"); });
}

// Answers the type picker by finding the tree node for the given code, making it current and
// pressing OK. If no node matches, QVERIFY2 fails with the code as its message and returns from
// the handler, so OK is not pressed.
void PickType(Script &s, const QString &code)
{
    s.on("SelectMoneyTypeForm", [code](QDialog *d) {
        auto *tree = Child<TOrbTreeView>(d, "OrbTreeView");
        QTreeWidgetItem *node = Node(tree, code);
        QVERIFY2(node, qPrintable(code));
        tree->setCurrentItem(node);
        Click(d, "Button_ok");
    });
}

// In the editor: the amount typed, the account picked, F8, and closed.
Step BookEntry(const QString &amount, QStringList *ids = nullptr)
{
    // amount is captured by copy. ids is a bare pointer, so the list it points to must outlive the
    // dialog run. Saved entry numbers are appended in save order.
    return [amount, ids](QDialog *d) {
        auto *e = Started(d);
        // The caption names the entry: 新增 while adding, its number once saved.
        QCOMPARE(e->windowTitle(), QStringLiteral("资金借贷记录录入编辑窗口 — 新增"));
        // The amount goes in first. Clicking the account button next also takes focus off the
        // amount field.
        Type(e->Control("OrbDBEdit_MONEY_INTO_NUMBER"), amount);
        // The button opens the account picker. The caller must already have registered a
        // SelectForm handler, as PickFirstAccount does.
        static_cast<TOrbDBComboEdit *>(e->Control("OrbDBComboEdit_MONEY_ACCOUNT_NAME"))
            ->ButtonClick();
        // F8 is the save key. Browse state right after it is the sign that the save went through
        // and was not refused.
        QTest::keyClick(e, Qt::Key_F8);
        QCOMPARE(e->EditDataSet->state(), DataSetState::Browse);
        // After the save the caption carries the entry's MONEY_ID in place of the adding mark.
        QCOMPARE(e->windowTitle(),
                 "资金借贷记录录入编辑窗口 — " + e->EditDataSet->text("MONEY_ID"));
        if (ids)
            *ids << e->EditDataSet->text("MONEY_ID");
        Click(d, "button_close");
    };
}

} // namespace

class TestJournalWindows : public QObject {
    Q_OBJECT
public:
    // The engine is only stored here. init builds each test's database on it.
    explicit TestJournalWindows(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        // QtTest calls init before every test function, so each test starts on a fresh database
        // with no rows left from the last one.
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        // The cashier is logged on with only the one right that the journal's entry editing needs.
        OrbTest::LogOnCashier({QStringLiteral("资金借贷记录录入编辑")});
        // The type tree has two top-level types, 001 and 002, under G001, and 001001 under 001.
        // The numbering-scope cases depend on this shape.
        AddType("001", "G001", "收入", 1);
        AddType("001001", "001", "销售", 1);
        AddType("002", "G001", "支出", 2);
        // This is the only account, so whatever row the account picker has current is 现金.
        AddAccount("001", "现金");
        WriteSetting(QStringLiteral("借贷编号"), QStringLiteral("是"));
        // The sink is made after the database and freed before it in cleanup. Tests read its
        // texts, last message and queued answers.
        m_sink = std::make_unique<RecordingMessageSink>();
    }
    void cleanup()
    {
        m_sink.reset();
        m_db.reset();
        // Setting an invalid QDateTime clears the fixed clock, so the seconds that tests add to it
        // do not carry into the next test.
        SetFixedNow(QDateTime());
    }

    // Opening with the find dialog closed lists nothing; a find for all data
    // lists the entries with the footers; the default layout is seeded.
    void findAtOpeningAndFooters()
    {
        // Two entries on one account: R1 takes in 100.25 and R2 pays out 30.1.
        OrbTest::AddEntry("R1", "001", QDate(2026, 3, 1), 100.25, 0);
        OrbTest::AddEntry("R2", "001", QDate(2026, 3, 2), 0, 30.1);
        Script s;
        // The find dialog shown on opening is simply closed. The list must then be open but empty,
        // with the label saying nothing is shown.
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_close"); });
        TMoneyIntoOutForm w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("资金借贷记录管理窗口"));
        QCOMPARE(w.Orb3DLabel1->text(), QStringLiteral("查找条件：不显示资料"));
        QVERIFY(w.Query->Active() && w.Query->IsEmpty());
        // Opening the window seeds the default layout: eight fields with order gaps at 4 and 9–20.
        // MONEY_TEXT_NOTE sits at 21.
        QCOMPARE(Rows("SELECT FIELD_NAME,FIELD_ORDER FROM SYS_MONEY_FIELD_TABLE ORDER BY "
                      "FIELD_ORDER"),
                 (QStringList{"MONEY_ID 1", "MONEY_DATE 2", "MONEY_TEXT_FIELD1 3",
                              "MONEY_ACCOUNT_NAME 5", "MONEY_INTO_NUMBER 6",
                              "MONEY_OUT_NUMBER 7", "MONEY_EMPLOYEE_NAME 8",
                              "MONEY_TEXT_NOTE 21"}));

        // The next find dialog answers with all data. F10 is the key that brings it up again.
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        QTest::keyClick(&w, Qt::Key_F10);
        QCOMPARE(w.Query->RecordCount(), 2);
        QCOMPARE(w.DBGrid1->FooterText("STATUS"), QStringLiteral("合计"));
        // The MONEY_ID footer counts rows. The 余额 footer is the inflow total less the outflow
        // total: 100.25 − 30.10 = 70.15.
        QCOMPARE(w.DBGrid1->FooterText("MONEY_ID"), QStringLiteral("2"));
        QCOMPARE(w.DBGrid1->FooterText("MONEY_INTO_NUMBER"), QStringLiteral("100.25"));
        QCOMPARE(w.DBGrid1->FooterText("MONEY_SUM_NUMBER"), QStringLiteral("70.15"));
        // Account and type names come through as names, not ids, for the first row.
        QCOMPARE(w.Query->text("MONEY_ACCOUNT_NAME"), QStringLiteral("现金"));
        QCOMPARE(w.Query->text("MONEY_TYPE_NAME"), QStringLiteral("收入"));
        // An empty unscripted list means every dialog that was raised had a handler.
        QVERIFY(s.unscripted().isEmpty());
    }

    // Scope 1: YYYYMM000001 then 000002 whatever the type; scope 0 starts again
    // under another top-level type; scope 2 renumbers after a type change.
    void numberingScopes_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QStringList>("ids");
        // Scope 1 numbers across the whole book, so types 001 and 002 share one sequence: 000001,
        // then 000002.
        QTest::newRow("book") << 1 << QStringList{"001", "002"}
                              << QStringList{"202603000001", "202603000002"};
        // With scope 0 the count is kept per top-level type. 001001 counts under 001 and gets
        // 000001. 002 starts its own count at 000001. 001 then continues its top-level count at
        // 000002.
        QTest::newRow("top type") << 0 << QStringList{"001001", "002", "001"}
                                  << QStringList{"202603000001", "202603000001", "202603000002"};
    }
    void numberingScopes()
    {
        QFETCH(int, scope);
        QFETCH(QStringList, types);
        QFETCH(QStringList, ids);
        // The scope is written before the window opens, and the editor numbers by it.
        WriteSetting(QStringLiteral("分类编号"), QString::number(scope));
        QStringList made;
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        for (const QString &type : types) {
            // The current tree node becomes the new entry's type. CurrentCode confirms the
            // selection took.
            w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, type));
            QCOMPARE(w.CurrentCode(), type);
            PickFirstAccount(s);
            // Each pass registers the picker and editor handlers again before F5 opens the editor
            // to add.
            s.on("EditIntoOutMoneyForm", BookEntry("10", &made));
            QTest::keyClick(&w, Qt::Key_F5);
            // The fixed clock moves on a second, so each booking happens at a later instant than
            // the one before.
            SetFixedNow(Now().addSecs(1));
        }
        QCOMPARE(made, ids);
        // An empty sink means no numbering or save produced any message.
        QCOMPARE(m_sink->texts(), QStringList());
    }

    void scopeTwoRenumbersAfterTypeChange()
    {
        WriteSetting(QStringLiteral("分类编号"), QStringLiteral("2"));
        // Written straight to the table: entry 202603000007 under type 002, not yet verified. It
        // is the highest number that scope 2 must follow.
        ExecSql("INSERT INTO ORB_INTO_OUT_MONEY_TABLE(MONEY_RECORD_ID,MONEY_ID,MONEY_TYPE_ID,"
                "STATUS) VALUES('X1','202603000007','002','未审核')");
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        // The entry starts under 001, which has no entries yet, so its first number is
        // 202603000001.
        w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, "001"));
        PickType(s, "002");
        s.on("EditIntoOutMoneyForm", [](QDialog *d) {
            auto *e = Started(d);
            QCOMPARE(e->EditDataSet->text("MONEY_ID"), QStringLiteral("202603000001"));
            QVERIFY(e->Button_Type->isEnabled());
            // Picking type 002 through the type button renumbers the open entry. It takes the
            // number after 000007, which is 000008, and the label shows the new type's name.
            e->Button_Type->click();
            QCOMPARE(e->EditDataSet->text("MONEY_TYPE_ID"), QStringLiteral("002"));
            QCOMPARE(e->EditDataSet->text("MONEY_ID"), QStringLiteral("202603000008"));
            QCOMPARE(e->Label24->text(), QStringLiteral("支出"));
            // Cancel ends the insert without saving; close then dismisses the editor.
            Click(d, "button_cancel");
            Click(d, "button_close");
        });
        QTest::keyClick(&w, Qt::Key_F5);
        QVERIFY(s.unscripted().isEmpty());
    }

    // The save checks: under the root, and a layout without the date.
    void saveRefusals()
    {
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        PickFirstAccount(s);
        // The root is selected and no type is picked (the picker is cancelled).
        s.on("EditIntoOutMoneyForm", [this](QDialog *d) {
            auto *e = Started(d);
            static_cast<TOrbDBComboEdit *>(e->Control("OrbDBComboEdit_MONEY_ACCOUNT_NAME"))
                ->ButtonClick();
            QTest::keyClick(e, Qt::Key_F8);
            // The refusal names the missing type. The dataset stays in Insert, so nothing is
            // written, and the count below confirms it.
            QCOMPARE(m_sink->last(), QStringLiteral("必须选择借贷科目"));
            QCOMPARE(e->EditDataSet->state(), DataSetState::Insert);
            Click(d, "button_cancel");
            Click(d, "button_close");
        });
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), QStringList{"0"});

        // An entry moves money: without 借入 or 贷出 it is not saved.
        w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, "001"));
        PickFirstAccount(s);
        s.on("EditIntoOutMoneyForm", [this](QDialog *d) {
            auto *e = Started(d);
            static_cast<TOrbDBComboEdit *>(e->Control("OrbDBComboEdit_MONEY_ACCOUNT_NAME"))
                ->ButtonClick();
            QTest::keyClick(e, Qt::Key_F8);
            QCOMPARE(m_sink->last(), QStringLiteral("必须输入借入金额或贷出金额"));
            QCOMPARE(e->EditDataSet->state(), DataSetState::Insert);
            // After this refusal focus is placed on the inflow amount field.
            QCOMPARE(e->focusWidget(), static_cast<QWidget *>(e->Control("OrbDBEdit_MONEY_INTO_NUMBER")));
            Click(d, "button_cancel");
            Click(d, "button_close");
        });
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), QStringList{"0"});

        // MONEY_DATE is removed from the layout before a second window is created. w2 is built on
        // the layout without the date.
        ExecSql("DELETE FROM SYS_MONEY_FIELD_TABLE WHERE FIELD_NAME = 'MONEY_DATE'");
        TMoneyIntoOutForm w2;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        w2.show();
        w2.OrbTreeView->setCurrentItem(Node(w2.OrbTreeView, "001"));
        PickFirstAccount(s);
        s.on("EditIntoOutMoneyForm", [this](QDialog *d) {
            auto *e = Started(d);
            // With the date out of the layout, no control is bound to it and the date combo is
            // hidden.
            QVERIFY(!e->BoundControl("MONEY_DATE"));
            QVERIFY(!e->Control("OrbDBComboEdit_MONEY_DATE")->isVisible());
            // Alt+Down on the account field opens its list, as its button does.
            QLineEdit *account = e->Control("OrbDBComboEdit_MONEY_ACCOUNT_NAME");
            account->setFocus();
            // The handler registered just above answers the picker that Alt+Down opens. The
            // account field then reads 现金.
            QTest::keyClick(account, Qt::Key_Down, Qt::AltModifier);
            QCOMPARE(account->text(), QStringLiteral("现金"));
            QTest::keyClick(e, Qt::Key_F8);
            // The save is refused for want of a date even though a type and an account are given.
            QCOMPARE(m_sink->last(), QStringLiteral("必须输入账款日期"));
            Click(d, "button_cancel");
            Click(d, "button_close");
        });
        QTest::keyClick(&w2, Qt::Key_F5);
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), QStringList{"0"});
    }

    // The editor saves no entry into a closed day of its account.
    void closedDayRefusesTheEditor()
    {
        // A verified day row for account 001 on 2026-03-15 marks that day as closed. The refusal
        // below names that same date as the entry's date.
        QVERIFY(ExecSql("INSERT INTO ORB_MONEY_DAY_TABLE(MONEY_ACCOUNT_ID,MONEY_DAY_DATE,STATUS,"
                        "PRIOR_DAY_MONEY,INTO_DAY_MONEY,OUT_DAY_MONEY,TODAY_DAY_MONEY) "
                        "VALUES('001','03/15/2026','已审核',0,0,0,0)"));
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, "001"));
        PickFirstAccount(s);
        s.on("EditIntoOutMoneyForm", [this](QDialog *d) {
            auto *e = Started(d);
            Type(e->Control("OrbDBEdit_MONEY_INTO_NUMBER"), "10");
            static_cast<TOrbDBComboEdit *>(e->Control("OrbDBComboEdit_MONEY_ACCOUNT_NAME"))
                ->ButtonClick();
            QTest::keyClick(e, Qt::Key_F8);
            // The message names both the entry's date and the day the account is closed up to.
            QCOMPARE(m_sink->last(), QStringLiteral("账款日期2026-03-15该日已日结，不能新增资金借贷"
                                                    "记录（资金账号“现金”已日结至2026-03-15）"));
            QCOMPARE(e->EditDataSet->state(), DataSetState::Insert);
            Click(d, "button_cancel");
            Click(d, "button_close");
        });
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), QStringList{"0"});
    }

    // Amounts typed into the editor: stored exactly and listed as money, or
    // refused at the save with the field and the rule (the texts and reasons
    // of orbcashier-cli entry add); a key that is never money is refused on
    // the spot, where the cashier sees it.
    void amountsTypedIntoTheEditor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // cents; empty: refused
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("refusal");
        // Builds the exact refusal text from the amount as typed and the rule it broke.
        const auto rule = [](const char *amount, const char *why) {
            return QStringLiteral("借入金额“") + amount + "”不是正确的金额：" + why;
        };
        // 80,000.50 is stored as 8000050 cents and listed again with its grouping.
        QTest::newRow("grouped") << "80,000.50" << "8000050" << "80,000.50" << QString();
        // The largest amount accepted, 99999999999999 cents. One cent more, in the "too large"
        // row, is refused.
        QTest::newRow("largest") << "999999999999.99" << "99999999999999"
                                 << "999,999,999,999.99" << QString();
        // A comma must split groups of three digits, so 12,50 and 1,0,0 are refused rather than
        // read as decimals.
        QTest::newRow("decimal comma")
            << "12,50" << QString() << QString() << rule("12,50", "千位分隔符“,”只能每三位数字一组");
        QTest::newRow("short groups")
            << "1,0,0" << QString() << QString() << rule("1,0,0", "千位分隔符“,”只能每三位数字一组");
        QTest::newRow("three decimals") << "1.999" << QString() << QString()
                                        << rule("1.999", "最多两位小数");
        // Half a cent is refused rather than rounded.
        QTest::newRow("half a cent") << "0.005" << QString() << QString()
                                     << rule("0.005", "最多两位小数");
        // For -0.001 the refusal given is the sign rule, not the decimals rule.
        QTest::newRow("tiny minus") << "-0.001" << QString() << QString()
                                    << rule("-0.001", "不能为负数");
        QTest::newRow("minus") << "-20" << QString() << QString() << rule("-20", "不能为负数");
        QTest::newRow("too large") << "1000000000000.00" << QString() << QString()
                                   << rule("1000000000000.00", "绝对值不能超过999,999,999,999.99");
    }

    void amountsTypedIntoTheEditor()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, listed);
        QFETCH(QString, refusal);
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, "001"));
        PickFirstAccount(s);
        s.on("EditIntoOutMoneyForm", [&](QDialog *d) {
            auto *e = Started(d);
            QLineEdit *amount = e->Control("OrbDBEdit_MONEY_INTO_NUMBER");
            Type(amount, typed);
            // While the field has focus it shows exactly what was typed, with no formatting.
            QCOMPARE(amount->text(), typed);   // plain, as typed
            // Clicking the account button moves focus off the amount. An accepted amount is then
            // reformatted as money.
            static_cast<TOrbDBComboEdit *>(e->Control("OrbDBComboEdit_MONEY_ACCOUNT_NAME"))
                ->ButtonClick();
            if (refusal.isEmpty())
                QCOMPARE(amount->text(), listed);   // left: shown as money
            QTest::keyClick(e, Qt::Key_F8);
            if (refusal.isEmpty()) {
                QCOMPARE(e->EditDataSet->state(), DataSetState::Browse);
            } else {
                QCOMPARE(m_sink->last(), refusal);
                QCOMPARE(e->EditDataSet->state(), DataSetState::Insert);
                Click(d, "button_cancel");
            }
            Click(d, "button_close");
        });
        QTest::keyClick(&w, Qt::Key_F5);
        // Amounts are read back as whole cents, rounded from the stored value times 100. The
        // comparison never rests on the text form of a floating value.
        const QStringList rows =
            Rows("SELECT CAST(ROUND(MONEY_INTO_NUMBER*100) AS BIGINT) FROM ORB_INTO_OUT_MONEY_TABLE");
        // An accepted amount leaves exactly one row and a refused one leaves none.
        QCOMPARE(rows, stored.isEmpty() ? QStringList() : QStringList{stored});
        if (!stored.isEmpty()) {
            QAbstractItemModel *m = w.DBGrid1->view()->model();
            const int column = w.DBGrid1->columnOf("MONEY_INTO_NUMBER");
            QCOMPARE(m->data(m->index(0, column)).toString(), listed);
            // Money cells in the list are right-aligned and centred vertically.
            QCOMPARE(m->data(m->index(0, column), Qt::TextAlignmentRole).toInt(),
                     int(Qt::AlignRight | Qt::AlignVCenter));
            // With a single row, the footer total equals that row's listed amount.
            QCOMPARE(w.DBGrid1->FooterText("MONEY_INTO_NUMBER"), listed);
        }
    }

    // Letters never make money: the key is refused where the cashier sees it
    // instead of vanishing, and what stands in the box is what is saved.
    void nonMoneyKeysAreRefusedVisibly()
    {
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, "001"));
        s.on("EditIntoOutMoneyForm", [](QDialog *d) {
            auto *e = Started(d);
            QLineEdit *amount = e->Control("OrbDBEdit_MONEY_INTO_NUMBER");
            // In "1e3" only the e is refused, leaving 13. Every key of "NaN" is refused, so the
            // text stays 13.
            for (const char *typed : {"1e3", "NaN"}) {
                Type(amount, QString::fromLatin1(typed));
                // Each refused key raises this tooltip at the field. It is hidden before the next
                // string, so a stale tooltip cannot pass the check.
                QCOMPARE(QToolTip::text(),
                         QStringLiteral("借入金额只能输入数字、小数点和千位分隔符“,”"));
                QToolTip::hideText();
            }
            QCOMPARE(amount->text(), QStringLiteral("13"));   // "NaN" left it as it stood
            // The dataset field holds the same 13 the box shows.
            QCOMPARE(e->EditDataSet->text("MONEY_INTO_NUMBER"), QStringLiteral("13"));
            Click(d, "button_cancel");
            Click(d, "button_close");
        });
        QTest::keyClick(&w, Qt::Key_F5);
    }

    // The footers follow every add, edit and delete, the computed 余额
    // included.
    void footersFollowEverySave()
    {
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, "001"));
        // Reads the inflow footer and the 余额 footer as one string for the comparisons below.
        const auto footers = [&w] {
            return w.DBGrid1->FooterText("MONEY_INTO_NUMBER") + " "
                   + w.DBGrid1->FooterText("MONEY_SUM_NUMBER");
        };
        for (const char *amount : {"250.50", "1,000"}) {
            PickFirstAccount(s);
            s.on("EditIntoOutMoneyForm", BookEntry(QString::fromLatin1(amount)));
            QTest::keyClick(&w, Qt::Key_F5);
            SetFixedNow(Now().addSecs(1));
        }
        // Both footers read 250.50 + 1,000 = 1,250.50. No outflow is booked, so 余额 equals the
        // inflow total.
        QCOMPARE(footers(), QStringLiteral("1,250.50 1,250.50"));
        // Which entry is current after two adds is read from the query rather than assumed. edited
        // holds the display form of the amount being replaced.
        const QString edited = w.Query->text("MONEY_INTO_NUMBER") == "1000" ? "1,000" : "250.50";
        s.on("EditIntoOutMoneyForm", [](QDialog *d) {
            auto *e = Started(d);
            Type(e->Control("OrbDBEdit_MONEY_INTO_NUMBER"), "2,000.05");
            QTest::keyClick(e, Qt::Key_F8);
            QCOMPARE(e->EditDataSet->state(), DataSetState::Browse);
            Click(d, "button_close");
        });
        // F6 edits the current row, and the handler types 2,000.05 into its amount.
        QTest::keyClick(&w, Qt::Key_F6);
        const QString other = edited == "1,000" ? "250.50" : "1,000.00";
        // The new total is the untouched entry's cents plus 200005. If 1,000 was the one edited,
        // that is 25050 + 200005 = 225055, shown as 2,250.55.
        const Cents total = *ParseMoney(other, "", MoneySign::NotNegative).cents + 200005;
        QCOMPARE(footers(), FormatMoney(total) + " " + FormatMoney(total));
        QAbstractItemModel *m = w.DBGrid1->view()->model();
        // The current record's row in the grid shows its own 余额 of 2,000.05.
        const int row = w.Query->RecNo();
        QCOMPARE(m->data(m->index(row, w.DBGrid1->columnOf("MONEY_SUM_NUMBER"))).toString(),
                 QStringLiteral("2,000.05"));
        // The queued true answers the delete confirmation that F7 asks.
        m_sink->answers = {true};
        QTest::keyClick(&w, Qt::Key_F7);
        QCOMPARE(w.Query->RecordCount(), 1);
        // After the delete the footers equal the one remaining amount, formatted by MoneyDisplay.
        const QString left = MoneyDisplay(w.Query->value("MONEY_INTO_NUMBER").toDouble(), true);
        QCOMPARE(footers(), left + " " + left);
    }

    // Verify and un-verify through the status window: the ledgers as before,
    // and a verified entry can be neither edited nor deleted.
    void verifyAndUnverify()
    {
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        w.OrbTreeView->setCurrentItem(Node(w.OrbTreeView, "001"));
        PickFirstAccount(s);
        s.on("EditIntoOutMoneyForm", BookEntry("250.5"));
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(w.Query->RecordCount(), 1);
        QCOMPARE(w.DBGrid1->FooterText("MONEY_INTO_NUMBER"), QStringLiteral("250.50"));
        // An entry that is saved but not verified leaves no day or month rows.
        QCOMPARE(DayRows() + MonthRows(), QStringList());

        // The status window opens on 已审核 for an unverified entry, and OK applies it.
        s.on("SetStatusForm", [](QDialog *d) {
            QCOMPARE(Child<QComboBox>(d, "StatusComboBox")->currentText(),
                     QStringLiteral("已审核"));
            Click(d, "button_ok");
        });
        w.button_check->click();
        QCOMPARE(w.Query->text("STATUS"), QStringLiteral("已审核"));
        QCOMPARE(w.Query->text("VERIFY_NAME"), QStringLiteral("张三"));
        // Verifying writes a day row: date, prior 0, in 250.5, out 0, day balance 250.5, and the
        // day itself still unverified.
        QCOMPARE(DayRows(), QStringList{"2026-03-15 0 250.5 0 250.5 未审核"});

        m_sink->clear();
        // F7 and F6 are both refused on the verified entry. The delete refusal comes first in the
        // sink, then the edit refusal. The editor handler is registered only in case a window
        // opens.
        QTest::keyClick(&w, Qt::Key_F7);
        s.on("EditIntoOutMoneyForm", [](QDialog *d) { Click(d, "button_close"); });
        QTest::keyClick(&w, Qt::Key_F6);
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), QStringList{"1"});
        QCOMPARE(m_sink->texts(), (QStringList{"状态为：“已审核”的记录不能删除",
                                              "状态为：“已审核”的记录不能编辑"}));
        m_sink->clear();

        // OK on the status window now takes the entry back to 未审核, with no message.
        s.on("SetStatusForm", [](QDialog *d) { Click(d, "button_ok"); });
        w.button_check->click();
        QCOMPARE(w.Query->text("STATUS"), QStringLiteral("未审核"));
        QCOMPARE(m_sink->texts(), QStringList());
        // Taken out again: the rows stay, with the balances they had before.
        QCOMPARE(DayRows(), QStringList{"2026-03-15 0 0 0 0 未审核"});
        // The month row runs from 2026-03-01 to 2026-03-31, all zero, still unverified.
        QCOMPARE(MonthRows(), QStringList{"2026年03月 2026-03-01 2026-03-31 0 0 0 0 未审核"});
        // Once unverified, the entry can be deleted again after confirmation.
        m_sink->answers = {true};
        QTest::keyClick(&w, Qt::Key_F7);
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_INTO_OUT_MONEY_TABLE"), QStringList{"0"});
    }

    // F11 on the list opens the print-table window on the journal's
    // templates, whose built-in listing prints the rows of the list; the
    // editor's print offers the entry slips, without the export.
    void printThroughTheTemplates()
    {
        // The printed PDF is checked through its text, which needs pdftotext on the path.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // The company title is printed in the page header checked below.
        CompanyTitle = QStringLiteral("宏达公司");
        InstallBuiltInTemplates();
        OrbTest::AddEntry("R1", "001", QDate(2026, 3, 1), 100.25, 0);
        OrbTest::AddEntry("R2", "001", QDate(2026, 3, 2), 0, 30.1);
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        // The PDF goes into the test database's directory.
        const QString pdf = m_db->dir() + QStringLiteral("/journal.pdf");
        TSelectPrintTableForm *table = nullptr;
        // The journal's print window lists one template and offers export. The preview button
        // leads to PreviewForm, whose handler uses the pointer kept here.
        s.on("SelectPrintTableForm", [&](QDialog *d) {
            table = static_cast<TSelectPrintTableForm *>(d);
            QCOMPARE(table->ListedTitles(), QStringList{"资金借贷记录报表"});
            QVERIFY(table->Button_Excel->isVisibleTo(table));
            Click(d, "Button_Pre");
        });
        s.on("PreviewForm", [&](QDialog *) { QVERIFY(table->ReportRunTime1->WritePdf(pdf)); });
        QTest::keyClick(&w, Qt::Key_F11);
        QVERIFY(s.unscripted().isEmpty());
        QCOMPARE(m_sink->texts(), QStringList());
        QProcess text;
        // -layout keeps each printed row on one text line. simplified then collapses runs of
        // spaces, so the expected lines match with single spaces.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        QStringList lines;
        for (const QString &line : QString::fromUtf8(text.readAll()).split('\n'))
            lines << line.simplified();
        // Lines are joined with '|', so each expected line is found within a printed line. Amounts
        // print with two decimals, and the footer gives both totals.
        for (const QString &line : {"宏达公司 第 1/1 页", "1 2026-03-01 R1 现金 100.25 0.00",
                                    "2 2026-03-02 R2 现金 0.00 30.10", "合计 100.25 30.10"})
            QVERIFY2(lines.join('|').contains(line), qPrintable(lines.join('\n')));

        // F11 inside the editor, opened with F6 on the current row, shows the slip templates. None
        // are listed and export is hidden.
        s.on("EditIntoOutMoneyForm", [](QDialog *d) { QTest::keyClick(d, Qt::Key_F11); });
        s.on("SelectPrintTableForm", [&](QDialog *d) {
            auto *slips = static_cast<TSelectPrintTableForm *>(d);
            QCOMPARE(slips->ListedTitles(), QStringList());
            QVERIFY(!slips->Button_Excel->isVisibleTo(slips));
        });
        QTest::keyClick(&w, Qt::Key_F6);
        QVERIFY(s.unscripted().isEmpty());
    }

    // "设 置" for a system user: a slot defined in the settings window shows
    // up as a column, and every user's saved journal layout is emptied.
    void layoutChangeRebuildsTheList()
    {
        // A saved journal layout for user U02. The settings change must clear it along with every
        // other user's layout.
        ExecSql("INSERT INTO SYS_MONEY_INTO_OUT_TABLE(USE_ID,FORM_NAME,DBGRID_NAME,FIELD_NAME,"
                "FIELD_WIDTH) VALUES('U02','MoneyIntoOutForm','DBGrid1','MONEY_ID',30)");
        OrbTest::AddEntry("R1", "001", QDate(2026, 3, 1), 5, 0);
        // Sets the first number slot to 7 so the new column's footer has a value to show.
        ExecSql("UPDATE ORB_INTO_OUT_MONEY_TABLE SET MONEY_NUMBER_FIELD1 = 7");
        Script s;
        s.on("OrbFindForm", [](QDialog *d) { Click(d, "button_all"); });
        TMoneyIntoOutForm w;
        w.show();
        QVERIFY(w.button_close->isVisible());
        QCOMPARE(w.button_close->text(), QStringLiteral("设 置"));
        // The slot's column is in the grid but hidden until a slot is defined for it.
        QVERIFY(w.DBGrid1->columnOf("MONEY_NUMBER_FIELD1") >= 0);
        QVERIFY(!w.DBGrid1->columnShown("MONEY_NUMBER_FIELD1"));
        // The field picker opens from SpeedButton4 inside the settings window, so its handler is
        // registered from within the settings handler.
        s.on("SetIntoOutMoneyFieldForm", [&s](QDialog *d) {
            s.on("SelectIntoMoneyFieldForm", [](QDialog *f) {
                Type(Child<QLineEdit>(f, "OrbEdit1"), QStringLiteral("件数"));
                Child<QComboBox>(f, "OrbComboBox1")->setCurrentText(QStringLiteral("1数据字段"));
                Click(f, "Button_ok");
            });
            Click(d, "SpeedButton4");
            Click(d, "Button_Close");
        });
        w.button_close->click();
        QVERIFY(s.unscripted().isEmpty());
        // Closing the settings rebuilds the list. The slot column is shown with footer 7, the
        // query still holds its one row, and the saved layouts are emptied.
        QVERIFY(w.DBGrid1->columnShown("MONEY_NUMBER_FIELD1"));
        QCOMPARE(w.DBGrid1->FooterText("MONEY_NUMBER_FIELD1"), QStringLiteral("7"));
        QCOMPARE(w.Query->RecordCount(), 1);
        QCOMPARE(Rows("SELECT COUNT(*) FROM SYS_MONEY_INTO_OUT_TABLE"), QStringList{"0"});
    }

private:
    // The engine this instance runs on, passed in at construction.
    SqlEngine m_engine;
    // Owned per test function: made in init and freed in cleanup after the sink.
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    std::unique_ptr<RecordingMessageSink> m_sink;
};

// The macro is given the class; its constructor takes the SqlEngine each instance runs on.
ORB_TEST_BOTH_ENGINES(TestJournalWindows)
#include "tst_JournalWindows.moc"
