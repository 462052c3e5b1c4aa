// The documents and pictures over the DataFile store, on both engines:
// attaching with Chinese names, replacing, exporting, viewing, the picture
// format rule, a missing or unreadable file, names that try to leave the
// folder, and a second workstation reading what the first stored.
#include "PersonnelFixture.h"
#include "cashier/LedgerFixture.h"
#include "common/TestDb.h"
#include "common/UserSteps.h"
#include "components/OrbComboEdits.h"
#include "components/OrbQueryUnit.h"
#include "ui/DialogRunner.h"
#include "data/TestSupport.h"
#include "personnel/DataFile.h"
#include "personnel/EmployeeFileForms.h"
#include "personnel/EmployeeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPushButton>

using namespace Orb;
using OrbTest::Rows;

namespace {

// Creates the parent directories first. Returns the path on a complete write and an empty string
// otherwise.
QString Write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return {};
    return path;
}

QByteArray Read(const QString &path)
{
    // Gives an empty array when the file cannot be opened.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestEmployeeFiles : public QObject {
    Q_OBJECT
public:
    explicit TestEmployeeFiles(SqlEngine engine) : m_engine(engine) {}

private slots:
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        // ProgramDir points inside the test database folder, so stored files land there. m_src,
        // where source files are written, has a Chinese folder name so attaching goes through
        // non-ASCII paths.
        ProgramDir = m_db->dir() + QStringLiteral("/program");
        m_src = m_db->dir() + QStringLiteral("/用户文件/");
        LogonUserName = QStringLiteral("张三");
        m_sink = std::make_unique<RecordingMessageSink>();
        m_entries = std::make_unique<TOrbQuery>();
        // Employee E1 starts with one document row F1 and one picture row G1, both untitled and
        // with no stored file yet.
        QVERIFY(ExecSql("INSERT INTO ORB_EMPLOYEE_MASTER_FILE_TABLE(FILE_RECORD_ID,"
                        "EMPLOYEE_RECORD_ID,FILE_TITLE_NAME,FILE_ORDER) VALUES('F1','E1','',1)"));
        QVERIFY(ExecSql("INSERT INTO ORB_EMPLOYEE_MASTER_PICTURE_TABLE(PICTURE_RECORD_ID,"
                        "EMPLOYEE_RECORD_ID,PICTURE_TITLE_NAME,PICTURE_ORDER) VALUES('G1','E1',"
                        "'',1)"));
    }
    void cleanup()
    {
        // The query is released before the database it reads.
        m_entries.reset();
        m_sink.reset();
        m_db.reset();
    }

    void safeTitles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // Only the last component is kept, and backslashes also count as separators. A last
        // component of ".." or an empty one gives an empty title.
        QTest::newRow("windows") << "C:\\资料\\简历 2024.doc" << "简历 2024.doc";
        QTest::newRow("dots") << "/tmp/a/../b.txt" << "b.txt";
        QTest::newRow("up") << "../../.." << "";
        QTest::newRow("dir") << "a/" << "";
    }
    void safeTitles()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(SafeTitle(path), title);
    }

    void attachReplaceExportADocument()
    {
        // open() leaves the cursor on the last row, F1.
        open(DocumentKind());
        const QString first = Write(m_src + "简历.doc", "first");
        // An empty string means the attach succeeded; otherwise the message is returned.
        QCOMPARE(AttachEntryFile(DocumentKind(), m_entries.get(), first), QString());
        QCOMPARE(m_entries->text("FILE_TITLE_NAME"), QStringLiteral("简历.doc"));
        // On SQLite the stored copy is named by the record id only, so the Chinese title never
        // becomes the name on disk.
        if (m_engine == SqlEngine::Sqlite)   // named by the record id only
            QCOMPARE(QDir(DataFileFolder()).entryList(QDir::Files), QStringList{"F1"});
        QCOMPARE(ReplaceQuestion(DocumentKind(), "简历.doc"),
                 QStringLiteral("以前保存的电子文档“简历.doc”将被新选的电子文档替换，是否继续"));
        const QString second = Write(m_src + "合同/劳动合同.pdf", "second");
        // Replacing overwrites the stored content and the row's title.
        QCOMPARE(AttachEntryFile(DocumentKind(), m_entries.get(), second), QString());
        QCOMPARE(Rows("SELECT FILE_TITLE_NAME FROM ORB_EMPLOYEE_MASTER_FILE_TABLE"),
                 QStringList{"劳动合同.pdf"});
        const QString target = m_db->dir() + "/导出/劳动合同.pdf";
        QDir().mkpath(m_db->dir() + "/导出");
        QCOMPARE(ExportEntryFile(DocumentKind(), "F1", "劳动合同.pdf", target),
                 QStringLiteral("电子文档成功导出到：") + target);
        QCOMPARE(Read(target), QByteArray("second"));
    }

    // An unreadable file leaves no row without its file: a new entry goes,
    // one that had a file keeps it.
    void unreadableFiles()
    {
        open(DocumentKind());
        const QString missing = m_src + "不存在.doc";
        // F1 has no stored file, so the failed attach deletes it, leaving zero rows.
        QCOMPARE(AttachEntryFile(DocumentKind(), m_entries.get(), missing),
                 QStringLiteral("电子文档保存过程发生错误"));
        QCOMPARE(Rows("SELECT COUNT(*) FROM ORB_EMPLOYEE_MASTER_FILE_TABLE"), QStringList{"0"});
        QVERIFY(ExecSql("INSERT INTO ORB_EMPLOYEE_MASTER_FILE_TABLE(FILE_RECORD_ID,"
                        "EMPLOYEE_RECORD_ID,FILE_TITLE_NAME,FILE_ORDER) VALUES('F2','E1','',1)"));
        // Reopened so that the cursor sits on the new row F2.
        open(DocumentKind());
        QCOMPARE(AttachEntryFile(DocumentKind(), m_entries.get(), Write(m_src + "a.txt", "kept")),
                 QString());
        // F2 already holds a.txt, so the failed replace keeps both its title and its content.
        QCOMPARE(AttachEntryFile(DocumentKind(), m_entries.get(), missing),
                 QStringLiteral("电子文档保存过程发生错误"));
        QCOMPARE(Rows("SELECT FILE_TITLE_NAME FROM ORB_EMPLOYEE_MASTER_FILE_TABLE"),
                 QStringList{"a.txt"});
        const QString out = m_db->dir() + "/out.txt";
        ExportEntryFile(DocumentKind(), "F2", "a.txt", out);
        QCOMPARE(Read(out), QByteArray("kept"));
    }

    void pictureFormats_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        // The extension check ignores case: .JPEG, .jpeg and .Bmp pass, while .gif is refused.
        QTest::newRow("gif") << "动画.gif" << "图片格式必须是: BMP 、JPG 或 JPEG 格式";
        QTest::newRow("JPEG") << "照片.JPEG" << "";
        QTest::newRow("jpeg") << "照片.jpeg" << "";
        QTest::newRow("bmp") << "照片.Bmp" << "";
    }
    void pictureFormats()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        open(PictureKind());
        QCOMPARE(AttachEntryFile(PictureKind(), m_entries.get(), Write(m_src + name, "x")),
                 refusal);
        // A refused picture stores nothing, so HasStoredFile is true exactly when the refusal is
        // empty.
        QCOMPARE(HasStoredFile("G1"), refusal.isEmpty());
    }

    void viewAPictureAndAMissingOne()
    {
        open(PictureKind());
        // A real 8×8 image, so the saved .jpg is a valid picture.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QDir().mkpath(m_src);
        QVERIFY(image.save(m_src + "证件照.jpg"));
        QCOMPARE(AttachEntryFile(PictureKind(), m_entries.get(), m_src + "证件照.jpg"), QString());
        QString shown;
        // The copy to look at goes to the user's own directory, closed to others.
        const QString runtime = m_db->dir() + QStringLiteral("/runtime");
        QVERIFY(QDir().mkpath(runtime));
        // The old value is put back after the view, so later tests keep their environment.
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        {
            // The picture window is rejected as soon as it opens, after its title is recorded.
            ScopedDialogHandler h(OrbTest::UserSteps([&](QDialog *d) {
                shown = d->windowTitle();
                d->reject();
            }));
            QCOMPARE(ViewEntryFile(PictureKind(), "G1", "证件照.jpg", nullptr), QString());
        }
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        QCOMPARE(shown, QStringLiteral("图片显示窗口"));
        const QString views = runtime + QStringLiteral("/OrbCashier/views");
        QVERIFY(QFileInfo::exists(views + QStringLiteral("/证件照.jpg")));
        // 0x0077 covers the group and other permission bits, and none of them may be set on the
        // views folder.
        QCOMPARE(QFileInfo(views).permissions() & 0x0077, QFileDevice::Permissions());
        // Removed behind the program's back: reported, nothing repaired.
        QVERIFY(RemoveStoredFile("G1"));
        // The row keeps its title even though its file is gone.
        QCOMPARE(ViewEntryFile(PictureKind(), "G1", "证件照.jpg", nullptr),
                 QStringLiteral("“证件照.jpg”图片文件不存在"));
        QCOMPARE(Rows("SELECT PICTURE_TITLE_NAME FROM ORB_EMPLOYEE_MASTER_PICTURE_TABLE"),
                 QStringList{"证件照.jpg"});
    }

    // A title that names a path is exported under its last component only.
    void exportUnderTheLastComponent()
    {
        // Every document title is set to a path that climbs out of the folder.
        QVERIFY(ExecSql("UPDATE ORB_EMPLOYEE_MASTER_FILE_TABLE SET FILE_TITLE_NAME = "
                        "'../../etc/简历.doc'"));
        open(DocumentKind());
        QCOMPARE(AttachEntryFile(DocumentKind(), m_entries.get(), Write(m_src + "简历.doc", "cv")),
                 QString());
        QString proposed;
        // Handles each dialog on the way: the operation choice with OK, the find form with
        // button_all, and the file dialog, whose proposed file is recorded before cancelling.
        ScopedDialogHandler h(OrbTest::UserSteps([&](QDialog *d) {
            if (d->windowTitle() == QStringLiteral("操作选择窗口")) {
                qobject_cast<QPushButton *>(d->findChild<QPushButton *>("Button_ok"))->click();
            } else if (d->objectName() == QStringLiteral("OrbFindForm")) {
                d->findChild<QAbstractButton *>("button_all")->click();
            } else if (auto *files = qobject_cast<QFileDialog *>(d)) {
                proposed = files->selectedFiles().value(0);
                d->reject();
            }
        }));
        // The title passed here still climbs out of the folder, yet the file dialog proposes only
        // its last component.
        ViewOrExportEntry(DocumentKind(), "F1", "../../etc/简历.doc", nullptr);
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("简历.doc"));
    }

    // Through the windows: the list's add opens the editor, its button
    // attaches the chosen file, the list shows the entry.
    void attachThroughTheWindows()
    {
        // Starts with no document rows, so the list's add must create the only one.
        QVERIFY(ExecSql("DELETE FROM ORB_EMPLOYEE_MASTER_FILE_TABLE"));
        const QString path = Write(m_src + "入职登记表.xls", "form");
        QStringList seen;
        ScopedDialogHandler h(OrbTest::UserSteps([&](QDialog *d) {
            seen << d->windowTitle();
            if (auto *list = qobject_cast<TSelectEmployeeFileForm *>(d)) {
                QCOMPARE(list->Label1->text(), QStringLiteral("财务部 李四"));
                list->button_add->click();
                QCOMPARE(list->Query->RecordCount(), 1);
                list->button_find->click();
                QCOMPARE(list->Query->RecordCount(), 1);
                list->button_close->click();
            } else if (auto *editor = qobject_cast<TEditEmployeeFileForm *>(d)) {
                // QTRY retries until the editor reaches Insert, since it may not be there when the
                // dialog is handed over.
                QTRY_COMPARE(editor->EditDataSet->state(), DataSetState::Insert);
                editor->ButtonClick();
                QCOMPARE(editor->OrbDBComboEdit1->text(), QStringLiteral("入职登记表.xls"));
                editor->button_close->click();
            } else if (d->objectName() == QStringLiteral("OrbFindForm")) {
                d->findChild<QAbstractButton *>("button_all")->click();
            } else if (auto *files = qobject_cast<QFileDialog *>(d)) {
                files->selectFile(path);
                static_cast<QDialog *>(files)->accept();
            }
        }));
        ShowEmployeeFiles(false, "E1", "财务部", "李四", nullptr);
        QCOMPARE(seen.mid(0, 2), (QStringList{"员工电子文档保存浏览窗口", "员工电子文档保存窗口"}));
        QCOMPARE(seen.size(), 4);   // and the file dialog, and 档案明细
        QVERIFY2(seen.value(3).contains(QStringLiteral("档案明细")), qPrintable(seen.value(3)));
        // SUBSTRING takes the first character of the generated record id, which starts with F.
        // CREATE_NAME comes from LogonUserName.
        QCOMPARE(Rows("SELECT EMPLOYEE_RECORD_ID, FILE_TITLE_NAME, FILE_ORDER, CREATE_NAME, "
                      "SUBSTRING(FILE_RECORD_ID FROM 1 FOR 1) FROM ORB_EMPLOYEE_MASTER_FILE_TABLE"),
                 QStringList{"E1 入职登记表.xls 1 张三 F"});
        QVERIFY(m_sink->texts().isEmpty());
    }

    // What one workstation stores, another reads: on PostgreSQL the content
    // is in the database, not in a workstation's folder.
    void secondWorkstationReadsTheContent()
    {
        if (m_engine != SqlEngine::Postgres)
            QSKIP("one workstation on the local edition");
        open(DocumentKind());
        QCOMPARE(AttachEntryFile(DocumentKind(), m_entries.get(), Write(m_src + "简历.doc", "cv")),
                 QString());
        // The query is released before the connection closes.
        m_entries.reset();
        const LinkConfig link = Database::Link();
        Database::Close();
        // A new ProgramDir stands for the other workstation. Its data folder must never be
        // created, which shows the content was read from the database.
        ProgramDir = m_db->dir() + QStringLiteral("/second");   // the other workstation
        Database::Open(link);
        QVERIFY(HasStoredFile("F1"));
        const QString out = m_db->dir() + "/second.doc";
        QCOMPARE(CopyStoredFile("F1", out), CopyResult::Copied);
        QCOMPARE(Read(out), QByteArray("cv"));
        QVERIFY(!QDir(DataFileFolder()).exists());
    }

private:
    void open(const EmployeeFileKind &kind)
    {
        // Reopens the shared query on the kind's table, ordered by its id column. It then moves to
        // the last row, so AttachEntryFile acts on the entry added last.
        m_entries->CloseQuery();
        m_entries->setTableName(kind.table.table);
        m_entries->SQL = QStringLiteral("SELECT * FROM ") + kind.table.table
                         + QStringLiteral(" ORDER BY ") + kind.table.idColumn;
        m_entries->OpenQuery();
        m_entries->MoveTo(m_entries->RecordCount() - 1);
    }

    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
    std::unique_ptr<RecordingMessageSink> m_sink;
    std::unique_ptr<TOrbQuery> m_entries;
    QString m_src;
};

ORB_TEST_BOTH_ENGINES(TestEmployeeFiles)
#include "tst_EmployeeFiles.moc"
