/*
 * Shows a per-account ledger of money balances in two modes, day and month, each with its own
 * query, grid, layout, find condition and find caption, all indexed by Index(mode). A tree of
 * account codes narrows the rows to the selected account, and the radio buttons switch mode.
 * readList reopens the shown mode's query, redraws the balance chart, then resizes the splitter so
 * the grid shows its balance column. FirstShow loads the tree and runs the find while m_opening
 * keeps readList idle, then reads once; editors, the entry list and the status dialog run modally
 * over the shown query.
 */
#include "cashier/IntoOutMoneyAccountForm.h"

#include "cashier/CashierPrint.h"
#include "cashier/CashierWindows.h"
#include "cashier/ClosedDays.h"
#include "cashier/CodeTree.h"
#include "cashier/JournalRules.h"
#include "cashier/JournalSteps.h"
#include "cashier/LedgerRowEditors.h"
#include "cashier/MoneyCharts.h"
#include "cashier/MoneyFieldLayout.h"
#include "cashier/MoneyTypes.h"
#include "rights/ActionRights.h"
#include "cashier/SelectShowIntoOutMoneyForm.h"
#include "cashier/SetAccountDateForm.h"
#include "cashier/StatusColors.h"
#include "components/OrbDataSource.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "components/OrbTreeView.h"
#include "forms/OpenerRights.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "forms/Orb3DLabel.h"
#include "forms/OrbFindForm.h"
#include "forms/SelectMonthForm.h"
#include "forms/SetStatusForm.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedLayout>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

