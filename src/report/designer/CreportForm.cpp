/*
 * Builds the report template designer window and routes its commands. The constructor registers
 * the named QActions first; the toolbars, menus and pop-up then find them by name through
 * command(), so those lookups rely on buildCommands having run. Menu commands, toolbar toggles,
 * combo boxes and field buttons all run their work inside Guarded. Changes in the report control
 * clear m_saved through changed(), and reject() asks whether to save before the dialog is allowed
 * to close.
 */
#include "report/designer/CreportForm.h"

#include "components/OneLineText.h"
#include "report/ReportControl.h"

#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace Orb {

namespace {

// Choices for the editable number-format box; because the box is editable, a typed format is
// passed on just like a listed one.
const QStringList kFormats{QStringLiteral("0"),      QStringLiteral("0.0"),
                           QStringLiteral("0.00"),   QStringLiteral("0,.00"),
                           QStringLiteral("0,.000"), QStringLiteral("0,.0000"),
                           QStringLiteral("大写金额")};
// Items of the variables-and-functions box; the picked text goes unchanged to insertFunction.
const QStringList kFunctions{QStringLiteral("单位名称"), QStringLiteral("序号"),
                             QStringLiteral("SumPage()"), QStringLiteral("Sum()"),
                             QStringLiteral("PageNum"),  QStringLiteral("PageNum/"),
                             QStringLiteral("PageNum-"), QStringLiteral("Date"),
                             QStringLiteral("Time"),     QStringLiteral("DateTime")};
// Point sizes offered in the editable size box, which also accepts sizes typed by hand.
const QList<int> kFontSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Items are added after setEditable, and only editable boxes get the KeepOneLine call.
QComboBox *NamedCombo(const char *name, const QStringList &items, bool editable)
{
    auto *box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    if (editable)
        KeepOneLine(box, 60);
    box->addItems(items);
    return box;
}

} // namespace

// ReportControl1 is created without a parent; it is owned once the scroll area takes it as its
// widget, while ReportRunTime1 is parented to the dialog directly.
TCreportForm::TCreportForm(QWidget *parent)
    : QDialog(parent, Qt::Window), ReportControl1(new TReportControl),
      ReportRunTime1(new TReportRunTime(this))
{
    setObjectName(QStringLiteral("CreportForm"));
    setWindowTitle(QStringLiteral("报表设置"));
    ReportControl1->setObjectName(QStringLiteral("ReportControl1"));
    ReportRunTime1->setObjectName(QStringLiteral("ReportRunTime1"));
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu"));
    // Must come before buildToolBars and buildMenus, which fetch actions by name through command()
    // and use the result without a null check.
    buildCommands();

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ScrollBox1"));
    scroll->setWidget(ReportControl1);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setBackgroundRole(QPalette::Dark);
    auto *split = new QSplitter;
    split->addWidget(scroll);
    split->addWidget(buildFieldPanel());
    // Only the report area grows when the window widens; the field panel stays at 220 pixels or
    // less.
    split->setStretchFactor(0, 1);

    auto *fileBar = new QToolBar;
    fileBar->setObjectName(QStringLiteral("ToolBar1"));
    auto *formatBar = new QToolBar;
    formatBar->setObjectName(QStringLiteral("ToolBar2"));
    buildToolBars(fileBar, formatBar);
    // The layout has to exist before buildMenus runs, because buildMenus installs the menu bar
    // through layout().
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildMenus();
    layout->addWidget(fileBar);
    layout->addWidget(formatBar);
    layout->addWidget(split, 1);

    // Right clicks go to showPopup instead of a default menu, so the selection can be adjusted
    // before the pop-up opens.
    ReportControl1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ReportControl1, &QWidget::customContextMenuRequested, this,
            &TCreportForm::showPopup);
    connect(ReportControl1, &TReportControl::documentChanged, this, &TCreportForm::changed);
    connect(ReportControl1, &TReportControl::selectionChanged, this,
            &TCreportForm::showCellTools);
    resize(1200, 800);
    // Brings the font and format tools in line with the control's state before anything has been
    // selected.
    showCellTools();
    noReport();
}

TCreportForm::~TCreportForm() = default;

// Linear search by object name. The first match wins, and an unknown name gives nullptr. The bold,
// italic and underline toggles are never added to m_commands, so this never finds them.
QAction *TCreportForm::command(const QString &name) const
{
    for (QAction *action : m_commands) {
        if (action->objectName() == name)
            return action;
    }
    return nullptr;
}

