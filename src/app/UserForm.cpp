/*
 * Builds the user-management window as a two-page control. The first page edits SYS_USER_TABLE
 * rows through the inherited query, grid and record buttons. The second grants per-program rights
 * through a user list, a program-group combo, a program list and four check boxes. The constructor
 * lays out both pages, puts field, insert, edit and uniqueness rules on the query, then opens it.
 * The record-button overrides wrap the base handlers with system-user guards and the
 * first-password flow. On the rights page the boxes load only after both lists have been clicked,
 * and each box click is written at once through SetRight.
 */
#include "app/UserForm.h"

#include "components/OrbComboBoxes.h"
#include "components/OrbDataSource.h"
#include "components/OrbEdits.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "forms/FindCondition.h"
#include "forms/OrbFindSimpleForm.h"
#include "forms/OrbPageControl.h"
#include "forms/QueryLookups.h"
#include "report/FixedReport.h"
#include "report/PrevForm.h"
#include "rights/LogonGuard.h"
#include "rights/OrbChild.h"
#include "rights/OrbColors.h"
#include "rights/PasswordHash.h"
#include "rights/RightsModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace Orb {

namespace {

// Ends in a space and kOrder begins with one, so "WHERE ..." and the ORDER BY can be appended
// without joining text.
const QString kBaseSql = QStringLiteral("SELECT * FROM SYS_USER_TABLE ");
const QString kOrder = QStringLiteral(" ORDER BY USE_ID");
// kYes and kActive are compared with stored field text, so they must match exactly what SYS_USER
// and STOP_RIGHT hold.
const QString kYes = QStringLiteral("是");
const QString kActive = QStringLiteral("有效");
// Background for grid rows whose SYS_USER is kYes.
const QColor kSystemUserColor(0xC8, 0xFF, 0xD6);   // $D6FFC8

// The per-user tables whose rows go with a deleted user.
const char *const kPerUserTables[] = {"SYS_SHOW_INTO_OUT_MONEY_TABLE", "SYS_EMPLOYEE_DBGRID_TABLE",
                                      "SYS_MONEY_INTO_OUT_QUERY_TABLE", "SYS_INTO_OUT_ACCOUNT_TABLE",
                                      "SYS_MONEY_INTO_OUT_TABLE"};

// Visible is width >= 0, so a negative width hides the column while 0 leaves it shown.
// USE_PASSWORD passes -1 and SYS_USER passes -2, so neither appears in the grid.
TFieldsData Field(const char *name, const char *caption, const char *kind, bool required = false,
                  int width = 0)
{
    TFieldsData f;
    f.FieldName = QLatin1String(name);
    f.Caption = QString::fromUtf8(caption);
    f.DataKind = QLatin1String(kind);
    f.Required = required;
    f.Width = width;
    f.Visible = width >= 0;
    return f;
}

// BaseSQL ends in WHERE so the check can append its condition. Control ties the duplicate message
// to the edit for that column.
TCheckData Unique(const char *field, const char *message, QObject *control)
{
    TCheckData c;
    c.Conditions[0] = {QLatin1String(field), QLatin1String(field), {}, {}, QStringLiteral("C")};
    c.Message = QString::fromUtf8(message);
    c.FieldName = QLatin1String(field);
    c.Control = control;
    c.BaseSQL = QStringLiteral("SELECT %1 FROM SYS_USER_TABLE WHERE ").arg(QLatin1String(field));
    return c;
}

// Returns the integer under Qt::UserRole of the current item, or -1 when nothing is current.
// Program items keep PROGRAM_ID there; user items do not.
int ItemId(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

} // namespace

TUserForm::TUserForm(QWidget *owner) : TOrbDForm(owner)
{
    setObjectName(QStringLiteral("UserForm"));
    setWindowTitle(QStringLiteral("用户管理"));
    button_check->hide();
    Query->setTableName(QStringLiteral("SYS_USER_TABLE"));
    Query->SQL = QStringLiteral("SELECT  *  FROM  SYS_USER_TABLE ") + kOrder;

    PageControl1 = new TOrbPageControl(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("TabSheet1"));
    auto *rightsPage = new QWidget;
    rightsPage->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(listPage, QStringLiteral("用户列表"));
    PageControl1->addTab(rightsPage, QStringLiteral("用户权限"));
    PageControl1->DataSource1 = DS;
    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl1);
    buildListPage(listPage);
    buildRightsPage(rightsPage);
    // Must follow buildListPage: the rules hand DBGrid1 and the USE_ID and USE_NAME edits to the
    // query, and these exist only after the list page is built.
    setRecordRules();
    PageControl1->Prepare();
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this](int index) { Guarded([&] { pageChanged(index); }, this); });
    // Every query state change switches the key options, so entering and leaving edit mode also
    // changes what the arrow keys do.
    connect(Query, &TOrbQuery::stateChanged, this,
            [this] { setEditingKeys(Query->isEditing()); });
    // Opened last, so the field, insert, edit and check rules are already in place when rows load.
    Query->OpenQuery();
}

