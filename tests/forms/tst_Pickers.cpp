// The small input windows: year and month checks through the windows'
// buttons, the start value of the month window, the widths of 数据选择窗口,
// the directory choice.

#include "ui/DialogRunner.h"
#include "data/TestSupport.h"
#include "forms/ChoiceLookups.h"
#include "forms/DirOpenForm.h"
#include "forms/PickerRules.h"
#include "forms/SelectItemForm.h"
#include "forms/SelectMonthForm.h"
#include "forms/SetStatusForm.h"
#include "forms/ShowPictureForm.h"
#include "forms/YearForm.h"
#include "rights/OrbColors.h"

#include <QButtonGroup>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace Orb;

// Covers the year, month, status, item, sort-order, picture and directory pickers, mostly by
// clicking their own buttons.
class tst_Pickers : public QObject {
    Q_OBJECT
private slots:
    void monthChecks_data();
    void monthChecks();
    void initMonth_data();
    void initMonth();
    void yearForm_data();
    void yearForm();
    void widths_data();
    void widths();
    void statusForm_data();
    void statusForm();
    void statusRefused();
    void selectItem_data();
    void selectItem();
    void sortOrder();
    void oneOfTwo();
    void picture();
    void dirDialog_data();
    void dirDialog();
    void dirEmptyRefused();
    void dirBrowsing();
};

// Each row gives the year and month typed, the one message expected, and the objectName of the
// edit that must get focus. An empty message means the input is accepted.
void tst_Pickers::monthChecks_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");
    QTest::newRow("no year") << "" << "03" << "必须有一个年份" << "YearEdit";
    QTest::newRow("short year") << "206" << "03"
                                << "错误的年份,正确的年份如2000年是:\"2000\"" << "YearEdit";
    QTest::newRow("no month") << "2006" << "" << "必须输入月份" << "MonthEdit";
    QTest::newRow("one digit") << "2006" << "3" << "月份必须是2位数，如2月应为：02 "
                               << "MonthEdit";
    QTest::newRow("month 13") << "2006" << "13" << "月份不能大于12" << "MonthEdit";
    QTest::newRow("month 00") << "2006" << "00" << "月份不能小于1" << "MonthEdit";
    QTest::newRow("accepted") << "2006" << "12" << "" << "";
}

void tst_Pickers::monthChecks()
{
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    // The sink's texts() are compared with the expected messages, so each refusal is checked by
    // its text.
    RecordingMessageSink sink;
    TSelectMonthForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.findChild<QLineEdit *>(QStringLiteral("YearEdit"))->setText(year);
    form.findChild<QLineEdit *>(QStringLiteral("MonthEdit"))->setText(month);
    // F3 acts as the window's OK key: in the accepted row it closes the window with Accepted.
    QTest::keyClick(&form, Qt::Key_F3);
    // A refused input produces exactly one message, and an accepted one produces none.
    QCOMPARE(sink.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (message.isEmpty()) {
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
    } else {
        QVERIFY(form.isVisible());   // the window stays open
        // On a refusal, focus is moved to the edit that caused it, so the user can type again
        // there.
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
    }
}

// InitMonth is read only when it has four digits, then 年, two digits, then 月. Any other shape,
// including a one-digit month, leaves both edits empty, not just the bad part.
void tst_Pickers::initMonth_data()
{
    QTest::addColumn<QString>("init");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::newRow("read") << "2006年03月" << "2006" << "03";
    QTest::newRow("not numbers") << "abcd年03月" << "" << "";
    QTest::newRow("wrong length") << "2006年3月" << "" << "";
}

void tst_Pickers::initMonth()
{
    QFETCH(QString, init);
    QFETCH(QString, year);
    QFETCH(QString, month);
    TSelectMonthForm form;
    // InitMonth is set before show(), and the edits already hold its parts right after show().
    form.InitMonth = init;
    form.show();
    QCOMPARE(form.YearEdit->text(), year);
    QCOMPARE(form.MonthEdit->text(), month);
    QCOMPARE(form.windowTitle(), QStringLiteral("收支年月输入窗口"));
    // The colours of the logon: the focused edit in the focus colour.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.YearEdit->palette().color(QPalette::Base), FromTColor(kColorOnFocus));
    QCOMPARE(form.MonthEdit->palette().color(QPalette::Base), FromTColor(kEditColor));
    // The screenshot is taken only when a date was read, so the picture shows filled edits.
    if (!year.isEmpty())
        QVERIFY(form.grab().save(QDir::tempPath() + QStringLiteral("/orb-select-month.png")));
}

void tst_Pickers::yearForm_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "必须输入删除数据的年份";
    QTest::newRow("short") << "99" << "错误的年份,正确的年份如2000年是:\"2000\"";
    QTest::newRow("accepted") << "2004" << "";
}

