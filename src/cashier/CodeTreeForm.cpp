/*
 * Pairs a code tree with the record of its selected node. Selecting a node stores its code and
 * node in m_code and m_node and reads that one record into Query. The Add, Edit, Save and Delete
 * clicks check those two first, fill in the serial, parent and stamp values, call the TOrbDForm
 * click, and change the tree only after that call returns. The derived window builds its controls
 * with AddRow, BoundEdit and AddStampStrip, then calls OpenTree. FirstShow installs the insert and
 * edit defaults that AddClick and EditClick refresh before each use.
 */
#include "cashier/CodeTreeForm.h"

#include "cashier/CodeTree.h"
#include "cashier/MoneyTypes.h"
#include "components/OrbDataSource.h"
#include "components/OrbEdits.h"
#include "components/OrbQueryUnit.h"
#include "components/OrbTreeView.h"
#include "data/ErrorTranslation.h"
#include "data/OrbFun.h"
#include "data/Settings.h"
#include "rights/WidgetTag.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace Orb {

namespace {

const QString kOrder = QStringLiteral(" ORDER BY ORDER_ID");

} // namespace

TCodeTreeForm::TCodeTreeForm(const TCodeTreeSettings &settings, QWidget *owner)
    : TOrbDForm(owner), m_settings(settings), m_code(kTreeRoot)
{
    button_find->hide();
    button_print->hide();

    TreePanel = new QFrame(Panel1);
    TreePanel->setObjectName(QStringLiteral("TreePanel"));
    TreePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    OrbTreeView = new TOrbTreeView(TreePanel);
    OrbTreeView->setObjectName(QStringLiteral("OrbTreeView"));
    OrbTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto *treeLayout = new QVBoxLayout(TreePanel);
    treeLayout->setContentsMargins(2, 2, 2, 2);
    treeLayout->addWidget(OrbTreeView);

    RecordPanel = new QFrame(Panel1);
    RecordPanel->setObjectName(QStringLiteral("RecordPanel"));
    RecordPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_rows = new QGridLayout(RecordPanel);
    m_rows->setColumnStretch(1, 1);

    auto *split = new QHBoxLayout(Panel1);
    split->setContentsMargins(4, 4, 4, 4);
    split->addWidget(TreePanel, 2);
    split->addWidget(RecordPanel, 3);

    Query->setTableName(settings.table);
    // Until a node is selected, the query is set to read the whole table; nodeSelected narrows it
    // to one code.
    Query->SQL = QStringLiteral("SELECT  *  FROM  ") + settings.table;
    // The tree cannot move to another record while one is being edited.
    DS->OnStateChange = [this](TOrbDataSource *ds) { TreePanel->setEnabled(ds->browsing()); };

    // The tree's deepest level is fixed at 4 here, while AddClick checks settings.maxLevel.
    m_table = {settings.table, settings.idField, settings.nameField, 4};
    PrepareCodeTree(OrbTreeView, m_table, settings.rootCaption);
    OrbTreeView->OnChange = [this](TOrbTreeView *, QTreeWidgetItem *node) {
        // Each change of the selected node runs inside Guarded for this form.
        Guarded([this, node] { nodeSelected(node); }, this);
    };
}

void TCodeTreeForm::AddRow(const QString &label, QWidget *control)
{
    // rowCount is the next free grid row, so rows appear in call order; the label's buddy lets its
    // mnemonic focus the control.
    const int row = m_rows->rowCount();
    auto *l = new QLabel(label, RecordPanel);
    l->setBuddy(control);
    m_rows->addWidget(l, row, 0, Qt::AlignRight);
    m_rows->addWidget(control, row, 1);
}