namespace Orb {

namespace {

const QString kFindTitle = QStringLiteral("查找条件：");

// Day maps to 0 and month to 1, the index into m_layouts, m_find and m_label and the value kept in
// m_findLoaded.
int Index(LedgerMode mode)
{
    return mode == LedgerMode::Day ? 0 : 1;
}

TCodeTreeTable AccountTreeTable()
{
    return {QStringLiteral("ORB_MONEY_ACCOUNT_TABLE"), QStringLiteral("MONEY_ACCOUNT_ID"),
            QStringLiteral("MONEY_ACCOUNT_NAME"), 1};
}

// The journal's default layout with the ledger's captions of the two amounts.
void SeedLedgerMoneyFields()
{
    // The caption updates run only when SeedMoneyFields returns true; on false the table's
    // captions are left as they are.
    if (!SeedMoneyFields())
        return;
    ExecSql(QStringLiteral("UPDATE SYS_MONEY_FIELD_TABLE SET FIELD_DISPLAY_NAME = '借款金额' "
                           "WHERE FIELD_NAME = 'MONEY_INTO_NUMBER'"));
    ExecSql(QStringLiteral("UPDATE SYS_MONEY_FIELD_TABLE SET FIELD_DISPLAY_NAME = '贷款金额' "
                           "WHERE FIELD_NAME = 'MONEY_OUT_NUMBER'"));
}

} // namespace

// m_code starts at kTreeRoot, meaning no single account is selected.
TIntoOutMoneyAccountForm::TIntoOutMoneyAccountForm(QWidget *owner)
    : TOrbDForm(owner), m_code(kTreeRoot)
{
    setObjectName(QStringLiteral("IntoOutMoneyAccountForm"));
    setWindowTitle(QStringLiteral("资金账号台账管理窗口"));
    ComposeName = QStringLiteral("出纳记账管理");
    ProgramName = QStringLiteral("资金账号台账录入编辑");
    FitToMainWindow(this, owner);
    buildControls();

    QyMonth = new TOrbQuery(this);
    QyMonth->setObjectName(QStringLiteral("QyMonth"));
    QyMonth->addStatusEditValue(kStatusUnverified);
    QyMonth->SqlType = AppSqlType;
    DSMonth = new TOrbDataSource(this);
    DSMonth->setObjectName(QStringLiteral("DSMonth"));
    DSMonth->setDataSet(QyMonth);
    DSMonth->AutoEdit = false;
    DSMonth->ActiveColor = true;
    // Both layouts are built before prepareQuery, which hands each query and grid its layout's
    // fields.
    m_layouts[0] = BuildLedgerLayout(LedgerMode::Day, FinanceFormat);
    m_layouts[1] = BuildLedgerLayout(LedgerMode::Month, FinanceFormat);
    prepareQuery(Query, DBGrid1, DS, LedgerMode::Day);
    prepareQuery(QyMonth, DBGrid2, DSMonth, LedgerMode::Month);

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->setObjectName(QStringLiteral("FindFormDialog"));
    FindFormDialog->Settings.Caption = QStringLiteral("资金账号日台账");
    FindFormDialog->Settings.SqlType = urStandard;
    FindFormDialog->Settings.AllDataSQL = QStringLiteral("SELECT * FROM ORB_MONEY_DAY_TABLE");
    // Only the account-name field gets a picker; the other find fields are typed in.
    FindFormDialog->Settings.PopupWindow = [this](QString &value, QString &id, QString &field) {
        if (field == QLatin1String("MONEY_ACCOUNT_NAME"))
            PickEntryAccount(value, id, this);
    };
    // The dialog starts with the day fields, matching RadioButton3 being checked and m_findLoaded
    // set to 0.
    FindFormDialog->SetFieldsData(FindFields(LedgerMode::Day));
    m_findLoaded = 0;

    SeedLedgerMoneyFields();
    PrepareCodeTree(OrbTreeView, AccountTreeTable(), QStringLiteral("资金账号"));
    OrbTreeView->OnChange = [this](TOrbTreeView *, QTreeWidgetItem *node) {
        Guarded([this, node] { nodeSelected(node); }, this);
    };
}

void TIntoOutMoneyAccountForm::buildControls()
{
    // Rows are changed in modal editors, so the inline save and cancel buttons are hidden and
    // record navigation is shown.
    button_save->hide();
    button_cancel->hide();
    for (QToolButton *b : {button_First, button_Prior, button_next, button_Last})
        b->show();
    button_check->setText(QStringLiteral("审核"));
    Button_Other = new QToolButton(ToolBar1);
    Button_Other->setObjectName(QStringLiteral("Button_Other"));
    Button_Other->setText(QStringLiteral("设 置"));
    Button_Other->setFocusPolicy(Qt::NoFocus);
    Button_Other->setAutoRaise(true);
    Button_Other->setMinimumSize(52, 24);
    auto *bar = static_cast<QHBoxLayout *>(ToolBar1->layout());
    // Inserted just before the close button in the tool bar's layout.
    bar->insertWidget(bar->indexOf(button_close), Button_Other);
    connect(Button_Other, &QToolButton::clicked, this,
            [this] { Guarded([this] { settingsClick(); }, this); });

    OrbTreeView = MakeCodeTreeView(Panel1, 160);
    Orb3DLabel1 = MakeFindLabel(Panel1);
    RadioButton3 = new QRadioButton(QStringLiteral("资金账号日台账"), Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setChecked(true);
    RadioButton4 = new QRadioButton(QStringLiteral("资金账号月台账"), Panel1);
    RadioButton4->setObjectName(QStringLiteral("RadioButton4"));
    SpeedButton1 = new QToolButton(Panel1);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("资金借贷明细资料"));
    connect(RadioButton3, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Guarded([this] { setMode(LedgerMode::Day); }, this);
    });
    connect(RadioButton4, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Guarded([this] { setMode(LedgerMode::Month); }, this);
    });
    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { Guarded([this] { showEntries(); }, this); });

    DBGrid1 = new TOrbNDBGrid(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid2 = new TOrbNDBGrid(Panel1);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    PanelShow = new QLabel(QStringLiteral("正在处理数据......"), Panel1);
    PanelShow->setObjectName(QStringLiteral("PanelShow"));
    PanelShow->setAlignment(Qt::AlignCenter);
    BalanceChart = new TBalanceChart(Panel1);
    BalanceChart->setObjectName(QStringLiteral("BalanceChart"));
    // The chart gives way to the grid's columns first (see fitGridBesideChart).
    BalanceChart->setMinimumWidth(kChartLeast);

    // The stack holds both grids and the processing label; readList and setMode choose which page
    // shows.
    auto *grids = new QWidget(Panel1);
    m_stack = new QStackedLayout(grids);
    m_stack->addWidget(DBGrid1);
    m_stack->addWidget(DBGrid2);
    m_stack->addWidget(PanelShow);
    m_split = new QSplitter(Qt::Horizontal, Panel1);
    m_split->addWidget(grids);
    m_split->addWidget(BalanceChart);
    // With stretch factors 0 and 1, a window resize goes to the chart while the grid keeps its
    // width, and neither pane can be collapsed.
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setChildrenCollapsible(false);
    auto *modes = new QHBoxLayout;
    modes->addStretch();
    modes->addWidget(RadioButton3);
    modes->addSpacing(24);
    modes->addWidget(RadioButton4);
    modes->addSpacing(48);
    modes->addWidget(SpeedButton1);
    modes->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(Orb3DLabel1);
    right->addWidget(m_split, 1);
    right->addLayout(modes);
    auto *whole = new QHBoxLayout(Panel1);
    whole->setContentsMargins(2, 2, 2, 2);
    whole->addWidget(OrbTreeView);
    whole->addLayout(right, 1);
}

