/*
 * Builds the cashier program's main window: a menu bar, a tool bar, double-click picture shortcuts
 * and a dated status bar. Each of them ends in a menu QAction found by object name through Item().
 * Business windows are opened through TOrbMain::OpenChild after a rights check built here.
 * Maintenance commands run procedures looked up by name. UpdateCommands recomputes every governed
 * action's enabled state from the registered windows and procedures and the logged-on user's
 * rights. It runs when the window is constructed, on each show, before each menu opens and before
 * each shortcut double-click. Tool buttons copy the state of the action they trigger.
 */
#include "app/MainForm.h"

#include "app/AboutForm.h"
#include "app/BackupOffer.h"
#include "app/HelpKey.h"
#include "app/OrbMain.h"
#include "forms/HelpViewer.h"
#include "app/SelectImesForm.h"
#include "forms/SelectReportForm.h"
#include "app/SetAutoIDForm.h"
#include "cashier/LedgerCheck.h"
#include "ui/ErrorMsgForm.h"
#include "ui/OrbThread.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "rights/ActionRights.h"
#include "rights/OrbColors.h"
#include "rights/RightsModel.h"
#include "rights/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <cmath>

namespace Orb {

namespace {

// Each row gives a menu item, the registered window it opens, and the group and program whose
// browse right governs it. An empty group, as in the last two rows, means no program right
// applies. USERMENU is special-cased by its item, not by its group.
const MenuWindowCommand kWindowCommands[] = {
    {"N13", "MoneyIntoOutForm", "出纳记账管理", "资金借贷记录录入编辑"},
    {"N17", "IntoOutMoneyAccountForm", "出纳记账管理", "资金账号台账录入编辑"},
    {"N102", "MoneyIntoOutQueryForm", "出纳记账管理", "资金借贷数据统计报表"},
    {"N103", "ChequeRegisterForm", "出纳记账管理", "支票登记簿"},
    {"N104", "DayReportForm", "出纳记账管理", "资金日报表"},
    {"N105", "DayCloseForm", "出纳记账管理", "日结"},
    {"N106", "CashCountForm", "出纳记账管理", "现金盘点"},
    {"N107", "BankReconcileForm", "出纳记账管理", "银行对账"},
    {"N27", "MoneyAccountForm", "基本数据录入编辑", "资金账号录入编辑"},
    {"N14", "MoneyIntoOutTypeForm", "基本数据录入编辑", "资金借贷科目录入编辑"},
    {"N26", "DeptForm", "基本数据录入编辑", "单位部门资料录入编辑"},
    {"N11", "EmployeeForm", "基本数据录入编辑", "单位员工资料录入编辑"},
    {"USERMENU", "UserForm", "", "用户管理"},
    {"CHANGEPASSWORDMENU", "PasswordChangeForm", "", ""},
};

// Linear search by item name. It returns a pointer into the static table, or nullptr for items
// that open no business window, such as N3 or EXITMENU.
const MenuWindowCommand *FindCommand(const QString &item)
{
    for (const MenuWindowCommand &c : kWindowCommands)
        if (item == QLatin1String(c.item))
            return &c;
    return nullptr;
}

// Items run by a registered maintenance procedure, and the procedure.
const char *const kProcedureItems[][2] = {
    {"N3", "Backup"}, {"N54", "Restore"}, {"N15", "DataRebuild"}};

// Shown when other child windows are open and no exclusive window holds the main form.
const QString kCloseOthersText = QStringLiteral("请先关闭其它的窗口");
const QString kSystemGroup = QStringLiteral("系统管理");

// Commands of the system menu governed by a program's rights.
const char *SystemProgramOf(const QString &item)
{
    if (item == QLatin1String("N3"))
        return "数据备份";
    if (item == QLatin1String("N6"))
        return "过时数据删除";
    return nullptr;
}

// Commands only system users may use.
bool SystemUsersOnly(const QString &item)
{
    for (const char *name : {"N54", "N15", "N19", "CHECKLEDGERSMENU"})
        if (item == QLatin1String(name))
            return true;
    return false;
}

// Formats today's date as a four-digit year, a two-digit month and a two-digit day, each followed
// by a literal suffix. The status bar shows it.
QString DateLine()
{
    return Now().date().toString(QStringLiteral("yyyy'年'MM'月'dd'日'"));
}

} // namespace

std::span<const MenuWindowCommand> MenuWindowCommands()
{
    return kWindowCommands;
}

// The build order matters. Tool buttons and shortcuts connect to actions that buildMenu must
// already have created, and buildShortcuts lays out ToolBar1, so the tool bar must exist first.
// TOrbMain is made after the menu because its open-windows menu is found by position in that menu
// bar.
TMainForm::TMainForm(const QString &instanceKey, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(kApplicationTitle);
    setMinimumSize(600, 460);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    setCentralWidget(Panel1);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->hide();

    buildMenu();
    buildToolBar();
    buildShortcuts();
    buildStatusBar();

    OrbMain = new TOrbMain(this);
    OrbMain->DataBaseName = kDataBaseName;
    OrbMain->IsHidePanel = false;
    OrbMain->HideToolBar = false;
    OrbMain->MainMenu = menuBar();
    // Index 4 of the menu bar's actions is the hidden N7 menu: N23, N22, SYSMENU, N9 and N7 are
    // added in that order. RegisterChild then retitles it and shows it as the list of open
    // windows.
    OrbMain->MainMenuIndex = 4;
    OrbMain->ImageFile = QStringLiteral("OrbBank");
    OrbMain->AboutClick = [this] { aboutClick(); };
    // Initialize reports false when the single-instance claim fails. Initialized() passes this on
    // so the caller can end the program.
    m_initialized = OrbMain->Initialize(instanceKey.isEmpty() ? kApplicationTitle : instanceKey);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // The interval is 100000 ms, so the date label is refreshed every 100 seconds. That is enough
    // to catch midnight within a couple of minutes.
    Timer->setInterval(100000);
    connect(Timer, &QTimer::timeout, this, &TMainForm::TimerTimer);

    // The stored picture and colour are applied before UpdateCommands. Then the window is sized to
    // the whole available area of the primary screen.
    applyStoredLook();
    UpdateCommands();
    // Opening and closing business windows changes what may run.
    connect(OrbMain->OpenWindowsMenu(), &QMenu::aboutToShow, this, &TMainForm::UpdateCommands);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());