// The form is shown without exec(). It stays visible exactly when the OK click is refused.
void tst_Pickers::yearForm()
{
    QFETCH(QString, year);
    QFETCH(QString, message);
    RecordingMessageSink sink;
    TYearForm form;
    form.show();
    form.YearEdit->setText(year);
    form.findChild<QPushButton *>(QStringLiteral("Button_ok"))->click();
    QCOMPARE(sink.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(form.isVisible(), !message.isEmpty());
}

// Together the rows expect the following for a sum S over N widths. Below 102, each width grows by
// (102 - S) / N - 1. Above 102, a = (S - 102) / N - 1, and a width above 10a, 8a, 6a or 3a shrinks
// by 4a, 3a, 2a or a, whichever threshold it passes first. Both steps are rounded half to even.
void tst_Pickers::widths_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("expected");
    // 60 in 3 fields: each grows by 42/3 - 1 = 13.
    QTest::newRow("grow") << QList<int>{10, 20, 30} << QList<int>{23, 33, 43};
    // (102 - 84) / 4 - 1 = 3.5 rounds to the even 4.
    QTest::newRow("grow half to even") << QList<int>{20, 20, 22, 22} << QList<int>{24, 24, 26, 26};
    // S = 302, N = 4: a = 200/4 - 1 = 49; 200 > 8a = 392? no; > 6a = 294? no; > 3a = 147 -> -49
    QTest::newRow("narrow by a") << QList<int>{200, 50, 40, 12} << QList<int>{151, 50, 40, 12};
    // S = 140, N = 5: a = 38/5 - 1 = 6.6 -> 7; 100 > 10a -> narrowed by 4a.
    QTest::newRow("narrow wide one") << QList<int>{100, 10, 10, 10, 10}
                                     << QList<int>{72, 10, 10, 10, 10};
    // S = 130, N = 10: a = 2.8 - 1 = 1.8 -> 2; >20: -8, >16: -6, >12: -4, >6: -2.
    QTest::newRow("steps") << QList<int>{21, 17, 13, 7, 6, 14, 14, 14, 12, 12}
                           << QList<int>{13, 11, 9, 5, 6, 10, 10, 10, 10, 10};
    // S = 104, N = 4: a = 0.5 - 1 -> 0 (rounded to even): nothing changes.
    QTest::newRow("just over") << QList<int>{26, 26, 26, 26} << QList<int>{26, 26, 26, 26};
    // S = 103, N = 5: a = -0.8 -> -1; a negative step must not widen the columns.
    QTest::newRow("no widening") << QList<int>{21, 21, 21, 20, 20}
                                 << QList<int>{21, 21, 21, 20, 20};
    // An empty list must come back empty rather than divide by a count of zero.
    QTest::newRow("none") << QList<int>{} << QList<int>{};
}

void tst_Pickers::widths()
{
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, expected);
    QCOMPARE(SelectFormWidths(widths), expected);
}

// The status preselected is the one other than the current. When there is no current status, the
// first one in the list is preselected.
void tst_Pickers::statusForm_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("preselected");
    QTest::newRow("current is the first") << "未审核" << "已审核";
    QTest::newRow("current is the second") << "已审核" << "未审核";
    QTest::newRow("no current") << "" << "未审核";
}