// A command runs inside the guard: a refusal ends it quietly, any other
// failure is translated, nothing reaches Qt.
QAction *TCreportForm::addCommand(const char *name, const QString &caption, const QString &tip,
                                  void (TCreportForm::*slot)(), const QKeySequence &keys)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(tip.isEmpty() ? QString(caption).remove(QStringLiteral("(&")) : tip);
    action->setShortcut(keys);
    // The shortcut fires anywhere inside this window, not only when a menu or toolbar holding the
    // action has focus.
    action->setShortcutContext(Qt::WindowShortcut);
    // With a null slot nothing is connected, and the caller wires the action itself, as FileExit
    // is wired to close().
    if (slot)
        connect(action, &QAction::triggered, this, [this, slot] { Guarded([&] { (this->*slot)(); }); });
    // Adding the action to the dialog keeps its shortcut active even though the action is also
    // placed in menus and toolbars.
    addAction(action);
    m_commands.append(action);
    return action;
}

// A table command acts on the selection; those that need one cell warn
// before the control quietly refuses.
QAction *TCreportForm::addTableCommand(const char *name, const QString &caption,
                                       void (TReportControl::*operation)(), bool needsCell)
{
    // A null slot is passed so addCommand connects nothing; the lambda below is the action's only
    // handler.
    QAction *action = addCommand(name, caption, QString(), nullptr);
    connect(action, &QAction::triggered, this, [this, operation, needsCell] {
        Guarded([&] {
            // The returned cell is ignored; the call is made only for the warning it gives when
            // nothing is selected.
            if (needsCell)
                focusedCell();
            (ReportControl1->*operation)();
        });
    });
    return action;
}

// The names given here are the lookup keys used by buildMenus and buildToolBars; a name changed
// here must be changed there too.
void TCreportForm::buildCommands()
{
    addCommand("FileOpen", QStringLiteral("打开(&O)"), QStringLiteral("打开报表模板"),
               &TCreportForm::FileOpen, QKeySequence(Qt::CTRL | Qt::Key_O));
    addCommand("FileClose", QStringLiteral("关闭(&C)"), QStringLiteral("关闭报表"),
               &TCreportForm::FileClose);
    addCommand("N29", QStringLiteral("保存"), QStringLiteral("保存报表模板"), &TCreportForm::N29,
               QKeySequence(Qt::Key_F2));
    addCommand("FileSave", QStringLiteral("另存为(&S)"), QStringLiteral("报表模板另存为"),
               &TCreportForm::FileSave, QKeySequence(Qt::CTRL | Qt::Key_S));
    addCommand("MarginSetting", QStringLiteral("报表属性设置(&M)"), QString(),
               &TCreportForm::MarginSetting);
    addCommand("FileExit", QStringLiteral("退出(&X)"), QStringLiteral("退出报表设置"),
               nullptr, QKeySequence(Qt::ALT | Qt::Key_F4));
    // Closing goes through the close event, which ends in reject(), so leaving by this command
    // also asks about unsaved changes.
    connect(command(QStringLiteral("FileExit")), &QAction::triggered, this, &QDialog::close);
    addCommand("NewTable", QStringLiteral("新建表格(&N)"), QString(), &TCreportForm::NewTable,
               QKeySequence(Qt::CTRL | Qt::Key_N));
    addTableCommand("InsertLine", QStringLiteral("插入行(&I)"), &TReportControl::InsertLine);
    addTableCommand("AddLine", QStringLiteral("添加行(&A)"), &TReportControl::AddLine, false);
    addTableCommand("DeleteLine", QStringLiteral("删除行(&D)"), &TReportControl::DeleteLine);
    addTableCommand("InsertCell", QStringLiteral("插入单元格"), &TReportControl::InsertCell);
    addTableCommand("AddCell", QStringLiteral("添加单元格"), &TReportControl::AddCell);
    addTableCommand("DeleteCell", QStringLiteral("删除单元格"), &TReportControl::DeleteCell);
    addTableCommand("CombineCells", QStringLiteral("合并单元格(&C)"),
                    &TReportControl::CombineCells);
    // This runs through a form slot rather than a control operation.
    addCommand("VSplitCell", QStringLiteral("纵向拆分单元格"), QString(),
               &TCreportForm::VSplitCell);
    addTableCommand("SplitCell", QStringLiteral("拆分单元格(&L)"), &TReportControl::SplitCell);
    addCommand("CellBorderLine", QStringLiteral("边框线"), QString(),
               &TCreportForm::CellBorderLine);
    addCommand("CellDiagonalLine", QStringLiteral("斜线"), QString(),
               &TCreportForm::CellDiagonalLine);
    addCommand("CellFont", QStringLiteral("字体..."), QString(), &TCreportForm::CellFont);
    addCommand("CellColor", QStringLiteral("颜色..."), QString(), &TCreportForm::CellColor);
    addCommand("LoadPicture", QStringLiteral("填图片"), QStringLiteral("在单元格中填入图片"),
               &TCreportForm::LoadPicture);
    addCommand("ClearPicture", QStringLiteral("清图片"), QStringLiteral("清除单元格的图片"),
               &TCreportForm::ClearPicture);
    addCommand("PreviewButton", QStringLiteral("打印预览"), QString(), &TCreportForm::Preview);
    addCommand("PrintButton", QStringLiteral("打印"), QString(), &TCreportForm::Print);
}

