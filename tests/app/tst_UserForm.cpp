// 用户管理 driven through its tool bar keys, edits, lists and boxes, on both engines.
#include "app/UserForm.h"
#include "rights/LogonGuard.h"
#include "common/TestDb.h"
#include "common/UserSteps.h"
#include "components/OrbComboBoxes.h"
#include "components/OrbEdits.h"
#include "components/OrbQueryUnit.h"
#include "data/OrbFun.h"
#include "data/TestSupport.h"
#include "forms/OrbPageControl.h"
#include "report/PrevForm.h"
#include "rights/PasswordHash.h"
#include "rights/RightsModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QRegularExpression>
#include <QtTest>

using namespace Orb;

namespace {

// Inserts an active user with a placeholder password. A failed check inside returns from this
// helper only, and the calling slot carries on.
void AddUser(const QString &id, const QString &name, bool sys)
{
    QVERIFY(ExecSql(QStringLiteral("INSERT INTO SYS_USER_TABLE(USE_ID,USE_NAME,USE_PASSWORD,SYS_USER,"
                                   "STOP_RIGHT) VALUES(%1,%2,'x',%3,'有效')")
                        .arg(QuotedStr(id), QuotedStr(name), QuotedStr(sys ? "是" : "否"))));
}

// Counts come back as text, so they are compared with strings such as "2".
QString Cell(const QString &sql)
{
    return GetSqlText(sql);
}

// Types into the bound edit as a user does: focus, select, type; Chinese
// comes from the input method.
void Type(TOrbDBEdit *edit, const QString &text)
{
    // Focusing and selecting everything first makes the typed text replace what the edit held.
    edit->setFocus();
    edit->selectAll();
    // Text with any code unit of 0x80 or above goes through the input method: " C01" and "Wang "
    // are typed key by key, "李四" is committed.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QTest::keyClicks(edit, text);
        return;
    }
    // A commit string inserts the whole text at once, as an input method finishing a word does.
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(edit, &e);
}

