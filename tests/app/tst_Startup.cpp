// The start-up sequence up to the user count, and the command-line tool.
#include "app/DataModule.h"
#include "app/SetLinkForm.h"
#include "app/Enrolment.h"
#include "app/ShowForm.h"
#include "app/Translations.h"
#include "app/Startup.h"
#include "common/TestDb.h"
#include "data/ErrorTranslation.h"
#include "data/DbError.h"
#include "ui/DialogRunner.h"
#include "data/OrbFun.h"
#include "ui/OrbThread.h"
#include "ui/ThreadForm.h"
#include "data/TestSupport.h"

#include <QLocale>
#include <QApplication>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QtTest>
#include <ctime>
#include <sys/stat.h>

using namespace Orb;

// Qt Test calls init before and cleanup after every slot, so each slot starts from a fresh test
// database for the engine passed in by ORB_TEST_BOTH_ENGINES and sees no rows left by another
// slot.
class TestStartup : public QObject {
    Q_OBJECT
public:
    explicit TestStartup(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        // A database that fails to open stops the slot here rather than letting later SQL checks
        // fail for an unrelated reason.
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
    }
    // Dropping the database before the next init keeps no connection or rows alive across slots.
    void cleanup() { m_db.reset(); }

    // The splash stays at least three seconds from its showing, sleeping
    // rather than spinning while it waits.
    void splashStaysThreeSeconds()
    {
        // This check touches no database, so it runs once, on the Sqlite pass, and is skipped on
        // the other engine.
        if (m_engine != SqlEngine::Sqlite)
            QSKIP("needs no database");
        TShowForm splash;
        QElapsedTimer shown;
        shown.start();   // no later than the splash's own start
        splash.show();
        // std::clock counts processor time, not wall time, so a busy loop across the three seconds
        // would use about 3 s of it and fail the 0.5 s bound below.
        const std::clock_t cpu = std::clock();
        splash.WaitForTimer();
        // On failure the message carries the measured milliseconds, for example 2990.
        QVERIFY2(shown.elapsed() >= 3000, qPrintable(QString::number(shown.elapsed())));
        // The clock difference divided by CLOCKS_PER_SEC gives seconds of processor time spent
        // while the splash waited.
        const double busy = double(std::clock() - cpu) / CLOCKS_PER_SEC;
        QVERIFY2(busy < 0.5, qPrintable(QStringLiteral("%1 s of processor time").arg(busy)));
    }