void TCreportForm::buildMenus()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu1"));
    // An empty name becomes a separator; any other name must be registered, or a null action is
    // added.
    const auto fill = [this](QMenu *menu, const QStringList &names) {
        for (const QString &name : names) {
            if (name.isEmpty())
                menu->addSeparator();
            else
                menu->addAction(command(name));
        }
    };
    fill(bar->addMenu(QStringLiteral("文件(&F)")),
         {QStringLiteral("FileOpen"), QStringLiteral("FileClose"), {}, QStringLiteral("N29"),
          QStringLiteral("FileSave"), {}, QStringLiteral("MarginSetting"),
          QStringLiteral("PreviewButton"), QStringLiteral("PrintButton"), {},
          QStringLiteral("FileExit")});
    const QStringList table{QStringLiteral("NewTable"),   {},
                            QStringLiteral("InsertLine"), QStringLiteral("AddLine"),
                            QStringLiteral("DeleteLine"), {},
                            QStringLiteral("InsertCell"), QStringLiteral("AddCell"),
                            QStringLiteral("DeleteCell"), {},
                            QStringLiteral("CombineCells"), QStringLiteral("VSplitCell"),
                            QStringLiteral("SplitCell")};
    const QStringList format{QStringLiteral("CellBorderLine"), QStringLiteral("CellDiagonalLine"),
                             QStringLiteral("CellFont"),       QStringLiteral("CellColor"),
                             {},
                             QStringLiteral("LoadPicture"),    QStringLiteral("ClearPicture")};
    fill(bar->addMenu(QStringLiteral("表格(&T)")), table);
    fill(bar->addMenu(QStringLiteral("格式(&G)")), format);
    // The pop-up reuses the same QAction objects as the table and format menus, with one separator
    // between the two groups.
    fill(m_popup, table + QStringList{QString()} + format);
    layout()->setMenuBar(bar);
}

