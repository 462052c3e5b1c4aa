/*
 * Lists and edits the documents or pictures attached to one employee. ShowEmployeeFiles opens a
 * TSelectEmployeeFileForm on the DocumentKind or PictureKind description. That form queries only
 * the employee's entries and opens a TEditEmployeeFileForm on the same Query for adding or
 * changing one entry. The editor's title button either attaches a file, by saving the entry first
 * and then storing the content, or hands the entry to ViewOrExportEntry. The list and the editor
 * both keep a reference to the kind, which names the table, columns, captions and wording they
 * use.
 */
#include "personnel/EmployeeFileForms.h"

#include "components/OrbComboEdits.h"
#include "components/OrbDataSource.h"
#include "components/OrbEdits.h"
#include "components/OrbNDBGrid.h"
#include "components/OrbQueryUnit.h"
#include "components/RuleEntries.h"
#include "forms/OpenerRights.h"
#include "data/Database.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "data/Settings.h"
#include "forms/OrbFindForm.h"
#include "forms/SelectItemForm.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace Orb {

namespace {

// Builds one column description. Kind "C" and find kind "T" are the defaults, and dates pass "D"
// for both.
TFieldsData Field(const QString &name, const QString &caption, const char *kind = "C",
                  const char *find = "T")
{
    TFieldsData f;
    f.FieldName = name;
    f.Caption = caption;
    f.DataKind = QLatin1String(kind);
    f.FindKind = QLatin1String(find);
    return f;
}

// For pictures the order column comes first as a visible numbered column. For documents it is
// added near the end with no caption and an empty find kind, so the constructor leaves it out of
// the find dialog. The owner and id columns are hidden in both cases.
TFieldsDataArray FileFields(const EmployeeFileKind &kind)
{
    QList<TFieldsData> f;
    if (kind.pictures)
        f << Field(kind.orderColumn, QStringLiteral("序号"), "N");
    f << Field(kind.table.titleColumn,
               kind.pictures ? QStringLiteral("图片名称") : QStringLiteral("文件名称"))
      << Field(QStringLiteral("NOTE"), QStringLiteral("备注"))
      << Field(QStringLiteral("CREATE_NAME"), QStringLiteral("建档人员"))
      << Field(QStringLiteral("CREATE_DATE"), QStringLiteral("建档日期"), "D", "D")
      << Field(QStringLiteral("EDIT_NAME"), QStringLiteral("修改人员"))
      << Field(QStringLiteral("EDIT_DATE"), QStringLiteral("修改日期"), "D", "D");
    TFieldsData owner = Field(QStringLiteral("EMPLOYEE_RECORD_ID"), QString());
    owner.Visible = false;
    TFieldsData id = Field(kind.table.idColumn, QStringLiteral("记录编号重复"));
    id.Visible = false;
    if (!kind.pictures)
        f << Field(kind.orderColumn, QString(), "N", "");
    f << owner << id;
    // The last entry is the id column, which is already hidden, so this repeats its Visible flag.
    f.last().Visible = false;
    return MakeArray(f);
}

// RefreshWorkDate runs first so that the CREATE_DATE and edit stamps get the current work date.
// New ids are 12-character "T" values prefixed G for pictures and F for documents. The order
// rule's Where limits it to this employee's rows.
void InstallFileRules(TOrbQuery *q, const EmployeeFileKind &kind, const QString &owner)
{
    RefreshWorkDate();
    TInsertData id = InsertRule(kind.table.idColumn, "T", 12, {});
    id.Prefix = kind.pictures ? QStringLiteral("G") : QStringLiteral("F");
    TInsertData order = InsertRule(kind.orderColumn, "C", 0, {});
    order.Where = QStringLiteral(" EMPLOYEE_RECORD_ID = ") + QuotedStr(owner);
    q->SetInsertData(MakeArray<TInsertData>(
        {InsertRule(QStringLiteral("CREATE_NAME"), "A", 0, LogonUserName),
         InsertRule(QStringLiteral("CREATE_DATE"), "A", 0, WorkDate), id, order}));
    q->SetEditData(EditStamps(LogonUserName, WorkDate));
    // Refuses a record whose id already exists in the table.
    q->SetCheckData(MakeArray<TCheckData>(
        {UniqueCheck(kind.table.table, kind.table.idColumn, QStringLiteral("记录编号重复"))}));
}

// A file dialog that goes through the modal runner, so tests can answer it.
QString ChooseFile(QWidget *parent, bool save, const QString &proposed, const QString &filter)
{
    // The non-native dialog goes through RunModal like the other dialogs. Cancelling, or accepting
    // with nothing selected, returns empty text.
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!filter.isEmpty())
        dialog.setNameFilter(filter);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Both upper- and lower-case extensions are listed, so the filter matches files either way.
const QString kPictureFilter
    = QStringLiteral("BMP JPG JPEG (*.BMP *.JPG *.JPEG *.bmp *.jpg *.jpeg)");

} // namespace