void TIntoOutMoneyAccountForm::prepareQuery(TOrbQuery *query, TOrbNDBGrid *grid,
                                            TOrbDataSource *source, LedgerMode mode)
{
    query->setTableName(LedgerColumnsOf(mode).table);
    query->SetFieldsData(m_layouts[Index(mode)].fields);
    // Before each post, the amounts are normalised according to the mode.
    query->BeforePost = [mode](TOrbQuery *q) { NormaliseLedgerAmounts(q, mode); };
    GuardLedgerWrites(query, mode);
    grid->setDataSource(source);
    grid->SetFieldsData(m_layouts[Index(mode)].fields);
    const LedgerColumns columns = LedgerColumnsOf(mode);
    grid->BalanceAccountField = QStringLiteral("MONEY_ACCOUNT_ID");
    grid->BalanceOrderField = columns.period;
    grid->BalanceFooters = {{columns.prior, false}, {columns.closing, true}};
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->Layout.FormName = mode == LedgerMode::Day ? QStringLiteral("IntoOutMoneyAccountForm1")
                                                    : QStringLiteral("IntoOutMoneyAccountForm2");
    grid->Layout.LayoutTable = QStringLiteral("SYS_INTO_OUT_ACCOUNT_TABLE");
    PaintUnverifiedRows(grid, query, palette());
    // A double-click opens the current row read-only.
    connect(grid->view(), &QAbstractItemView::doubleClicked, this, [this] {
        Guarded([this] { openEditor(TLedgerRowEditor::Browse); }, this);
    });
    // A right click restores the grid's default layout, and the list is re-read only when a
    // restore took place.
    connect(grid, &TOrbNDBGrid::rightButtonPressed, this, [this, grid] {
        Guarded(
            [this, grid] {
                if (grid->RestoreDefaultLayout())
                    readList();
            },
            this);
    });
    // Both data sources drive the tool bar; the shown mode's rows decide.
    source->ButtonAdd = button_add;
    source->ButtonEdit = button_edit;
    source->ButtonPrint = button_print;
    source->ButtonCheck = button_check;
    source->ButtonDelete = button_delete;
    source->ButtonFind = button_find;
    source->ButtonPrior = button_Prior;
    source->ButtonNext = button_next;
    source->ButtonFirst = button_First;
    source->ButtonLast = button_Last;
}

// The shown columns: the account's key and order stay out of the find dialog.
QList<TFieldsData> TIntoOutMoneyAccountForm::FindFields(LedgerMode mode) const
{
    QList<TFieldsData> out;
    for (const TFieldsData &f : *m_layouts[Index(mode)].fields)
        if (!f.Caption.isEmpty())
            out << f;
    return out;
}

TOrbQuery *TIntoOutMoneyAccountForm::CurrentQuery() const
{
    return m_mode == LedgerMode::Day ? Query : QyMonth;
}

TOrbNDBGrid *TIntoOutMoneyAccountForm::CurrentGrid() const
{
    return m_mode == LedgerMode::Day ? DBGrid1 : DBGrid2;
}

// True when the shown query is active and non-empty; Edit, Check, navigation, Print and the entry
// list all require this, while Add needs only an active query.
bool TIntoOutMoneyAccountForm::hasRows() const
{
    return CurrentQuery()->Active() && !CurrentQuery()->IsEmpty();
}