void TCreportForm::buildToolBars(QToolBar *fileBar, QToolBar *formatBar)
{
    // Short button texts keep every command of the bar in sight; the hints
    // carry the full captions.
    const QList<QPair<const char *, const char *>> shortTexts{
        {"FileOpen", "打开"},       {"N29", "保存"},          {"FileSave", "另存"},
        {"PreviewButton", "预览"},  {"PrintButton", "打印"},  {"MarginSetting", "属性"},
        {"NewTable", "新表"},       {"InsertLine", "插行"},   {"AddLine", "加行"},
        {"DeleteLine", "删行"},     {"InsertCell", "插格"},   {"AddCell", "加格"},
        {"DeleteCell", "删格"},     {"CombineCells", "合并"}, {"VSplitCell", "纵拆"},
        {"SplitCell", "拆分"},      {"CellBorderLine", "边框"},
        {"CellDiagonalLine", "斜线"}, {"CellFont", "字体"},   {"CellColor", "颜色"},
        {"LoadPicture", "填图"},    {"ClearPicture", "清图"}};
    // Each name must match a registered command, because command() returns nullptr for unknown
    // names and that pointer is used directly.
    for (const auto &[name, text] : shortTexts)
        command(QLatin1String(name))->setIconText(QString::fromUtf8(text));
    // Every named command that goes on a toolbar goes on fileBar; an empty name there adds a
    // separator. formatBar gets the font, alignment and format controls.
    for (const char *name : {"FileOpen", "N29", "FileSave", "", "PreviewButton", "PrintButton",
                             "MarginSetting", "", "NewTable", "InsertLine", "AddLine",
                             "DeleteLine", "InsertCell", "AddCell", "DeleteCell", "",
                             "CombineCells", "VSplitCell", "SplitCell", "", "CellBorderLine",
                             "CellDiagonalLine", "CellFont", "CellColor", "", "LoadPicture",
                             "ClearPicture"}) {
        if (*name)
            fileBar->addAction(command(QLatin1String(name)));
        else
            fileBar->addSeparator();
    }
    // 宋体 is removed and then prepended, so it comes first without appearing twice. It is listed
    // even when the font database does not have it.
    QStringList families = QFontDatabase::families();
    families.removeAll(QStringLiteral("宋体"));
    families.prepend(QStringLiteral("宋体"));
    FontNameBox = NamedCombo("FontNameBox", families, false);
    QStringList sizes;
    for (int size : kFontSizes)
        sizes << QString::number(size);
    FontSizeBox = NamedCombo("FontSizeBox", sizes, true);
    FontSizeBox->setCurrentText(QStringLiteral("12"));
    formatBar->addWidget(FontNameBox);
    formatBar->addWidget(FontSizeBox);
    // The bold, italic and underline toggles are kept only in m_bold, m_italic and m_underline,
    // not in m_commands. Each trigger reapplies the whole set of font tools through
    // applyFontTools.
    const auto toggle = [&](const char *name, const QString &caption, const QString &tip) {
        QAction *action = formatBar->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(tip);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this] { Guarded([this] { applyFontTools(); }); });
        return action;
    };
    m_bold = toggle("BoldButton", QStringLiteral("粗"), QStringLiteral("粗体"));
    m_italic = toggle("ItalicButton", QStringLiteral("斜"), QStringLiteral("斜体"));
    m_underline = toggle("UnderlineButton", QStringLiteral("下"), QStringLiteral("下划线"));
    // activated is emitted only when the user makes a choice, so changing the boxes from code does
    // not apply a font.
    connect(FontNameBox, &QComboBox::activated, this, [this] { Guarded([this] { applyFontTools(); }); });
    connect(FontSizeBox, &QComboBox::activated, this, [this] { Guarded([this] { applyFontTools(); }); });
    formatBar->addSeparator();
    // The alignment actions go into m_commands, so command() can find them; they use 0, 1 and 2
    // for left, centre and right, or for top, middle and bottom.
    const auto align = [&](const char *name, const QString &caption, auto apply) {
        QAction *action = formatBar->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(caption);
        connect(action, &QAction::triggered, this, [this, apply] { Guarded([&] { apply(); }); });
        m_commands.append(action);
    };
    align("AlignLeft", QStringLiteral("左对齐"), [this] { setHorizontal(0); });
    align("AlignCenter", QStringLiteral("居中"), [this] { setHorizontal(1); });
    align("AlignRight", QStringLiteral("右对齐"), [this] { setHorizontal(2); });
    align("AlignTop", QStringLiteral("顶端"), [this] { setVertical(0); });
    align("AlignMiddle", QStringLiteral("垂直居中"), [this] { setVertical(1); });
    align("AlignBottom", QStringLiteral("底端"), [this] { setVertical(2); });
    formatBar->addSeparator();
    formatBar->addWidget(new QLabel(QStringLiteral("数值格式:")));
    CellDispFormt = NamedCombo("CellDispFormt", kFormats, true);
    // Starts blank, so no format looks chosen; textActivated then passes on the picked or typed
    // text.
    CellDispFormt->setCurrentIndex(-1);
    formatBar->addWidget(CellDispFormt);
    connect(CellDispFormt, &QComboBox::textActivated, this,
            [this](const QString &text) { Guarded([&] { applyFormat(text); }); });
    formatBar->addWidget(new QLabel(QStringLiteral(" 变量与函数")));
    Lsum = NamedCombo("Lsum", kFunctions, false);
    Lsum->setCurrentIndex(-1);
    formatBar->addWidget(Lsum);
    connect(Lsum, &QComboBox::textActivated, this,
            [this](const QString &text) { Guarded([&] { insertFunction(text); }); });
}

