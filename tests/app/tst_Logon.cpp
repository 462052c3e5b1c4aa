// The logon window, the first-run enrolment and the numbering window, driven
// through their controls on both engines.
#include "app/BackupOffer.h"
#include "app/EnrolForm.h"
#include "app/LogonForm.h"
#include "app/LogonSequence.h"
#include "app/SetAutoIDForm.h"
#include "common/TestDb.h"
#include "common/UserSteps.h"
#include "ui/DialogRunner.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "data/TestSupport.h"
#include "rights/FirstPasswordForm.h"
#include "rights/LogonGuard.h"
#include "rights/PasswordHash.h"
#include "rights/UserPassword.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace Orb;

namespace {

// Writes a user straight into the table without the enrolment window. The password is stored as
// HashPassword's result, sys picks one of the two texts of SYS_USER, stop defaults to the text
// enrolment writes for an active user, and every value goes through QuotedStr.
void AddUser(const QString &id, const QString &name, const QString &password, bool sys,
             const QString &stop = QStringLiteral("有效"))
{
    QVERIFY(ExecSql(QStringLiteral("INSERT INTO SYS_USER_TABLE(USE_ID,USE_NAME,USE_PASSWORD,"
                                   "SYS_USER,STOP_RIGHT) VALUES(%1,%2,%3,%4,%5)")
                        .arg(QuotedStr(id), QuotedStr(name), QuotedStr(HashPassword(password)),
                             QuotedStr(sys ? "是" : "否"), QuotedStr(stop))));
}

// values[i] goes to the i-th edit of this list; for example, index 5 goes to OrbEdit4.
// values.value(i) gives an empty string past the end of the list, so a short list clears the
// remaining fields.
void Fill(TEnrolForm &f, const QStringList &values)
{
    QLineEdit *edits[] = {f.OrbEdit1, f.OrbEdit6, f.OrbEdit7, f.OrbEdit8, f.OrbEdit9,
                          f.OrbEdit4, f.OrbEdit5, f.OrbEdit2, f.OrbEdit3};
    for (int i = 0; i < 9; ++i)
        edits[i]->setText(values.value(i));
}

// The first row of the query, each field turned into text by FieldText.
QStringList Row(const QString &sql)
{
    QStringList out;
    for (const QVariant &v : GetSqlRow(sql).toList())
        out << FieldText(v);
    return out;
}

} // namespace

class TestLogon : public QObject {
    Q_OBJECT
public:
    // The engine that each init builds its test database on.
    explicit TestLogon(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        // Every test starts on a fresh database, logged off, so no logon from an earlier test can
        // satisfy its checks.
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogonUserID.clear();
        LogonUserName.clear();
        LogonSysUser = false;
    }
    void cleanup() { m_db.reset(); }

    void logonByIdAndByName()
    {
        AddUser("A01", "张三", "pw1", true);
        AddUser("A02", "李四", "pw2", false);
        AddUser("A03", "王五", "pw3", false, "停用");
        // The IME name stored here is what a successful logon copies into ImeName.
        WriteRegistryText("OrbCashierImes", "fcitx5");
        {
            TLogonForm f;
            QCOMPARE(f.windowTitle(), QString("用户登录窗口"));
            QCOMPARE(f.UserIDBox->count(), 2);   // the stopped user is not offered
            // Spaces around the id and after the password do not stop the logon.
            f.UserIDBox->setEditText(" A01 ");
            f.PasswordEdit->setText("pw1 ");
            f.ButtonOK->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
            QCOMPARE(LogonUserID, QString("A01"));
            QCOMPARE(LogonUserName, QString("张三"));
            QVERIFY(LogonSysUser);
            QCOMPARE(ImeName, QString("fcitx5"));
        }
        {
            TLogonForm f;
            // Choosing by name also logs on, and LogonUserID still gets the id.
            f.UserIDBox->setCurrentIndex(f.UserIDBox->findText("李四"));
            f.PasswordEdit->setText("pw2");
            f.ButtonOK->click();
            QCOMPARE(f.result(), int(QDialog::Accepted));
            QCOMPARE(LogonUserID, QString("A02"));
            QVERIFY(!LogonSysUser);
        }
    }