    // A window opens another through its menu command: the same rights,
    // the same single instance.
    SetWindowOpener([this](const QString &name) -> QWidget * {
        for (const MenuWindowCommand &c : MenuWindowCommands())
            if (name == QLatin1String(c.window)) {
                openBusinessWindow(QString::fromLatin1(c.item));
                return OrbMain->ChildWindow(name);
            }
        return nullptr;
    });
}

TMainForm::~TMainForm()
{
    // Clears the global opener so that no window can call back into this destroyed form.
    SetWindowOpener({});
}

QAction *TMainForm::addItem(QMenu *menu, const char *name, const char *caption)
{
    QAction *a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    return a;
}

void TMainForm::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    // Each top-level menu and its menu action share one object name, so Item() can find either of
    // them by name.
    auto sub = [this, bar](const char *name, const char *caption) {
        QMenu *m = bar->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        // Rights and open windows may have changed since the menu was last seen.
        connect(m, &QMenu::aboutToShow, this, &TMainForm::UpdateCommands);
        return m;
    };
    QMenu *n23 = sub("N23", "出纳记账管理");
    addItem(n23, "N13", "资金借贷记录录入编辑");
    addItem(n23, "N17", "资金账号台账录入编辑");
    addItem(n23, "N102", "资金借贷数据统计报表");
    addItem(n23, "N103", "支票登记簿");
    addItem(n23, "N104", "资金日报表");
    addItem(n23, "N105", "日结");
    addItem(n23, "N106", "现金盘点");
    addItem(n23, "N107", "银行对账");
    n23->addSeparator();
    // N29 and N30 stay disabled, and N24 stays hidden. UpdateCommands never touches these items,
    // so their state lasts for the session.
    addItem(n23, "N29", "应付账款管理")->setEnabled(false);
    addItem(n23, "N30", "应收账款管理")->setEnabled(false);
    addItem(n23, "N24", "现金流量表管理")->setVisible(false);

    QMenu *n22 = sub("N22", "基本数据录入编辑");
    addItem(n22, "N27", "资金账号录入编辑");
    addItem(n22, "N14", "资金借贷科目录入编辑");
    n22->addSeparator();
    addItem(n22, "N26", "单位部门资料录入编辑");
    addItem(n22, "N11", "单位员工资料录入编辑");

    QMenu *sys = sub("SYSMENU", "系统管理");
    addItem(sys, "USERMENU", "用户管理");
    addItem(sys, "CHANGEPASSWORDMENU", "用户口令修改");
    sys->addSeparator();
    addItem(sys, "N3", "数据备份");
    addItem(sys, "N54", "数据恢复");
    addItem(sys, "N6", "过时数据删除");
    addItem(sys, "N15", "数据修复");
    addItem(sys, "CHECKLEDGERSMENU", "台账数据核对");
    sys->addSeparator();
    // These three items are hidden but still connected below, so their slots only run if the
    // action is triggered some other way.
    addItem(sys, "N35", "设置输入法")->setVisible(false);
    addItem(sys, "N5", "设置窗口图像")->setVisible(false);
    addItem(sys, "N44", "改变主窗口颜色")->setVisible(false);
    addItem(sys, "N19", "编号方式设置修改");
    sys->addSeparator();
    addItem(sys, "EXITMENU", "退出[T]");

    QMenu *n9 = sub("N9", "帮助[F1]");
    addItem(n9, "F11", "帮助")->setShortcut(QKeySequence(Qt::Key_F1));
    addItem(n9, "N2", "关于");

    // This is the placeholder at menu-bar index 4. It stays hidden until TOrbMain puts the first
    // open window into it.
    QMenu *n7 = sub("N7", " ");
    n7->menuAction()->setVisible(false);

    // Every table command opens its window through openBusinessWindow. Because the lambda captures
    // the item, one handler serves all the rows.
    for (const MenuWindowCommand &c : kWindowCommands) {
        const QString item = QLatin1String(c.item);
        connect(Item(item), &QAction::triggered, this,
                [this, item] { Guarded([&] { openBusinessWindow(item); }); });
    }
    // The lambda binds a member-function pointer to an action's triggered signal. Each handler
    // runs inside Guarded, like the window commands.
    auto on = [this](const char *name, void (TMainForm::*slot)()) {
        connect(Item(QLatin1String(name)), &QAction::triggered, this,
                [this, slot] { Guarded([&] { (this->*slot)(); }); });
    };
    on("N3", &TMainForm::backupClick);
    on("N54", &TMainForm::restoreClick);
    on("N6", &TMainForm::deleteDataClick);
    on("N15", &TMainForm::repairClick);
    on("N19", &TMainForm::numberingClick);
    on("CHECKLEDGERSMENU", &TMainForm::checkLedgersClick);
    on("N35", &TMainForm::imeClick);
    on("N5", &TMainForm::pictureClick);
    on("N44", &TMainForm::colourClick);
    on("F11", &TMainForm::helpClick);
    on("N2", &TMainForm::aboutClick);
    connect(Item(QStringLiteral("EXITMENU")), &QAction::triggered, this, &QWidget::close);
}

