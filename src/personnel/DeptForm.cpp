/*
 * Edits the company record and its departments, all of them rows of SYS_COMPANY_TABLE shown as one
 * tree whose root is the company. A stack of two panels shows the company's fields for the root
 * and a short department form for any node below it, and showPanelOfNode picks between them
 * whenever the tree selection changes or the data source returns to browsing. Adding a node or
 * editing a child goes through the tree form's own logic. Editing the root sets m_companyEdit and
 * uses the plain record form instead, so that SaveClick sends the save to saveCompany, which also
 * renames the root node and the owner window.
 */
#include "personnel/DeptForm.h"

#include "cashier/MoneyTypes.h"
#include "components/OrbDataSource.h"
#include "components/OrbEdits.h"
#include "components/OrbQueryUnit.h"
#include "components/OrbTreeView.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "personnel/DeptPrint.h"
#include "personnel/DeptTree.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>

namespace Orb {

namespace {

const QString kApplicationTitle = QStringLiteral("Orb出纳记账管理系统");

TCodeTreeSettings DeptSettings()
{
    TCodeTreeSettings s;
    s.table = QStringLiteral("SYS_COMPANY_TABLE");
    s.idField = QStringLiteral("COMPANY_ID");
    s.nameField = QStringLiteral("COMPANY_NAME");
    // An unset company title falls back to a generic caption for the tree's root.
    s.rootCaption = CompanyTitle.isEmpty() ? QStringLiteral("公司名称") : CompanyTitle;
    s.maxLevel = 4;
    s.levelRefusal = QStringLiteral("部门只能有四级");
    s.childrenRefusal = QStringLiteral("请先删除该部门的下级部门");
    // Each usage pairs a count query, ending at an opening quote, with the refusal text shown when
    // that query finds references to the node.
    s.usages = {{QStringLiteral("SELECT COUNT(COMPANY_ID) FROM ORB_EMPLOYEE_TABLE WHERE "
                                "COMPANY_ID ='"),
                 QStringLiteral("员工数据库中有对该记录的引用,记录不能删除")}};
    return s;
}

TFieldsDataArray DeptFieldsData()
{
    const char *const fields[][2] = {
        {"ORDER_ID", "序号"},          {"COMPANY_ID", "记录编号"},
        {"COMPANY_NAME", "单位名称"},  {"COMPANY_ADDRESS", "单位地址"},
        {"COMPANY_POSTCODE", "邮编"},  {"COMPANY_PHONE", "电话"},
        {"COMPANY_FAX", "传真"},       {"COMPANY_EMAIL", "电子邮箱"},
        {"ACCOUNT_NUMBER", "银行账号"}, {"COMPANY_BANK", "开户银行"},
        {"PRIOR_ID", "PRIOR_ID"},      {"NOTE", "备注"},
        {"CREATE_NAME", "建档人员"},   {"CREATE_DATE", "建档日期"},
        {"EDIT_NAME", "修改人员"},     {"EDIT_DATE", "修改日期"}};
    QList<TFieldsData> list;
    for (const auto &f : fields) {
        TFieldsData d;
        d.FieldName = QLatin1String(f[0]);
        d.Caption = QString::fromUtf8(f[1]);
        // Kind D goes to every field ending in _DATE, such as CREATE_DATE and EDIT_DATE, and C to
        // the rest.
        d.DataKind = d.FieldName.endsWith(QLatin1String("_DATE")) ? QStringLiteral("D")
                                                                   : QStringLiteral("C");
        // A nameless company or department would show as a blank node.
        d.Required = d.FieldName == QLatin1String("COMPANY_NAME");
        list << d;
    }
    return MakeArray(list);
}

} // namespace

TDeptForm::TDeptForm(QWidget *owner) : TCodeTreeForm(DeptSettings(), owner), m_owner(owner)
{
    setObjectName(QStringLiteral("DeptForm"));
    setWindowTitle(QStringLiteral("公司部门资料录入编辑窗口"));
    setMinimumSize(758, 498);
    ComposeName = QStringLiteral("基本数据录入编辑");
    ProgramName = QStringLiteral("单位部门资料录入编辑");
    button_print->show();

    // Both panels share one stack, placed across the first row and both columns of RecordPanel's
    // grid layout.
    Panels = new QStackedWidget(RecordPanel);
    Panels->setObjectName(QStringLiteral("Panels"));
    Panel5 = companyPanel();
    Panel4 = departmentPanel();
    Panels->addWidget(Panel5);
    Panels->addWidget(Panel4);
    auto *rows = static_cast<QGridLayout *>(RecordPanel->layout());
    rows->addWidget(Panels, 0, 0, 1, 2);
    AddStampStrip();
    NameEdit = OrbDBEdit_DEPT_NAME;

    Query->SetFieldsData(DeptFieldsData());
    Query->SetCheckData(MakeArray(TreeChecks(
        QStringLiteral("SELECT COMPANY_ID FROM SYS_COMPANY_TABLE WHERE "),
        QStringLiteral("COMPANY_ID"), OrbDBEdit_ORDER_ID)));

    // The handler already installed is kept and called first, and then the panel follows the newly
    // selected node.
    const auto treeChange = OrbTreeView->OnChange;
    OrbTreeView->OnChange = [this, treeChange](TOrbTreeView *tree, QTreeWidgetItem *node) {
        treeChange(tree, node);
        showPanelOfNode();
    };
    const auto stateChange = DS->OnStateChange;
    DS->OnStateChange = [this, stateChange](TOrbDataSource *ds) {
        stateChange(ds);
        // This runs only on the return to browsing: while a record is being added or edited, the
        // panel chosen by AddClick or EditClick stays.
        if (ds->browsing())
            showPanelOfNode();
    };
    OpenTree();
    showPanelOfNode();
}

QFrame *TDeptForm::companyPanel()
{
    auto *panel = new QFrame(Panels);
    panel->setObjectName(QStringLiteral("Panel5"));
    auto *grid = new QGridLayout(panel);
    const char *const edits[][2] = {
        {"COMPANY_NAME", "公司名称"}, {"COMPANY_POSTCODE", "邮编"}, {"COMPANY_FAX", "传真"},
        {"COMPANY_PHONE", "电话"},    {"COMPANY_ADDRESS", "单位地址"},
        {"COMPANY_BANK", "开户银行"}, {"ACCOUNT_NUMBER", "公司帐号"}, {"NOTE", "备注"},
        {"COMPANY_EMAIL", "E_MAIL"}};
    int row = 0;
    for (const auto &e : edits) {
        auto *edit = new TOrbDBEdit(panel);
        edit->setObjectName(QStringLiteral("OrbDBEdit_") + QLatin1String(e[0]));
        edit->setDataSource(DS, QLatin1String(e[0]));
        auto *label = new QLabel(QString::fromUtf8(e[1]), panel);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(edit, row, 1);
        ++row;
        // The first entry is COMPANY_NAME, so its edit becomes OrbDBEdit_COMPANY_NAME.
        if (row == 1)
            OrbDBEdit_COMPANY_NAME = edit;
    }
    grid->setColumnStretch(1, 1);
    // The stretch row below the last edit keeps the rows packed at the top, and column 1 takes the
    // spare width.
    grid->setRowStretch(row, 1);
    return panel;
}

QFrame *TDeptForm::departmentPanel()
{
    auto *panel = new QFrame(Panels);
    panel->setObjectName(QStringLiteral("Panel4"));
    auto *form = new QFormLayout(panel);
    auto edit = [this, panel](const char *name, const char *field, TEditTypes type) {
        auto *e = new TOrbDBEdit(panel);
        e->setObjectName(QLatin1String(name));
        e->setEditType(type);
        e->setDataSource(DS, QLatin1String(field));
        return e;
    };
    // A department keeps its name in COMPANY_NAME, the same column the company panel edits,
    // limited here to 20 characters.
    OrbDBEdit_DEPT_NAME = edit("OrbDBEdit_DEPT_NAME", "COMPANY_NAME", etString);
    OrbDBEdit_DEPT_NAME->setMaxLength(20);
    OrbDBEdit_DEPT_PHONE = edit("OrbDBEdit_DEPT_PHONE", "COMPANY_PHONE", etString);
    OrbDBEdit_ORDER_ID = edit("OrbDBEdit_ORDER_ID", "ORDER_ID", etInteger);
    OrbDBEdit_DEPT_NOTE = edit("OrbDBEdit_DEPT_NOTE", "NOTE", etString);
    form->addRow(QStringLiteral("部门名称"), OrbDBEdit_DEPT_NAME);
    form->addRow(QStringLiteral("部门电话"), OrbDBEdit_DEPT_PHONE);
    form->addRow(QStringLiteral("序号"), OrbDBEdit_ORDER_ID);
    form->addRow(QStringLiteral("备注"), OrbDBEdit_DEPT_NOTE);
    return panel;
}

void TDeptForm::showPanelOfNode()
{
    if (!DS->browsing())
        return;
    const QTreeWidgetItem *node = CurrentNode();
    // With no node, or with the root, the company panel shows; any node that has a parent shows
    // the department panel.
    Panels->setCurrentWidget(node && node->parent() ? Panel4 : Panel5);
}

void TDeptForm::AddClick()
{
    m_companyEdit = false;
    // ActiveControl is set before the base AddClick runs, and the new record is shown on the
    // department panel whichever node was selected.
    Query->ActiveControl = OrbDBEdit_DEPT_NAME->objectName();
    TCodeTreeForm::AddClick();
    Panels->setCurrentWidget(Panel4);
    OrbDBEdit_DEPT_NAME->setFocus();
}

void TDeptForm::EditClick()
{
    if (!CurrentNode()) {
        ShowWarning(QStringLiteral("必须选择一个节点"));
        Abort();
    }
    if (CurrentNode()->parent()) {
        m_companyEdit = false;
        Query->ActiveControl = OrbDBEdit_DEPT_NAME->objectName();
        TCodeTreeForm::EditClick();
        Panels->setCurrentWidget(Panel4);
        OrbDBEdit_DEPT_NAME->setFocus();
        return;
    }
    m_companyEdit = true;
    Query->ActiveControl = OrbDBEdit_COMPANY_NAME->objectName();
    Panels->setCurrentWidget(Panel5);
    if (!Query->Active() || Query->IsEmpty()) {
        // TOrbDForm's handlers bypass TCodeTreeForm's, so the root is edited as a plain record;
        // when there is no row to edit, a new one is started with ORDER_ID 1.
        TOrbDForm::AddClick();   // the enrolment's row is missing: write it anew
        Query->setText(QStringLiteral("ORDER_ID"), QStringLiteral("1"));
    } else {
        TOrbDForm::EditClick();
    }
    OrbDBEdit_COMPANY_NAME->setFocus();
}

void TDeptForm::SaveClick()
{
    if (!Query->isEditing())
        return;
    // m_companyEdit, set by EditClick on the root, sends the save down the company path.
    if (!m_companyEdit) {
        TCodeTreeForm::SaveClick();
        return;
    }
    saveCompany();
}

void TDeptForm::saveCompany()
{
    // Pending edits are written into the record before the key fields are forced: COMPANY_ID to
    // kTreeRoot and PRIOR_ID to kCompanyParent, whatever the record held.
    DS->UpdateRecord();
    const QString name = OrbDBEdit_COMPANY_NAME->text().trimmed();
    Query->setText(QStringLiteral("COMPANY_ID"), kTreeRoot);
    Query->setText(QStringLiteral("PRIOR_ID"), kCompanyParent);
    Query->setText(QStringLiteral("COMPANY_NAME"), name);
    TOrbDForm::SaveClick();   // aborts when refused or failed
    // When the save aborts, the lines below never run, so m_companyEdit stays set and the next
    // save again takes the company path.
    m_companyEdit = false;
    loadRecord(kTreeRoot);
    if (QTreeWidgetItem *root = OrbTreeView->topLevelItem(0)) {
        root->setText(0, name);
        OrbTreeView->SetNodeName(root, name);
    }
    OrbTreeView->RootName = name;
    CompanyTitle = name;
    // The owner's title becomes the company name followed by the application name.
    if (m_owner)
        m_owner->setWindowTitle(CompanyTitle + kApplicationTitle);
    showPanelOfNode();
}

void TDeptForm::PrintClick()
{
    if (!CurrentNode())
        return;
    // A department prints with the current record's name and note; the root passes empty text for
    // both.
    const bool department = CurrentNode()->parent() != nullptr;
    PrintDepartments(CurrentCode(), department ? Query->text(QStringLiteral("COMPANY_NAME"))
                                               : QString(),
                     department ? Query->text(QStringLiteral("NOTE")) : QString(), this);
}

} // namespace Orb