void ViewOrExportEntry(const EmployeeFileKind &kind, const QString &recordId, const QString &title,
                       QWidget *parent)
{
    // An entry without a title has no stored file. Pictures warn about this, while documents
    // return silently.
    if (title.isEmpty()) {
        if (kind.pictures)
            ShowWarning(QStringLiteral("没有保存的图片"));
        return;
    }
    // The two kinds list their actions in opposite order: pictures offer view then export, and
    // documents offer export then view.
    const QStringList items
        = kind.pictures
              ? QStringList{QStringLiteral("浏览图片"), QStringLiteral("导出图片")}
              : QStringList{QStringLiteral("导出电子文档"), QStringLiteral("浏览电子文档")};
    TSelectItemQueryForm choice(items, parent);
    choice.setWindowTitle(QStringLiteral("操作选择窗口"));
    // ItemNo 0 is treated like a cancel.
    if (RunModal(&choice) != QDialog::Accepted || choice.ItemNo == 0)
        return;
    // Picture and ItemNo 1 gives true == true, so it views. Document and ItemNo 1 gives true ==
    // false, so it exports. Document and ItemNo 2 gives false == false, so it views.
    const bool view = (choice.ItemNo == 1) == kind.pictures;
    if (view) {
        const QString refusal = ViewEntryFile(kind, recordId, title, parent);
        if (!refusal.isEmpty())
            ShowWarning(refusal);
        return;
    }
    // Proposes the title, passed through SafeTitle, as the file name to save. The resulting
    // message is shown whether the export succeeded or failed.
    const QString path
        = ChooseFile(parent, true, SafeTitle(title), kind.pictures ? kPictureFilter : QString());
    if (!path.isEmpty())
        ShowWarning(ExportEntryFile(kind, recordId, title, path));
}

// The list title is the department and employee name joined by a space. Opener rights are passed
// on only when the parent is a TOrbBaseForm.
void ShowEmployeeFiles(bool pictures, const QString &employeeRecordId, const QString &deptName,
                       const QString &employeeName, QWidget *parent)
{
    TSelectEmployeeFileForm list(pictures ? PictureKind() : DocumentKind(), employeeRecordId,
                                 deptName + QLatin1Char(' ') + employeeName, parent);
    if (auto *opener = qobject_cast<TOrbBaseForm *>(parent))
        GiveOpenerRights(&list, opener);
    RunModal(&list);
}

// --- the list --------------------------------------------------------------------------

TSelectEmployeeFileForm::TSelectEmployeeFileForm(const EmployeeFileKind &kind,
                                                 const QString &employeeRecordId,
                                                 const QString &title, QWidget *owner)
    : TOrbAppPopForm(owner), m_kind(kind), m_owner(employeeRecordId)
{
    // The object name follows the kind, so the picture and document lists are told apart by name.
    setObjectName(kind.pictures ? QStringLiteral("SelectEmployeePictureForm")
                                : QStringLiteral("SelectEmployeeFileForm"));
    setWindowTitle(kind.listCaption);
    resize(700, 420);
    Label1 = new QLabel(title, Panel3);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    // Panel3 gets a vertical layout only if it has none, so the label always has somewhere to go.
    if (!Panel3->layout())
        new QVBoxLayout(Panel3);
    Panel3->layout()->addWidget(Label1);
    Button_View = new QPushButton(
        kind.pictures ? QStringLiteral("浏览图片") : QStringLiteral("浏览文档"), Panel2);
    Button_View->setObjectName(QStringLiteral("Button_View"));
    Button_View->setAutoDefault(false);
    // The view button is placed first in Panel2's row only when that layout is a box layout.
    // Otherwise it stays unplaced.
    if (auto *row = qobject_cast<QBoxLayout *>(Panel2->layout()))
        row->insertWidget(0, Button_View);
    connect(Button_View, &QPushButton::clicked, this,
            [this] { Guarded([this] { ViewClick(); }, this); });
    connect(DBGrid->view(), &QAbstractItemView::doubleClicked, this,
            [this] { Guarded([this] { ViewClick(); }, this); });
    // A right click on the grid restores its default column layout.
    connect(DBGrid, &TOrbNDBGrid::rightButtonPressed, this,
            [this] { Guarded([this] { DBGrid->RestoreDefaultLayout(); }, this); });

    Query->setTableName(kind.table.table);
    Query->SetFieldsData(FileFields(kind));
    DBGrid->SetFieldsData(FileFields(kind));
    DBGrid->Layout.FormName = kind.formName;
    DBGrid->Layout.LayoutTable = kind.layoutTable;
    // Every query of this list, including each find, starts from this owner filter. m_order is
    // always appended last, so a find condition can go between the two.
    m_baseSql = QStringLiteral("SELECT * FROM ") + kind.table.table
                + QStringLiteral(" WHERE EMPLOYEE_RECORD_ID = ") + QuotedStr(employeeRecordId);
    m_order = QStringLiteral("  ORDER BY ") + kind.orderColumn + QLatin1Char(',')
              + kind.table.titleColumn;
    Query->SQL = m_baseSql + m_order;
    m_find = new TFindFormDialog(this);
    m_find->Settings.Caption = QStringLiteral("档案明细");
    m_find->Settings.AllDataSQL = m_baseSql;
    QList<TFieldsData> shown;
    const TFieldsDataArray fields = FileFields(kind);
    // Only columns that are visible and have a find kind can be searched. The hidden owner and id
    // columns, and the document order column, are left out.
    for (const TFieldsData &f : *fields)
        if (f.Visible && !f.FindKind.isEmpty())
            shown << f;
    m_find->SetFieldsData(shown);
}