// Searches the whole menu bar for an action by object name. The result is nullptr when no such
// name exists, and most callers use it without checking.
QAction *TMainForm::Item(const QString &name) const
{
    return menuBar()->findChild<QAction *>(name);
}

void TMainForm::buildToolBar()
{
    ToolBar1 = new QToolBar(Panel1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(28, 28));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    struct Button {
        const char *name, *caption, *hint, *item;
        QStyle::StandardPixmap icon;
    };
    const Button buttons[] = {
        {"ToolButton2", "收支管理", "单位收支资料管理", "N13", QStyle::SP_FileDialogDetailedView},
        {"ToolButton1", "单位收支台账录入编辑", "", "N17", QStyle::SP_FileDialogListView},
        {"ToolButton11", "统计报表", "单位收支数据统计报表", "N102", QStyle::SP_FileDialogContentsView},
        {"ToolButton9", "数据备份", "数据备份", "N3", QStyle::SP_DialogSaveButton},
        {"ToolButton3", "关闭系统", "关闭系统", "EXITMENU", QStyle::SP_DialogCloseButton},
    };
    // Each tool button does no work of its own. It forwards its click to the menu action named in
    // b.item, and it remembers that item in a property so UpdateCommands can mirror the action's
    // enabled state.
    for (const Button &b : buttons) {
        auto *tb = new QToolButton(ToolBar1);
        tb->setObjectName(QLatin1String(b.name));
        tb->setText(QString::fromUtf8(b.caption));
        tb->setToolTip(QString::fromUtf8(b.hint));
        tb->setIcon(style()->standardIcon(b.icon));
        tb->setIconSize(QSize(28, 28));
        tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tb->setAutoRaise(true);
        tb->setMinimumSize(62, 37);
        tb->setProperty("item", QLatin1String(b.item));
        QAction *item = Item(QLatin1String(b.item));
        connect(tb, &QToolButton::clicked, item, &QAction::trigger);
        ToolBar1->addWidget(tb);
        m_toolButtons << tb;
    }
}

