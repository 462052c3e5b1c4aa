/*
 * A dialog that lists the templates of a request's group as radio buttons and runs the checked one
 * as print, preview or PDF. It can also open a designer to add or edit a template, delete one, or
 * export the request's dataset to Excel. Printing flows through chosenTemplate, which re-reads the
 * row by its key, then loadTemplate, which configures ReportRunTime1, then runWithTemplate, which
 * runs it and restores the caller's dataset position. The radio buttons and m_rows share one
 * index, and both are rebuilt by ReadList after the designer or a delete. Two checkboxes persist
 * their state as settings.
 */
#include "report/SelectPrintTableForm.h"

#include "report/DesignRequest.h"
#include "report/PdfOutput.h"
#include "report/ReportDataSet.h"
#include "report/ReportRunTime.h"

#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "data/RunTime.h"
#include "data/Settings.h"
#include "forms/DatasetToExcel.h"
#include "forms/FormButtons.h"
#include "forms/OrbExcel.h"
#include "rights/ActionRights.h"
#include "forms/SelectReportForm.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Orb {

namespace {

// Setting keys for the two checkboxes; their values are written as 是 or 否 and read back at
// construction.
const QString kFullPageSetting = QStringLiteral("整页打印");
const QString kChartSetting = QStringLiteral("打印图表");
const QString kNoGroup = QStringLiteral("没有GPRINT_INDEX");

} // namespace