void TCodeTreeForm::AddStampStrip()
{
    auto *strip = new QFrame(RecordPanel);
    strip->setObjectName(QStringLiteral("StampPanel"));
    auto *grid = new QGridLayout(strip);
    grid->setContentsMargins(0, 8, 0, 0);
    const char *const stamps[][2] = {{"EDIT_NAME", "修改人员"}, {"EDIT_DATE", "修改日期"},
                                     {"CREATE_NAME", "建档人员"}, {"CREATE_DATE", "建档日期"}};
    // The four stamps fill a two-by-two grid, each with its label before it: i=0 goes to row 0,
    // columns 0–1; i=1 to row 0, columns 2–3; i=2 to row 1, columns 0–1; i=3 to row 1, columns
    // 2–3.
    for (int i = 0; i < 4; ++i) {
        auto *e = new TOrbDBEdit(strip);
        e->setObjectName(QStringLiteral("OrbDBEdit_") + QLatin1String(stamps[i][0]));
        e->setDataSource(DS, QLatin1String(stamps[i][0]));
        SetWidgetTag(e, 3);
        grid->addWidget(new QLabel(QString::fromUtf8(stamps[i][1]), strip), i / 2, (i % 2) * 2,
                        Qt::AlignRight);
        grid->addWidget(e, i / 2, (i % 2) * 2 + 1);
    }
    // An empty stretching row is left before the strip so it sits at the bottom; call this after
    // the last AddRow, or later rows land under the strip.
    const int row = m_rows->rowCount();
    m_rows->setRowStretch(row, 1);
    m_rows->addWidget(strip, row + 1, 0, 1, 2);
}

TOrbDBEdit *TCodeTreeForm::BoundEdit(const char *name, const char *field, TEditTypes type)
{
    auto *e = new TOrbDBEdit(RecordPanel);
    e->setObjectName(QLatin1String(name));
    e->setEditType(type);
    e->setDataSource(DS, QLatin1String(field));
    return e;
}

TFieldsDataArray TCodeTreeForm::TreeFieldsData(const QString &idField, const QString &nameField,
                                               const QString &nameCaption)
{
    auto entry = [](const QString &field, const QString &caption, const char *kind,
                    bool required) {
        TFieldsData f;
        f.FieldName = field;
        f.Caption = caption;
        f.DataKind = QLatin1String(kind);
        f.Required = required;
        return f;
    };
    // The code field is not required because the insert defaults build it from the parent's code;
    // ORDER_ID and the name must be filled.
    return MakeArray<TFieldsData>({entry(QStringLiteral("ORDER_ID"), QStringLiteral("记录编号"),
                                         "C", true),
                                   entry(idField, QStringLiteral("记录编号"), "C", false),
                                   entry(nameField, nameCaption, "C", true),
                                   entry(QStringLiteral("NOTE"), QStringLiteral("备注"), "C", false),
                                   entry(QStringLiteral("CREATE_NAME"), QStringLiteral("建档人员"),
                                         "C", false),
                                   entry(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期"),
                                         "D", false),
                                   entry(QStringLiteral("EDIT_NAME"), QStringLiteral("修改人员"),
                                         "C", false),
                                   entry(QStringLiteral("EDIT_DATE"), QStringLiteral("修改日期"),
                                         "D", false)});
}

QList<TCheckData> TCodeTreeForm::TreeChecks(const QString &probe, const QString &idField,
                                            QObject *orderControl)
{
    // The serial check matches both PRIOR_ID and ORDER_ID, so the same serial is refused only
    // among children of the same parent; the code check matches the code column alone, across the
    // whole table.
    TCheckData order;
    order.Conditions[0] = {QStringLiteral("PRIOR_ID"), QStringLiteral("PRIOR_ID"), {}, {},
                           QStringLiteral("C")};
    order.Conditions[1] = {QStringLiteral("ORDER_ID"), QStringLiteral("ORDER_ID"), {}, {},
                           QStringLiteral("N")};
    order.Message = QStringLiteral("序号重复");
    order.FieldName = QStringLiteral("ORDER_ID");
    order.Control = orderControl;
    order.BaseSQL = probe;
    TCheckData code;
    code.Conditions[0] = {idField, idField, {}, {}, QStringLiteral("C")};
    code.Message = QStringLiteral("记录编号重复");
    code.FieldName = idField;
    code.BaseSQL = probe;
    return {order, code};
}

void TCodeTreeForm::OpenTree()
{
    // The old items are about to be cleared, so the stored node is dropped first so that no click
    // uses it.
    m_node = nullptr;
    QTreeWidgetItem *root = BuildCodeTreeRoot(OrbTreeView, m_table);
    // With no root built there is nothing to expand or select.
    if (!root)
        return;
    OrbTreeView->loadChildren(root);
    OrbTreeView->setCurrentItem(root);
}