// Panel1 stacks the tool bar above PanelMain, which takes all the extra height. PanelShow and
// PanelArchives are not in a layout; placePanels positions them by hand.
void TMainForm::buildShortcuts()
{
    PanelMain = new QWidget(Panel1);
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(ToolBar1);
    layout->addWidget(PanelMain, 1);

    PanelShow = new QFrame(PanelMain);
    PanelShow->setObjectName(QStringLiteral("PanelShow"));
    PanelShow->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelShow->setStyleSheet(QStringLiteral("QFrame#PanelShow{background:white;}"));
    PanelArchives = new QFrame(PanelShow);
    PanelArchives->setObjectName(QStringLiteral("PanelArchives"));
    PanelArchives->setStyleSheet(QStringLiteral("QFrame#PanelArchives{background:white;}"));

    struct Shortcut {
        const char *image, *text, *item;
        QStyle::StandardPixmap icon;
    };
    const Shortcut shortcuts[] = {
        {"Image17", "资金借贷记录录入编辑", "N13", QStyle::SP_FileDialogDetailedView},
        {"Image22", "资金借贷数据统计报表", "N102", QStyle::SP_FileDialogContentsView},
        {"Image20", "资金账号台账录入编辑", "N17", QStyle::SP_FileDialogListView},
        {"Image2", "资金账号录入编辑", "N27", QStyle::SP_DirIcon},
        {"Image4", "资金借贷科目录入编辑", "N14", QStyle::SP_FileDialogInfoView},
    };
    auto *grid = new QGridLayout(PanelArchives);
    grid->setSpacing(24);
    // Stretching rows 0 and 4 centres the shortcut rows (1 to 3) vertically.
    grid->setRowStretch(0, 1);
    grid->setRowStretch(4, 1);
    auto textLabel = [this](const QString &name, const char *text, const char *item) {
        auto *l = new QLabel(QString::fromUtf8(text), PanelArchives);
        l->setObjectName(name);
        l->setToolTip(QStringLiteral("用鼠标左键双击文字"));
        l->setStyleSheet(QStringLiteral("color:#0000ff; font-size:11pt;"));
        l->setAlignment(Qt::AlignCenter);
        l->setProperty("item", QLatin1String(item));
        // Both the pictures and the text labels carry an "item" property and route double-clicks
        // through this form's eventFilter.
        l->installEventFilter(this);
        return l;
    };
    int index = 0;
    for (const Shortcut &s : shortcuts) {
        auto *image = new QLabel(PanelArchives);
        image->setObjectName(QLatin1String(s.image));
        image->setPixmap(style()->standardIcon(s.icon).pixmap(48, 48));
        image->setAlignment(Qt::AlignCenter);
        image->setToolTip(QStringLiteral("用鼠标左键双击图标"));
        image->setProperty("item", QLatin1String(s.item));
        image->installEventFilter(this);
        auto *cell = new QVBoxLayout;
        cell->setSpacing(6);
        cell->addWidget(image);
        cell->addWidget(textLabel(QStringLiteral("Label_") + QLatin1String(s.image), s.text,
                                  s.item));
        // Three shortcuts per row, starting at row 1. For five shortcuts, indexes 0 to 2 land in
        // row 1, columns 0 to 2, and indexes 3 and 4 land in row 2, columns 0 and 1. The two extra
        // text labels fill row 3.
        grid->addLayout(cell, 1 + index / 3, index % 3);
        ++index;
    }
    grid->addWidget(textLabel(QStringLiteral("Label4"), "单位部门资料录入编辑", "N26"), 3, 0);
    grid->addWidget(textLabel(QStringLiteral("Label6"), "单位员工资料录入编辑", "N11"), 3, 1);
}