TUserForm::~TUserForm()
{
    // The query closes with the base window, after this part is gone.
    disconnect(Query, nullptr, this, nullptr);
    // Each listed table loses the rows whose USE_ID is no longer in SYS_USER_TABLE. This covers
    // users deleted in any session, not only this one.
    for (const char *table : kPerUserTables)
        ExecSql(QStringLiteral("DELETE FROM %1 WHERE NOT (USE_ID IN(SELECT  USE_ID FROM "
                               "SYS_USER_TABLE))")
                    .arg(QLatin1String(table)));
}

void TUserForm::buildListPage(QWidget *page)
{
    DBGrid1 = new TOrbNDBGrid(page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DS);
    // The SYS_USER column is looked up again for each cell; it is -1 when there is no query or no
    // such field. Selected cells keep the selection colour.
    DBGrid1->OnApplyCellAttr = [](TOrbNDBGrid *grid, int, TCellAttr &attr) {
        TOrbQuery *q = grid->query();
        const int column = q ? q->fieldIndex(QStringLiteral("SYS_USER")) : -1;
        if (!attr.selected && column >= 0 && FieldText(q->value(attr.row, column)) == kYes)
            attr.background = kSystemUserColor;
    };
    auto edit = [&](TOrbDBEdit *&e, const char *field) {
        e = new TOrbDBEdit(page);
        e->setObjectName(QStringLiteral("OrbDBEdit_") + QLatin1String(field));
        e->setDataSource(DS, QLatin1String(field));
    };
    edit(OrbDBEdit_USE_ID, "USE_ID");
    edit(OrbDBEdit_USE_NAME, "USE_NAME");
    edit(OrbDBEdit_NOTE, "NOTE");
    OrbDBComboBox_STOP_RIGHT = new TOrbDBComboBox(page);
    OrbDBComboBox_STOP_RIGHT->setObjectName(QStringLiteral("OrbDBComboBox_STOP_RIGHT"));
    // The only two status values; kActive comes first and is also the insert default.
    OrbDBComboBox_STOP_RIGHT->addItems({kActive, QStringLiteral("停用")});
    OrbDBComboBox_STOP_RIGHT->setDataSource(DS, QStringLiteral("STOP_RIGHT"));

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("用户编号"), OrbDBEdit_USE_ID);
    fields->addRow(QStringLiteral("用户姓名"), OrbDBEdit_USE_NAME);
    fields->addRow(QStringLiteral("用户状态"), OrbDBComboBox_STOP_RIGHT);
    fields->addRow(QStringLiteral("备注"), OrbDBEdit_NOTE);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(fields);
}