void TIntoOutMoneyAccountForm::FirstShow()
{
    TOrbDForm::FirstShow();
    // The grid keeps the room of its columns; the chart takes the rest.
    const int room = m_split->width();
    // Two thirds of the width go to the grid and the remainder to the chart, so no pixel is lost:
    // 1000 gives 666 and 334. fitGridBesideChart adjusts this on each read.
    m_split->setSizes({room * 2 / 3, room - room * 2 / 3});
    InitQuery(QyMonth);
    InitDataSource(DSMonth);
    // Each query gets its own insert defaults and checks, and both share the journal's edit data.
    for (LedgerMode mode : {LedgerMode::Day, LedgerMode::Month}) {
        TOrbQuery *q = mode == LedgerMode::Day ? Query : QyMonth;
        q->SetInsertData(LedgerInsertData(mode));
        q->SetEditData(JournalEditData());
        q->SetCheckData(LedgerChecks(mode));
    }
    DBGrid1->Layout.UserID = LogonUserID;
    DBGrid2->Layout.UserID = LogonUserID;
    // The settings button is shown only to the system user.
    Button_Other->setVisible(LogonSysUser);
    // Selecting the root fires the tree's change handler, but readList returns at once while
    // m_opening is set; it is cleared only after the find below, so the single read uses the
    // chosen condition.
    if (QTreeWidgetItem *root = BuildCodeTreeRoot(OrbTreeView, AccountTreeTable())) {
        OrbTreeView->loadChildren(root);
        OrbTreeView->setCurrentItem(root);
    }
    Guarded([this] { runFind(true); }, this);
    m_opening = false;
    Guarded([this] { readList(); }, this);
}

// The find dialog for the shown mode; false when it was closed.
bool TIntoOutMoneyAccountForm::runFind(bool atOpening)
{
    // Fields are reloaded into the shared dialog only when the mode differs from the one last
    // loaded.
    const int i = Index(m_mode);
    if (m_findLoaded != i) {
        FindFormDialog->SetFieldsData(FindFields(m_mode));
        m_findLoaded = i;
    }
    // A cancelled find outside opening keeps the old condition and returns false, so FindClick
    // does not re-read. At opening, the fallback condition compares the account column with its
    // own name as literal text and is captioned 不显示资料.
    if (!RunFind(FindFormDialog, this, m_find[i], m_label[i])) {
        if (!atOpening)
            return false;
        m_find[i] = QStringLiteral("A.MONEY_ACCOUNT_ID ='MONEY_ACCOUNT_ID'");
        m_label[i] = kFindTitle + QStringLiteral("不显示资料");
    }
    Orb3DLabel1->setCaption(m_label[i]);
    return true;
}

void TIntoOutMoneyAccountForm::readList()
{
    if (m_opening)
        return;
    const int i = Index(m_mode);
    TOrbQuery *q = CurrentQuery();
    TOrbNDBGrid *grid = CurrentGrid();
    q->CloseQuery();
    q->SQL = LedgerStatement(m_mode, m_find[i], m_code);
    // The grid is disabled while its query opens; afterwards the stack switches from any other
    // page back to this mode's grid.
    grid->setEnabled(false);
    q->OpenQuery();
    grid->setEnabled(true);
    m_stack->setCurrentWidget(grid);
    // The chart takes its new lines before the split moves: moved first, it
    // laid out the lines it was about to drop.
    refreshChart();
    fitGridBesideChart();
}

// The balances (本日结存, 本月结存) end the main columns: the grid widens to
// show them, down to the chart's least width; when that is not enough, the
// main columns narrow to what they hold. The columns after the balances
// (notes, who and when) are reached by scrolling. A grid the user made wider
// stays so.
void TIntoOutMoneyAccountForm::fitGridBesideChart()
{
    TOrbNDBGrid *grid = CurrentGrid();
    QTableView *view = grid->view();
    // Nothing is resized when the balance column is not found or the splitter has no size yet.
    const int closing = grid->columnOf(LedgerColumnsOf(m_mode).closing);
    const QList<int> sizes = m_split->sizes();
    const int room = sizes.value(0) + sizes.value(1);
    if (closing < 0 || room <= 0)
        return;
    QHeaderView *header = view->horizontalHeader();
    // A lambda because the sum changes once columns are narrowed below: the balance column's right
    // edge plus the row header, the vertical scrollbar's hint and both frame edges.
    const auto needed = [&] {
        return header->sectionPosition(closing) + header->sectionSize(closing)
               + view->verticalHeader()->width() + view->verticalScrollBar()->sizeHint().width()
               + 2 * view->frameWidth();
    };
    // A grid pane already wide enough, whether from an earlier fit or from the user, is left
    // untouched.
    if (sizes.value(0) >= needed())
        return;
    if (needed() > room - kChartLeast) {
        // What the rows shown need: by default the view measures a thousand
        // rows, each cell laid out, which took longer than reading them.
        const int precision = header->resizeContentsPrecision();
        header->setResizeContentsPrecision(0);
        // Only visible columns up to the balance one are narrowed, and only when their fit is
        // smaller than their present width; no column widens here.
        for (int c = 0; c <= closing; ++c) {
            if (view->isColumnHidden(c))
                continue;
            // Public on the base class. The footers are shown whole too.
            const int fit = std::max({static_cast<QAbstractItemView *>(view)->sizeHintForColumn(c),
                                      header->sectionSizeHint(c), grid->FooterWidthHint(c)});
            if (fit < header->sectionSize(c))
                view->setColumnWidth(c, fit);
        }
        // The saved precision is put back so other measurements of this header keep the view's
        // default.
        header->setResizeContentsPrecision(precision);
    }
    // E.g. with room 1000 and needed 700, the grid gets 700 and the chart 300 when 1000 −
    // kChartLeast is at least 700; otherwise the grid stops at 1000 − kChartLeast and its later
    // columns scroll.
    const int width = std::min(needed(), room - kChartLeast);
    m_split->setSizes({width, room - width});
}