void TMainForm::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("OrbStatusBar"));
    setStatusBar(bar);
    StatusPanel0 = new QLabel(QStringLiteral("ORBSOFTWARE  Orb出纳记账管理系统"), bar);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel1 = new QLabel(DateLine(), bar);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    // Falls back to a width of 1024 when there is no primary screen.
    int width = 1024;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        width = screen->geometry().width();
    // The first panel takes three fifths of the screen width, but always leaves 120 pixels. At
    // width 1024: lround(614.4) = 614, min(614, 904) = 614.
    const int first = int(std::lround(width / 5.0 * 3));
    for (QLabel *l : {StatusPanel0, StatusPanel1})
        l->setAlignment(Qt::AlignCenter);
    StatusPanel0->setMinimumWidth(std::min(first, width - 120));
    bar->addWidget(StatusPanel0, 3);
    bar->addWidget(StatusPanel1, 2);
}

void TMainForm::applyStoredLook()
{
    // An empty result means no picture is stored or the stored file is gone, so the picture label
    // stays hidden. lower() keeps the picture beneath the tool bar and the panels inside Panel1.
    const QString picture = OrbMain->ReadImageFile();
    if (!picture.isEmpty()) {
        Image1->setPixmap(QPixmap(picture));
        Image1->show();
        Image1->lower();
    }
    // The colour is stored as a decimal number in the program's own colour encoding. An empty
    // entry falls back to kMainColor.
    const QString colour = ReadRegistryInteger(QStringLiteral("OrbCashierColor"));
    setPanelColour(FromTColor(colour.isEmpty() ? kMainColor : colour.toUInt()));
}

void TMainForm::setPanelColour(const QColor &colour)
{
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, colour);
    Panel1->setPalette(p);
}

// Checks are made in order: window commands first, where user management needs a system user and
// an empty group always passes. Then come the system programs under the system-management group,
// then the system-user-only items. Any other item is allowed.
bool TMainForm::UserMay(const QString &item) const
{
    if (const MenuWindowCommand *c = FindCommand(item)) {
        if (item == QLatin1String("USERMENU"))
            return LogonSysUser;
        return !*c->group
               || MayBrowse(QString::fromUtf8(c->group), QString::fromUtf8(c->program),
                            LogonUserID);
    }
    if (const char *program = SystemProgramOf(item))
        return MayBrowse(kSystemGroup, QString::fromUtf8(program), LogonUserID);
    if (SystemUsersOnly(item))
        return LogonSysUser;
    return true;
}

// Uses the same lookup order as UserMay. For items with no program, the menu caption names the
// refused command.
QString TMainForm::NoRightTextOf(const QString &item) const
{
    if (const MenuWindowCommand *c = FindCommand(item))
        return NoRightText(QString::fromUtf8(c->program));
    if (const char *program = SystemProgramOf(item))
        return NoRightText(QString::fromUtf8(program));
    return NoRightText(Item(item)->text());
}

