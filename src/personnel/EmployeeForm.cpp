/*
 * Runs the employee list window. The department tree on the left selects which department's
 * subtree the grid shows, and the column, find and print layouts come from the employee field
 * table. Adding, editing and browsing happen in TEditEmployeeForm on this same Query, and the
 * form's own record rules are reinstalled each time the editor closes. Deleting an employee
 * removes its document and picture rows in one transaction, and their contents afterwards. Other
 * actions move an employee to another department, print, change the field settings, and open the
 * employee's documents or pictures.
 */
#include "personnel/EmployeeForm.h"

#include "cashier/MoneyTypes.h"
#include "components/OrbDataSource.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "components/OrbTreeView.h"
#include "forms/OpenerRights.h"
#include "rights/ActionRights.h"
#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "data/Settings.h"
#include "forms/ChoiceLookups.h"
#include "forms/Orb3DLabel.h"
#include "forms/OrbFindForm.h"
#include "forms/QueryDataSet.h"
#include "forms/TextFieldLookups.h"
#include "personnel/DeptTree.h"
#include "personnel/EditEmployeeForm.h"
#include "personnel/EmployeeFields.h"
#include "personnel/EmployeeFileForms.h"
#include "personnel/PickDepartment.h"
#include "personnel/SetEmployeeFieldForm.h"
#include "report/PrintTable.h"
#include "report/QueryReportDataSet.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QToolButton>