void TUserForm::buildRightsPage(QWidget *page)
{
    OrbDBListBoxUser = new QListWidget(page);
    OrbDBListBoxUser->setObjectName(QStringLiteral("OrbDBListBoxUser"));
    OrbDBComboBoxCompose = new QComboBox(page);
    OrbDBComboBoxCompose->setObjectName(QStringLiteral("OrbDBComboBoxCompose"));
    OrbDBListBoxProgram = new QListWidget(page);
    OrbDBListBoxProgram->setObjectName(QStringLiteral("OrbDBListBoxProgram"));

    Panel6 = new QWidget(page);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    // Starts disabled; only refreshBoxes enables it, once a user and a program are both chosen.
    Panel6->setEnabled(false);
    SpeedButton3 = new QPushButton(QStringLiteral("全选"), Panel6);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton4 = new QPushButton(QStringLiteral("反选"), Panel6);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    auto *group = new QGroupBox(QStringLiteral("权限"), Panel6);
    auto *boxes = new QVBoxLayout(group);
    // Each box stores its right kind as a property, so refreshBoxes and storeRight pass the kind
    // without a per-box switch. QCheckBox::clicked fires only on user action, not on setChecked.
    auto box = [&](QCheckBox *&b, const char *name, const char *caption, int kind) {
        b = new QCheckBox(QString::fromUtf8(caption), group);
        b->setObjectName(QLatin1String(name));
        b->setProperty("rightKind", kind);
        boxes->addWidget(b);
        connect(b, &QCheckBox::clicked, this, [this, b] { Guarded([&] { boxClicked(b); }, this); });
    };
    // This order must match ADD_RIGHT, BROWSE_RIGHT, PRINT_RIGHT and VERIFY_RIGHT, columns 2 to 5
    // of the program query, because refreshBoxes pairs boxes[i] with applies[i].
    box(CB1, "CB1", " 编辑", rkAdd);
    box(CB2, "CB2", " 浏览", rkBrowse);
    box(CB3, "CB3", " 打印", rkPrint);
    box(CB4, "CB4", " 审核", rkVerify);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SpeedButton3);
    buttons->addWidget(SpeedButton4);
    auto *panel = new QVBoxLayout(Panel6);
    panel->addLayout(buttons);
    panel->addWidget(group);
    panel->addStretch();

    auto column = [](const QString &caption, QWidget *w, QWidget *extra = nullptr) {
        auto *c = new QVBoxLayout;
        c->addWidget(new QLabel(caption));
        if (extra)
            c->addWidget(extra);
        c->addWidget(w, 1);
        return c;
    };
    auto *layout = new QHBoxLayout(page);
    layout->addLayout(column(QStringLiteral("用户"), OrbDBListBoxUser));
    layout->addLayout(column(QStringLiteral("程序组"), OrbDBListBoxProgram, OrbDBComboBoxCompose));
    layout->addWidget(Panel6);

    connect(OrbDBListBoxUser, &QListWidget::itemClicked, this,
            [this] { Guarded([&] { listClicked(true); }, this); });
    connect(OrbDBListBoxProgram, &QListWidget::itemClicked, this,
            [this] { Guarded([&] { listClicked(false); }, this); });
    // The program list is rebuilt first. It then has no current item, so choiceChanged clears the
    // boxes when both lists have already been clicked.
    connect(OrbDBComboBoxCompose, &QComboBox::activated, this, [this] {
        Guarded([&] {
            loadPrograms();
            choiceChanged();
        }, this);
    });
    connect(SpeedButton3, &QPushButton::clicked, this, [this] { Guarded([&] { selectAll(); }, this); });
    connect(SpeedButton4, &QPushButton::clicked, this, [this] { Guarded([&] { invert(); }, this); });
}