// A window command needs its window registered and the user's right. N6 needs its deletion window
// registered. Backup, restore and repair need their procedure registered. N19 and ledger checking
// depend on rights alone. Items not listed here keep whatever state they were built with.
void TMainForm::UpdateCommands()
{
    for (const MenuWindowCommand &c : kWindowCommands)
        Item(QLatin1String(c.item))
            ->setEnabled(FindWindowEntry(QLatin1String(c.window)) && UserMay(c.item));
    Item(QStringLiteral("N6"))->setEnabled(FindWindowEntry(QStringLiteral("DeleteDataForm"))
                                           && UserMay(QStringLiteral("N6")));
    for (const auto &p : kProcedureItems)
        Item(QLatin1String(p[0]))
            ->setEnabled(bool(FindProcedure(QLatin1String(p[1]))) && UserMay(p[0]));
    for (const char *item : {"N19", "CHECKLEDGERSMENU"})
        Item(QLatin1String(item))->setEnabled(UserMay(QLatin1String(item)));
    // Each tool button copies the enabled state of the action it triggers. This must run last,
    // after those actions are updated.
    for (QToolButton *tb : m_toolButtons)
        tb->setEnabled(Item(tb->property("item").toString())->isEnabled());
}

void TMainForm::TimerTimer()
{
    StatusPanel1->setText(DateLine());
}

// The title is rebuilt on every show, because CompanyTitle is prefixed here and may only be known
// after logon.
void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    setWindowTitle(CompanyTitle + kApplicationTitle);
    TimerTimer();
    Timer->start();
    placePanels();
    // The logon has decided who is at work: what he may use is enabled.
    UpdateCommands();
    // Everything above runs on every show. Below this point runs only on the first show. The
    // backup offer is queued with a zero delay so that it runs from the event loop after the
    // window has appeared.
    if (m_shown)
        return;
    m_shown = true;
    // Only a user who may back up is offered a backup.
    if (!SkipAutoBackupOffer && UserMay(QStringLiteral("N3")))
        if (ProcedureFn offer = FindProcedure(QStringLiteral("AutoBackupOffer")))
            QTimer::singleShot(0, this, [this, offer] { Guarded([&] { offer(this); }); });
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Image1->setGeometry(Panel1->contentsRect());
    placePanels();
}