namespace Orb {

namespace {

const QString kFindTitle = QStringLiteral("查找条件：");

} // namespace

TEmployeeForm::TEmployeeForm(QWidget *owner) : TOrbDForm(owner), m_code(kTreeRoot)
{
    setObjectName(QStringLiteral("EmployeeForm"));
    setWindowTitle(QStringLiteral("员工资料录入编辑窗口"));
    ComposeName = QStringLiteral("基本数据录入编辑");
    ProgramName = QStringLiteral("单位员工资料录入编辑");
    // The size is fixed to the owner, less margins, or to 1000 by 640 without an owner.
    const QSize size = owner ? QSize(owner->width() - 10, owner->height() - 35) : QSize(1000, 640);
    setMinimumSize(size);
    setMaximumSize(size);
    resize(size);

    // Records are edited in the editor, not in the grid.
    button_save->hide();
    button_cancel->hide();
    for (QToolButton *b : {button_First, button_Prior, button_next, button_Last})
        b->show();
    // 移动 changes the record: it follows the edit right, not the verify right.
    button_check->setText(QStringLiteral("移动"));
    button_check->show();
    // Detaches the check button from the data source, so that FirstShow can enable it from the
    // edit right.
    DS->ButtonCheck = nullptr;
    Button_Other->setText(QStringLiteral("设 置"));
    connect(Button_Other, &QToolButton::clicked, this,
            [this] { Guarded([this] { settingsClick(); }, this); });

    OrbTreeView = new TOrbTreeView(Panel1);
    OrbTreeView->setObjectName(QStringLiteral("OrbTreeView"));
    OrbTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OrbTreeView->setFixedWidth(180);
    Orb3DLabel1 = new TOrb3DLabel(Panel1);
    Orb3DLabel1->setObjectName(QStringLiteral("Orb3DLabel1"));
    Orb3DLabel1->AutoSize = false;
    Orb3DLabel1->setAlignment(Qt::AlignCenter);
    Orb3DLabel1->setCaption(kFindTitle);
    DBGrid1 = new TOrbNDBGrid(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    PanelShow = new QLabel(QStringLiteral("正在处理数据......"), Panel1);
    PanelShow->setObjectName(QStringLiteral("PanelShow"));
    PanelShow->setAlignment(Qt::AlignCenter);
    // The stack swaps the grid for the "processing" label while settingsClick rebuilds the
    // columns.
    m_stack = new QStackedLayout;
    m_stack->addWidget(DBGrid1);
    m_stack->addWidget(PanelShow);
    SpeedButton2 = new QPushButton(QStringLiteral("相关电子文档资料"), Panel1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton3 = new QPushButton(QStringLiteral("相关图片资料"), Panel1);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    for (QPushButton *b : {SpeedButton2, SpeedButton3}) {
        b->setFlat(true);
        b->setAutoDefault(false);
    }
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(SpeedButton2);
    bottom->addWidget(SpeedButton3);
    bottom->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(Orb3DLabel1);
    right->addLayout(m_stack, 1);
    right->addLayout(bottom);
    auto *split = new QHBoxLayout(Panel1);
    split->setContentsMargins(2, 2, 2, 2);
    split->addWidget(OrbTreeView);
    split->addLayout(right, 1);
    connect(SpeedButton2, &QPushButton::clicked, this,
            [this] { Guarded([this] { filesClick(false); }, this); });
    connect(SpeedButton3, &QPushButton::clicked, this,
            [this] { Guarded([this] { filesClick(true); }, this); });

    Query->setTableName(QStringLiteral("ORB_EMPLOYEE_TABLE"));
    DBGrid1->setDataSource(DS);
    DBGrid1->Layout.FormName = QStringLiteral("EmployeeForm");
    DBGrid1->Layout.LayoutTable = QStringLiteral("SYS_EMPLOYEE_DBGRID_TABLE");
    connect(DBGrid1->view(), &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([this] { doubleClicked(); }, this); });

    FindFormDialog = new TFindFormDialog(this);
    FindFormDialog->setObjectName(QStringLiteral("FindFormDialog"));
    FindFormDialog->Settings.Caption = QStringLiteral("员工资料");
    FindFormDialog->Settings.SqlType = urStandard;
    FindFormDialog->Settings.AllDataSQL = QStringLiteral("SELECT * FROM ORB_EMPLOYEE_TABLE");
    FindFormDialog->Settings.PopupWindow = [this](QString &value, QString &id, QString &field) {
        findPopup(value, id, field);
    };

    // The default field rows must exist before applyLayout reads them.
    SeedEmployeeFields();
    // Whether new employees get a generated number. It is passed to both the insert rules and the
    // editor.
    m_autoNumber = IsSettingOn(QStringLiteral("员工编号"));
    applyLayout();
    PrepareCodeTree(OrbTreeView, DeptTreeTable(), CompanyTitle);
    OrbTreeView->OnChange = [this](TOrbTreeView *, QTreeWidgetItem *node) {
        Guarded([this, node] { nodeSelected(node); }, this);
    };
}

void TEmployeeForm::applyLayout()
{
    // One read of the field table drives the query columns, grid columns, find fields, sort
    // choices and print fields, so all of them stay in step.
    m_layout = BuildEmployeeLayout(ReadEmployeeFields());
    Query->SetFieldsData(m_layout.fields);
    DBGrid1->SetFieldsData(m_layout.fields);
    FindFormDialog->SetFieldsData(m_layout.findFields);
}

void TEmployeeForm::installRecordRules()
{
    RefreshWorkDate();
    Query->SetCheckData(EmployeeChecks());
    Query->SetInsertData(EmployeeInsertData(m_autoNumber));
    Query->SetEditData(EmployeeEditData());
}

void TEmployeeForm::FirstShow()
{
    TOrbDForm::FirstShow();
    DBGrid1->Layout.UserID = LogonUserID;
    installRecordRules();
    button_check->setEnabled(ActionAllowed(Rights, TAction::Edit));
    Button_Other->setVisible(LogonSysUser);
    // Setting the root as current fires nodeSelected. readList does nothing there because
    // m_listReady is still false, so the list is read once, by the call below.
    if (QTreeWidgetItem *root = BuildCodeTreeRoot(OrbTreeView, DeptTreeTable())) {
        OrbTreeView->loadChildren(root);
        OrbTreeView->setCurrentItem(root);
    }
    m_listReady = true;
    Guarded([this] { readList(); }, this);
    OrbTreeView->setFocus();
}

void TEmployeeForm::readList()
{
    // Re-reads only when the selected code changed or the query is closed. FindClick and
    // settingsClick clear m_loaded to force a reload.
    if (!m_listReady || (Query->Active() && m_code == m_loaded))
        return;
    const QString dept = DeptSubtreeCondition(m_code, m_level);
    // The sort order is asked only once, and only when there are at least two choices. It falls
    // back to the default order, and FindClick clears it so the next read asks again.
    if (m_order.isEmpty() && m_layout.sortFields.size() >= 2)
        ChooseSortOrder(m_layout.sortCaptions, m_layout.sortFields, QString(), m_order,
                        QStringLiteral("排序方式选择"), this);
    if (m_order.isEmpty())
        m_order = kEmployeeDefaultOrder;
    Query->CloseQuery();
    Query->SQL = EmployeeStatement(m_layout.select, m_find, dept) + m_order;
    // Stored before opening, so a failed open still counts this code as loaded until something
    // clears it.
    m_loaded = m_code;
    DBGrid1->setEnabled(false);
    Query->OpenQuery();
    DBGrid1->setEnabled(true);
}

void TEmployeeForm::nodeSelected(QTreeWidgetItem *node)
{
    if (!node) {
        m_code = kTreeRoot;
        m_level = 0;
        Query->CloseQuery();
        return;
    }
    // The top node stands for the whole company. The level is the node's depth, so a department
    // directly under the top is level 1 and one below that is level 2.
    m_code = node->parent() ? OrbTreeView->NodeCode(node) : kTreeRoot;
    m_level = 0;
    for (QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++m_level;
    readList();
}

bool TEmployeeForm::treeHasDepartments() const
{
    const QTreeWidgetItem *root = OrbTreeView->topLevelItem(0);
    return root && root->childCount() > 0;
}

void TEmployeeForm::openEditor(int mode)
{
    TEditEmployeeForm editor(this);
    GiveOpenerRights(&editor, this);
    editor.EditDataSet = Query;
    editor.StartMode = TEditEmployeeForm::Mode(mode);
    editor.DeptID = m_code;
    editor.DeptName = DeptFullName(m_code);
    editor.AutoNumber = m_autoNumber;
    // The editor works on this same Query and may replace its rules. The destructor reinstalls
    // them and recomputes the footers when RunModal returns or throws.
    struct Restore {
        TEmployeeForm *w;
        ~Restore()
        {
            w->installRecordRules();
            w->DBGrid1->computeFooters();
        }
    } restore{this};
    RunModal(&editor);
}

void TEmployeeForm::AddClick()
{
    // Each check ends in Abort(), and the method counts on Abort() to stop before the editor
    // opens. Adding needs a department node, not the company root.
    if (!treeHasDepartments()) {
        ShowWarning(QStringLiteral("必须先关闭这个窗口，然后打开“公司部门资料录入编辑”窗口"
                                   "输入部门名称资料"));
        Abort();
    }
    if (!OrbTreeView->currentItem() || m_code == kTreeRoot) {
        ShowWarning(QStringLiteral("必须选择一个部门名称节点"));
        Abort();
    }
    openEditor(TEditEmployeeForm::Add);
}

void TEmployeeForm::EditClick()
{
    if (!treeHasDepartments()) {
        ShowWarning(QStringLiteral("必须先在“基本数据录入编辑”菜单下打开“公司部门资料录入编辑”"
                                   "窗口输入部门名称资料"));
        Abort();
    }
    if (!OrbTreeView->currentItem()) {
        ShowWarning(QStringLiteral("必须选择一个部门名称节点"));
        Abort();
    }
    if (!Query->Active() || Query->IsEmpty()) {
        ShowWarning(QStringLiteral("没有员工资料"));
        Abort();
    }
    openEditor(TEditEmployeeForm::Edit);
}

void TEmployeeForm::doubleClicked()
{
    if (!treeHasDepartments())
        return;
    // Browsing at the company root is allowed only while the list has rows.
    if (!OrbTreeView->currentItem()
        || ((!Query->Active() || Query->IsEmpty()) && m_code == kTreeRoot)) {
        ShowWarning(QStringLiteral("必须选择一个部门名称节点"));
        return;
    }
    openEditor(TEditEmployeeForm::Browse);
}

void TEmployeeForm::DeleteClick()
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    const QString recordId = Query->text(QStringLiteral("EMPLOYEE_RECORD_ID"));
    // This is the only confirmation. NoDeleteAsk keeps the base delete from asking again.
    if (!AskYesNo(QStringLiteral("请确认是否删除")))
        Abort();
    // The employee, its documents and pictures go together or not at all;
    // a failure with the documents keeps the employee.
    QStringList contents;
    {
        Transaction transaction(Database::Connection());
        // File rows go first inside the transaction. A refusal aborts before the employee is
        // deleted, so nothing is committed.
        const QString refusal = DeleteEmployeeFileRows(recordId, &contents);
        if (!refusal.isEmpty()) {
            ShowWarning(refusal);
            Abort();
        }
        Query->NoDeleteAsk = true;
        TOrbDForm::DeleteClick();
        transaction.commit();
    }
    // Contents are removed only after the commit, and orphans of earlier deletes are removed too.
    RemoveEmployeeContents(contents);
    DBGrid1->computeFooters();
}

void TEmployeeForm::FindClick()
{
    if (!FindFormDialog->Execute(this))
        return;
    // When "all data" is not chosen but there are no conditions, the joined text is "()", which is
    // then treated as no filter.
    m_find = FindFormDialog->AllData()
                 ? QString()
                 : QStringLiteral("(") + FindFormDialog->Conditions().join(QString())
                       + QStringLiteral(")");
    if (m_find == QLatin1String("()"))
        m_find.clear();
    QString description;
    FindFormDialog->Description(description);
    Orb3DLabel1->setCaption(kFindTitle + description);
    // Clearing the loaded code forces the reload. Clearing the order lets the user pick a sort
    // again.
    m_loaded.clear();
    m_order.clear();
    readList();
}

void TEmployeeForm::CheckClick()
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowWarning(QStringLiteral("没有员工记录"));
        Abort();
    }
    QString code, name;
    if (!PickDepartment(this, &code, &name))
        return;
    // Choosing the current department changes nothing.
    if (code == Query->text(QStringLiteral("COMPANY_ID")))
        return;
    try {
        Query->EditRecord();
        Query->setText(QStringLiteral("COMPANY_ID"), code);
        Query->setText(QStringLiteral("COMPANY_DEPT_NAME"), name);
        Query->SaveRecord();
    } catch (...) {
        // Any failure cancels the half-done edit before the exception goes on, so the record is
        // not left in edit.
        if (Query->isEditing())
            Query->CancelRecord();
        throw;
    }
}