// The form takes the list of statuses and the current one. AllCheckBox is reported through
// AllEntries().
void tst_Pickers::statusForm()
{
    QFETCH(QString, current);
    QFETCH(QString, preselected);
    TSetStatusForm form(QStringList{"未审核", "已审核"}, current);
    form.show();
    QCOMPARE(form.windowTitle(), QStringLiteral("状态选择窗口"));
    QCOMPARE(form.findChild<QComboBox *>(QStringLiteral("StatusComboBox"))->currentText(),
             preselected);
    form.findChild<QCheckBox *>(QStringLiteral("AllCheckBox"))->setChecked(true);
    form.findChild<QPushButton *>(QStringLiteral("button_ok"))->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.Status(), preselected);
    QVERIFY(form.AllEntries());
}

// With no statuses there is nothing to choose, so OK is refused with a message and the window
// stays open.
void tst_Pickers::statusRefused()
{
    RecordingMessageSink sink;
    TSetStatusForm form(QStringList{}, QString());
    form.show();
    form.button_ok->click();
    QCOMPARE(sink.texts(), QStringList{"必须选择状态"});
    QVERIFY(form.isVisible());
}

// height is the radio group's expected pixel height for two, three and four items. A chosen value
// of 0 keeps the default first button.
void tst_Pickers::selectItem_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("chosen");
    QTest::newRow("two") << QStringList{"打印", "预览"} << 89 << 0;
    QTest::newRow("three") << QStringList{"a", "b", "c"} << 113 << 3;
    QTest::newRow("four") << QStringList{"a", "b", "c", "d"} << 129 << 2;
}

// RadioItem buttons are numbered from 1. ItemNo reports that number, and is 1 when nothing else
// was clicked.
void tst_Pickers::selectItem()
{
    QFETCH(QStringList, items);
    QFETCH(int, height);
    QFETCH(int, chosen);
    TSelectItemQueryForm form(items);
    form.show();
    QCOMPARE(form.RadioGroup->height(), height);
    QVERIFY(form.findChild<QRadioButton *>(QStringLiteral("RadioItem1"))->isChecked());
    if (chosen)
        form.findChild<QRadioButton *>(QStringLiteral("RadioItem%1").arg(chosen))->click();
    form.findChild<QPushButton *>(QStringLiteral("Button_ok"))->click();
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(form.ItemNo, chosen ? chosen : 1);
    QVERIFY(form.findChild<QPushButton *>(QStringLiteral("Button_Close")));
}

// There are fourteen captions but only twelve buttons appear, each caption wrapped as 按…排序. Button
// id 12 picks the twelfth field, which comes back as " ORDER BY A.F12", with a leading space and
// the alias given.
void tst_Pickers::sortOrder()
{
    QStringList captions, fields, shown;
    for (int i = 1; i <= 14; ++i) {
        captions << QStringLiteral("字段%1").arg(i);
        fields << QStringLiteral("F%1").arg(i);
    }
    int groupHeight = 0;
    QString title;
    // The lambda runs in place of the modal run of each dialog opened while the handler lives. Its
    // return value is taken as that dialog's result.
    ScopedDialogHandler handler([&](QDialog *d) {
        auto *form = static_cast<TSelectItemForm *>(d);
        // The dialog is shown first, so the radio group has been laid out before its height is
        // read.
        d->show();
        title = d->windowTitle();
        groupHeight = form->RadioGroup->height();
        for (QAbstractButton *b : form->Buttons->buttons())
            shown << b->text();
        // Button ids are 1-based: id 12 maps to the field F12.
        form->Buttons->button(12)->click();
        form->Button_ok->click();
        return d->result();
    });
    QString order;
    QVERIFY(ChooseSortOrder(captions, fields, QStringLiteral("A"), order,
                            QStringLiteral("排序选择")));
    QCOMPARE(order, QStringLiteral(" ORDER BY A.F12"));
    QCOMPARE(title, QStringLiteral("排序选择"));
    QCOMPARE(shown.size(), 12);
    QCOMPARE(shown.first(), QStringLiteral("按字段1排序"));
    QCOMPARE(groupHeight, 166);
}