void TUserForm::setRecordRules()
{
    Query->SetFieldsData(MakeArray<TFieldsData>({
        Field("USE_ID", "用户编号", "C", true),
        Field("USE_NAME", "用户姓名", "C", true),
        Field("USE_PASSWORD", "用户口令", "C", false, -1),
        Field("SYS_USER", "是否系统用户", "C", false, -2),
        [] {
            TFieldsData f = Field("STOP_RIGHT", "用户状态", "C", true);
            // The semicolon-separated choices offered for this field.
            f.FindValues = QStringLiteral("有效;停用");
            return f;
        }(),
        Field("NOTE", "备注", "C"),
        Field("CREATE_NAME", "建档人员", "C"),
        Field("CREATE_DATE", "建档日期", "D"),
        Field("EDIT_NAME", "修改人员", "C"),
        Field("EDIT_DATE", "修改日期", "D"),
    }));
    DBGrid1->SetFieldsData(Query->FieldsData());
    auto fill = [](const char *field, const QString &value) {
        TInsertData d;
        d.FieldName = QLatin1String(field);
        d.Caption = d.FieldName;
        d.Value = value;
        d.Kind = QStringLiteral("A");
        return d;
    };
    // A new row starts with the logged-on user, the work date, kActive and 否, so any user added
    // here is not a system user.
    Query->SetInsertData(MakeArray<TInsertData>({fill("CREATE_NAME", LogonUserName),
                                                 fill("CREATE_DATE", WorkDate),
                                                 fill("STOP_RIGHT", kActive),
                                                 fill("SYS_USER", QStringLiteral("否"))}));
    // Each saved edit stamps EDIT_NAME and EDIT_DATE with the current user and work date.
    Query->SetEditData(MakeArray<TEditData>({{QStringLiteral("EDIT_NAME"), {}, LogonUserName},
                                             {QStringLiteral("EDIT_DATE"), {}, WorkDate}}));
    Query->SetCheckData(MakeArray<TCheckData>({Unique("USE_ID", "用户编号重复", OrbDBEdit_USE_ID),
                                               Unique("USE_NAME", "用户名称重复", OrbDBEdit_USE_NAME)}));
    // Trims both key names before posting, so " u1" and "u1" are stored alike.
    Query->BeforePost = [](TOrbQuery *q) {
        for (const QString &field : {QStringLiteral("USE_ID"), QStringLiteral("USE_NAME")})
            q->setText(field, q->text(field).trimmed());
    };
}

void TUserForm::FirstShow()
{
    TOrbDForm::FirstShow();
    // The window is open to system users only and does not look up its own rights.
    Rights.add = true;
    Rights.browse = true;
    Rights.print = true;
    InitDataSource(DS);
    DS->ChangeColor();
    button_print->setEnabled(true);
}

// Index 0 is the list page and enables the record buttons. Any other index disables them, then
// reloads users, groups and programs. It also clears the click flags, m_shown and the boxes, so
// the rights page always opens with nothing chosen.
void TUserForm::pageChanged(int index)
{
    const bool list = index == 0;
    for (QToolButton *b : {button_add, button_edit, button_delete, button_find, button_print})
        b->setEnabled(list);
    if (list)
        return;
    loadUsers();
    OrbDBComboBoxCompose->clear();
    auto groups = OpenSql(QStringLiteral("SELECT COMPOSE_ID,COMPOSE_NAME FROM SYS_COMPOSE_TABLE "
                                         "ORDER BY COMPOSE_ID"));
    while (groups->next())
        OrbDBComboBoxCompose->addItem(FieldText(groups->value(1)), groups->value(0).toInt());
    loadPrograms();
    m_userClicked = m_programClicked = false;
    m_shown.clear();
    clearBoxes();
}

void TUserForm::setEditingKeys(bool editing)
{
    // While a record is typed, the arrow keys stay in the controls.
    OrbChild->Options = editing ? int(moEnter) : int(moEnter | moUpDn);
}

void TUserForm::AddClick()
{
    // Set before the base AddClick, so a save inside it still counts as an add.
    m_adding = true;
    TOrbDForm::AddClick();
    // The plain password is kept to be shown once after saving; only its hash goes into
    // USE_PASSWORD.
    m_firstPassword = NewUserPassword();
    Query->setText(QStringLiteral("USE_PASSWORD"), HashPassword(m_firstPassword));
}