// Fails if no item has exactly this text; otherwise clicks the centre of the first match on the
// viewport, which is what receives a list's mouse events.
void ClickItem(QListWidget *list, const QString &text)
{
    const auto items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    const QRect r = list->visualItemRect(items.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class TestUserForm : public QObject {
    Q_OBJECT
public:
    explicit TestUserForm(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        // Each slot logs on as A01, a system user, beside B01, an ordinary user.
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogonUserID = QStringLiteral("A01");
        LogonUserName = QStringLiteral("张三");
        WorkDate = QStringLiteral("2008-10-06");
        AddUser("A01", QStringLiteral("张三"), true);
        AddUser("B01", QStringLiteral("李四"), false);
    }
    void cleanup() { m_db.reset(); }

    void addingAUser()
    {
        RecordingMessageSink sink;
        TUserForm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("用户管理"));
        // F5 starts a new row and F8 saves it; F6 edits, F7 deletes, F9 cancels and F11 prints in
        // the slots below.
        QTest::keyClick(&w, Qt::Key_F5);
        // The leading space in " C01" and the trailing one in "Wang " show that the id and name
        // are stored trimmed.
        Type(w.OrbDBEdit_USE_ID, " C01");
        Type(w.OrbDBEdit_USE_NAME, QStringLiteral("Wang "));
        QTest::keyClick(&w, Qt::Key_F8);
        // The first password is random: ten letters and digits, both kinds.
        QCOMPARE(sink.texts().size(), 1);
        // The message must hold exactly ten letters or digits followed by one space.
        const QRegularExpressionMatch told =
            QRegularExpression(QStringLiteral("^新用户的口令是: ([A-Za-z0-9]{10}) $"))
                .match(sink.texts().first());
        QVERIFY2(told.hasMatch(), qPrintable(sink.texts().first()));
        const QString password = told.captured(1);
        QVERIFY(password.contains(QRegularExpression("[A-Za-z]"))
                && password.contains(QRegularExpression("[0-9]")));
        QCOMPARE(Cell("SELECT USE_NAME FROM SYS_USER_TABLE WHERE USE_ID = 'C01'"), QString("Wang"));
        // ... and is to be replaced at the first logon.
        QVERIFY(MustChangePassword("C01"));
        QCOMPARE(Cell("SELECT SYS_USER FROM SYS_USER_TABLE WHERE USE_ID = 'C01'"),
                 QStringLiteral("否"));
        QCOMPARE(Cell("SELECT STOP_RIGHT FROM SYS_USER_TABLE WHERE USE_ID = 'C01'"),
                 QStringLiteral("有效"));
        // CREATE_NAME takes the logged-on user's name, not the id.
        QCOMPARE(Cell("SELECT CREATE_NAME FROM SYS_USER_TABLE WHERE USE_ID = 'C01'"),
                 QStringLiteral("张三"));
        const QString hash = Cell("SELECT USE_PASSWORD FROM SYS_USER_TABLE WHERE USE_ID = 'C01'");
        // The stored hash differs from the password, yet verifying the password against it
        // succeeds.
        QVERIFY(hash != password && VerifyPassword(password, hash));

        // The same name again is refused; editing keeps the id read-only.
        sink.clear();
        QTest::keyClick(&w, Qt::Key_F5);
        Type(w.OrbDBEdit_USE_ID, "C02");
        Type(w.OrbDBEdit_USE_NAME, QStringLiteral("   "));   // only spaces is no name
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("用户姓名必须有一个值")});
        sink.clear();
        // A name already held by B01 is refused, and the row stays in editing until F9 cancels it.
        Type(w.OrbDBEdit_USE_NAME, QStringLiteral("李四"));
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("用户名称重复")});
        QVERIFY(w.Query->isEditing());
        QTest::keyClick(&w, Qt::Key_F9);
        QTest::keyClick(&w, Qt::Key_F6);
        // When an existing user is edited, only the name can change.
        QVERIFY(w.OrbDBEdit_USE_ID->isReadOnly() && !w.OrbDBEdit_USE_NAME->isReadOnly());
        QTest::keyClick(&w, Qt::Key_F9);
    }

    void systemUsersAreProtected()
    {
        RecordingMessageSink sink;
        TUserForm w;
        w.show();
        QVERIFY(w.Query->Locate(QStringLiteral("USE_ID"), QStringLiteral("A01")));
        QTest::keyClick(&w, Qt::Key_F6);
        // Index 1 of the status box is 停用. Saving is refused for a system user and the box goes
        // back to 有效.
        w.OrbDBComboBox_STOP_RIGHT->setCurrentIndex(1);   // 停用
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("该用户是系统管理员,不能被停用")});
        QCOMPARE(w.OrbDBComboBox_STOP_RIGHT->currentText(), QStringLiteral("有效"));
        QTest::keyClick(&w, Qt::Key_F9);
        sink.clear();
        QTest::keyClick(&w, Qt::Key_F7);
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("该用户是系统管理员，不能被删除")});
        // The refused delete leaves both users in place.
        QCOMPARE(Cell("SELECT COUNT(*) FROM SYS_USER_TABLE"), QString("2"));

        // An ordinary user can be stopped.
        QVERIFY(w.Query->Locate(QStringLiteral("USE_ID"), QStringLiteral("B01")));
        QTest::keyClick(&w, Qt::Key_F6);
        w.OrbDBComboBox_STOP_RIGHT->setCurrentIndex(1);
        QTest::keyClick(&w, Qt::Key_F8);
        QCOMPARE(Cell("SELECT STOP_RIGHT FROM SYS_USER_TABLE WHERE USE_ID = 'B01'"),
                 QStringLiteral("停用"));
    }

    // Declining the confirmation keeps the user and his rights; deleting takes
    // both, and closing the window drops his grid layouts.
    void deletingAUser()
    {
        // Gives B01 one right row and one grid-layout row, so the slot can show what deleting
        // takes away.
        const int group = ComposeIdOf(QStringLiteral("基本数据录入编辑"));
        QVERIFY(SetRight("B01", group, QStringLiteral("是"), rkBrowse, 1));
        QVERIFY(ExecSql("INSERT INTO SYS_MONEY_INTO_OUT_TABLE(USE_ID,FORM_NAME,DBGRID_NAME,"
                        "FIELD_NAME,FIELD_WIDTH,FIELD_ORDER) VALUES('B01','F','G','X',10,1)"));
        RecordingMessageSink sink;
        {
            TUserForm w;
            w.show();
            QVERIFY(w.Query->Locate(QStringLiteral("USE_ID"), QStringLiteral("B01")));
            // The sink answers the next confirmation: no the first time, yes the second.
            sink.answers = {false};
            QTest::keyClick(&w, Qt::Key_F7);
            QCOMPARE(Cell("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = 'B01'"),
                     QString("1"));
            sink.answers = {true};
            QTest::keyClick(&w, Qt::Key_F7);
            QCOMPARE(Cell("SELECT COUNT(*) FROM SYS_USER_TABLE WHERE USE_ID = 'B01'"), QString("0"));
            QCOMPARE(Cell("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = 'B01'"), QString("0"));
        }
        // The layout row goes only when the form closes at the end of the block, not when the user
        // is deleted.
        QCOMPARE(Cell("SELECT COUNT(*) FROM SYS_MONEY_INTO_OUT_TABLE"), QString("0"));
    }

    void rightsPage()
    {
        RecordingMessageSink sink;
        TUserForm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // On the rights page, adding and the rights panel stay disabled until a user and a program
        // are chosen.
        w.PageControl1->setCurrentIndex(1);
        QVERIFY(!w.button_add->isEnabled() && !w.Panel6->isEnabled());
        ClickItem(w.OrbDBListBoxUser, QStringLiteral("李四"));
        w.OrbDBComboBoxCompose->setCurrentIndex(
            w.OrbDBComboBoxCompose->findText(QStringLiteral("系统管理")));
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // slot emits it to load the group's programs.
        emit w.OrbDBComboBoxCompose->activated(w.OrbDBComboBoxCompose->currentIndex());
        ClickItem(w.OrbDBListBoxProgram, QStringLiteral("数据备份"));
        QVERIFY(w.Panel6->isEnabled());
        // 数据备份 knows browsing only.
        QVERIFY(!w.CB1->isEnabled() && w.CB2->isEnabled() && !w.CB3->isEnabled()
                && !w.CB4->isEnabled());
        // Select all grants browsing, the only right 数据备份 offers.
        w.SpeedButton3->click();   // 全选
        const int system = ComposeIdOf(QStringLiteral("系统管理"));
        QCOMPARE(GetRight("B01", system, rkBrowse, 1), QStringLiteral("是"));

        w.OrbDBComboBoxCompose->setCurrentIndex(
            w.OrbDBComboBoxCompose->findText(QStringLiteral("基本数据录入编辑")));
        emit w.OrbDBComboBoxCompose->activated(w.OrbDBComboBoxCompose->currentIndex());
        ClickItem(w.OrbDBListBoxProgram, QStringLiteral("资金账号录入编辑"));
        QVERIFY(w.CB1->isEnabled() && w.CB3->isEnabled() && !w.CB4->isEnabled());
        // The click lands near the left edge at mid height, on the check box itself. Checking
        // print also checks browse, and browse cannot then be unchecked while print is on.
        QTest::mouseClick(w.CB3, Qt::LeftButton, {}, QPoint(5, w.CB3->height() / 2));
        QVERIFY(w.CB3->isChecked() && w.CB2->isChecked());   // printing needs browsing
        QTest::mouseClick(w.CB2, Qt::LeftButton, {}, QPoint(5, w.CB2->height() / 2));
        QVERIFY(w.CB2->isChecked());
        const int basic = ComposeIdOf(QStringLiteral("基本数据录入编辑"));
        const int accounts = ProgramIdOf(QStringLiteral("资金账号录入编辑"), basic);
        QCOMPARE(GetRight("B01", basic, rkPrint, accounts), QStringLiteral("是"));
        QCOMPARE(GetRight("B01", basic, rkBrowse, accounts), QStringLiteral("是"));
        // Inversion turns print off and the edit right on, while browse stays checked.
        w.SpeedButton4->click();   // 反选: print off, edit on, browse stays
        QVERIFY(w.CB1->isChecked() && w.CB2->isChecked() && !w.CB3->isChecked());
        QCOMPARE(GetRight("B01", basic, rkAdd, accounts), QStringLiteral("是"));
        QCOMPARE(GetRight("B01", basic, rkPrint, accounts), QStringLiteral("否"));
        QVERIFY(sink.texts().isEmpty());

        w.PageControl1->setCurrentIndex(0);
        // Going back to the list page enables its tool buttons again.
        QVERIFY(w.button_add->isEnabled() && w.button_print->isEnabled());
    }

    // F11 shows the user list in the list preview.
    void printTheList()
    {
        QString status;
        // The handler checks the preview's title and page status, then closes it with Escape.
        ScopedDialogHandler preview(OrbTest::UserSteps([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("打印预览窗口"));
            status = qobject_cast<TPrevForm *>(d)->statusText();
            QTest::keyClick(d, Qt::Key_Escape);
        }));
        TUserForm w;
        w.show();
        QTest::keyClick(&w, Qt::Key_F11);
        // Two users fit on one page, so the status shows one page in total with page 1 shown.
        QCOMPARE(status, QStringLiteral("总共1页,第1页"));
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

ORB_TEST_BOTH_ENGINES(TestUserForm)
#include "tst_UserForm.moc"
