// The template designer 报表设置, driven through its menu commands, tools
// and dialogs inside the real modal runner.
#include "ReportFixtures.h"
#include "common/TestDb.h"
#include "common/UserSteps.h"

#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "data/TestSupport.h"
#include "report/PreviewForm.h"
#include "report/ReportControl.h"
#include "report/ReportJson.h"
#include "report/TemplateStore.h"
#include "report/SelectPrintTableForm.h"
#include "report/designer/CreportForm.h"
#include "report/designer/ReportDesigner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace Orb;
using OrbTest::UserSteps;

namespace {

// Group key of the designer; a stored template's PRINT_INDEX takes it, as the checks of
// SYS_PRINT_NAME_TABLE show.
const QString kGroup = QStringLiteral("EmployeeFormMaster");

TPrintFieldsArray EmployeeFields()
{
    // Two master fields (kind "M") and one detail field ("D"): the designer lists 2 in
    // MasterListBox and 1 in DetailListBox, and the captions are what the field buttons write into
    // cells.
    return {{QStringLiteral("EMPLOYEE_NAME"), QStringLiteral("员工姓名"), QStringLiteral("M"),
             true, false},
            {QStringLiteral("SALARY"), QStringLiteral("工资"), QStringLiteral("M"), true, false},
            {QStringLiteral("AMOUNT"), QStringLiteral("金额"), QStringLiteral("D"), false, true}};
}

TMemoryDataSet *Employees(QObject *parent)
{
    // One employee row, owned by parent. The salary 12345.67 prints in capital figures as
    // 壹万贰仟叁佰肆拾伍元陆角柒分.
    return new TMemoryDataSet({{QStringLiteral("EMPLOYEE_NAME"), FieldKind::Text},
                               {QStringLiteral("SALARY"), FieldKind::Number}},
                              {{QStringLiteral("王晓明"), 12345.67}}, parent);
}

// Clicks the named push button of a dialog.
void Click(QDialog *dialog, const char *name)
{
    // Found by object name; a failed QVERIFY2 returns from this helper only, so the caller carries
    // on once the failure is recorded.
    auto *button = dialog->findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    button->click();
}

// Answers a message box with the button of that caption.
void Answer(QDialog *dialog, const QString &caption)
{
    auto *box = qobject_cast<QMessageBox *>(dialog);
    QVERIFY(box);
    // Matched by the button's text, such as 确定, 取消, 是 or 否.
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == caption) {
            button->click();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button ") + caption));
}

// Picks option n of the 操作选择窗口.
void Choose(QDialog *dialog, int n)
{
    QCOMPARE(dialog->windowTitle(), QStringLiteral("操作选择窗口"));
    // Options are radio buttons RadioButton1, RadioButton2 and so on; in these tests 1 leads to
    // the template store and 2 to a file dialog.
    dialog->findChild<QRadioButton *>(QStringLiteral("RadioButton%1").arg(n))->setChecked(true);
    Click(dialog, "Button_ok");
}

// Replaces the selection with the given (line, cell) pairs; an empty list leaves nothing selected.
void Select(TCreportForm &form, QList<QPair<int, int>> cells)
{
    TReportDocument &doc = form.ReportControl1->document();
    doc.clearSelection();
    for (const auto &c : cells)
        doc.select(doc.cellAt(c.first, c.second), true);
    // Emitted here so the form learns of a selection made straight on the document.
    emit form.ReportControl1->selectionChanged();
}

void Run(TCreportForm &form, const char *name)
{
    // Looked up by object name through command(); a missing action fails with that name.
    QAction *action = form.command(QLatin1String(name));
    QVERIFY2(action, name);
    action->trigger();
}

// The last format of the box, reached with the arrow key.
void ChooseCapitalFormat(TCreportForm &form)
{
    // Starts one entry above the last so the arrow key makes the final step, as a keypress by a
    // user would; the tests expect 大写金额 there.
    form.CellDispFormt->setCurrentIndex(form.CellDispFormt->count() - 2);
    QTest::keyClick(form.CellDispFormt, Qt::Key_Down);
}

} // namespace

class TestCreportForm : public QObject {
    Q_OBJECT
    SqlEngine m_engine;
    // One database for the whole class, made in initTestCase, so templates saved by one test
    // remain for the tests after it.
    std::unique_ptr<OrbTest::TestDatabase> m_db;

public:
    explicit TestCreportForm(SqlEngine engine) : m_engine(engine) {}

private:

    // A new designer each call; fields, group, kind and company name are set before Prepare, and a
    // test that sets TemplateKey calls Prepare once more.
    std::unique_ptr<TCreportForm> designer()
    {
        auto form = std::make_unique<TCreportForm>();
        form->PrintFields = EmployeeFields();
        form->GroupKey = kGroup;
        form->Kind = QStringLiteral("M");
        form->CompanyName = QStringLiteral("天和商贸有限公司");
        form->Prepare();
        return form;
    }