void TCodeTreeForm::FirstShow()
{
    TOrbDForm::FirstShow();
    installRecordDefaults();
    OrbTreeView->setFocus();
}

void TCodeTreeForm::installRecordDefaults()
{
    // The code entry has width 3 and gets its prefix and scope only in AddClick; the creator and
    // date entries take the values current at this call, and AddClick renews them.
    auto entry = [](const QString &field, const QString &kind, int width, const QString &value) {
        TInsertData e;
        e.FieldName = field;
        e.Kind = kind;
        e.Width = width;
        e.Value = value;
        return e;
    };
    m_insert = MakeArray<TInsertData>({entry(m_settings.idField, QStringLiteral("C"), 3, {}),
                                       entry(QStringLiteral("CREATE_NAME"), QStringLiteral("A"), 0,
                                             LogonUserName),
                                       entry(QStringLiteral("CREATE_DATE"), QStringLiteral("A"), 0,
                                             WorkDate),
                                       entry(QStringLiteral("ORDER_ID"), QStringLiteral("C"), 0,
                                             {})});
    Query->SetInsertData(m_insert);
    m_stamps = MakeArray<TEditData>({TEditData{QStringLiteral("EDIT_NAME"), {}, LogonUserName},
                                     TEditData{QStringLiteral("EDIT_DATE"), {}, WorkDate}});
    Query->SetEditData(m_stamps);
}

// Counts the parents: the root is level 0 and its children are level 1, so with maxLevel 4 a node
// on level 4 may take no child.
int TCodeTreeForm::level(const QTreeWidgetItem *node)
{
    int n = 0;
    for (const QTreeWidgetItem *p = node->parent(); p; p = p->parent())
        ++n;
    return n;
}

void TCodeTreeForm::nodeSelected(QTreeWidgetItem *node)
{
    m_node = node;
    // No selection behaves like the root for CurrentCode, but no record is shown.
    if (!node) {
        m_code = kTreeRoot;
        Query->CloseQuery();
        return;
    }
    m_code = node->parent() ? OrbTreeView->NodeCode(node) : kTreeRoot;
    // While a record is being edited, it stays in the query and only the code is updated; the tree
    // panel is disabled then anyway.
    if (Query->isEditing())
        return;
    // The record is read again only when the query does not already hold this code, so reselecting
    // the same node does not reread it.
    if (!Query->Active() || Query->IsEmpty() || Query->text(m_settings.idField) != m_code)
        loadRecord(m_code);
}

void TCodeTreeForm::loadRecord(const QString &code)
{
    Query->CloseQuery();
    // The code is quoted into the statement and the result ordered by ORDER_ID.
    Query->SQL = QStringLiteral("SELECT  *  FROM  ") + m_settings.table + QStringLiteral(" WHERE  ")
                 + m_settings.idField + QStringLiteral(" = ") + QuotedStr(code) + kOrder;
    Query->OpenQuery();
}

void TCodeTreeForm::AddClick()
{
    // Each refusal below shows its warning and then calls Abort; the steps after it run only when
    // every check passed.
    if (!m_node) {
        ShowWarning(QStringLiteral("必须选择一个节点"));
        Abort();
    }
    if (level(m_node) >= m_settings.maxLevel) {
        ShowWarning(m_settings.levelRefusal);
        Abort();
    }
    // This covers an Add before FirstShow has installed the defaults.
    if (!m_insert)
        installRecordDefaults();
    // The code is taken before the base click, because entering insert state may change the
    // selection or the record.
    const QString code = m_code;
    const QString scope = QStringLiteral("  PRIOR_ID = ") + QuotedStr(code);
    RefreshWorkDate();
    for (TInsertData &e : *m_insert) {
        if (e.FieldName == m_settings.idField) {
            // Under the root, new codes have no prefix. Under a node with code 001, a new code is
            // 001 followed by the next three-digit serial counted among rows whose PRIOR_ID is
            // 001.
            e.Prefix = code == kTreeRoot ? QString() : code;
            e.Where = scope;
        } else if (e.FieldName == QLatin1String("ORDER_ID")) {
            // ORDER_ID is numbered among the same parent's children.
            e.Where = scope;
        } else if (e.FieldName == QLatin1String("CREATE_NAME")) {
            e.Value = LogonUserName;
        } else if (e.FieldName == QLatin1String("CREATE_DATE")) {
            e.Value = WorkDate;
        }
    }
    TOrbDForm::AddClick();
    // PRIOR_ID is written only if the base click really entered insert state.
    if (Query->state() == DataSetState::Insert)
        Query->setText(QStringLiteral("PRIOR_ID"), code);
}

