/*
 * The journal window: a money-type tree on the left, and on the right the find caption over a
 * stack holding the grid and a busy panel. The tree sets m_code, m_name and m_level, runFind sets
 * m_find and m_order, and readList builds the statement from the layout's select, the find
 * condition, the type subtree condition and the order. A reload is skipped while the query is open
 * on the code already loaded, so clearing m_loaded forces one. The constructor reads the layout
 * and numbering, while FirstShow installs the record rules, runs the first find and only then lets
 * the list load.
 */
#include "cashier/MoneyIntoOutForm.h"

#include "cashier/CashierWindows.h"
#include "cashier/ClosedDays.h"
#include "cashier/CodeTree.h"
#include "cashier/EditIntoOutMoneyForm.h"
#include "cashier/JournalSteps.h"
#include "cashier/MoneyTypes.h"
#include "cashier/Posting.h"
#include "cashier/SelectMoneyTypeForm.h"
#include "cashier/SetIntoOutMoneyFieldForm.h"
#include "cashier/StatusColors.h"
#include "components/OrbDataSource.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "components/OrbTreeView.h"
#include "forms/OpenerRights.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/Money.h"
#include "data/OrbFun.h"
#include "forms/ChoiceLookups.h"
#include "forms/Orb3DLabel.h"
#include "forms/OrbFindForm.h"

#include <QBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QTableView>
#include <QToolButton>
#include <optional>

namespace Orb {

namespace {

// Date then id, used whenever no other order has been chosen.
const QString kOrderByDate = QStringLiteral(" ORDER BY MONEY_DATE,MONEY_ID");
const QString kFindTitle = QStringLiteral("查找条件：");

} // namespace

TMoneyIntoOutForm::TMoneyIntoOutForm(QWidget *owner) : TOrbDForm(owner), m_code(kTreeRoot)
{
    setObjectName(QStringLiteral("MoneyIntoOutForm"));
    setWindowTitle(QStringLiteral("资金借贷记录管理窗口"));
    ComposeName = QStringLiteral("出纳记账管理");
    ProgramName = QStringLiteral("资金借贷记录录入编辑");
    FitToMainWindow(this, owner);

    // The tool bar: no save or cancel (entries are edited in the editor),
    // "设 置" opens the field layout and a close button of its own.
    button_save->hide();
    button_cancel->hide();
    for (QToolButton *b : {button_First, button_Prior, button_next, button_Last})
        b->show();
    button_check->setText(QStringLiteral("审核"));
    button_close->setText(QStringLiteral("设 置"));
    // Disconnecting this form's connections from the old close button leaves it to open the
    // settings alone; the new F12 button takes over closing.
    button_close->disconnect(this);
    button_closeNew = new QToolButton(ToolBar1);
    button_closeNew->setObjectName(QStringLiteral("button_closeNew"));
    button_closeNew->setText(QStringLiteral("关闭F12"));
    button_closeNew->setFocusPolicy(Qt::NoFocus);
    button_closeNew->setAutoRaise(true);
    button_closeNew->setMinimumSize(52, 24);
    auto *bar = static_cast<QHBoxLayout *>(ToolBar1->layout());
    bar->insertWidget(bar->indexOf(button_close) + 1, button_closeNew);
    BindKey(Qt::Key_F12, button_closeNew);
    connect(button_closeNew, &QToolButton::clicked, this, [this] { close(); });
    connect(button_close, &QToolButton::clicked, this,
            [this] { Guarded([this] { settingsClick(); }, this); });

    OrbTreeView = MakeCodeTreeView(Panel1, 180);
    Orb3DLabel1 = MakeFindLabel(Panel1);
    DBGrid1 = new TOrbNDBGrid(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    PanelShow = new QLabel(QStringLiteral("正在处理数据......"), Panel1);
    PanelShow->setObjectName(QStringLiteral("PanelShow"));
    PanelShow->setAlignment(Qt::AlignCenter);
    // settingsClick shows the busy panel while the layout is rebuilt and reloaded, then switches
    // back to the grid.
    m_stack = new QStackedLayout;
    m_stack->addWidget(DBGrid1);
    m_stack->addWidget(PanelShow);
    auto *right = new QVBoxLayout;
    right->addWidget(Orb3DLabel1);
    right->addLayout(m_stack, 1);
    auto *split = new QHBoxLayout(Panel1);
    split->setContentsMargins(2, 2, 2, 2);
    split->addWidget(OrbTreeView);
    split->addLayout(right, 1);

    Query->setTableName(QStringLiteral("ORB_INTO_OUT_MONEY_TABLE"));
    Query->ActiveStatus = true;
    DS->BrowseColor = QColor(0x80, 0, 0);
    DBGrid1->setDataSource(DS);
    DBGrid1->Layout.FormName = QStringLiteral("MoneyIntoOutForm");
    DBGrid1->Layout.LayoutTable = QStringLiteral("SYS_MONEY_INTO_OUT_TABLE");
    PaintUnverifiedRows(DBGrid1, Query, palette());
    connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([this] { openEditor(TEditIntoOutMoneyForm::Edit); }, this); });
    connect(DBGrid1, &TOrbNDBGrid::rightButtonPressed, this,
            [this] { Guarded([this] { restoreDefaultLayout(); }, this); });