// ChooseOneOfTwo returns 1 or 2 for the button picked and 0 when the window is rejected.
void tst_Pickers::oneOfTwo()
{
    // pick is captured by reference, so changing it before the second call changes what the
    // handler does.
    int pick = 2;
    ScopedDialogHandler handler([&](QDialog *d) {
        auto *form = static_cast<TSelectItemForm *>(d);
        d->show();
        if (pick == 0)
            return int(QDialog::Rejected);
        form->Buttons->button(pick)->click();
        form->Button_ok->click();
        return d->result();
    });
    QCOMPARE(ChooseOneOfTwo(QStringLiteral("打印"), QStringLiteral("预览"), QStringLiteral("t")), 2);
    pick = 0;
    QCOMPARE(ChooseOneOfTwo(QStringLiteral("打印"), QStringLiteral("预览"), QStringLiteral("t")), 0);
}

void tst_Pickers::picture()
{
    QTemporaryDir dir;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString bmp = dir.filePath(QStringLiteral("a.bmp"));
    QVERIFY(image.save(bmp, "BMP"));
    const QString broken = dir.filePath(QStringLiteral("b.jpg"));
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();

    RecordingMessageSink sink;
    TShowPictureForm form;
    // The second argument's extension decides how the file is handled. ".BMP" loads in any letter
    // case, ".gif" loads nothing yet returns true, and a file that will not decode reports a
    // message and returns false.
    QVERIFY(form.LoadPicture(bmp, QStringLiteral("x.BMP")));
    QCOMPARE(form.Image1->size(), QSize(40, 30));
    form.show();
    // The image is centred in the panel to within one pixel, which allows for odd sizes.
    const QPoint off = form.Image1->geometry().center() - form.Panel->rect().center();
    QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1, "centred in the panel");
    TShowPictureForm gif;
    QVERIFY(gif.LoadPicture(bmp, QStringLiteral("x.gif")));    // loads nothing, succeeds
    QVERIFY(gif.Image1->pixmap().isNull());
    QVERIFY(sink.texts().isEmpty());
    QVERIFY(!form.LoadPicture(broken, broken));
    QCOMPARE(sink.texts(), QStringList{"图形文件装载过程发生错误"});

    sink.clear();
    QString shownTitle;
    // The handler rejects at once, yet ShowPictureFile still returns true, so its return value
    // does not follow the viewer's result.
    ScopedDialogHandler handler([&](QDialog *d) {
        shownTitle = d->windowTitle();
        return int(QDialog::Rejected);
    });
    QVERIFY(ShowPictureFile(QStringLiteral("张三的照片"), bmp));
    QCOMPARE(shownTitle, QStringLiteral("张三的照片"));
    QVERIFY(!ShowPictureFile(QStringLiteral("t"), broken));
    QCOMPARE(sink.texts(), QStringList{"图片文件打开错误"});
    sink.clear();
    // A PNG under a .jpg name is refused. The file is read by its extension, not its content, and
    // no viewer opens.
    const QString png = dir.filePath(QStringLiteral("c.jpg"));     // a PNG named .jpg
    QVERIFY(image.save(png, "PNG"));
    shownTitle.clear();
    QVERIFY(!ShowPictureFile(QStringLiteral("t"), png));
    QCOMPARE(sink.texts(), QStringList{"图片文件打开错误"});
    QVERIFY(shownTitle.isEmpty());                                 // no empty viewer
}

// dirName always ends in "/" and typed text is trimmed. Open and Save use different captions.
void tst_Pickers::dirDialog_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("dirName");
    QTest::newRow("open, the selected one") << int(TDialogType::Open) << "选择要保存的目录"
                                            << "" << "%1/";
    QTest::newRow("save, typed with blanks") << int(TDialogType::Save) << "选择要存放的目录"
                                             << "  /srv/backup  " << "/srv/backup/";
    QTest::newRow("typed with the separator") << int(TDialogType::Save) << "选择要存放的目录"
                                              << "/srv/" << "/srv/";
}