    // The logon as the program runs it: its own exec(), keys typed into the
    // focused box, F3 and F4 pressing their buttons.
    void logonThroughItsOwnExec()
    {
        AddUser("A01", "张三", "pw1", true);
        RecordingMessageSink sink;
        QString retyped;
        // The steps run once the dialog started by RunLogonOrEnrolment is shown, and they type
        // into whatever widget has the focus.
        ScopedDialogHandler user(OrbTest::UserSteps([&](QDialog *d) {
            auto *f = qobject_cast<TLogonForm *>(d);
            QVERIFY(f && QTest::qWaitForWindowActive(d));
            auto type = [](const char *text) {
                QTest::keyClicks(QApplication::focusWidget(), QLatin1String(text));
            };
            type("A01");
            // Return in the id box moves the focus to the password.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), f->PasswordEdit);
            type("bad");
            QTest::keyClick(d, Qt::Key_F3);
            // A wrong password leaves the dialog open with one refusal message.
            QVERIFY(d->isVisible());
            // The id typed again replaces the one that is there.
            type("A01");
            retyped = f->UserIDBox->currentText();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            type("pw1");
            QTest::keyClick(d, Qt::Key_F3);
        }));
        // True only after the second, correct try. retyped shows that the id box held A01 and not
        // the id twice.
        QVERIFY(RunLogonOrEnrolment(1, nullptr));
        QCOMPARE(retyped, QString("A01"));
        QCOMPARE(sink.texts(), QStringList{"错误的用户编号或错误的口令"});
        QCOMPARE(LogonUserID, QString("A01"));

        ScopedDialogHandler cancel(OrbTest::UserSteps([](QDialog *d) {
            QVERIFY(QTest::qWaitForWindowActive(d));
            QTest::keyClick(d, Qt::Key_F4);
            QVERIFY(!d->isVisible());
        }));
        // F4 closes the logon, and the sequence reports no logon.
        QVERIFY(!RunLogonOrEnrolment(1, nullptr));
    }

    void serverSettingsFromTheLogon()
    {
        QStringList opened;
        // Records every dialog and rejects it, so the server window closes at once.
        ScopedDialogHandler handler([&](QDialog *d) {
            opened << d->objectName();
            return int(QDialog::Rejected);
        });
        TLogonForm f;
        f.ButtonServer->click();
        QCOMPARE(opened, QStringList{"SetServerLinkForm"});
        // A result of 0 means the logon window was neither accepted nor rejected.
        QCOMPARE(f.result(), 0);   // the logon stays open
    }

    void refusedAttempts()
    {
        AddUser("A01", "张三", "pw1", true);
        AddUser("A03", "王五", "pw3", false, "停用");
        RecordingMessageSink sink;
        TLogonForm f;
        f.show();
        // A stopped user, quoted text in both fields and a wrong password are each refused with
        // the same message. The window stays open and the focus returns to the id box.
        const char *const attempts[][2] = {
            {"A03", "pw3"}, {"' OR '1'='1", "' OR '1'='1"}, {"A01", "wrong"}};
        for (const auto &a : attempts) {
            f.UserIDBox->setEditText(a[0]);
            f.PasswordEdit->setText(a[1]);
            f.ButtonOK->click();
            QCOMPARE(sink.last(), QString("错误的用户编号或错误的口令"));
            QVERIFY(f.isVisible());
            QCOMPARE(f.focusWidget(), f.UserIDBox);
        }
        QVERIFY(LogonUserID.isEmpty());
        f.UserIDBox->setEditText("A01");
        f.PasswordEdit->setText("again wrong");
        // The fourth refusal in this window ends it, though A01 has failed only twice: the limit
        // counts attempts in the window, not per id. Its message differs, making four messages in
        // all.
        f.ButtonOK->click();
        QCOMPARE(sink.last(), QString("您可能是非法的用户,不能登录系统"));
        QCOMPARE(sink.entries.size(), 4);
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(!f.isVisible());
    }

