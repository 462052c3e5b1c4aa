/*
 * Employee picker: a department tree filters a query-backed grid of employees. The tree's OnChange
 * records the chosen node's code and depth and, once the dialog has started, rereads the list
 * through ListStatement; the checkbox rereads it too. showEvent builds the tree and reads the
 * first list only once, gated by m_started, so OnChange fired while the tree loads runs no query.
 * okClick requires a row, or in department mode just a tree node.
 */
#include "personnel/SelectEmployeeForm.h"

#include "cashier/MoneyTypes.h"
#include "components/OrbDataSource.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "components/OrbTreeView.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "forms/FormButtons.h"
#include "personnel/DeptTree.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QTableView>

namespace Orb {

namespace {

// The query and the grid share these descriptions. COMPANY_ID is fetched but hidden, and the
// number and name take the program-wide captions, which BuildEmployeeLayout may have replaced.
TFieldsDataArray PickerFields()
{
    auto f = [](const char *name, const QString &caption, bool visible = true) {
        TFieldsData d;
        d.FieldName = QLatin1String(name);
        d.Caption = caption;
        d.DataKind = QStringLiteral("C");
        d.Visible = visible;
        return d;
    };
    return MakeArray<TFieldsData>({f("EMPLOYEE_ID", EmployeeIDCaption),
                                   f("EMPLOYEE_NAME", EmployeeNameCaption),
                                   f("COMPANY_NAME", QStringLiteral("部门名称")),
                                   f("COMPANY_ID", QStringLiteral("选择"), false)});
}

} // namespace

TSelectEmployeeForm::TSelectEmployeeForm(QWidget *parent) : TEnterDialog(parent), m_code(kTreeRoot)
{
    setObjectName(QStringLiteral("SelectEmployeeForm"));
    setWindowTitle(QStringLiteral("人员选择窗口"));
    setFixedSize(700, 450);
    OrbTreeView = new TOrbTreeView(this);
    OrbTreeView->setObjectName(QStringLiteral("OrbTreeView"));
    OrbTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OrbTreeView->setFixedWidth(220);
    Query = new TOrbQuery(this);
    Query->setObjectName(QStringLiteral("Query"));
    DS = new TOrbDataSource(this);
    DS->setDataSet(Query);
    DBGrid = new TOrbNDBGrid(this);
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    DBGrid->setDataSource(DS);
    DBGrid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    const TFieldsDataArray fields = PickerFields();
    Query->SetFieldsData(fields);
    DBGrid->SetFieldsData(fields);
    CheckBox1 = new QCheckBox(QStringLiteral("不显示下级部门人员记录"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    QWidget *buttons = ButtonRow();
    Button_OK = PopButton(buttons, "Button_OK", QStringLiteral("确认[F3]"));
    Button_Close = PopButton(buttons, "Button_Close", QStringLiteral("关闭[F12]"));
    auto *split = new QHBoxLayout;
    split->addWidget(OrbTreeView);
    split->addWidget(DBGrid, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(CheckBox1);
    bottom->addWidget(buttons, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(split, 1);
    layout->addLayout(bottom);

    ConnectStep(Button_OK, this, &TSelectEmployeeForm::okClick);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid->view(), &QAbstractItemView::doubleClicked, Button_OK, &QPushButton::click);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { Guarded([this] { readList(); }); });
    PrepareCodeTree(OrbTreeView, DeptTreeTable(), CompanyTitle);
    OrbTreeView->OnChange = [this](TOrbTreeView *, QTreeWidgetItem *node) {
        // A null node or the root maps to kTreeRoot at level 0. A department gets its own code and
        // its count of ancestors, 1 for a top-level one.
        m_code = node && node->parent() ? OrbTreeView->NodeCode(node) : kTreeRoot;
        m_level = 0;
        for (QTreeWidgetItem *p = node ? node->parent() : nullptr; p; p = p->parent())
            ++m_level;
        if (m_started)
            Guarded([this] { readList(); });
    };
}

QString TSelectEmployeeForm::ListStatement() const
{
    QStringList conditions;
    // A ticked box restricts the list to the exact COMPANY_ID. Otherwise DeptSubtreeCondition adds
    // the subtree, and its empty result for the root adds nothing.
    if (CheckBox1->isChecked())
        conditions << QStringLiteral(" COMPANY_ID = ") + QuotedStr(m_code) + QLatin1Char(' ');
    else if (const QString dept = DeptSubtreeCondition(m_code, m_level); !dept.isEmpty())
        conditions << dept;
    // A blank ExtraCondition is skipped, and any other is ANDed as given. Example: root chosen,
    // box clear and no extra condition give no WHERE at all, so every employee is listed by
    // number.
    if (!ExtraCondition.trimmed().isEmpty())
        conditions << ExtraCondition;
    QString sql
        = QStringLiteral("SELECT COMPANY_ID,EMPLOYEE_ID,EMPLOYEE_NAME,(SELECT C.COMPANY_NAME "
                         "FROM SYS_COMPANY_TABLE C WHERE C.COMPANY_ID = "
                         "ORB_EMPLOYEE_TABLE.COMPANY_ID) AS COMPANY_NAME FROM "
                         "ORB_EMPLOYEE_TABLE ");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY EMPLOYEE_ID");
}

void TSelectEmployeeForm::readList()
{
    Query->CloseQuery();
    Query->SQL = ListStatement();
    Query->OpenQuery();
}

void TSelectEmployeeForm::showEvent(QShowEvent *event)
{
    // m_started is set after the block whatever happened inside it, so later shows never rebuild
    // the tree or reread the list here.
    TEnterDialog::showEvent(event);
    if (m_started)
        return;
    Guarded(
        [this] {
            if (QTreeWidgetItem *root = BuildCodeTreeRoot(OrbTreeView, DeptTreeTable())) {
                OrbTreeView->loadChildren(root);
                OrbTreeView->setCurrentItem(root);
            }
            readList();
        },
        this);
    m_started = true;
    DBGrid->setFocus();
}

void TSelectEmployeeForm::keyPressEvent(QKeyEvent *event)
{
    // F3 and both Enter keys click OK, so they pass okClick's checks. F12 rejects like 关闭, and any
    // other key goes to the base.
    if (event->key() == Qt::Key_F3 || event->key() == Qt::Key_Return
        || event->key() == Qt::Key_Enter) {
        Button_OK->click();
        return;
    }
    if (event->key() == Qt::Key_F12) {
        reject();
        return;
    }
    TEnterDialog::keyPressEvent(event);
}

void TSelectEmployeeForm::okClick()
{
    // In department mode a current tree node is enough even with an empty list. Otherwise the
    // query must be open and hold a row.
    if (DepartmentMode) {
        if (!OrbTreeView->currentItem()) {
            ShowWarningOn(this, QStringLiteral("必须选择一个部门[节点]"));
            return;
        }
    } else if (!Query->Active() || Query->IsEmpty()) {
        ShowWarningOn(this, QStringLiteral("必须选择一个人员记录"));
        return;
    }
    accept();
}

} // namespace Orb