void TSelectEmployeeFileForm::FindClick()
{
    if (!m_find->Execute(this))
        return;
    // Gives the full owner list when "all data" is chosen or the condition is blank. Otherwise it
    // ANDs the condition in brackets, for example "... WHERE EMPLOYEE_RECORD_ID = 'x' AND (NOTE
    // LIKE ...)  ORDER BY FILE_ORDER,<title>".
    const QString condition = m_find->Conditions().join(QString());
    Query->CloseQuery();
    Query->SQL = m_baseSql
                 + (m_find->AllData() || condition.trimmed().isEmpty()
                        ? QString()
                        : QStringLiteral(" AND (") + condition + QLatin1Char(')'))
                 + m_order;
    Query->OpenQuery();
}

void TSelectEmployeeFileForm::FirstShow()
{
    TOrbAppPopForm::FirstShow();
    // The user id is set before opening, so the grid layout belongs to the logged-on user. The
    // insert, edit and check rules are installed before the first open.
    DBGrid->Layout.UserID = LogonUserID;
    InstallFileRules(Query, m_kind, m_owner);
    Guarded([this] { Query->OpenQuery(); }, this);
}

void TSelectEmployeeFileForm::openEditor(bool add)
{
    // The editor works on this list's Query, so whatever it saves or deletes shows in the grid
    // directly.
    TEditEmployeeFileForm editor(m_kind, m_owner, Label1->text(), this);
    GiveOpenerRights(&editor, this);
    editor.EditDataSet = Query;
    editor.StartAdd = add;
    RunModal(&editor);
}

void TSelectEmployeeFileForm::AddClick()
{
    openEditor(true);
}

void TSelectEmployeeFileForm::EditClick()
{
    // Warns here instead of opening an editor that would have no entry to show.
    if (!Query->Active() || Query->IsEmpty()) {
        ShowWarning(m_kind.pictures ? QStringLiteral("没有员工图片资料")
                                    : QStringLiteral("没有员工电子文档资料"));
        return;
    }
    openEditor(false);
}

void TSelectEmployeeFileForm::DeleteClick()
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    // The id is read before the base delete, because the current row is gone afterwards.
    const QString id = Query->text(m_kind.table.idColumn);
    // The row and its content go together.
    Transaction transaction(Database::Connection());
    // On PostgreSQL the content is removed inside the transaction, so it goes or stays together
    // with the row. If the base delete leaves by exception, the commit and the removal after it
    // are skipped.
    if (Database::Engine() == SqlEngine::Postgres)
        RemoveStoredFile(id);
    TOrbAppPopForm::DeleteClick(); // aborts when not confirmed or failed
    transaction.commit();
    // Runs after the commit on every engine, to remove the content that is kept outside the
    // database.
    RemoveStoredFile(id);
}

void TSelectEmployeeFileForm::ViewClick()
{
    if (!Query->Active() || Query->IsEmpty())
        return;
    ViewOrExportEntry(m_kind, Query->text(m_kind.table.idColumn),
                      Query->text(m_kind.table.titleColumn), this);
}

// --- the editor ------------------------------------------------------------------------