    // A user added with the administrator's first password sets a password of
    // their own before the logon goes on; cancelling it keeps the logon open.
    void firstLogonAsksForANewPassword()
    {
        AddUser("A02", "李四", "given1", false);
        // Flags A02 so that a correct logon first asks for a new password.
        SetMustChangePassword("A02", true);
        RecordingMessageSink sink;
        int round = 0;
        ScopedDialogHandler user(OrbTest::UserSteps([&](QDialog *d) {
            // Offscreen, activation does not always pass between the two windows.
            QTest::qWait(20);
            d->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(d));
            // The handler serves both kinds of window. round tells the first new-password window,
            // which is cancelled, from the second.
            if (auto *first = qobject_cast<TFirstPasswordForm *>(d)) {
                QCOMPARE(first->windowTitle(), QString("首次登录修改口令窗口"));
                if (round++ == 0) {
                    QTest::keyClick(d, Qt::Key_F4);
                    return;
                }
                // Reusing the given password is refused, then a mismatched pair is refused, then a
                // matching pair is accepted.
                OrbTest::Type(first->OrbEdit1, "given1");
                OrbTest::Type(first->OrbEdit2, "given1");
                QTest::keyClick(d, Qt::Key_F3);
                QVERIFY(d->isVisible());
                OrbTest::Type(first->OrbEdit1, "mine22");
                OrbTest::Type(first->OrbEdit2, "mine23");
                QTest::keyClick(d, Qt::Key_F3);
                OrbTest::Type(first->OrbEdit1, "mine22");
                OrbTest::Type(first->OrbEdit2, "mine22");
                QTest::keyClick(d, Qt::Key_F3);
                return;
            }
            auto *f = qobject_cast<TLogonForm *>(d);
            QVERIFY(f);
            // Two tries: the first opens the new-password window that gets cancelled, the second
            // opens the one that completes.
            for (int i = 0; i < 2; ++i) {
                d->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(d));
                f->UserIDBox->setEditText("A02");
                OrbTest::Type(f->PasswordEdit, "given1");
                QTest::keyClick(d, Qt::Key_F3);
            }
        }));
        const bool loggedOn = RunLogonOrEnrolment(1, nullptr);
        // One message per refused step: the cancel, the reused password and the mismatch.
        QCOMPARE(sink.texts(), (QStringList{"必须修改管理员设置的初始口令后才能登录系统",
                                            "新口令不能与管理员设置的初始口令相同",
                                            "新口令与确认的新口令不一致"}));
        QVERIFY(loggedOn);
        QCOMPARE(LogonUserID, QString("A02"));
        // The flag is cleared, and only the new password checks now.
        QVERIFY(!MustChangePassword("A02"));
        QVERIFY(CheckUserPassword("A02", "mine22"));
        QVERIFY(!CheckUserPassword("A02", "given1"));
    }

    // Failed tries are kept in the book: a new logon window (a restart) goes
    // on counting, and after the fourth failure the id must wait, even with
    // the right password. A good logon after the wait starts the count again.
    void failedLogonsWaitLongerAcrossStarts()
    {
        AddUser("A01", "张三", "pw1", true);
        RecordingMessageSink sink;
        // Two windows stand for two program starts, each with two wrong tries. The second window
        // uses the name, which counts against the same id.
        for (int start = 0; start < 2; ++start) {
            TLogonForm f;
            f.show();
            for (int i = 0; i < 2; ++i) {
                f.UserIDBox->setEditText(start ? "张三" : "A01");
                f.PasswordEdit->setText("wrong");
                f.ButtonOK->click();
            }
        }
        // Four failures in all. The delay is 0 s at a count of 3, 2 s at 4, 4 s at 5 and 900 s at
        // 40.
        QCOMPARE(FailedLogons("A01"), 4);
        QCOMPARE(LogonDelaySeconds(3), 0);
        QCOMPARE(LogonDelaySeconds(4), 2);
        QCOMPARE(LogonDelaySeconds(5), 4);
        QCOMPARE(LogonDelaySeconds(40), 900);
        TLogonForm f;
        f.show();
        f.UserIDBox->setEditText("A01");
        f.PasswordEdit->setText("pw1");
        // Even the right password is refused while the wait runs, and the count stays at 4.
        f.ButtonOK->click();
        QVERIFY(sink.last().startsWith("用户“A01”已连续4次登录失败，请"));
        QVERIFY(sink.last().endsWith("秒后再试"));
        QVERIFY(f.isVisible());
        QVERIFY(LogonUserID.isEmpty());
        QCOMPARE(FailedLogons("A01"), 4);   // a refused wait is no try

        // The wait has passed.
        QVERIFY(ExecSql("UPDATE SYS_LOGON_TABLE SET LAST_FAILED_TIME = '2000-01-01T00:00:00'"));
        f.ButtonOK->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(LogonUserID, QString("A01"));
        QCOMPARE(FailedLogons("A01"), 0);
    }

    void enrolmentRefusals()
    {
        RecordingMessageSink sink;
        TEnrolForm f;
        f.show();
        struct Case {
            QStringList values;
            const char *message;
            // Pointer to the field that must take the focus after the refusal.
            QLineEdit *TEnrolForm::*focus;
        };
        const QStringList full = {"公司", "100000", "", "010-1", "北京", "A01", "管理员", "pw",
                                  "pw"};
        auto without = [&](int i) {
            // Two spaces stand for a blank field, so the checks work on trimmed text.
            QStringList v = full;
            v[i] = "  ";
            return v;
        };
        QStringList mismatch = full;
        mismatch[8] = "other";
        // Indexes 1 and 2 have no case because those fields may stay empty, as in full. An
        // all-empty form reports the first field.
        const Case cases[] = {
            {without(0), "必须输入企业名称", &TEnrolForm::OrbEdit1},
            {without(3), "必须输入电话", &TEnrolForm::OrbEdit8},
            {without(4), "必须输入地址", &TEnrolForm::OrbEdit9},
            {without(5), "必须输入用户编号", &TEnrolForm::OrbEdit4},
            {without(6), "必须输入用户姓名", &TEnrolForm::OrbEdit5},
            {without(7), "必须输入用户口令", &TEnrolForm::OrbEdit2},
            {without(8), "必须确认用户口令", &TEnrolForm::OrbEdit3},
            {mismatch, "口令确认错误", &TEnrolForm::OrbEdit2},
            {QStringList(9, QString()), "必须输入企业名称", &TEnrolForm::OrbEdit1},
        };
        // Each refusal shows its message and focuses its field; nothing reaches the database.
        for (const Case &c : cases) {
            Fill(f, c.values);
            f.Button_Ok->click();
            QCOMPARE(sink.last(), QString::fromUtf8(c.message));
            QCOMPARE(f.focusWidget(), f.*c.focus);
        }
        QCOMPARE(GetSqlNumber("SELECT COUNT(USE_ID) FROM SYS_USER_TABLE"), 0.0);
        QCOMPARE(GetSqlNumber("SELECT COUNT(COMPANY_ID) FROM SYS_COMPANY_TABLE"), 0.0);
    }

    void enrolmentWrites()
    {
        RecordingMessageSink sink;
        // Cleared first, so the check below shows that enrolment sets it.
        SkipAutoBackupOffer = false;
        QStringList dialogs;
        ScopedDialogHandler handler([&](QDialog *d) {
            dialogs << d->objectName();
            auto *form = qobject_cast<TSetAutoIDForm *>(d);
            // Any other dialog is rejected. Defaults that differ add an extra entry to dialogs,
            // which fails the compare of dialogs below.
            if (!form)
                return int(QDialog::Rejected);
            // A new book numbers its entries itself; employee numbers off,
            // financial format and backup on, mode 1.
            if (!form->CheckBox1->isChecked() || form->CheckBox2->isChecked()
                || !form->CheckBox4->isChecked() || !form->CheckBox3->isChecked()
                || !form->RadioItems[1]->isChecked())
                dialogs << "unexpected defaults";
            form->Button_ok->click();
            return form->result();
        });
        TEnrolForm f;
        f.show();
        // Spaces around the company name and the password are trimmed before they are stored.
        Fill(f, {" 宏达公司 ", "100000", "010-2", "010-1", "北京", "A01", "管理员", " pw ",
                 "pw"});
        f.Button_Ok->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(dialogs, QStringList{"SetAutoIDForm"});
        QCOMPARE(sink.texts(),
                 QStringList{"您的用户名称是：管理员\n\r用户编号是：A01\n\r您的口令是：pw       "});
        QVERIFY(SkipAutoBackupOffer);
        QCOMPARE(LogonUserID, QString("A01"));
        QCOMPARE(CompanyTitle, QString("宏达公司"));
        QVERIFY(LogonSysUser);

        // The company row is stored as G001 with prior G002 and order 1.
        QCOMPARE(Row("SELECT COMPANY_ID,PRIOR_ID,ORDER_ID,COMPANY_NAME,COMPANY_PHONE "
                     "FROM SYS_COMPANY_TABLE"),
                 QStringList({"G001", "G002", "1", "宏达公司", "010-1"}));
        QCOMPARE(Row("SELECT USE_ID,USE_NAME,SYS_USER,STOP_RIGHT FROM SYS_USER_TABLE"),
                 QStringList({"A01", "管理员", "是", "有效"}));
        QVERIFY(FindLogonUser("A01", "pw").found);   // stored trimmed, as a hash
        // The first user gets 17 rights rows, each with every right set.
        QCOMPARE(GetSqlNumber("SELECT COUNT(USE_ID) FROM SYS_RIGHT_TABLE WHERE USE_ID = 'A01' AND "
                              "ADD_RIGHT = '是' AND EDIT_RIGHT = '是' AND DELETE_RIGHT = '是' AND "
                              "BROWSE_RIGHT = '是' AND PRINT_RIGHT = '是' AND VERIFY_RIGHT = '是' "
                              "AND CURRENCY_RIGHT = '是'"),
                 17.0);
        // Five built-in print names, each with a body in SYS_PRINT_BODY_TABLE.
        QCOMPARE(GetSqlRows("SELECT PRINT_ID, PRINT_INDEX, PRINT_TYPE FROM SYS_PRINT_NAME_TABLE "
                            "ORDER BY PRINT_ID")
                     .toList()
                     .size(),
                 5);
        QCOMPARE(Row("SELECT PRINT_INDEX,PRINT_NAME,PRINT_TYPE FROM SYS_PRINT_NAME_TABLE "
                     "WHERE PRINT_ID = '200700000010'"),
                 QStringList({"EmployeeFormMaster", "员工资料", "M"}));
        // Each built-in row has its body, so a new installation prints at once.
        QCOMPARE(GetSqlNumber("SELECT COUNT(B.PRINT_ID) FROM SYS_PRINT_NAME_TABLE A, "
                              "SYS_PRINT_BODY_TABLE B WHERE A.PRINT_ID = B.PRINT_ID"),
                 5.0);
        QCOMPARE(ReadSetting("借贷编号"), QString("是"));
        QCOMPARE(GetSqlNumber("SELECT COUNT(NAME_ID) FROM SYS_ID_TABLE"), 5.0);

        // A second enrolment updates the company root and replaces all rights.
        sink.clear();
        // The second enrolment runs while no user is a system user.
        QVERIFY(ExecSql("UPDATE SYS_USER_TABLE SET SYS_USER = '否'"));
        TEnrolForm again;
        again.show();
        Fill(again, {"新公司", "", "", "020-9", "广州", "B02", "新管理员", "x", "x"});
        again.Button_Ok->click();
        QCOMPARE(again.result(), int(QDialog::Accepted));
        // Still one company row: G001 is updated, not added.
        QCOMPARE(GetSqlNumber("SELECT COUNT(COMPANY_ID) FROM SYS_COMPANY_TABLE"), 1.0);
        QCOMPARE(Row("SELECT COMPANY_NAME,COMPANY_ADDRESS,CREATE_NAME FROM SYS_COMPANY_TABLE "
                     "WHERE COMPANY_ID = 'G001'"),
                 QStringList({"新公司", "广州", "新管理员"}));
        // All 17 rights rows now belong to B02, and the print names stay at 5.
        QCOMPARE(GetSqlNumber("SELECT COUNT(USE_ID) FROM SYS_RIGHT_TABLE"), 17.0);
        QCOMPARE(GetSqlNumber("SELECT COUNT(USE_ID) FROM SYS_RIGHT_TABLE WHERE USE_ID = 'B02'"),
                 17.0);
        QCOMPARE(GetSqlNumber("SELECT COUNT(PRINT_ID) FROM SYS_PRINT_NAME_TABLE"), 5.0);
    }

    void enrolmentWithQuotes()
    {
        RecordingMessageSink sink;
        // Rejecting the numbering window does not stop the enrolment.
        ScopedDialogHandler handler([](QDialog *) { return int(QDialog::Rejected); });
        TEnrolForm f;
        // Quotes and SQL-like text reach the database verbatim. The logon then finds the user by
        // name with the quoted password.
        Fill(f, {"O'Brien & Co", "", "", "1", "x'); DROP TABLE SYS_USER_TABLE; --", "Q1",
                 "O'Neil", "p'w", "p'w"});
        f.Button_Ok->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QCOMPARE(GetSqlText("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE"),
                 QString("O'Brien & Co"));
        QVERIFY(FindLogonUser("O'Neil", "p'w").found);
    }

    void numberingWindow()
    {
        RecordingMessageSink sink;
        // The window reads these settings, which leave CheckBox4 unchecked and RadioItems[3]
        // checked.
        WriteSetting("非财务格式", "是");
        WriteSetting("分类编号", "3");
        TSetAutoIDForm f;
        QCOMPARE(f.windowTitle(), QString("编号方式设置窗口"));
        QVERIFY(!f.CheckBox4->isChecked());
        QVERIFY(f.RadioItems[3]->isChecked());
        f.CheckBox4->setChecked(true);
        f.CheckBox3->setChecked(false);
        f.RadioItems[2]->setChecked(true);
        // After Esc, the three settings, FinanceFormat and NumberingMode follow the changed boxes,
        // the ID rows stay at 5 and no message is shown.
        QTest::keyClick(&f, Qt::Key_Escape);   // Esc confirms
        QCOMPARE(ReadSetting("非财务格式"), QString("否"));
        QCOMPARE(ReadSetting("不自动数据备份"), QString("是"));
        QCOMPARE(ReadSetting("分类编号"), QString("2"));
        QVERIFY(FinanceFormat);
        QCOMPARE(NumberingMode, 2);
        QCOMPARE(GetSqlNumber("SELECT COUNT(NAME_ID) FROM SYS_ID_TABLE"), 5.0);
        QCOMPARE(sink.entries.size(), 0);

        // Closing by other means stores nothing.
        TSetAutoIDForm other;
        // close() without confirming does not store the checked CheckBox1.
        other.show();
        other.CheckBox1->setChecked(true);
        other.close();
        QCOMPARE(ReadSetting("借贷编号"), QString("否"));
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

// Runs the tests on both engines. The moc include is needed because the Q_OBJECT class lives in
// this .cpp file.
ORB_TEST_BOTH_ENGINES(TestLogon)
#include "tst_Logon.moc"