void TIntoOutMoneyAccountForm::refreshChart()
{
    const bool day = m_mode == LedgerMode::Day;
    // At the tree root, the chart is titled for all accounts; otherwise it uses the selected
    // node's text.
    const QString who = m_code == kTreeRoot ? QStringLiteral("全部资金账号") : m_name;
    BalanceChart->SetLines(
        ReadBalanceLines(LedgerBalanceStatement(m_mode, m_find[Index(m_mode)], m_code), !day),
        who + (day ? QStringLiteral(" 本日结存") : QStringLiteral(" 本月结存")));
}

void TIntoOutMoneyAccountForm::setMode(LedgerMode mode)
{
    m_mode = mode;
    const QString label = m_label[Index(mode)];
    // A mode never searched has an empty label, so only the bare title is shown.
    Orb3DLabel1->setCaption(label.isEmpty() ? kFindTitle : label);
    m_stack->setCurrentWidget(CurrentGrid());
    readList();
}

void TIntoOutMoneyAccountForm::nodeSelected(QTreeWidgetItem *node)
{
    // With no node, the account filter resets to the root and Query is closed without a re-read.
    if (!node) {
        m_code = kTreeRoot;
        m_name.clear();
        Query->CloseQuery();
        return;
    }
    // The root node, which has no parent, selects all accounts and an empty name.
    m_code = node->parent() ? OrbTreeView->NodeCode(node) : kTreeRoot;
    m_name = node->parent() ? node->text(0) : QString();
    readList();
}

void TIntoOutMoneyAccountForm::openEditor(int mode)
{
    TOrbQuery *q = CurrentQuery();
    if (!q->Active())
        return;
    const bool browse = mode == TLedgerRowEditor::Browse;
    // Only one browse editor runs at a time; a double-click during one is ignored.
    if (browse && m_browsing)
        return;
    std::unique_ptr<TLedgerRowEditor> editor;
    if (m_mode == LedgerMode::Day) {
        editor = std::make_unique<TEditIntoOutMoneyDayForm>(this);
    } else {
        auto month = std::make_unique<TEditIntoOutMoneyMonthForm>(this);
        // The month picker is made once, owned by this form and shared by later month editors.
        if (!m_monthPicker)
            m_monthPicker = new TSelectMonthForm(this);
        month->MonthPicker = m_monthPicker;
        editor = std::move(month);
    }
    GiveOpenerRights(editor.get(), this);
    editor->EditDataSet = q;
    editor->StartMode = TLedgerRowEditor::Mode(mode);
    editor->AccountID = m_code;
    editor->AccountName = m_name;
    m_browsing = browse;
    button_add->setEnabled(false);
    // Restore's destructor runs whether RunModal returns or throws. It re-enables Add by the
    // user's rights, recomputes the footers and redraws the chart after whatever the editor
    // changed, and clears m_browsing only for a browse opening.
    struct Restore {
        TIntoOutMoneyAccountForm *w;
        bool browse;
        ~Restore()
        {
            if (browse)
                w->m_browsing = false;
            w->button_add->setEnabled(w->Rights.add);
            w->CurrentGrid()->computeFooters();
            w->refreshChart();
        }
    } restore{this, browse};
    RunModal(editor.get());
}