TSelectPrintTableForm::TSelectPrintTableForm(const TPrintTableRequest &request, QWidget *parent)
    : QDialog(parent), m_request(request)
{
    setObjectName(QStringLiteral("SelectPrintTableForm"));
    setWindowTitle(QStringLiteral("打印报表选择窗口"));
    ReportRunTime1 = new TReportRunTime(this);
    ReportRunTime1->setObjectName(QStringLiteral("ReportRunTime1"));

    auto *caption = new QLabel(request.Caption, this);
    caption->setObjectName(QStringLiteral("Label_Caption"));
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    RadioGroup = new QGroupBox(QStringLiteral("报表名称"), this);
    RadioGroup->setObjectName(QStringLiteral("RadioGroup"));
    RadioGroup->setMinimumWidth(260);
    (new QVBoxLayout(RadioGroup))->addStretch();   // the titles sit at the top
    CheckBox1 = new QCheckBox(QStringLiteral("不满整页按整页打印"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(IsSettingOn(kFullPageSetting));
    connect(CheckBox1, &QCheckBox::clicked, this,
            [this](bool on) { Guarded([&] { fullPageClick(on); }); });
    CheckBox_Chart = new QCheckBox(QStringLiteral("打印图表"), this);
    CheckBox_Chart->setObjectName(QStringLiteral("CheckBox_Chart"));
    CheckBox_Chart->setChecked(IsSettingOn(kChartSetting));
    // The chart box is shown only when the request carries a chart.
    CheckBox_Chart->setVisible(bool(request.Chart));
    connect(CheckBox_Chart, &QCheckBox::clicked, this,
            [this](bool on) { Guarded([&] { chartClick(on); }); });

    auto *left = new QVBoxLayout;
    left->addWidget(caption);
    left->addWidget(RadioGroup, 1);
    left->addWidget(CheckBox1);
    left->addWidget(CheckBox_Chart);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    buildButtons();
    auto *right = new QVBoxLayout;
    for (QPushButton *b : {Button_Print, Button_Pre, button_Add, button_Edit, Button_Delete,
                           Button_Excel, Button_Pdf, Button_Close})
        right->addWidget(b);
    right->addStretch();
    layout->addLayout(right);
    // A caller without the export has no button for it; the close button
    // takes its place in the column.
    Button_Excel->setVisible(request.ExcelEnabled);
    // The list is filled before the dialog is shown.
    ReadList();
    Button_Print->setFocus();   // the usual command; Tab reaches the preview
}

void TSelectPrintTableForm::buildButtons()
{
    using Slot = void (TSelectPrintTableForm::*)();
    auto button = [this](const char *name, const QString &text, Slot slot) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // With auto-default off, Enter clicks none of the command buttons; F11 and F12 are handled
        // in keyPressEvent instead.
        b->setAutoDefault(false);
        ConnectStep(b, this, slot);
        return b;
    };
    Button_Print = button("Button_Print", QStringLiteral("打印[F11]"),
                          &TSelectPrintTableForm::printClick);
    Button_Pre = button("Button_Pre", QStringLiteral("打印预览"),
                        &TSelectPrintTableForm::previewClick);
    button_Add = button("button_Add", QStringLiteral("新增报表"), &TSelectPrintTableForm::addClick);
    button_Edit = button("button_Edit", QStringLiteral("修改报表"),
                         &TSelectPrintTableForm::editClick);
    Button_Delete = button("Button_Delete", QStringLiteral("删除报表"),
                           &TSelectPrintTableForm::deleteClick);
    Button_Excel = button("Button_Excel", QStringLiteral("导到Excel"),
                          &TSelectPrintTableForm::excelClick);
    // Made after the commands of old: the focus chain (Tab) keeps their order.
    Button_Pdf = button("Button_Pdf", QStringLiteral("输出PDF"), &TSelectPrintTableForm::pdfClick);
    Button_Close = new QPushButton(QStringLiteral("关闭[F12]"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setAutoDefault(false);
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
}

void TSelectPrintTableForm::ReadList()
{
    // Deleting the old radio buttons also removes them from the group's layout. With an empty
    // group key the list stays empty after the warning.
    qDeleteAll(Titles);
    Titles.clear();
    m_rows.clear();
    if (m_request.GroupKey.isEmpty()) {
        ShowWarning(kNoGroup);
        return;
    }
    m_rows = GroupTemplates(m_request.GroupKey);
    // At most kMaxGroupTemplates rows get a radio button; extra rows stay in m_rows without one.
    // Radio i always stands for m_rows[i].
    for (int i = 0; i < m_rows.size() && i < kMaxGroupTemplates; ++i) {
        auto *radio = new QRadioButton(m_rows[i].name, RadioGroup);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        auto *titles = static_cast<QVBoxLayout *>(RadioGroup->layout());
        // Inserted before the trailing stretch: with two radios the count is 3, so the third goes
        // in at index 2 and titles stack top-down in row order.
        titles->insertWidget(titles->count() - 1, radio);
        Titles << radio;
    }
    // The first title starts checked, so a choice exists whenever any row is listed.
    if (!Titles.isEmpty())
        Titles.first()->setChecked(true);
}

QStringList TSelectPrintTableForm::ListedTitles() const
{
    QStringList titles;
    for (const QRadioButton *radio : Titles)
        titles << radio->text();
    return titles;
}

void TSelectPrintTableForm::keyPressEvent(QKeyEvent *event)
{
    QPushButton *target = event->key() == Qt::Key_F11   ? Button_Print
                          : event->key() == Qt::Key_F12 ? Button_Close
                                                        : nullptr;
    // F11 and F12 act only without modifiers; if the target is disabled the key is still consumed.
    if (target && event->modifiers() == Qt::NoModifier) {
        if (target->isEnabled())
            target->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

TemplateRow TSelectPrintTableForm::chosenTemplate(const Refusals &texts) const
{
    // Each refusal shows its caller's own text and then calls Abort.
    if (m_rows.isEmpty()) {
        ShowWarning(texts.noRows);
        Abort();
    }
    const auto chosen = std::find_if(Titles.begin(), Titles.end(),
                                     [](const QRadioButton *r) { return r->isChecked(); });
    if (chosen == Titles.end()) {
        ShowWarning(texts.noChoice);
        Abort();
    }
    // By its key: two templates of a group may carry the same title.
    const TemplateRow &listed = m_rows[int(chosen - Titles.begin())];
    // The row is looked up again by group and id, so a template removed since the list was read
    // gives the not-found text.
    const auto row = LocateTemplate(m_request.GroupKey, listed.id);
    if (!row) {
        ShowWarning(texts.notFound);
        Abort();
    }
    return *row;
}

void TSelectPrintTableForm::loadTemplate(const TemplateRow &row)
{
    TReportRunTime &run = *ReportRunTime1;
    // A template's type picks the field list: "M" uses the master fields, "MD" the detail fields,
    // and any other type is refused.
    if (row.type == QLatin1String("M"))
        run.SetPrintFields(m_request.MasterFields);
    else if (row.type == QLatin1String("MD"))
        run.SetPrintFields(m_request.DetailFields);
    else {
        ShowWarning(QStringLiteral("没有打印字段列表"));
        Abort();
    }
    const TemplateBody body = ReadTemplateBody(row.id);
    if (!body.found) {
        ShowWarning(MissingTemplateMessage(body));
        Abort();
    }
    // A stream the runtime rejects aborts here without a further message.
    if (!run.SetReportStream(body.bytes))
        Abort();
    // SetData is rebuilt on each run so entries don't pile up; paths "A" and "B" give
    // "SetDataSet(A);" and "SetDataSet(B);".
    run.SetData.clear();
    for (const QString &path : m_request.DataSetPaths)
        run.SetData << QStringLiteral("SetDataSet(") + path + QStringLiteral(");");
    for (const auto &[name, dataSet] : m_request.DataSets)
        run.RegisterDataSet(name, dataSet);
    run.SetVariable(QStringLiteral("单位名称"), CompanyTitle);
    run.SetDefaultDataSet(m_request.DefaultDataSet);
    run.AddSpace = CheckBox1->isChecked();
    run.ReportTitle = row.name;
    run.ClearPicturePages();
    // The picture page needs both a chart in the request and the box checked; its title falls back
    // to the template name.
    if (m_request.Chart && CheckBox_Chart->isChecked())
        run.AddPicturePage(m_request.ChartTitle.isEmpty() ? row.name : m_request.ChartTitle,
                           m_request.Chart);
    run.OnPage = nullptr;
    // PrepareRun runs last, so the caller can override anything set above.
    if (m_request.PrepareRun)
        m_request.PrepareRun(run);
}

void TSelectPrintTableForm::runWithTemplate(const TemplateRow &row, Output output)
{
    loadTemplate(row);
    // The default dataset's record number is saved before the run and restored after, so the
    // caller's dataset ends on the same record; with no default dataset nothing is restored.
    TReportDataSet *current = m_request.DefaultDataSet;
    const int position = current ? current->RecNo() : 0;
    switch (output) {
    case Output::Print: ReportRunTime1->RunPrint(false, this); break;
    case Output::Preview: ReportRunTime1->RunPreview(this); break;
    case Output::Pdf: ReportRunTime1->RunPdf(this); break;
    }
    if (current)
        current->MoveTo(position);
}

void TSelectPrintTableForm::printClick()
{
    const TemplateRow row = chosenTemplate({QStringLiteral("没有报表模板记录,不能打印报表"),
                                            QStringLiteral("请选择要打印的报表模板"),
                                            QStringLiteral("没有找到报表模板,不能打印报表")});
    // Without an installed printer the user is offered PDF instead; declining does nothing.
    if (!PrinterInstalled()) {
        if (OfferPdfWithoutPrinter())
            runWithTemplate(row, Output::Pdf);
        return;
    }
    runWithTemplate(row, Output::Print);
}

void TSelectPrintTableForm::pdfClick()
{
    runWithTemplate(chosenTemplate({QStringLiteral("没有报表模板记录,不能输出PDF"),
                                    QStringLiteral("请选择要输出PDF的报表模板"),
                                    QStringLiteral("没有找到报表模板,不能输出PDF")}),
                    Output::Pdf);
}

void TSelectPrintTableForm::previewClick()
{
    runWithTemplate(chosenTemplate({QStringLiteral("没有报表模板记录,不能预览报表"),
                                    QStringLiteral("请选择要预览的报表模板"),
                                    QStringLiteral("没有找到报表模板,不能预览报表")}),
                    Output::Preview);
}

void TSelectPrintTableForm::addClick()
{
    if (m_request.GroupKey.isEmpty()) {
        ShowWarning(kNoGroup);
        return;
    }
    // The count is read again from the store, not from m_rows, so rows added since the list was
    // built also count toward the limit.
    if (GroupTemplates(m_request.GroupKey).size() >= kMaxGroupTemplates) {
        ShowWarning(TemplateLimitMessage());
        return;
    }
    // DefaultKind 2 makes a master-detail template, any other value a master one; an empty print
    // id means a new template.
    openDesigner(m_request.DefaultKind == 2 ? QStringLiteral("MD") : QStringLiteral("M"),
                 QString());
}

void TSelectPrintTableForm::editClick()
{
    const TemplateRow row =
        chosenTemplate({QStringLiteral("没有报表模板记录,不能修改报表模板"),
                        QStringLiteral("请选择要修改的报表模板"),
                        QStringLiteral("没有找到报表模板,不能修改报表模板")});
    openDesigner(row.type, row.id);
}

void TSelectPrintTableForm::openDesigner(const QString &kind, const QString &printId)
{
    const ReportDesigner &designer = ReportDesignerHook();
    if (!designer) {
        ShowWarning(kNoDesignerMessage);
        return;
    }
    TDesignRequest design;
    // "MD" designs get the detail fields; only "M" designs receive the default dataset.
    design.PrintFields =
        kind == QLatin1String("MD") ? m_request.DetailFields : m_request.MasterFields;
    design.DataBaseName = kDataBaseName;
    design.WorkDate = WorkDate;
    design.GroupKey = m_request.GroupKey;
    design.Kind = kind;
    design.PrintId = printId;
    design.TemplateFolder = DataBaseDir;
    design.DataSetPaths = m_request.DataSetPaths;
    design.DataSets = m_request.DataSets;
    if (kind == QLatin1String("M"))
        design.DefaultDataSet = m_request.DefaultDataSet;
    design.CompanyName = CompanyTitle;
    design.ImeName = ImeName;
    designer(design, this);
    // The list is rebuilt after the designer returns, so new or renamed titles appear.
    ReadList();
}

void TSelectPrintTableForm::deleteClick()
{
    const TemplateRow row =
        chosenTemplate({QStringLiteral("没有报表模板记录,不能删除报表模板"),
                        QStringLiteral("请选择要删除的报表模板"),
                        QStringLiteral("没有找到报表模板,不能删除报表模板")});
    if (!AskYesNo(QStringLiteral("请确认是否删除")))
        return;
    // A failed delete only warns; the list is rebuilt either way.
    try {
        DeleteTemplate(row.id);
    } catch (const std::exception &) {
        ShowWarning(QStringLiteral("数据删除过程发生错误"));
    }
    ReadList();
}

void TSelectPrintTableForm::fullPageClick(bool on)
{
    WriteSetting(kFullPageSetting, on ? QStringLiteral("是") : QStringLiteral("否"));
}

void TSelectPrintTableForm::chartClick(bool on)
{
    WriteSetting(kChartSetting, on ? QStringLiteral("是") : QStringLiteral("否"));
}

void TSelectPrintTableForm::excelClick()
{
    // Export needs the export right. Choice 1 writes a file, and any other accepted choice exports
    // into Excel.
    if (!MayDo(this, TAction::Export))
        return;
    TSelectReportForm choice(this);
    choice.setWindowTitle(QStringLiteral("操作选择"));
    choice.RadioButton1->setText(QStringLiteral("导出成Excel文件"));
    choice.RadioButton2->setText(QStringLiteral("导出到Excel中"));
    if (RunModal(&choice) != QDialog::Accepted)
        return;
    if (choice.Choice() == 1)
        exportToFile();
    else
        exportToExcel();
}

void TSelectPrintTableForm::exportToFile()
{
    // Without an export dataset there is nothing to write.
    if (!m_request.ExcelDataSet)
        return;
    QFileDialog dialog(this, QStringLiteral("导出成Excel文件"));
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Excel文件 (*.XLS *.xls)"));
    dialog.setDefaultSuffix(QStringLiteral("XLS"));
    dialog.selectFile(m_request.ExcelName);
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // ExportFileName may return empty, in which case the export is abandoned.
    const QString file = ExportFileName(dialog.selectedFiles().first(), QStringLiteral("XLS"));
    if (file.isEmpty())
        return;
    TDatasetToExcel excel;
    excel.Dataset = m_request.ExcelDataSet;
    excel.ID = true;
    excel.ExportToFile(file, m_request.ExcelFields,
                       m_request.ExcelTitles, m_request.ExcelFooters);
}

void TSelectPrintTableForm::exportToExcel()
{
    if (!m_request.ExcelDataSet)
        return;
    TOrbExcel excel;
    excel.DataSet = m_request.ExcelDataSet;
    excel.ReportName = m_request.ExcelName;
    excel.ID = true;
    excel.Export(m_request.ExcelFields, m_request.ExcelTitles, m_request.ExcelFooters);
}

void ShowPrintTable(const TPrintTableRequest &request, QWidget *parent)
{
    // The print right is checked before the dialog is built, and the dialog then runs modally.
    if (!MayDo(parent, TAction::Print))
        return;
    TSelectPrintTableForm form(request, parent);
    RunModal(&form);
}

} // namespace Orb