void TEmployeeForm::PrintClick()
{
    TPrintTableRequest request;
    request.Caption = QStringLiteral("设置员工资料报表(报表模板)");
    request.GroupKey = QStringLiteral("EmployeeFormMaster");
    // Each print field becomes a master field of dataset "M". The same fields serve the Excel
    // export.
    for (const TExcelFieldName &f : m_layout.printFields)
        request.MasterFields.append({f.FieldName, f.Caption, QStringLiteral("M"), true, true});
    TQueryReportDataSet rows(Query);
    request.DataSetPaths = {QStringLiteral("M,EmployeeForm.Query")};
    request.DataSets = {{QStringLiteral("M"), &rows}};
    request.DefaultDataSet = &rows;
    TQueryDataSet exportRows(Query);
    request.ExcelEnabled = true;
    request.ExcelDataSet = &exportRows;
    request.ExcelName = QStringLiteral("员工资料");
    request.ExcelFields = m_layout.printFields;
    Panel1->setEnabled(false);
    // The panel is disabled during printing and enabled again when this method returns or throws.
    struct Enable {
        QWidget *w;
        ~Enable() { w->setEnabled(true); }
    } enable{Panel1};
    ShowPrintTable(request, this);
}

void TEmployeeForm::settingsClick()
{
    if (!LogonSysUser) {
        ShowWarning(QStringLiteral("只有系统管理员才能设置"));
        return;
    }
    TSetEmployeeFieldForm settings(this);
    RunModal(&settings);
    if (!settings.Changed)
        return;
    // The saved grid layouts of all users are cleared because the columns may have changed. The
    // list is then rebuilt and re-read from the new field table.
    m_stack->setCurrentWidget(PanelShow);
    Query->CloseQuery();
    DBGrid1->ClearLayoutForAll();
    applyLayout();
    m_loaded.clear();
    readList();
    m_stack->setCurrentWidget(DBGrid1);
}