    // A new table of the given size through the 新建表格 dialog.
    void newTable(TCreportForm &form, int rows, int columns)
    {
        // The handler lives until newTable returns and answers the 新建表格 dialog, checking its
        // defaults of 10 rows and 6 columns first.
        ScopedDialogHandler handler(UserSteps([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("请输入表格的行列的数目"));
            QCOMPARE(d->findChild<QSpinBox *>(QStringLiteral("RowsEdit"))->value(), 10);
            QCOMPARE(d->findChild<QSpinBox *>(QStringLiteral("ColumnsEdit"))->value(), 6);
            d->findChild<QSpinBox *>(QStringLiteral("RowsEdit"))->setValue(rows);
            d->findChild<QSpinBox *>(QStringLiteral("ColumnsEdit"))->setValue(columns);
            Click(d, "OkButton");
        }));
        Run(form, "NewTable");
    }

private slots:
    void initTestCase()
    {
        // The fixed clock makes the template key predictable: 2026-03-05 09:07:30 gives
        // BX260305090730 in storedTemplateRoundTrip.
        SetFixedNow(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 30)));
        qInfo("engine: %s", OrbTest::EngineName(m_engine));
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        // The logon name becomes CREATE_NAME of a stored template.
        LogonUserName = QStringLiteral("张会计");
        WorkDate = QStringLiteral("2026-03-05");
    }

    void cleanupTestCase() { m_db.reset(); }

    void menuCommands_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("keys");
        // name is the action's object name, caption keeps its & mnemonic, and keys defaults to no
        // shortcut.
        const auto row = [](const char *name, const char *caption, QKeySequence keys = {}) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption) << keys;
        };
        row("FileOpen", "打开(&O)", QKeySequence(Qt::CTRL | Qt::Key_O));
        row("FileClose", "关闭(&C)");
        row("N29", "保存", QKeySequence(Qt::Key_F2));
        row("FileSave", "另存为(&S)", QKeySequence(Qt::CTRL | Qt::Key_S));
        row("MarginSetting", "报表属性设置(&M)");
        row("FileExit", "退出(&X)", QKeySequence(Qt::ALT | Qt::Key_F4));
        row("NewTable", "新建表格(&N)", QKeySequence(Qt::CTRL | Qt::Key_N));
        row("InsertLine", "插入行(&I)");
        row("AddLine", "添加行(&A)");
        row("DeleteLine", "删除行(&D)");
        row("InsertCell", "插入单元格");
        row("AddCell", "添加单元格");
        row("DeleteCell", "删除单元格");
        row("CombineCells", "合并单元格(&C)");
        row("VSplitCell", "纵向拆分单元格");
        row("SplitCell", "拆分单元格(&L)");
        row("CellBorderLine", "边框线");
        row("CellDiagonalLine", "斜线");
        row("CellFont", "字体...");
        row("CellColor", "颜色...");
    }

    // Every menu item with its caption and key, on the menu bar and (the
    // table and cell commands) on the report's pop-up menu.
    void menuCommands()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, keys);
        auto form = designer();
        QCOMPARE(form->windowTitle(), QStringLiteral("报表设置 - [无报表]"));
        QAction *action = form->command(name);
        QVERIFY(action);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), keys);
        const auto *popup = form->findChild<QMenu *>(QStringLiteral("PopupMenu"));
        // Everything but the File commands, N29 (保存) and MarginSetting is expected on the pop-up
        // as well.
        const bool onPopup = !name.startsWith(QLatin1String("File")) && name != "N29"
                             && name != "MarginSetting";
        QCOMPARE(popup->actions().contains(action), onPopup);
    }

    // The tools that need a cell say so; the table is built, merged, split
    // and given borders, diagonals and colours through the dialogs.
    void tableAndCellDialogs()
    {
        RecordingMessageSink sink;
        auto form = designer();
        // Each of these tools, run with no cell selected, gives the same single message.
        for (const char *name : {"InsertLine", "DeleteCell", "CombineCells", "VSplitCell",
                                 "CellBorderLine", "CellDiagonalLine", "CellFont", "CellColor",
                                 "LoadPicture", "AlignRight"}) {
            sink.clear();
            Run(*form, name);
            QCOMPARE(sink.texts(), QStringList{QStringLiteral("请先选择单元格!!!")});
        }
        // 3 lines of 4 cells, not yet saved.
        newTable(*form, 3, 4);
        TReportDocument &doc = form->ReportControl1->document();
        QCOMPARE(doc.lines.size(), 3);
        QCOMPARE(doc.lines[0]->cells.size(), 4);
        QVERIFY(!form->isSaved());
        sink.clear();
        // A second 新建表格 is refused while a table is open.
        Run(*form, "NewTable");
        QCOMPARE(sink.last(), QStringLiteral("关闭正在编辑的报表后，才能建立新表格。"));

        Select(*form, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        Run(*form, "CombineCells");
        TReportCell *owner = doc.cellAt(0, 0);
        QCOMPARE(owner->slaves.size(), 1);
        QCOMPARE(doc.lines[0]->cells.size(), 3);
        // SplitCell on the same selection takes the ownership away again.
        Run(*form, "SplitCell");
        QVERIFY(!owner->isOwner());

        Select(*form, {{2, 3}});
        const int width = doc.cellAt(2, 3)->width;
        {
            ScopedDialogHandler handler(UserSteps([](QDialog *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("横向拆分单元格"));
                d->findChild<QSpinBox *>(QStringLiteral("CountEdit"))->setValue(3);
                Click(d, "OkButton");
            }));
            Run(*form, "VSplitCell");
        }
        QCOMPARE(doc.lines[2]->cells.size(), 6);
        QCOMPARE(doc.cellAt(2, 3)->width + doc.cellAt(2, 4)->width + doc.cellAt(2, 5)->width,
                 width);

        Select(*form, {{1, 1}, {1, 2}});
        {
            ScopedDialogHandler handler(UserSteps([](QDialog *d) {
                // The top line is on when the dialog opens; NoneButton clears every side before
                // the bottom line is chosen.
                QVERIFY(d->findChild<QCheckBox *>(QStringLiteral("TopLine"))->isChecked());
                Test::Shot(d, QStringLiteral("designer-borders.png"));
                Click(d, "NoneButton");
                d->findChild<QCheckBox *>(QStringLiteral("BottomLine"))->setChecked(true);
                // Width index 1 is stored as CellBorder{1, 2}, checked on both selected cells.
                d->findChild<QComboBox *>(QStringLiteral("BottomLineWidth"))->setCurrentIndex(1);
                Click(d, "OkButton");
            }));
            Run(*form, "CellBorderLine");
        }
        for (int c : {1, 2}) {
            const TReportCell *cell = doc.cellAt(1, c);
            QCOMPARE(cell->leftBorder.on, quint8(0));
            QCOMPARE(cell->topBorder.on, quint8(0));
            QCOMPARE(cell->bottomBorder, (CellBorder{1, 2}));
        }
        {
            ScopedDialogHandler handler(UserSteps([](QDialog *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("斜线设置"));
                Test::Shot(d, QStringLiteral("designer-diagonals.png"));
                d->findChild<QCheckBox *>(QStringLiteral("LeftDiagonal1"))->setChecked(true);
                d->findChild<QCheckBox *>(QStringLiteral("RightDiagonal3"))->setChecked(true);
                Click(d, "OkButton");
            }));
            Run(*form, "CellDiagonalLine");
        }
        // The two boxes combine into one diagonal value on the selected cells; (1,2) is checked.
        QCOMPARE(doc.cellAt(1, 2)->diagonals, 0x401);
        {
            // 背景色 opens the colour dialog inside the colour window.
            ScopedDialogHandler handler(UserSteps([](QDialog *d) {
                // The handler is called for the colour window and for the QColorDialog it opens,
                // so it tells them apart by type.
                if (auto *colors = qobject_cast<QColorDialog *>(d)) {
                    colors->setCurrentColor(QColor(0x11, 0x22, 0x33));
                    colors->accept();
                    return;
                }
                QCOMPARE(d->windowTitle(), QStringLiteral("颜色设置"));
                Click(d, "BackColorButton");
                Click(d, "OkButton");
            }));
            Run(*form, "CellColor");
        }
        // The colour is stored with red in the low byte: QColor(0x11, 0x22, 0x33) becomes
        // 0x332211; the text colour stays 0.
        QCOMPARE(doc.cellAt(1, 1)->backColor, 0x332211);
        QCOMPARE(doc.cellAt(1, 1)->textColor, 0);
    }

    // Font box, size box and bold set the selected cells' font; alignment,
    // format and function tools and both field lists write into the cells.
    void toolsAndFieldLists()
    {
        RecordingMessageSink sink;
        auto form = designer();
        newTable(*form, 2, 3);
        TReportDocument &doc = form->ReportControl1->document();
        Select(*form, {{0, 0}, {0, 1}});
        form->FontSizeBox->lineEdit()->selectAll();
        // A size typed into the box and confirmed with Return applies to both selected cells.
        QTest::keyClicks(form->FontSizeBox->lineEdit(), QStringLiteral("20"));
        QTest::keyClick(form->FontSizeBox->lineEdit(), Qt::Key_Return);
        form->findChild<QAction *>(QStringLiteral("BoldButton"))->trigger();
        for (int c : {0, 1}) {
            // Heights are stored negative: size 20 gives -27, 16 gives -21 and the fallback 9
            // gives -12.
            QCOMPARE(doc.cellAt(0, c)->font.height, -27);
            QCOMPARE(doc.cellAt(0, c)->font.weight, 700);
        }
        form->FontSizeBox->lineEdit()->selectAll();
        // A size that is not a number falls back to 9, in the box and on the cells.
        QTest::keyClicks(form->FontSizeBox->lineEdit(), QStringLiteral("x"));
        QTest::keyClick(form->FontSizeBox->lineEdit(), Qt::Key_Return);
        QCOMPARE(doc.cellAt(0, 1)->font.height, -12);
        QCOMPARE(form->FontSizeBox->currentText(), QStringLiteral("9"));
        {
            ScopedDialogHandler handler(UserSteps([](QDialog *d) {
                auto *fonts = qobject_cast<QFontDialog *>(d);
                QVERIFY(fonts);
                fonts->setCurrentFont(QFont(QStringLiteral("WenQuanYi Zen Hei"), 16));
                d->accept();
            }));
            // The font dialog sets face and size on both cells, and the size box follows with 16.
            Run(*form, "CellFont");
        }
        for (int c : {0, 1}) {
            QCOMPARE(doc.cellAt(0, c)->font.face(), QStringLiteral("WenQuanYi Zen Hei"));
            QCOMPARE(doc.cellAt(0, c)->font.height, -21);
        }
        QCOMPARE(form->FontSizeBox->currentText(), QStringLiteral("16"));

        Run(*form, "AlignRight");
        Run(*form, "AlignBottom");
        // Alignment changes only the selected cells; (1,0) keeps 0.
        QCOMPARE(doc.cellAt(0, 0)->hAlign, 2);
        QCOMPARE(doc.cellAt(0, 1)->vAlign, 2);
        QCOMPARE(doc.cellAt(1, 0)->hAlign, 0);

        // A format typed into the box and confirmed with Return is stored on the selection.
        QTest::keyClicks(form->CellDispFormt->lineEdit(), QStringLiteral("0,.00"));
        QTest::keyClick(form->CellDispFormt->lineEdit(), Qt::Key_Return);
        QCOMPARE(doc.cellAt(0, 0)->displayFormat, QStringLiteral("0,.00"));
        ChooseCapitalFormat(*form);
        QCOMPARE(doc.cellAt(0, 1)->displayFormat, QStringLiteral("大写金额"));
        // The arrow key in the function box writes its entry into the selected cell; the first
        // step gives <单位名称>.
        QTest::keyClick(form->Lsum, Qt::Key_Down);
        QCOMPARE(doc.cellAt(0, 0)->text, QStringLiteral("<单位名称>"));

        QCOMPARE(form->MasterListBox->count(), 2);
        QCOMPARE(form->DetailListBox->count(), 1);
        sink.clear();
        // The field buttons check in this order: a field chosen in the list, then a selected cell.
        Click(form.get(), "MasterFieldButton");
        QCOMPARE(sink.last(), QStringLiteral("没有选择数据字段"));
        form->MasterListBox->setCurrentRow(0);
        form->DetailListBox->setCurrentRow(0);
        Select(*form, {});
        Click(form.get(), "MasterFieldButton");
        QCOMPARE(sink.last(), QStringLiteral("请先选择单元格"));
        Select(*form, {{1, 0}});
        // Master fields go in as {caption}, detail fields as [caption].
        Click(form.get(), "MasterFieldButton");
        Select(*form, {{1, 2}});
        Click(form.get(), "DetailFieldButton");
        QCOMPARE(doc.cellAt(1, 0)->text, QStringLiteral("{员工姓名}"));
        QCOMPARE(doc.cellAt(1, 2)->text, QStringLiteral("[金额]"));

        // A right click selects the cell under the pointer for the pop-up.
        const WinRect &r = doc.cellAt(1, 1)->cellRect;
        // Five pixels inside cell (1,1) in control coordinates; the global position is mapped from
        // it.
        const QPoint at(r.left + 5, r.top + 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at,
                                form->ReportControl1->mapToGlobal(at));
        QApplication::sendEvent(form->ReportControl1, &event);
        // The right click replaces the selection with that one cell before the pop-up shows.
        QCOMPARE(doc.selection, QList<TReportCell *>{doc.cellAt(1, 1)});
        auto *popup = form->findChild<QMenu *>(QStringLiteral("PopupMenu"));
        QVERIFY(popup->isVisible());
        // Hidden so no open menu is left behind.
        popup->hide();
    }

    // The template: a merged title, a picture, the employee's name
    // and his salary in capital figures; saved to the store as a new row
    // with a "BX" key and a body of that name, opened again as it was and
    // printed to PDF with the data.
    void storedTemplateRoundTrip()
    {
        RecordingMessageSink sink;
        auto form = designer();
        newTable(*form, 3, 3);
        TReportDocument &doc = form->ReportControl1->document();
        Select(*form, {{0, 0}, {0, 1}, {0, 2}});
        Run(*form, "CombineCells");
        doc.cellAt(0, 0)->text = QStringLiteral("员工工资单");
        Run(*form, "AlignCenter");
        // A 40×20 bitmap in the test database directory for LoadPicture.
        const QString picture = m_db->dir() + QStringLiteral("/logo.bmp");
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(QColor(200, 30, 40));
        QVERIFY(logo.save(picture));
        Select(*form, {{1, 0}});
        {
            ScopedDialogHandler handler(UserSteps([&](QDialog *d) {
                auto *files = qobject_cast<QFileDialog *>(d);
                QVERIFY(files);
                files->selectFile(picture);
                d->accept();
            }));
            Run(*form, "LoadPicture");
        }
        QVERIFY(doc.cellAt(1, 0)->hasPicture());
        form->MasterListBox->setCurrentRow(0);
        Select(*form, {{1, 1}});
        Click(form.get(), "MasterFieldButton");
        form->MasterListBox->setCurrentRow(1);
        Select(*form, {{2, 1}, {2, 2}});
        Run(*form, "CombineCells");
        Click(form.get(), "MasterFieldButton");
        ChooseCapitalFormat(*form);
        doc.cellAt(2, 0)->text = QStringLiteral("实发工资");

        // Closing the title window stores nothing.
        {
            // Only the choice window is answered, so the title window gets no title and no row is
            // written.
            ScopedDialogHandler handler(UserSteps([](QDialog *d) {
                if (d->objectName() == QLatin1String("SelectReportForm"))
                    Choose(d, 1);
            }));
            Run(*form, "FileSave");
        }
        QCOMPARE(sink.last(), QStringLiteral("报表模板没有保存到数据库里"));
        QCOMPARE(GetSqlNumber(QStringLiteral("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE")), 0.0);
        {
            ScopedDialogHandler handler(UserSteps([](QDialog *d) {
                if (d->objectName() == QLatin1String("SelectReportForm")) {
                    Choose(d, 1);
                    return;
                }
                // OK with no title gives 必须输入报表模板标题 and keeps the window open for the title typed
                // next.
                QCOMPARE(d->windowTitle(), QStringLiteral("报表模板标题录入编辑选择窗口"));
                Click(d, "Button_Ok");
                auto *edit = d->findChild<QLineEdit *>(QStringLiteral("Edit_Title"));
                QTest::keyClicks(edit, QStringLiteral("Pay slip"));
                Click(d, "Button_Ok");
            }));
            Run(*form, "FileSave");
        }
        QVERIFY(sink.texts().contains(QStringLiteral("必须输入报表模板标题")));
        // BX and the fixed clock as yyMMddhhmmss.
        const QString key = QStringLiteral("BX260305090730");
        QCOMPARE(GetSqlRow(QStringLiteral("SELECT PRINT_INDEX, PRINT_ID, PRINT_NAME, PRINT_TYPE, "
                                          "CREATE_NAME FROM SYS_PRINT_NAME_TABLE")),
                 QVariant(QVariantList{kGroup, key, QStringLiteral("Pay slip"),
                                       QStringLiteral("M"), QStringLiteral("张会计")}));
        QVERIFY(ReadTemplateBody(key).found);
        // The body is kept in the database, not as a file under the database directory.
        QVERIFY(!QFile::exists(m_db->dir() + QLatin1Char('/') + key));   // not beside one workstation
        QVERIFY(form->isSaved());
        QCOMPARE(form->windowTitle(), QStringLiteral("报表设置 - Pay slip"));
        // The first saved design, kept to show that the later 保存 changes the stored body.
        const QJsonObject designed = TemplateToJson(doc);
        Test::Shot(form.get(), QStringLiteral("designer.png"));

        // A change saved with 保存 goes into the same body.
        Select(*form, {{2, 0}});
        Run(*form, "AlignRight");
        QVERIFY(!form->isSaved());
        // 保存 (N29) writes into the same template: still one name row.
        Run(*form, "N29");
        QVERIFY(form->isSaved());
        QCOMPARE(GetSqlNumber(QStringLiteral("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE")), 1.0);

        auto reopened = designer();
        // TemplateKey set before a second Prepare loads the stored template and its title.
        reopened->TemplateKey = key;
        reopened->Prepare();
        QCOMPARE(reopened->templateTitle(), QStringLiteral("Pay slip"));
        QJsonObject expected = TemplateToJson(form->ReportControl1->document());
        QCOMPARE(TemplateToJson(reopened->ReportControl1->document()), expected);
        // The same through 打开 and the group's template list.
        auto opened = designer();
        {
            // The choice window picks the store; the other dialog is the group's template list and
            // is confirmed.
            ScopedDialogHandler handler(UserSteps([](QDialog *d) {
                if (d->objectName() == QLatin1String("SelectReportForm"))
                    Choose(d, 1);
                else
                    Click(d, "button_Ok");
            }));
            Run(*opened, "FileOpen");
        }
        QVERIFY(opened->fromStore());
        QCOMPARE(opened->windowTitle(), QStringLiteral("报表设置 - Pay slip"));
        QCOMPARE(TemplateToJson(opened->ReportControl1->document()), expected);
        // Differs from the first save by the right alignment added before 保存.
        QVERIFY(designed != expected);   // the second save was kept
        const TReportDocument &again = reopened->ReportControl1->document();
        // The three-cell title comes back as one cell with no slaves; the picture keeps its 40×20
        // size.
        QCOMPARE(again.cellAt(0, 0)->slaves.size(), 0);
        QCOMPARE(again.lines[0]->cells.size(), 1);
        QCOMPARE(again.cellAt(1, 0)->image().size(), QSize(40, 20));

        // The stored body printed to PDF with the one employee row; pdftotext -layout gives the
        // text checked below.
        TReportRunTime runTime;
        runTime.SetPrintFields(EmployeeFields());
        QVERIFY(runTime.SetReportStream(ReadTemplateBody(key).bytes));
        runTime.SetDefaultDataSet(Employees(&runTime));
        const QString pdf = m_db->dir() + QStringLiteral("/payslip.pdf");
        QVERIFY(runTime.PrintToPdf(pdf));
        const QString text = Test::ToolOutput(QStringLiteral("pdftotext"),
                                              {QStringLiteral("-layout"), pdf,
                                               QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("员工工资单")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("王晓明")), qPrintable(text));
        // 12345.67 in capital figures, from the 大写金额 format of the salary cell.
        QVERIFY2(text.contains(QStringLiteral("壹万贰仟叁佰肆拾伍元陆角柒分")), qPrintable(text));
        const QString shots = qEnvironmentVariable("ORB_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            QFile::copy(pdf, shots + QStringLiteral("/payslip.pdf"));
    }

    // A store that cannot take the body keeps no row either, and says so.
    void failedSaveStoresNothing()
    {
        RecordingMessageSink sink;
        // A later clock gives a key of its own, as the database and the earlier test's row remain.
        SetFixedNow(QDateTime(QDate(2026, 3, 5), QTime(9, 8, 0)));   // a key of its own
        auto form = designer();
        newTable(*form, 1, 1);
        // With the body table renamed, writing the body fails.
        QVERIFY(ExecSql(QStringLiteral("ALTER TABLE SYS_PRINT_BODY_TABLE RENAME TO BODY_AWAY")));
        {
            ScopedDialogHandler handler(UserSteps([](QDialog *d) {
                if (d->objectName() == QLatin1String("SelectReportForm")) {
                    Choose(d, 1);
                    return;
                }
                QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("Edit_Title")),
                                 QStringLiteral("broken"));
                Click(d, "Button_Ok");
            }));
            Run(*form, "FileSave");
        }
        // Renamed back before any check, because a failing QCOMPARE returns at once and would
        // leave the table missing for the tests that follow.
        QVERIFY(ExecSql(QStringLiteral("ALTER TABLE BODY_AWAY RENAME TO SYS_PRINT_BODY_TABLE")));
        QCOMPARE(sink.last(), QStringLiteral("报表模板标题保存过程发生错误"));
        // The title row is not kept when the body cannot be written.
        QCOMPARE(GetSqlNumber(QStringLiteral("SELECT COUNT(*) FROM SYS_PRINT_NAME_TABLE WHERE "
                                             "PRINT_NAME = 'broken'")),
                 0.0);
        QVERIFY(!form->isSaved());
        QVERIFY(!form->fromStore());
    }

    // Save as to a file and open it again: the same template, the file's
    // name in the caption; a file of another format is refused.
    void fileSaveAndOpen()
    {
        RecordingMessageSink sink;
        const QString file = m_db->dir() + QStringLiteral("/ledger.ept");
        // A file dialog takes the chosen path; any other dialog is the choice window, answered
        // with way (2 for a file).
        const auto files = [](const QString &chosen, int way) {
            return UserSteps([chosen, way](QDialog *d) {
                if (auto *dialog = qobject_cast<QFileDialog *>(d)) {
                    dialog->selectFile(chosen);
                    d->accept();
                } else {
                    Choose(d, way);
                }
            });
        };
        auto form = designer();
        newTable(*form, 2, 2);
        Select(*form, {{0, 0}, {0, 1}});
        Run(*form, "CombineCells");
        {
            ScopedDialogHandler handler(files(file, 2));
            Run(*form, "FileSave");
        }
        QVERIFY(form->isSaved());
        // The designer remembers the file and shows its name in the caption.
        QCOMPARE(form->currentFile(), file);
        QCOMPARE(form->windowTitle(), QStringLiteral("报表设置 - ledger.ept"));

        auto other = designer();
        {
            ScopedDialogHandler handler(files(file, 2));
            Run(*other, "FileOpen");
        }
        // Opened from a file, the title is the file's base name.
        QCOMPARE(other->templateTitle(), QStringLiteral("ledger"));
        QCOMPARE(TemplateToJson(other->ReportControl1->document()),
                 TemplateToJson(form->ReportControl1->document()));

        // Arbitrary text under the template extension.
        const QString junk = m_db->dir() + QStringLiteral("/junk.ept");
        QFile out(junk);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("not a template");
        out.close();
        {
            ScopedDialogHandler handler(files(junk, 2));
            Run(*other, "FileOpen");
        }
        QCOMPARE(sink.last(), QStringLiteral("格式不正确"));
        // After the refused open the designer holds no lines, though ledger.ept was open in it
        // before.
        QVERIFY(other->ReportControl1->document().lines.isEmpty());
    }

    // 关闭 asks first; cancel keeps the template, OK empties the designer.
    void closingTheReport()
    {
        auto form = designer();
        newTable(*form, 2, 2);
        QString asked;
        const auto answer = [&](const QString &button) {
            // Records caption and text of the question, then answers it.
            return UserSteps([&asked, button](QDialog *d) {
                asked = d->windowTitle() + QLatin1Char('|')
                        + qobject_cast<QMessageBox *>(d)->text();
                Answer(d, button);
            });
        };
        {
            ScopedDialogHandler handler(answer(QStringLiteral("取消")));
            Run(*form, "FileClose");
        }
        QCOMPARE(asked, QStringLiteral("提示信息|确实要关闭报表吗？"));
        // 取消 leaves both lines in place.
        QCOMPARE(form->ReportControl1->document().lines.size(), 2);
        {
            ScopedDialogHandler handler(answer(QStringLiteral("确定")));
            Run(*form, "FileClose");
        }
        QVERIFY(form->ReportControl1->document().lines.isEmpty());
        QCOMPARE(form->windowTitle(), QStringLiteral("报表设置 - [无报表]"));
        // An emptied designer counts as saved again.
        QVERIFY(form->isSaved());
    }

    // A stored row whose body is gone names the whole path on a line of its own.
    void missingBody()
    {
        RecordingMessageSink sink;
        // A name row with no body stored for it.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO SYS_PRINT_NAME_TABLE(PRINT_INDEX,PRINT_ID,"
                                       "PRINT_NAME,PRINT_TYPE) VALUES('%1','BX000000000001',"
                                       "'gone','M')").arg(kGroup)));
        auto form = designer();
        form->TemplateKey = QStringLiteral("BX000000000001");
        form->Prepare();
        // One message: the body's path under DataBaseDir, a newline, then the not-found text; the
        // designer stays empty.
        QCOMPARE(sink.texts(), QStringList{QStringLiteral("报表模板文件:") + DataBaseDir
                                           + QStringLiteral("/BX000000000001\n没有找到报表模板文件")});
        QVERIFY(form->ReportControl1->document().lines.isEmpty());
    }

    // Closing: nothing changed asks nothing; 取消 keeps the window; 否
    // closes without writing; 是 saves into the file it came from.
    void unsavedQuestion_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("answer");
        // asked is 0 or 1; openAfterClose is whether the designer survives its close; written is
        // whether the file exists afterwards.
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("openAfterClose");
        QTest::addColumn<bool>("written");
        QTest::newRow("unchanged") << false << QString() << 0 << false << false;
        QTest::newRow("cancel") << true << QStringLiteral("取消") << 1 << true << false;
        QTest::newRow("no") << true << QStringLiteral("否") << 1 << false << false;
        QTest::newRow("yes") << true << QStringLiteral("是") << 1 << false << true;
    }

    void unsavedQuestion()
    {
        QFETCH(bool, change);
        QFETCH(QString, answer);
        QFETCH(int, asked);
        QFETCH(bool, openAfterClose);
        QFETCH(bool, written);
        const QString file = m_db->dir() + QStringLiteral("/question.ept");
        // Removed first so the file's existence reflects this row's answer alone.
        QFile::remove(file);
        auto form = designer();
        QStringList answers{answer};
        int questions = 0;
        QString question;
        bool open = false;
        // One handler for every dialog of the modal run: the designer itself, its save question
        // and the dialogs saving opens.
        ScopedDialogHandler handler([&](QDialog *d) -> int {
            if (d->objectName() == QLatin1String("SaveQuestion")) {
                // Only the first answer comes from the row; any later question is answered 否.
                ++questions;
                question = d->windowTitle() + QLatin1Char('|')
                           + qobject_cast<QMessageBox *>(d)->text();
                // The runner's own cancel at the end closes without saving.
                Answer(d, answers.isEmpty() ? QStringLiteral("否") : answers.takeFirst());
                return d->result();
            }
            if (auto *files = qobject_cast<QFileDialog *>(d)) {
                files->selectFile(file);
                d->accept();
            } else if (d->objectName() == QLatin1String("SelectReportForm")) {
                Choose(d, 2);
            } else if (d->objectName() == QLatin1String("frmNewTable")) {
                // The new table takes the default 10 lines, which is why a written file holds 10.
                Click(d, "OkButton");
            } else {
                // The designer itself: a change, then the window's close button.
                if (change)
                    form->command(QStringLiteral("NewTable"))->trigger();
                // close() raises the save question when there is a change; after 取消 the window
                // stays visible and is rejected to end the run.
                d->close();
                open = d->isVisible();
                return open ? int(QDialog::Rejected) : d->result();
            }
            return d->result();
        });
        RunModal(form.get());
        // qMin so that a further question raised when the run is ended still counts as one.
        QCOMPARE(qMin(questions, 1), asked);
        if (asked)
            QCOMPARE(question,
                     QStringLiteral("注意|保存报表按“是”，不保存报表按“否”，取消本次操作按“取消”"));
        QCOMPARE(open, openAfterClose);
        QCOMPARE(QFile::exists(file), written);
        if (written) {
            TReportDocument saved;
            QCOMPARE(LoadReportFile(saved, file), StreamResult::Ok);
            QCOMPARE(saved.lines.size(), 10);
        }
    }

    // Margins in millimetres and a paper size of the user's own.
    void marginsAndUserPaper()
    {
        RecordingMessageSink sink;
        auto form = designer();
        newTable(*form, 2, 2);
        {
            ScopedDialogHandler handler(UserSteps([&](QDialog *d) {
                if (d->objectName() == QLatin1String("SelectReportForm")) {
                    Choose(d, 1);
                    return;
                }
                if (d->objectName() == QLatin1String("SetPrintPaperForm")) {
                    // OK with no width is refused with 必须输入纸张宽度 and the window stays open; 100 and
                    // 150 are typed next.
                    Click(d, "Button_Ok");
                    QCOMPARE(sink.last(), QStringLiteral("必须输入纸张宽度"));
                    QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("Edit_Width")),
                                     QStringLiteral("100"));
                    QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("Edit_Height")),
                                     QStringLiteral("150"));
                    Test::Shot(d, QStringLiteral("designer-paper.png"));
                    Click(d, "Button_Ok");
                    return;
                }
                QCOMPARE(d->windowTitle(), QStringLiteral("报表属性设置"));
                // A left margin of 30 mm.
                d->findChild<QSpinBox *>(QStringLiteral("LeftMarginEdit"))->setValue(30);
                Click(d, "SetupButton");
                Test::Shot(d, QStringLiteral("designer-margins.png"));
                Click(d, "OkButton");
            }));
            Run(*form, "MarginSetting");
        }
        const ReportHeader &h = form->ReportControl1->document().header;
        // User paper is size 256; the typed 100 × 150 mm are stored ten times over, as 1000 and
        // 1500.
        QCOMPARE(h.paperSize, 256);
        QCOMPARE(h.orientation, 1);
        QCOMPARE(h.paperWidth, 1000);
        QCOMPARE(h.paperLength, 1500);
        QCOMPARE(h.pageWidth, 361);
        QCOMPARE(h.pageHeight, 524);
        QCOMPARE(h.leftMarginMm, 30);
        // 30 mm is stored as 108, and the first cell starts at that margin.
        QCOMPARE(h.leftMargin, 108);
        QCOMPARE(form->ReportControl1->document().lines[0]->cells[0]->left, 108);
        QVERIFY(!form->isSaved());
    }

    // 打印预览 shows the design filled from the caller's data; 打印 without a
    // printer says so.
    void tryOut()
    {
        RecordingMessageSink sink;
        auto form = designer();
        // The form owns the data set.
        form->DefaultDataSet = Employees(form.get());
        newTable(*form, 1, 2);
        Select(*form, {{0, 0}});
        form->MasterListBox->setCurrentRow(0);
        Click(form.get(), "MasterFieldButton");
        Select(*form, {{0, 1}});
        // (0,1) gets the first function entry, <单位名称>, which the preview fills with the company
        // name.
        QTest::keyClick(form->Lsum, Qt::Key_Down);
        QStringList shown;
        {
            ScopedDialogHandler handler(UserSteps([&](QDialog *d) {
                auto *preview = qobject_cast<TPreviewForm *>(d);
                QVERIFY(preview);
                // Texts of the preview's first line, read before it is closed.
                for (const TReportCell *cell : preview->control()->document().lines[0]->cells)
                    shown << cell->text;
                d->reject();
            }));
            form->command(QStringLiteral("PreviewButton"))->trigger();
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("王晓明"), QStringLiteral("天和商贸有限公司")}));
        // Printing is checked only on machines without printers.
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            form->command(QStringLiteral("PrintButton"))->trigger();
            QCOMPARE(sink.last(), QStringLiteral("未安装打印机"));
        }
    }

    // 新增报表 of the print-table window opens the designer on the window's
    // fields; the template saved there is listed at once, and 修改报表
    // opens it again.
    void openedFromThePrintTableWindow()
    {
        // A clock of its own so the key differs from those of earlier tests.
        SetFixedNow(QDateTime(QDate(2026, 3, 5), QTime(9, 9, 0)));
        // Lets the print-table window open this designer.
        InstallReportDesigner();
        TPrintTableRequest request;
        request.GroupKey = QStringLiteral("PayGroup");
        request.MasterFields = EmployeeFields();
        // Parented to the test object so the data set outlives the window.
        auto *employees = Employees(this);
        request.DataSets = {{QStringLiteral("M"), employees}};
        request.DefaultDataSet = employees;
        int designers = 0;
        QStringList listed;
        QList<int> linesSeen;
        ScopedDialogHandler handler([&](QDialog *d) -> int {
            // 新增报表 opens the first designer, the title list is read after it, then 修改报表 opens the
            // second on the saved template; rejecting the window ends ShowPrintTable.
            if (auto *table = qobject_cast<TSelectPrintTableForm *>(d)) {
                table->button_Add->click();
                listed = table->ListedTitles();
                table->button_Edit->click();
                return int(QDialog::Rejected);
            }
            if (auto *form = qobject_cast<TCreportForm *>(d)) {
                ++designers;
                linesSeen << int(form->ReportControl1->document().lines.size());
                if (designers == 1) {
                    // QCOMPARE returns without a value, so it runs in a lambda of its own inside
                    // this int-returning handler.
                    [&] { QCOMPARE(form->MasterListBox->count(), 2); }();
                    form->command(QStringLiteral("NewTable"))->trigger();
                    form->command(QStringLiteral("FileSave"))->trigger();
                }
                d->close();
                return d->isVisible() ? int(QDialog::Rejected) : d->result();
            }
            if (d->objectName() == QLatin1String("frmNewTable")) {
                // 2 lines, so the second designer shows 2 where the first started with 0.
                d->findChild<QSpinBox *>(QStringLiteral("RowsEdit"))->setValue(2);
                Click(d, "OkButton");
            } else if (d->objectName() == QLatin1String("SelectReportForm")) {
                Choose(d, 1);
            } else if (d->objectName() == QLatin1String("SavePrintTableForm")) {
                QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("Edit_Title")),
                                 QStringLiteral("Pay list"));
                Click(d, "Button_Ok");
            }
            return d->result();
        });
        ShowPrintTable(request, nullptr);
        // The hook is cleared so later tests do not open this designer from the window.
        ReportDesignerHook() = {};
        QCOMPARE(designers, 2);
        QCOMPARE(listed, QStringList{QStringLiteral("Pay list")});
        QCOMPARE(linesSeen, (QList<int>{0, 2}));
    }
};

ORB_TEST_BOTH_ENGINES(TestCreportForm)
#include "tst_CreportForm.moc"