void TMainForm::placePanels()
{
    // PanelShow leaves a 20-pixel gap on the left and top, and a 20-pixel gap at the bottom. Both
    // sizes are clamped at zero for tiny windows.
    PanelShow->setGeometry(0, 20, std::max(0, PanelMain->width() - 20),
                           std::max(0, PanelMain->height() - 40));
    // The shortcut panel is 800 × 580 where it fits, centred.
    const int w = std::min(800, PanelShow->width() - 4);
    const int h = std::min(580, PanelShow->height() - 4);
    // Example: with PanelMain at 900 × 700, PanelShow is 880 × 660. Then w = min(800, 876) = 800,
    // h = min(580, 656) = 580, and the panel is placed at lround(40.0), lround(40.0) = (40, 40).
    PanelArchives->setGeometry(int(std::lround((PanelShow->width() - w) / 2.0)),
                               int(std::lround((PanelShow->height() - h) / 2.0)), w, h);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only left double-clicks on widgets that carry an "item" property are handled. Everything
    // else goes to the base filter.
    if (event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const QString item = watched->property("item").toString();
        if (QAction *a = item.isEmpty() ? nullptr : Item(item)) {
            // The state is refreshed first, so the decision uses current rights and registrations
            // rather than the last menu opening.
            UpdateCommands();
            if (a->isEnabled())
                a->trigger();
            else if (!UserMay(item))
                ShowWarning(NoRightTextOf(item));
            else
                ShowWarning(QStringLiteral("请先关闭打开的其它窗口"));
            // The event is consumed whether the command ran or a warning was shown.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Items that are not in the window table do nothing. The right check is deferred to OpenChild,
// which calls it only when it has to create the window; an already open window is raised without a
// check.
void TMainForm::openBusinessWindow(const QString &item)
{
    const MenuWindowCommand *c = FindCommand(item);
    if (!c)
        return;
    const QString program = QString::fromUtf8(c->program);
    const QString group = QString::fromUtf8(c->group);
    // If the group is empty and the item is not USERMENU, allowed stays empty, and OpenChild then
    // opens the window without any right check.
    TOrbMain::RightCheck allowed;
    if (item == QLatin1String("USERMENU")) {
        allowed = [program] {
            if (!LogonSysUser)
                ShowWarning(NoRightText(program));
            return LogonSysUser;
        };
    } else if (!group.isEmpty()) {
        allowed = [this, group, program] {
            if (OrbMain->HasRight(group, program, LogonUserID))
                return true;
            ShowWarning(NoRightText(program));
            return false;
        };
    }
    QAction *action = Item(item);
    // The open-windows entry re-triggers this same action. That path comes back here, and
    // ActivateChild raises the existing window.
    OrbMain->OpenChild(QString::fromUtf8(c->window), action->text(),
                       [action] { action->trigger(); }, allowed);
}

// The right is checked again here even though UpdateCommands gates the menu item, because the slot
// can be reached while the action is enabled. If no Backup procedure is registered, nothing
// happens.
void TMainForm::backupClick()
{
    if (!OrbMain->HasRight(QStringLiteral("系统管理"), QStringLiteral("数据备份"), LogonUserID)) {
        ShowWarning(NoRightText(QStringLiteral("数据备份")));
        return;
    }
    if (ProcedureFn run = FindProcedure(QStringLiteral("Backup")))
        run(this);
}

// Only a system user may restore. The procedure runs only if it is registered.
void TMainForm::restoreClick()
{
    if (!LogonSysUser) {
        ShowWarning(QStringLiteral("只有系统管理员才能有恢复数据库的权限"));
        return;
    }
    if (ProcedureFn run = FindProcedure(QStringLiteral("Restore")))
        run(this);
}

void TMainForm::deleteDataClick()
{
    const QString name = QStringLiteral("DeleteDataForm");
    // The deletion window must be the only child. With other children open and no exclusive
    // window, it refuses. If the deletion window already holds Exclusive, control falls through to
    // ActivateChild, which raises it.
    if (OrbMain->ChildCount() > 0 && !OrbMain->Exclusive) {
        ShowWarning(kCloseOthersText);
        return;
    }
    if (OrbMain->ActivateChild(name))
        return;
    const QString program = QStringLiteral("过时数据删除");
    // The right is checked only when a new window would be opened, never for raising an existing
    // one.
    if (!OrbMain->HasRight(QStringLiteral("系统管理"), program, LogonUserID)) {
        ShowWarning(NoRightText(program));
        return;
    }
    OrbMain->Exclusive = false;   // a stale deletion window left it set
    QAction *action = Item(QStringLiteral("N6"));
    // OpenChild refuses while Exclusive is set, so the flag is cleared just before and set again
    // only when the window really opened. onCloseMessage clears it when any child closes.
    if (OrbMain->OpenChild(name, action->text(), [action] { action->trigger(); }, nullptr))
        OrbMain->Exclusive = true;
}

void TMainForm::repairClick()
{
    // Uses the same exclusivity rule as deleteDataClick. Then only a system user may run the
    // repair procedure.
    if (OrbMain->ChildCount() > 0 && !OrbMain->Exclusive) {
        ShowWarning(kCloseOthersText);
        return;
    }
    if (!LogonSysUser) {
        ShowWarning(NoRightText(QStringLiteral("数据修复")));
        return;
    }
    if (ProcedureFn run = FindProcedure(QStringLiteral("DataRebuild")))
        run(this);
}

// Recomputes the day and month ledgers from the verified journal and shows
// every difference, so the cashier knows whether the books are sound.
void TMainForm::checkLedgersClick()
{
    if (!LogonSysUser) {
        ShowWarning(NoRightText(QStringLiteral("台账数据核对")));
        return;
    }
    // The progress display runs while CheckLedgers reports each step as done out of total. The
    // maximum is set on every callback, so a total that changes mid-run is followed.
    TOrbThread progress;
    progress.Caption = QStringLiteral("正在核对台账数据，请稍候.....");
    progress.Kind = crFind;
    progress.ShowBar1 = true;
    progress.Start();
    QList<LedgerDifference> differences;
    try {
        differences = CheckLedgers([&](int done, int total) {
            progress.SetMax1(total);
            progress.SetPosition1(done);
        });
    } catch (...) {
        // The progress display is stopped before the exception is rethrown. Without this it would
        // stay up after a failed check.
        progress.Stop();
        throw;
    }
    progress.Stop();
    // No differences means the ledgers agree, and a single message says so. Otherwise a header
    // with the count is followed by one line per difference, shown in the error form with a
    // default file name for saving.
    if (differences.isEmpty()) {
        ShowWarning(QStringLiteral("台账数据核对完毕，日台账和月台账与已审核的借贷记录完全一致"));
        return;
    }
    TErrorMsgForm form(this);
    QStringList lines{QStringLiteral("台账数据核对发现 %1 处差异：").arg(differences.size())};
    for (const LedgerDifference &d : differences)
        lines << d.text();
    form.Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    form.FileName = QStringLiteral("台账核对结果.txt");
    RunModal(&form);
}

void TMainForm::numberingClick()
{
    if (!LogonSysUser) {
        ShowWarning(QStringLiteral("只有系统管理员才能有设置修改编号方式的权限"));
        return;
    }
    // Unlike deletion and repair, this has no exclusive-window exception: any open child blocks
    // it.
    if (OrbMain->ChildCount() > 0) {
        ShowWarning(kCloseOthersText);
        return;
    }
    TSetAutoIDForm form(this);
    RunModal(&form);
}

void TMainForm::imeClick()
{
    TSelectImesForm form(this);
    if (RunModal(&form) != QDialog::Accepted)
        return;
    // The chosen name is kept in ImeName for this session and written to settings so it persists.
    ImeName = form.OrbComboBox1->currentText();
    WriteRegistryText(QStringLiteral("OrbCashierImes"), ImeName);
}

void TMainForm::pictureClick()
{
    const int way = ChooseOneOfTwo(this, QStringLiteral("操作选择窗口"),
                                   QStringLiteral("设置新的窗口背景图像"),
                                   QStringLiteral("清除窗口背景图像"));
    // A result of 0 cancels, and 2 clears the stored picture. Any other value goes on to choose a
    // new file.
    if (way == 0)
        return;
    if (way == 2) {
        OrbMain->ClearImageFile();
        Image1->hide();
        return;
    }
    // An empty name means the choice was cancelled, the file did not exist, or no picture key is
    // configured. ChooseImageFile has already stored the new path.
    const QString file = OrbMain->ChooseImageFile();
    if (file.isEmpty())
        return;
    Image1->setPixmap(QPixmap(file));
    Image1->setGeometry(Panel1->contentsRect());
    Image1->show();
    Image1->lower();
    update();
}

void TMainForm::colourClick()
{
    QColorDialog dialog(Panel1->palette().color(QPalette::Window), this);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    if (RunModal(&dialog) != QDialog::Accepted)
        return;
    // The warning comes first, then the colour is applied and stored. The stored number is read
    // back at the next start by applyStoredLook.
    ShowWarning(QStringLiteral("如果有主窗口图像，只有在\"改变主窗口图像\"菜单里清除窗口背景图像，"
                               "才能看到主窗口颜色"));
    const QColor colour = dialog.currentColor();
    setPanelColour(colour);
    WriteRegistryText(QStringLiteral("OrbCashierColor"), QString::number(ToTColor(colour)));
}

// The main window's page is the contents.
void TMainForm::helpClick()
{
    ShowHelpFor(this, HelpDir());
}

void TMainForm::aboutClick()
{
    TAboutForm about(this);
    RunModal(&about);
}

} // namespace Orb