TEditEmployeeFileForm::TEditEmployeeFileForm(const EmployeeFileKind &kind,
                                             const QString &employeeRecordId, const QString &title,
                                             QWidget *owner)
    : TOrbBasePopEditShowForm(owner), m_kind(kind), m_owner(employeeRecordId)
{
    // The editor gets a kind-specific object name and window title, like the list.
    setObjectName(kind.pictures ? QStringLiteral("EditEmployeePictureForm")
                                : QStringLiteral("EditEmployeeFileForm"));
    setWindowTitle(kind.editorCaption);
    Label1 = new QLabel(title, Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    OrbDBComboEdit1 = new TOrbDBComboEdit(Panel1);
    OrbDBComboEdit1->setObjectName(QStringLiteral("OrbDBComboEdit1"));
    OrbDBComboEdit1->setGlyphKind(gkEllipsis);
    // The title cannot be typed in. It changes only through the ellipsis button, which runs
    // ButtonClick.
    OrbDBComboEdit1->DirectInput = false;
    OrbDBComboEdit1->setDataSource(DS, kind.table.titleColumn);
    OrbDBComboEdit1->OnButtonClick
        = [this](QObject *) { Guarded([this] { ButtonClick(); }, this); };
    OrbDBEdit1 = new TOrbDBEdit(Panel1);
    OrbDBEdit1->setObjectName(QStringLiteral("OrbDBEdit1"));
    OrbDBEdit1->setDataSource(DS, QStringLiteral("NOTE"));
    auto *rows = new QVBoxLayout(Panel1);
    rows->addWidget(Label1);
    auto *form = new QFormLayout;
    form->addRow(kind.pictures ? QStringLiteral("图片名称") : QStringLiteral("文件名称"),
                 OrbDBComboEdit1);
    form->addRow(QStringLiteral("备注"), OrbDBEdit1);
    rows->addLayout(form);
    resize(520, 200);
}

void TEditEmployeeFileForm::showEvent(QShowEvent *event)
{
    TOrbBasePopEditShowForm::showEvent(event);
    // The start runs only on the first show. The zero-delay timer lets it run after the window is
    // visible, and Guarded catches its failures.
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(0, this, [this] {
        Guarded(
            [this] {
                // With StartAdd it inserts a new entry. Otherwise it edits the current entry, but
                // only when the query is active and has rows.
                if (StartAdd)
                    AddClick();
                else if (active() && !EditDataSet->IsEmpty())
                    EditClick();
            },
            this);
    });
}

void TEditEmployeeFileForm::AddClick()
{
    TOrbBasePopEditShowForm::AddClick();
    // A new entry is tied to the employee by its owner id. This happens only if the base add
    // actually entered insert state.
    if (active() && EditDataSet->state() == DataSetState::Insert) {
        EditDataSet->setText(QStringLiteral("EMPLOYEE_RECORD_ID"), m_owner);
        OrbDBComboEdit1->setFocus();
    }
}

void TEditEmployeeFileForm::SaveClick()
{
    if (!active() || !EditDataSet->isEditing())
        return;
    // Moves the edited values into the record before the title is checked, so the check sees what
    // the user entered.
    DS->UpdateRecord();
    if (EditDataSet->text(m_kind.table.titleColumn).trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("必须选择要保存的") + m_kind.word);
        OrbDBComboEdit1->setFocus();
        // An empty title ends the save here, and the entry stays in edit.
        Abort();
    }
    TOrbBasePopEditShowForm::SaveClick();
}

void TEditEmployeeFileForm::ButtonClick()
{
    if (!active())
        return;
    // While editing, the button attaches a file. On a stored entry it views or exports instead,
    // and on an empty list it does nothing.
    if (EditDataSet->isEditing())
        attach();
    else if (!EditDataSet->IsEmpty())
        ViewOrExportEntry(m_kind, EditDataSet->text(m_kind.table.idColumn),
                          EditDataSet->text(m_kind.table.titleColumn), this);
}

void TEditEmployeeFileForm::attach()
{
    const QString old = EditDataSet->text(m_kind.table.titleColumn);
    // Replacing an existing file needs a yes. Answering no leaves the entry unchanged.
    if (!old.isEmpty() && !AskYesNo(ReplaceQuestion(m_kind, old)))
        return;
    // The entry is stored first, so its record id names the content.
    DS->UpdateRecord();
    // Records whether this save creates the entry, so that an entry created only for this file can
    // be removed if no file is chosen.
    const bool made = EditDataSet->state() == DataSetState::Insert;
    TOrbBasePopEditShowForm::SaveClick();
    // Still editing after the save means the save did not finish, for example because the title is
    // empty. No file is asked for then.
    if (EditDataSet->isEditing())
        return;
    const QString path
        = ChooseFile(this, false, QString(), m_kind.pictures ? kPictureFilter : QString());
    const QString refusal
        = path.isEmpty() && made
              ? QString()
              : AttachEntryFile(m_kind, EditDataSet, path.isEmpty() ? QString() : path);
    // With no file chosen on a new entry, the entry is deleted without a second confirmation. If
    // the entry already existed, AttachEntryFile still runs and its refusal is shown.
    if (path.isEmpty() && made) {
        // Nothing chosen: the entry made for the file goes again.
        EditDataSet->NoDeleteAsk = true;
        EditDataSet->DeleteRecord();
        return;
    }
    if (!refusal.isEmpty())
        ShowWarning(refusal);
}

} // namespace Orb