    // The fields are fetched through a lambda, so the dialog sees m_layout after applyLayout
    // replaces it.
    FindFormDialog = MakeJournalFindDialog(this, this, [this] { return m_layout.findFields; });

    // The default rows are seeded before the layout is read, so a new book starts with them. A
    // missing account field only warns, and the window still opens.
    SeedMoneyFields();
    if (!HasAccountField())
        ShowWarning(kAccountFieldMissing);
    m_numbering = ReadJournalNumbering();
    applyLayout();
    PrepareMoneyTypeTree(OrbTreeView, QStringLiteral("借贷科目"));
    OrbTreeView->OnChange = [this](TOrbTreeView *, QTreeWidgetItem *node) {
        Guarded([this, node] { nodeSelected(node); }, this);
    };
}

void TMoneyIntoOutForm::applyLayout()
{
    // The same field list goes to the query, the grid and the find dialog. It must be in place
    // before a query opens, since readList takes its select from m_layout.
    m_layout = BuildJournalLayout(ReadMoneyFields(), FinanceFormat);
    Query->SetFieldsData(m_layout.fields);
    DBGrid1->SetFieldsData(m_layout.fields);
    FindFormDialog->SetFieldsData(m_layout.findFields);
}

void TMoneyIntoOutForm::installRecordRules()
{
    // openEditor calls this again when the editor closes, since the editor works on this same
    // Query.
    Query->SetCheckData(JournalChecks(m_numbering.scope));
    Query->SetInsertData(JournalInsertData(m_numbering.automatic));
    Query->SetEditData(JournalEditData());
    GuardJournalWrites(Query);
    // 余额 is computed by the list's statement, not stored: a saved row
    // shows its own at once instead of the figure it had before, and the
    // footers move by it instead of summing the whole selection again.
    DBGrid1->RowComputedSums = {QStringLiteral("MONEY_SUM_NUMBER")};
    // The balance is worked out in cents: into 10.10 and out 3.30 give 1010 - 330 = 680 cents,
    // stored as 6.80. It is set only when the query has the column.
    Query->BeforePost = [](TOrbQuery *q) {
        const QString sum = QStringLiteral("MONEY_SUM_NUMBER");
        if (q->hasField(sum))
            q->setValue(sum, CentsToDouble(CentsOf(q->value("MONEY_INTO_NUMBER").toDouble())
                                           - CentsOf(q->value("MONEY_OUT_NUMBER").toDouble())));
    };
}

// Until m_listReady is set, readList returns at once, so selecting the root here does not load the
// list; it opens once, after the first find.
void TMoneyIntoOutForm::FirstShow()
{
    TOrbDForm::FirstShow();
    DBGrid1->Layout.UserID = LogonUserID;
    installRecordRules();
    button_close->setVisible(LogonSysUser);
    if (QTreeWidgetItem *root = BuildMoneyTypeRoot(OrbTreeView)) {
        OrbTreeView->loadChildren(root);
        OrbTreeView->setCurrentItem(root);
    }
    Guarded([this] { runFind(true); }, this);
    m_listReady = true;
    Guarded([this] { readList(); }, this);
}

namespace {

struct FoundPreset {
    QString condition;
    QString caption;
};
// A function-local static shared by every journal window, so a preset set before any window exists
// waits for the next first showing.
std::optional<FoundPreset> &Preset()
{
    static std::optional<FoundPreset> preset;
    return preset;
}

} // namespace

void TMoneyIntoOutForm::PresetFind(const QString &condition, const QString &caption)
{
    if (condition.isEmpty())
        Preset().reset();
    else
        Preset() = FoundPreset{condition, caption};
}

void TMoneyIntoOutForm::ShowFound(const QString &condition, const QString &caption)
{
    // A shown result always uses the date order, and clearing m_loaded makes readList reload even
    // when the type code has not changed.
    m_find = condition;
    m_order = kOrderByDate;
    Orb3DLabel1->setCaption(kFindTitle + caption);
    m_loaded.clear();
    readList();
}

// At the first showing a preset wins and is used up. Otherwise the find dialog runs; a later find
// clears the order so readList may ask for one again. If the dialog is cancelled at the first
// showing, the condition MONEY_ID ='MONEY_ID' is used, captioned 不显示资料. A later cancel returns
// before m_loaded is cleared, so the list is not reloaded.
void TMoneyIntoOutForm::runFind(bool atShowing)
{
    QString label;
    if (atShowing && Preset()) {
        m_find = Preset()->condition;
        m_order = kOrderByDate;
        Orb3DLabel1->setCaption(kFindTitle + Preset()->caption);
        Preset().reset();
    } else if (RunFind(FindFormDialog, this, m_find, label)) {
        Orb3DLabel1->setCaption(label);
        if (!atShowing)
            m_order.clear();
    } else if (atShowing) {
        m_find = QStringLiteral("MONEY_ID ='MONEY_ID'");
        m_order = kOrderByDate;
        Orb3DLabel1->setCaption(kFindTitle + QStringLiteral("不显示资料"));
    } else {
        return;
    }
    m_loaded.clear();
}