void TUserForm::EditClick()
{
    m_adding = false;
    TOrbDForm::EditClick();
    if (Query->isEditing()) {
        // Both entry colours are set to OrbChild->Color, so the locked USE_ID looks like the form
        // background.
        OrbDBEdit_USE_ID->setReadOnly(true);
        OrbDBEdit_USE_ID->setEntryColors(FromTColor(OrbChild->Color), FromTColor(OrbChild->Color));
    }
}

void TUserForm::SaveClick()
{
    if (!Query->isEditing())
        return;
    // Tests the combo text rather than the field, so an unsaved choice of 停用 is caught. The status
    // is then put back to kActive and the save stops.
    if (Query->text(QStringLiteral("SYS_USER")) == kYes
        && OrbDBComboBox_STOP_RIGHT->currentText() != kActive) {
        ShowWarning(QStringLiteral("该用户是系统管理员,不能被停用"));
        Query->setText(QStringLiteral("STOP_RIGHT"), kActive);
        OrbDBComboBox_STOP_RIGHT->refreshFromField();
        return;
    }
    TOrbDForm::SaveClick();
    // The query stays in editing when the base save refuses.
    if (Query->isEditing())
        return;   // refused: the query said why
    // Reads and clears m_adding in one step, so the password flow runs once per added user.
    // EditClick and CancelClick clear the flag too.
    if (std::exchange(m_adding, false)) {
        // The first password is told once and must be replaced at the first logon.
        const QString id = Query->text(QStringLiteral("USE_ID"));
        ClearFailedLogons(id);
        SetMustChangePassword(id, true);
        ShowWarning(QStringLiteral("新用户的口令是: ") + m_firstPassword + QLatin1Char(' '));
    }
}

void TUserForm::CancelClick()
{
    m_adding = false;
    TOrbDForm::CancelClick();
}

void TUserForm::DeleteClick()
{
    // Does nothing on a closed or empty query.
    if (!Query->Active() || Query->IsEmpty())
        return;
    if (Query->text(QStringLiteral("SYS_USER")) == kYes) {
        ShowWarning(QStringLiteral("该用户是系统管理员，不能被删除"));
        return;
    }
    // Read before the base delete, which moves the current row.
    const QString id = Query->text(QStringLiteral("USE_ID"));
    TOrbDForm::DeleteClick();
    const QString gone = QStringLiteral("SELECT COUNT(USE_ID) FROM SYS_USER_TABLE WHERE USE_ID = ")
                         + QuotedStr(id);
    // Rights rows go only when the user row is really gone, so a declined or failed delete keeps
    // them.
    if (GetSqlNumber(gone) == 0)
        ExecSql(QStringLiteral("DELETE FROM SYS_RIGHT_TABLE WHERE USE_ID = ") + QuotedStr(id));
}

void TUserForm::FindClick()
{
    TFindSimpleFormDialog dialog;
    dialog.Settings.SqlType = AppSqlType;
    dialog.Settings.AllDataSQL = kBaseSql + kOrder;
    dialog.SetFieldsData(*Query->FieldsData());
    dialog.SetConnections(DefaultConnections());
    if (!dialog.Execute(this))
        return;
    QString condition;
    dialog.Condition(condition);
    // The user's choice of all data drops the condition. Otherwise, a condition C gives "SELECT *
    // FROM SYS_USER_TABLE WHERE C ORDER BY USE_ID".
    RunFindQuery(Query, dialog.AllData() ? kBaseSql + kOrder
                                         : kBaseSql + QStringLiteral("WHERE ") + condition + kOrder);
}