// At open, Edit1 shows InitialDir. DirName() returns the accepted path with a trailing separator.
void tst_Pickers::dirDialog()
{
    QFETCH(int, type);
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(QString, dirName);
    QTemporaryDir dir;
    TOpenDirDialog dialog;
    dialog.DialogType = TDialogType(type);
    dialog.InitialDir = dir.path();
    QString title, shown;
    ScopedDialogHandler handler([&](QDialog *d) {
        auto *form = static_cast<TDirOpenForm *>(d);
        title = d->windowTitle();
        shown = form->Edit1->text();
        // When nothing is typed, the shown directory is the one accepted.
        if (!typed.isEmpty())
            form->Edit1->setText(typed);
        form->button_ok->click();
        return d->result();
    });
    QVERIFY(dialog.Execute());
    QCOMPARE(title, caption);
    QCOMPARE(shown, dir.path());
    // "%1" stands for the temporary directory the dialog opened on.
    const QString expected = dirName.contains(QLatin1String("%1")) ? dirName.arg(dir.path())
                                                                    : dirName;
    QCOMPARE(dialog.DirName(), expected);
}

// A path of blanks is trimmed to empty and refused; then the close button cancels. The BIG5
// language gives the dialog a 新細明體 font at 11 points.
void tst_Pickers::dirEmptyRefused()
{
    RecordingMessageSink sink;
    TOpenDirDialog dialog;
    dialog.Language = BIG5;
    QFont font;
    bool stayed = false;
    ScopedDialogHandler handler([&](QDialog *d) {
        auto *form = static_cast<TDirOpenForm *>(d);
        font = d->font();
        form->Edit1->setText(QStringLiteral("  "));
        form->button_ok->click();
        // This is read before the close button is clicked, because closing would change both
        // visibility and result.
        stayed = d->isVisible() && d->result() != QDialog::Accepted;
        form->button_close->click();
        return d->result();
    });
    QVERIFY(!dialog.Execute());
    QCOMPARE(sink.texts(), QStringList{"必须选择一个目录"});
    QVERIFY(stayed);
    QCOMPARE(dialog.DirName(), QString());
    QCOMPARE(font.family(), QStringLiteral("新細明體"));
    QCOMPARE(font.pointSize(), 11);
}

// The list shows "/" and then each ancestor down to the opened directory, followed by its
// sub-directories. depth counts that chain: for "/tmp/abc", two slashes give 3 items. The opened
// /sub then adds one item and "deeper" another, so there are depth + 2 items and "deeper" sits at
// index depth + 1.
void tst_Pickers::dirBrowsing()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub/deeper")));
    TDirOpenForm form;
    form.setDirectory(dir.path() + QStringLiteral("/sub"));
    QCOMPARE(form.Edit1->text(), dir.path() + QStringLiteral("/sub"));
    // The opened path from "/" down, then the sub-directory.
    const int depth = int(dir.path().count(QLatin1Char('/'))) + 1;
    QCOMPARE(form.DirectoryListBox1->count(), depth + 2);
    QListWidgetItem *deeper = form.DirectoryListBox1->item(depth + 1);
    QCOMPARE(deeper->data(Qt::UserRole).toString(), dir.path() + QStringLiteral("/sub/deeper"));
    // Selecting an item only shows its path in Edit1. The opened directory stays as it was, which
    // is why the next step goes to the parent of /sub.
    form.DirectoryListBox1->setCurrentItem(deeper);      // selecting shows it in the path box
    QCOMPARE(form.Edit1->text(), dir.path() + QStringLiteral("/sub/deeper"));
    form.button_up->click();                             // the parent of the opened one
    QCOMPARE(form.directory(), dir.path());
    QCOMPARE(form.Edit1->text(), dir.path());
    QCOMPARE(form.DirectoryListBox1->item(0)->data(Qt::UserRole).toString(), QStringLiteral("/"));
    // The drive box offers at least the root and the home directory.
    QVERIFY(form.DriveComboBox1->findText(QStringLiteral("/")) >= 0);
    QVERIFY(form.DriveComboBox1->findText(QDir::homePath()) >= 0);
}

QTEST_MAIN(tst_Pickers)

#include "tst_Pickers.moc"