void TEmployeeForm::filesClick(bool pictures)
{
    if (!Query->Active() || Query->IsEmpty()) {
        ShowWarning(pictures ? QStringLiteral("没有员工记录,不能有员工图片资料")
                             : QStringLiteral("没有员工记录，不能有员工电子文档"));
        return;
    }
    QPushButton *button = pictures ? SpeedButton3 : SpeedButton2;
    button->setEnabled(false);
    // The button stays disabled while the modal list is open, so it cannot be opened twice.
    struct Enable {
        QPushButton *b;
        ~Enable() { b->setEnabled(true); }
    } enable{button};
    ShowEmployeeFiles(pictures, Query->text(QStringLiteral("EMPLOYEE_RECORD_ID")),
                      DeptFullName(Query->text(QStringLiteral("COMPANY_ID"))),
                      Query->text(QStringLiteral("EMPLOYEE_NAME")), this);
}

void TEmployeeForm::findPopup(QString &value, QString &id, QString &fieldName)
{
    static const QString text = QStringLiteral("EMPLOYEE_TEXT_FIELD");
    // Only the text fields pop up a lookup. The number after the prefix picks the field, so
    // "EMPLOYEE_TEXT_FIELD3" gives 3, and the caption comes from the matching find field.
    if (!fieldName.startsWith(text))
        return;
    QString caption;
    for (const TFieldsData &f : m_layout.findFields)
        if (f.FieldName == fieldName)
            caption = f.Caption;
    LookupTextField(TextFieldOwner::Employee, fieldName.mid(text.size()).toInt(), value, id,
                    caption, this);
}

} // namespace Orb