void TMoneyIntoOutForm::readList()
{
    if (!m_listReady || (Query->Active() && m_code == m_loaded))
        return;
    // The root means all types; any other node limits the list to the subtree condition built from
    // its code and depth.
    const QString type = m_code == kTreeRoot ? QString()
                                             : MoneyTypeSubtreeCondition(m_code, m_level);
    if (m_order.isEmpty() && m_layout.sortFields.size() >= 2)
        ChooseSortOrder(m_layout.sortCaptions, m_layout.sortFields, QString(), m_order,
                        QStringLiteral("排序方式选择"), this);
    if (m_order.isEmpty())
        m_order = kOrderByDate;
    Query->CloseQuery();
    Query->SQL = JournalStatement(m_layout.select, m_find, type) + m_order;
    // m_loaded is set before opening. If the open fails, the query stays inactive, so the next
    // readList tries again.
    m_loaded = m_code;
    DBGrid1->setEnabled(false);
    Query->OpenQuery();
    DBGrid1->setEnabled(true);
}

void TMoneyIntoOutForm::nodeSelected(QTreeWidgetItem *node)
{
    // With no node, the query is closed, so the next readList reloads even for the same code.
    if (!node) {
        m_code = kTreeRoot;
        Query->CloseQuery();
        return;
    }
    // A top-level node counts as the root. The level counts ancestors, so the grandchild of a top
    // node has level 2.
    m_code = node->parent() ? OrbTreeView->NodeCode(node) : kTreeRoot;
    m_name = node->text(0);
    m_level = 0;
    for (QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++m_level;
    readList();
}

void TMoneyIntoOutForm::openEditor(int mode)
{
    if (!Query->Active())
        return;
    // The type picker is created on first use, parented to this window, and reused by every later
    // editor.
    if (!m_typePicker)
        m_typePicker = new TSelectMoneyTypeForm(this);
    TEditIntoOutMoneyForm editor(this);
    GiveOpenerRights(&editor, this);
    editor.EditDataSet = Query;
    editor.StartMode = TEditIntoOutMoneyForm::Mode(mode);
    editor.MoneyTypeID = m_code;
    editor.MoneyTypeName = m_name;
    editor.Numbering = m_numbering;
    editor.TypePicker = m_typePicker;
    editor.PrintFields = m_layout.printFields;
    // The destructor reinstalls the rules when openEditor leaves, also when RunModal throws.
    struct Restore {
        TMoneyIntoOutForm *w;
        ~Restore() { w->installRecordRules(); }
    } restore{this};
    RunModal(&editor);
}

void TMoneyIntoOutForm::AddClick()
{
    openEditor(TEditIntoOutMoneyForm::Add);
}

void TMoneyIntoOutForm::EditClick()
{
    // Adding needs only an open query; editing also needs a current row.
    if (!Query->Active() || Query->IsEmpty()) {
        ShowWarning(QStringLiteral("没有资金借贷记录资料"));
        return;
    }
    openEditor(TEditIntoOutMoneyForm::Edit);
}

void TMoneyIntoOutForm::FindClick()
{
    runFind(false);
    readList();
}

void TMoneyIntoOutForm::PrintClick()
{
    if (Query->Active() && !Query->IsEmpty())
        PrintJournal(Query, m_layout.printFields, JournalPrint::List, this);
}

void TMoneyIntoOutForm::CheckClick()
{
    // The base class handling runs first; verification needs an open, non-empty query.
    TOrbDForm::CheckClick();
    if (!Query->Active() || Query->IsEmpty())
        return;
    VerifyCurrentEntry(Query, this);
}

void TMoneyIntoOutForm::settingsClick()
{
    TSetIntoOutMoneyFieldForm settings(this);
    RunModal(&settings);
    // Nothing is reset unless the dialog reports a change. Otherwise the saved grid layouts and
    // the rows of both layout tables are cleared before the new layout is built and the list
    // reloaded.
    if (!settings.Changed)
        return;
    m_stack->setCurrentWidget(PanelShow);
    Query->CloseQuery();
    DBGrid1->ClearLayoutForAll();
    ExecSql(QStringLiteral("DELETE FROM SYS_MONEY_INTO_OUT_TABLE"));
    ExecSql(QStringLiteral("DELETE FROM SYS_MONEY_INTO_OUT_QUERY_TABLE"));
    applyLayout();
    m_loaded.clear();
    readList();
    m_stack->setCurrentWidget(DBGrid1);
}

void TMoneyIntoOutForm::restoreDefaultLayout()
{
    // The list is reloaded only when the grid reports that it restored its default layout.
    if (!DBGrid1->RestoreDefaultLayout())
        return;
    m_loaded.clear();
    readList();
}

} // namespace Orb