    // Qt's own buttons speak Chinese like the rest of the program.
    void standardButtonsInChinese()
    {
        if (m_engine != SqlEngine::Sqlite)
            QSKIP("needs no database");
        // Translations are installed on the application object before the box is built, and the
        // slot fails if installing reports failure.
        QVERIFY(InstallTranslations(*qApp));
        QMessageBox box(QMessageBox::Question, "t", "t",
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        QStringList texts;
        // The '&' accelerator marks are stripped so only the visible words are compared; Yes and
        // No keep their "(Y)" and "(N)" as part of the text.
        for (auto b : {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No})
            texts << box.button(b)->text().remove(QLatin1Char('&'));
        QCOMPARE(texts, (QStringList{"确定", "取消", "是(Y)", "否(N)"}));
        // Dates and numbers in Qt's dialogs, whatever the desktop's language.
        QCOMPARE(QLocale().toString(QDate(2026, 12, 13), QLocale::LongFormat),
                 QStringLiteral("2026年12月13日星期日"));
        // A comma groups every three digits and two decimals are kept: 1234567.5 becomes
        // "1,234,567.50".
        QCOMPARE(QLocale().toString(1234567.5, 'f', 2), QStringLiteral("1,234,567.50"));
    }

    void runTimeValuesOnAnEmptyDatabase()
    {
        // On an empty database the start-up values fall back to their defaults: no company title,
        // the default ID and name captions, and finance format on.
        ReadStartupValues();
        QCOMPARE(CompanyTitle, QString());
        QCOMPARE(EmployeeIDCaption, QStringLiteral("员工编号"));
        QCOMPARE(EmployeeNameCaption, QStringLiteral("员工姓名"));
        QVERIFY(FinanceFormat);
        QCOMPARE(CountSystemUsers(), 0);

        // The field-table row renames the ID caption, and the '非财务格式' row set to '是' turns finance
        // format off. The second read picks both up, so the values come from the database at each
        // call.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO SYS_EMPLOYEE_FIELD_TABLE(FIELD_NAME,"
                                       "FIELD_DISPLAY_NAME) VALUES('EMPLOYEE_ID','工号')")));
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO SYS_ID_TABLE(NAME_ID,AUTO_ID) VALUES('非财务格式','是')")));
        ReadStartupValues();
        QCOMPARE(EmployeeIDCaption, QStringLiteral("工号"));
        QVERIFY(!FinanceFormat);
    }

    void usersThatAreNotSystemUsersLeadToEnrolment()
    {
        // A user whose SYS_USER is '否' is not counted, so the count stays 0 and start-up still
        // goes to enrolment.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO SYS_USER_TABLE(USE_ID,USE_NAME,SYS_USER,STOP_RIGHT) "
                                       "VALUES('U1','李四','否','有效')")));
        QCOMPARE(CountSystemUsers(), 0);
    }

    void enrolmentWritesInOrder()
    {
        // The spaces around the company name and password, and the quote inside the name, check
        // that Enrol trims its input and quotes it in SQL.
        EnrolmentInput in{QStringLiteral(" 华夏'公司 "), "100080", "", "010-1", QStringLiteral("北京"),
                          "ADMIN", QStringLiteral("张三"), " pw ", ""};
        // Enrol returns an empty string on success and the error text otherwise.
        QCOMPARE(Enrol(in), QString());
        // The root company is stored trimmed, with its quote intact, under COMPANY_ID G001,
        // PRIOR_ID G002 and order 1.
        QCOMPARE(GetSqlText("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE WHERE COMPANY_ID = 'G001' "
                            "AND PRIOR_ID = 'G002' AND ORDER_ID = 1"),
                 QStringLiteral("华夏'公司"));
        QCOMPARE(CountSystemUsers(), 1);
        // Enrolment grants ADMIN 17 right rows, each with delete and currency rights, and writes 5
        // built-in print rows of type M.
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM SYS_RIGHT_TABLE WHERE USE_ID = 'ADMIN' AND "
                              "DElETE_RIGHT = '是' AND CURRENCY_RIGHT = '是'"),
                 17.0);
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE PRINT_TYPE = 'M'"), 5.0);
        // After enrolling, the new user is also the logged-on user and counts as a system user.
        QVERIFY(LogonSysUser);
        QCOMPARE(LogonUserID, QString("ADMIN"));

        // A second enrolment updates the root and replaces user and rights.
        in.companyName = QStringLiteral("新公司");
        // Enrolling again with a new name leaves one company row, one user and 17 rights, so the
        // second run replaces them rather than adding to them.
        QCOMPARE(Enrol(in), QString());
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM SYS_COMPANY_TABLE"), 1.0);
        QCOMPARE(GetSqlText("SELECT COMPANY_NAME FROM SYS_COMPANY_TABLE"), QStringLiteral("新公司"));
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM SYS_USER_TABLE"), 1.0);
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM SYS_RIGHT_TABLE"), 17.0);
        const QString hash = GetSqlText("SELECT USE_PASSWORD FROM SYS_USER_TABLE");
        // The password is stored as an Argon2id encoded hash, not as the text typed.
        QVERIFY(hash.startsWith("$argon2id$"));
    }

    // A database enrolled before the bodies were kept in it gets the bodies
    // of its built-in rows at start-up; a built-in row the user deleted is
    // not brought back.
    void startupGivesBuiltInRowsTheirBodies()
    {
        EnrolmentInput in{QStringLiteral("华夏公司"), "", "", "", "", "ADMIN",
                          QStringLiteral("张三"), "pw", ""};
        QCOMPARE(Enrol(in), QString());
        // Emptying the bodies and deleting one of the five built-in print names stands for an
        // older database. After InitAfterConnect, 5 − 1 = 4 names remain and all 4 have a body
        // again.
        QVERIFY(ExecSql("DELETE FROM SYS_PRINT_BODY_TABLE"));
        QVERIFY(ExecSql("DELETE FROM SYS_PRINT_NAME_TABLE WHERE PRINT_ID = '200700000008'"));
        InitAfterConnect(m_db->link().dataDir);
        QCOMPARE(GetSqlNumber("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE"), 4.0);
        QCOMPARE(GetSqlNumber("SELECT COUNT(B.PRINT_ID) FROM SYS_PRINT_NAME_TABLE A, "
                              "SYS_PRINT_BODY_TABLE B WHERE A.PRINT_ID = B.PRINT_ID"),
                 4.0);
    }

    void cleanupOfProgramDir()
    {
        QTemporaryDir dir;
        // DeriveDirectories is given the Data subdirectory, and ProgramDir becomes its parent.
        QDir().mkpath(dir.filePath("Data"));
        for (const char *name : {"X.DB", "x.mb", "SYS_BACK_TABLE.DB", "keep.txt", "Data/IN.DB"})
            QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
        DeriveDirectories(dir.filePath("Data"));
        QCOMPARE(ProgramDir, QDir::cleanPath(dir.path()));
        // Only the .DB and .mb files directly in the directory are removed, whatever the case of
        // the extension: X.DB and x.mb make 2. SYS_BACK_TABLE.DB, other extensions and files in
        // subdirectories stay.
        QCOMPARE(CleanTableFiles(ProgramDir), 2);
        QVERIFY(!QFile::exists(dir.filePath("X.DB")));
        QVERIFY(!QFile::exists(dir.filePath("x.mb")));
        QVERIFY(QFile::exists(dir.filePath("SYS_BACK_TABLE.DB")));
        QVERIFY(QFile::exists(dir.filePath("keep.txt")));
        QVERIFY(QFile::exists(dir.filePath("Data/IN.DB")));
        // A directory that does not exist gives -1 rather than 0.
        QCOMPARE(CleanTableFiles(dir.filePath("missing")), -1);
    }

    void missingLinkShowsTheHelpText()
    {
        QTemporaryDir config;
        // Pointing the configuration home at a temporary directory means no link file is found and
        // no real configuration is read or written; it is unset at the end.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        RecordingMessageSink sink;
        QStringList shown;
        // The user leaves the link window without a link.
        ScopedDialogHandler leave([&](QDialog *d) {
            shown << d->windowTitle();
            d->findChild<QPushButton *>(QStringLiteral("Button_Close"))->click();
            return int(QDialog::Rejected);
        });
        TDM dm;
        // True from Terminate means start-up ends when no link is set, after showing exactly one
        // message.
        QVERIFY(dm.Terminate());
        QCOMPARE(shown, QStringList{QStringLiteral("数据库联结设置窗口")});
        QCOMPARE(sink.texts().size(), 1);
        const QString text = sink.texts().first();
        // Says where the alias file belongs and how to create it here, in two
        // paragraphs, and nothing about another operating system.
        QVERIFY(text.contains(config.path() + "/ORBSOFTWARE/OrbCashierLink.ini。\n\r2."));
        for (const char *how : {"orbcashier-cli init --data", "orbcashier-cli ensure-link --data",
                                "orbcashier --server-settings"})
            QVERIFY2(text.contains(QLatin1String(how)), how);
        for (const char *foreign : {"Window", "XP", "管理员身份", "安装目录", "桌面软件图标"})
            QVERIFY2(!text.contains(QString::fromUtf8(foreign)), foreign);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // A first start from the desktop menu: the data directory chosen in the
    // link window becomes the link, private, and the start goes on.
    void linkWindowSetsUpTheBooksDirectory()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const QString data = config.filePath(QStringLiteral("我的账套/Data"));
        RecordingMessageSink sink;
        int opened = 0;
        ScopedDialogHandler choose([&](QDialog *d) {
            ++opened;
            auto *dir = d->findChild<QLineEdit *>(QStringLiteral("OrbEditDataDir"));
            auto *ok = d->findChild<QPushButton *>(QStringLiteral("Button_ok"));
            // A directory made only of spaces is refused with one message and the window stays
            // open; the real path is then accepted within the same single opening.
            dir->setText(QStringLiteral("   "));
            ok->click();   // refused: the window stays
            dir->setText(data);
            ok->click();
            return int(QDialog::Accepted);
        });
        TDM dm;
        // False means start-up goes on with the link just written, using the SQLite driver.
        QVERIFY(!dm.Terminate());
        QCOMPARE(opened, 1);
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("必须输入数据目录")});
        QCOMPARE(dm.Link().dataDir, data);
        QCOMPARE(dm.Link().driver, QStringLiteral("QSQLITE"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(data).constData(), &st), 0);
        // Masking with 0777 keeps only the permission bits, and 0700 means the owner alone may
        // read, write and enter the new data directory.
        QCOMPARE(st.st_mode & 0777, 0700u);
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The demo company: made once by the generator beside the program, in a
    // configuration of its own, which this process then uses.
    void demoCompanyHasItsOwnLink()
    {
        QTemporaryDir home;
        const QByteArray ownConfig = home.filePath(QStringLiteral("own")).toLocal8Bit();
        qputenv("XDG_CONFIG_HOME", ownConfig);
        const QString demo = home.filePath(QStringLiteral("Demo"));
        // When the generator is missing, the error names its path and the configuration home is
        // left as it was.
        QCOMPARE(OpenDemoCompany(demo, home.filePath(QStringLiteral("no-such-program"))),
                 QStringLiteral("演示账套建立失败：找不到演示账套生成程序：")
                     + home.filePath(QStringLiteral("no-such-program")));
        QCOMPARE(qgetenv("XDG_CONFIG_HOME"), ownConfig);
        // On success this process switches its configuration home to demo/config, reads its link
        // from there, and writes nothing under its own configuration.
        QCOMPARE(OpenDemoCompany(demo, QStringLiteral(ORB_CLI)), QString());
        QCOMPARE(qgetenv("XDG_CONFIG_HOME"), QFile::encodeName(demo + QStringLiteral("/config")));
        LinkConfig link;
        QVERIFY(ReadLink(&link));
        QCOMPARE(link.dataDir, demo + QStringLiteral("/Data"));
        QVERIFY(!QFileInfo::exists(QString::fromLocal8Bit(ownConfig) + "/ORBSOFTWARE/OrbCashierLink.ini"));
        // Made once: the second opening uses the same book.
        const QDateTime made = QFileInfo(demo + QStringLiteral("/Data")).lastModified();
        // The demo already exists, so the missing generator is never called and the Data
        // directory's modification time is unchanged.
        QCOMPARE(OpenDemoCompany(demo, QStringLiteral("/nonexistent")), QString());
        QCOMPARE(QFileInfo(demo + QStringLiteral("/Data")).lastModified(), made);
        qunsetenv("XDG_CONFIG_HOME");
    }

    void conversionAndAbortMessages()
    {
        RecordingMessageSink sink;
        // Guarded turns each conversion error into its Chinese wording, while Abort shows nothing,
        // so three calls leave two texts.
        Guarded([] { throw EConvertError("'2009-02-30' is not a valid date"); });
        Guarded([] { Abort(); });
        Guarded([] { throw EConvertError("Format '%d' invalid or incompatible with argument"); });
        QCOMPARE(sink.texts(), (QStringList{QStringLiteral("请按格式YYYY-MM-DD 输入日期"),
                                            QStringLiteral("指定的格式与参数类型不匹配!")}));
    }

    void progressWindow()
    {
        TOrbThread thread;
        // Stop before Start does nothing and leaves the thread inactive.
        thread.Stop();   // harmless before Start
        QVERIFY(!thread.Active());
        thread.Caption = QStringLiteral("正在读取数据，请稍候.....");
        thread.ShowBar1 = true;
        thread.SetMax1(10);
        thread.Start();
        TThreadForm *first = thread.window();
        // A second Start reuses the window of the first rather than opening another one.
        thread.Start();
        QCOMPARE(thread.window(), first);
        QVERIFY(thread.Active());
        QVERIFY(thread.ProgressBar1());
        QVERIFY(!thread.ProgressBar2());
        QCOMPARE(first->windowTitle(), thread.Caption);
        thread.SetPosition1(4);
        // Pressing the window's close button only asks for a stop; the thread stays active until
        // Stop is called, after which its window is gone.
        QTest::mouseClick(first->button_close, Qt::LeftButton);
        thread.ProgressBar1();
        QVERIFY(thread.StopRequested());
        thread.Stop();
        QVERIFY(!thread.Active());
        QVERIFY(!thread.window());
    }

private:
    // The engine is kept for init to build each slot's database.
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

ORB_TEST_BOTH_ENGINES(TestStartup)
#include "tst_Startup.moc"