void TCodeTreeForm::EditClick()
{
    if (!m_node) {
        ShowWarning(QStringLiteral("必须选择一个节点"));
        Abort();
    }
    // The root has no record of its own to edit, so the click does nothing.
    if (!m_node->parent())
        return;
    // The edit stamps take the current user and the work date just refreshed, not the ones from
    // when the defaults were installed.
    if (m_stamps) {
        RefreshWorkDate();
        (*m_stamps)[0].Value = LogonUserName;
        (*m_stamps)[1].Value = WorkDate;
    }
    TOrbDForm::EditClick();
}

void TCodeTreeForm::SaveClick()
{
    if (!Query->isEditing())
        return;
    // The state, name and code are read before the base save, because after it the query holds the
    // saved record and no longer shows an insert.
    const bool inserting = Query->state() == DataSetState::Insert;
    DS->UpdateRecord();
    const QString name = NameEdit ? NameEdit->text() : Query->text(m_settings.nameField);
    const QString savedCode = Query->text(m_settings.idField);
    TOrbDForm::SaveClick();   // aborts when the save is refused or fails
    // The record shown is the selected node's again (after an insert, the parent's).
    loadRecord(m_code);
    if (!m_node)
        return;
    if (inserting) {
        // While the node's children are still unread, the new row is not added here; it appears
        // when the children are read.
        if (!OrbTreeView->hasPlaceholder(m_node)) {
            OrbTreeView->AddNode(m_node, name, savedCode);
            m_node->setExpanded(true);
        }
    } else if (savedCode != m_code) {
        OrbTreeView->RenameByCode(savedCode, name);
    } else {
        m_node->setText(0, name);
        OrbTreeView->SetNodeName(m_node, name);
    }
}

// Children another workstation added after this tree was read have no node
// here; deleting their parent would leave them out of every tree.
bool TCodeTreeForm::hasChildRows(const QString &code) const
{
    // Counts the rows whose PRIOR_ID is the code; any count above zero refuses the delete.
    return GetSqlNumber(QStringLiteral("SELECT COUNT(") + m_settings.idField
                        + QStringLiteral(") FROM ") + m_settings.table
                        + QStringLiteral(" WHERE PRIOR_ID = ") + QuotedStr(code))
           > 0;
}

void TCodeTreeForm::DeleteClick()
{
    if (!m_node) {
        ShowWarning(QStringLiteral("必须选择一个节点"));
        Abort();
    }
    if (!m_node->parent()) {
        ShowWarning(QStringLiteral("根节点不能删除"));
        Abort();
    }
    // Loaded children are checked first, then rows in the table, so that unread children also
    // block the delete.
    if (m_node->childCount() > 0 || hasChildRows(m_code)) {
        ShowWarning(m_settings.childrenRefusal);
        Abort();
    }
    // Each usage statement ends in an opening quote; the escaped code and a closing quote finish
    // it, and the first usage with a count above zero refuses the delete with its own message.
    for (const auto &usage : m_settings.usages)
        if (GetSqlNumber(usage.first + SqlEscape(m_code) + QLatin1Char('\'')) > 0) {
            ShowWarning(usage.second);
            Abort();
        }
    if (!Query->Active() || Query->IsEmpty())
        return;   // the row is gone already: nothing was deleted, the tree stays
    TOrbDForm::DeleteClick();   // aborts when not confirmed or failed
    // The node is removed only after the base delete has returned.
    OrbTreeView->DeleteNode(m_node, true);
}

} // namespace Orb