// The user list in the list preview, with its export to Excel.
void TUserForm::PrintClick()
{
    TFixedReport report;
    report.Title = QStringLiteral("用户列表");
    report.Columns = {{QStringLiteral("USE_ID"), QStringLiteral("用户编号")},
                      {QStringLiteral("USE_NAME"), QStringLiteral("用户姓名")},
                      {QStringLiteral("STOP_RIGHT"), QStringLiteral("用户状态")},
                      {QStringLiteral("CREATE_DATE"), QStringLiteral("注册日期")},
                      {QStringLiteral("NOTE"), QStringLiteral("备注")}};
    report.Footer = {QStringLiteral("共:%1页"), QStringLiteral("第:%2页"),
                     QStringLiteral("打印日期:%3")};
    report.SetRows(Query);
    report.ExcelName = QStringLiteral("用户列表");
    // The Excel export carries the same five fields as the preview, but puts NOTE before
    // CREATE_DATE.
    report.ExcelFields = {{QStringLiteral("USE_ID"), QStringLiteral("用户编号")},
                          {QStringLiteral("USE_NAME"), QStringLiteral("用户姓名")},
                          {QStringLiteral("STOP_RIGHT"), QStringLiteral("用户状态")},
                          {QStringLiteral("NOTE"), QStringLiteral("备注")},
                          {QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期")}};
    ShowFixedReport(report, this);
}

// --- the rights page ----------------------------------------------------------------

void TUserForm::loadUsers()
{
    // Shows USE_NAME. USE_ID is kept as text under Qt::UserRole + 1, which choiceChanged,
    // refreshBoxes and storeRight read.
    OrbDBListBoxUser->clear();
    auto users = OpenSql(QStringLiteral("SELECT USE_ID,USE_NAME FROM SYS_USER_TABLE ORDER BY USE_ID"));
    while (users->next()) {
        auto *item = new QListWidgetItem(FieldText(users->value(1)), OrbDBListBoxUser);
        item->setData(Qt::UserRole + 1, FieldText(users->value(0)));
    }
}

void TUserForm::loadPrograms()
{
    OrbDBListBoxProgram->clear();
    // With no group chosen, such as when SYS_COMPOSE_TABLE is empty, the program list stays empty.
    if (OrbDBComboBoxCompose->currentIndex() < 0)
        return;
    auto programs = OpenSql(
        QStringLiteral("SELECT PROGRAM_ID,PROGRAM_NAME,ADD_RIGHT,BROWSE_RIGHT,PRINT_RIGHT,"
                       "VERIFY_RIGHT FROM SYS_PROGRAM_TABLE WHERE COMPOSE_ID = ")
        + QString::number(OrbDBComboBoxCompose->currentData().toInt())
        + QStringLiteral(" ORDER BY PROGRAM_ID"));
    while (programs->next()) {
        auto *item = new QListWidgetItem(FieldText(programs->value(1)), OrbDBListBoxProgram);
        item->setData(Qt::UserRole, programs->value(0).toInt());
        QStringList applies;
        // Collects the four right columns in box order. An entry of kYes means that right applies
        // to the program.
        for (int i = 2; i < 6; ++i)
            applies << FieldText(programs->value(i));
        item->setData(Qt::UserRole + 1, applies);
    }
}

void TUserForm::listClicked(bool userList)
{
    (userList ? m_userClicked : m_programClicked) = true;
    choiceChanged();
}

void TUserForm::choiceChanged()
{
    // No boxes are shown until both the user list and the program list have been clicked since the
    // page was opened.
    if (!m_userClicked || !m_programClicked)
        return;
    if (!OrbDBListBoxUser->currentItem() || !OrbDBListBoxProgram->currentItem()) {
        m_shown.clear();
        clearBoxes();
        return;
    }
    // The key is user, group and program, such as "01|3|12". Clicking the same choice again leaves
    // it unchanged, so the boxes are not re-read.
    const QString shown = OrbDBListBoxUser->currentItem()->data(Qt::UserRole + 1).toString()
                          + QLatin1Char('|') + QString::number(OrbDBComboBoxCompose->currentData().toInt())
                          + QLatin1Char('|') + QString::number(ItemId(OrbDBListBoxProgram));
    if (shown == m_shown)
        return;
    m_shown = shown;
    refreshBoxes();
}

void TUserForm::clearBoxes()
{
    // Raised around the resets so that boxClicked ignores any call made meanwhile.
    m_refreshing = true;
    for (QCheckBox *b : {CB1, CB2, CB3, CB4}) {
        b->setChecked(false);
        b->setEnabled(false);
    }
    m_refreshing = false;
    Panel6->setEnabled(false);
}

// Needs current items in both lists, which choiceChanged ensures before calling.
void TUserForm::refreshBoxes()
{
    m_refreshing = true;
    Panel6->setEnabled(true);
    const QStringList applies =
        OrbDBListBoxProgram->currentItem()->data(Qt::UserRole + 1).toStringList();
    const QString user = OrbDBListBoxUser->currentItem()->data(Qt::UserRole + 1).toString();
    const int group = OrbDBComboBoxCompose->currentData().toInt();
    const int program = ItemId(OrbDBListBoxProgram);
    const QList<QCheckBox *> boxes{CB1, CB2, CB3, CB4};
    for (int i = 0; i < boxes.size(); ++i) {
        boxes[i]->setChecked(false);
        // A box is enabled only where the program applies that right. applies.value(i) gives an
        // empty string past the end, so a short list disables the box.
        boxes[i]->setEnabled(applies.value(i) == kYes);
        if (boxes[i]->isEnabled())
            boxes[i]->setChecked(
                GetRight(user, group, boxes[i]->property("rightKind").toInt(), program) == kYes);
    }
    m_refreshing = false;
}

void TUserForm::storeRight(QCheckBox *box)
{
    const QString user = OrbDBListBoxUser->currentItem()->data(Qt::UserRole + 1).toString();
    // Writes kYes or 否 for the box's right kind, the current user, the group and the program.
    SetRight(user, OrbDBComboBoxCompose->currentData().toInt(),
             box->isChecked() ? kYes : QStringLiteral("否"), box->property("rightKind").toInt(),
             ItemId(OrbDBListBoxProgram));
}

// A right other than browse needs browse; browse goes only when nothing else is on.
void TUserForm::boxClicked(QCheckBox *box)
{
    if (m_refreshing || !OrbDBListBoxUser->currentItem() || !OrbDBListBoxProgram->currentItem())
        return;
    // Unchecking browse while another right is on puts browse back and stores nothing. For
    // example, with CB1 and CB2 on, unticking CB2 leaves both on and SetRight unchanged.
    if (box == CB2 && !CB2->isChecked()
        && (CB1->isChecked() || CB3->isChecked() || CB4->isChecked())) {
        CB2->setChecked(true);
        return;
    }
    storeRight(box);
    // Turning on any other right while browse is off also turns browse on. Ticking CB3 then writes
    // two rights: CB3 first, then CB2.
    if (box != CB2 && box->isChecked() && !CB2->isChecked()) {
        CB2->setChecked(true);
        storeRight(CB2);
    }
}

// Acts only on a real change, and goes through boxClicked so the browse rule and storage apply
// just as for a click.
void TUserForm::setBox(QCheckBox *box, bool checked)
{
    if (box->isChecked() == checked)
        return;
    box->setChecked(checked);
    boxClicked(box);
}

void TUserForm::selectAll()
{
    // Checks the enabled boxes and clears the disabled ones. CB1 goes first and may turn CB2 on,
    // which makes CB2's own turn a no-op.
    for (QCheckBox *b : {CB1, CB2, CB3, CB4})
        setBox(b, b->isEnabled());
}

void TUserForm::invert()
{
    // Every wanted state is taken before any change, because setting one box can change CB2. For
    // example, with CB1 off, CB2 on and CB3 and CB4 off, all enabled, the wanted states are on,
    // off, on, on. CB1 turns on, then CB2's unchecking is refused, since CB1 is on.
    QList<bool> wanted;
    for (QCheckBox *b : {CB1, CB2, CB3, CB4})
        wanted << (b->isEnabled() ? !b->isChecked() : b->isChecked());
    int i = 0;
    for (QCheckBox *b : {CB1, CB2, CB3, CB4})
        setBox(b, wanted[i++]);
}

} // namespace Orb