QWidget *TCreportForm::buildFieldPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("FieldPanel"));
    panel->setMaximumWidth(220);
    auto *layout = new QVBoxLayout(panel);
    // Each list has its own add button; a double-clicked item clicks that button, so both routes
    // reach the same add slot.
    const auto list = [&](const char *name, const QString &title, const char *buttonName,
                          const QString &caption, void (TCreportForm::*add)()) {
        layout->addWidget(new QLabel(title));
        auto *box = new QListWidget;
        box->setObjectName(QLatin1String(name));
        layout->addWidget(box, 1);
        auto *button = new QPushButton(caption);
        button->setObjectName(QLatin1String(buttonName));
        button->setToolTip(caption);
        layout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, add] { Guarded([&] { (this->*add)(); }); });
        connect(box, &QListWidget::itemDoubleClicked, button, &QPushButton::click);
        return box;
    };
    MasterListBox = list("MasterListBox", QStringLiteral("主表数据字段"), "MasterFieldButton",
                         QStringLiteral("将数据字段增加到报表中"), &TCreportForm::AddMasterField);
    DetailListBox = list("DetailListBox", QStringLiteral("从表数据字段"), "DetailFieldButton",
                         QStringLiteral("将从表数据字段增加到报表中"),
                         &TCreportForm::AddDetailField);
    return panel;
}

void TCreportForm::Prepare()
{
    // Clearing first means a repeated call does not list fields twice. A field flagged both master
    // and detail appears in both lists.
    MasterListBox->clear();
    DetailListBox->clear();
    for (const TPrintField &field : PrintFields) {
        if (field.master)
            MasterListBox->addItem(field.caption);
        if (field.detail)
            DetailListBox->addItem(field.caption);
    }
    // The run-time gets the same fields the lists show before any stored template is loaded.
    ReportRunTime1->SetPrintFields(PrintFields);
    if (!TemplateKey.isEmpty())
        loadStored(TemplateKey);
}

// A right click on a cell outside the selection selects that cell first, so
// the pop-up's commands act on what the user pointed at.
void TCreportForm::showPopup(const QPoint &point)
{
    // The click point is converted to page coordinates before the cell lookup. If no cell is under
    // the point, or the cell is already selected, the selection stays as it is.
    TReportDocument &doc = ReportControl1->document();
    TReportCell *cell = ReportControl1->cellAtPage(ReportControl1->toPage(point));
    if (cell && !doc.selection.contains(cell)) {
        // A pending edit is committed before the selection moves, so it lands in the cell it was
        // typed into.
        ReportControl1->commitEditor();
        doc.select(cell);
        ReportControl1->update();
        // Emitted by hand so showCellTools refreshes the toolbar for the newly chosen cell.
        emit ReportControl1->selectionChanged();
    }
    m_popup->popup(ReportControl1->mapToGlobal(point));
}

void TCreportForm::changed()
{
    // The flag starts true and goes back to true only through the save paths; every document
    // change clears it.
    m_saved = false;
}

// The caption when no template is open; a new table starts a new template.
void TCreportForm::noReport()
{
    setWindowTitle(QStringLiteral("报表设置 - [无报表]"));
}

// Yes saves (a failed save keeps the window), no drops the changes,
// cancel keeps the window.
bool TCreportForm::confirmClose()
{
    // Committing first means an edit still open in the cell editor is part of what gets saved or
    // dropped.
    ReportControl1->commitEditor();
    if (m_saved)
        return true;
    QMessageBox box(QMessageBox::Question, QStringLiteral("注意"),
                    QStringLiteral("保存报表按“是”，不保存报表按“否”，取消本次操作按“取消”"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("SaveQuestion"));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("是"));
    box.button(QMessageBox::No)->setText(QStringLiteral("否"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    RunModal(&box);
    // Closing the box with Escape or its title-bar button gives neither Yes nor No here, so the
    // window stays open.
    const QAbstractButton *answer = box.clickedButton();
    if (answer == box.button(QMessageBox::Yes)) {
        N29();
        // N29 reports nothing back, so success is read from m_saved after the save.
        return m_saved;
    }
    return answer == box.button(QMessageBox::No);
}

// Escape, the window's close button and 退出 all end here (QDialog's close
// event rejects).
void TCreportForm::reject()
{
    // Starts false, so a failure caught by Guarded leaves the window open.
    bool close = false;
    Guarded([&] { close = confirmClose(); });
    if (close)
        QDialog::reject();
}

} // namespace Orb