void TIntoOutMoneyAccountForm::AddClick()
{
    openEditor(TLedgerRowEditor::Add);
}

void TIntoOutMoneyAccountForm::EditClick()
{
    if (hasRows())
        openEditor(TLedgerRowEditor::Edit);
}

void TIntoOutMoneyAccountForm::DeleteClick()
{
    // The footers and the chart both show balances from the rows, so they are recomputed after the
    // delete.
    StandardDelete(CurrentQuery());
    CurrentGrid()->computeFooters();
    refreshChart();
}

void TIntoOutMoneyAccountForm::FindClick()
{
    if (runFind(false))
        readList();
}

void TIntoOutMoneyAccountForm::CheckClick()
{
    if (!hasRows())
        return;
    // The window's action flags are set to a check before the rights test and the status dialog.
    IsAdd = IsEdit = false;
    IsCheck = true;
    TOrbQuery *q = CurrentQuery();
    RequireRight(q, TAction::Verify);
    const QString current = q->text(QStringLiteral("STATUS"));
    TSetStatusForm form({kStatusUnverified, kStatusVerified}, current, this);
    // The status is written only when the dialog is accepted and the chosen status differs from
    // the current one.
    if (RunModal(&form) == QDialog::Accepted && form.Status() != current)
        q->SetRecordStatus(form.Status());
}

void TIntoOutMoneyAccountForm::FirstClick()
{
    if (hasRows())
        MoveFirst(CurrentQuery());
}

void TIntoOutMoneyAccountForm::PriorClick()
{
    if (hasRows())
        MovePrior(CurrentQuery());
}

void TIntoOutMoneyAccountForm::NextClick()
{
    if (hasRows())
        MoveNext(CurrentQuery());
}

void TIntoOutMoneyAccountForm::LastClick()
{
    if (hasRows())
        MoveLast(CurrentQuery());
}

void TIntoOutMoneyAccountForm::PrintClick()
{
    if (!hasRows())
        return;
    const bool day = m_mode == LedgerMode::Day;
    const LedgerLayout &layout = m_layouts[Index(m_mode)];
    TPrintTableRequest r;
    r.Caption = day ? QStringLiteral("设置资金账号日台账(报表模板)")
                    : QStringLiteral("设置资金账号月台账(报表模板)");
    r.GroupKey = day ? QStringLiteral("IntoOutMoneyAccountForm1")
                     : QStringLiteral("IntoOutMoneyAccountForm2");
    // The same field set serves as both master and detail.
    r.MasterFields = PrintFieldsOf(layout.printFields, QStringLiteral("D"), true);
    r.DetailFields = r.MasterFields;
    // The path names the shown query by this form's object name and the query's own.
    r.DataSetPaths = {day ? QStringLiteral("M,IntoOutMoneyAccountForm.Query")
                          : QStringLiteral("M,IntoOutMoneyAccountForm.QyMonth")};
    r.ExcelName = day ? QStringLiteral("资金账号日台账") : QStringLiteral("资金账号月台账");
    r.ExcelFields = layout.printFields;
    // The balance chart is painted into the printed report through this callback.
    r.Chart = [this](QPainter &painter, const QRectF &area) { BalanceChart->Paint(painter, area); };
    r.ChartTitle = day ? QStringLiteral("资金账号日台账结存图") : QStringLiteral("资金账号月台账结存图");
    PrintQueries(r, {{QStringLiteral("M"), CurrentQuery()}}, CurrentQuery(), this);
}

void TIntoOutMoneyAccountForm::showEntries()
{
    if (!hasRows())
        return;
    // Disabled while the list runs modally, so a second list cannot be opened from this button.
    SpeedButton1->setEnabled(false);
    TSelectShowIntoOutMoneyAccountForm list(this);
    GiveOpenerRights(&list, this);
    list.Source = CurrentQuery();
    list.Mode = m_mode;
    list.SourcePrintFields = m_layouts[Index(m_mode)].printFields;
    RunModal(&list);
    SpeedButton1->setEnabled(true);
}

void TIntoOutMoneyAccountForm::settingsClick()
{
    TSetAccountDateForm settings(this);
    RunModal(&settings);
}

} // namespace Orb
