// The designer's template files: opening from the store or a file, saving
// and saving as, closing the template, the margins and paper, and trying
// the design out through the designer's own run-time.

#include "report/designer/CreportForm.h"

#include "report/MarginForm.h"
#include "report/ReportControl.h"
#include "report/ReportPaper.h"
#include "report/ReportStream.h"
#include "report/TemplateStore.h"
#include "report/SavePrintTableEditForm.h"
#include "report/SavePrintTableForm.h"

#include "ui/DialogRunner.h"
#include "data/Messages.h"
#include "data/OrbFun.h"
#include "forms/SelectReportForm.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPrinterInfo>

namespace Orb {

namespace {

const QString kChoiceCaption = QStringLiteral("操作选择窗口");
// These extensions are accepted on opening, and saving adds "ept" when no suffix is given.
const QString kTemplateFilter = QStringLiteral("报表模板 (*.Rep *.rep *.ept)");
const QString kAllFiles = QStringLiteral("所有文件 (*)");

} // namespace

void TCreportForm::FileOpen()
{
    // The editor is committed first so that an edit in progress counts as part of the design
    // before confirmClose runs.
    ReportControl1->commitEditor();
    if (!confirmClose())
        return;
    // ChooseOneOfTwo yields 1 or 2 for the two choices. Any other value, such as a cancel, does
    // nothing.
    switch (ChooseOneOfTwo(this, kChoiceCaption, QStringLiteral("打开保存在数据库里的报表模板"),
                      QStringLiteral("打开保存在其它地方的报表模板"))) {
    case 1: openFromStore(); break;
    case 2: openFromFile(); break;
    default: break;
    }
}

// The user picks one of the group's templates of the designer's kind.
bool TCreportForm::openFromStore()
{
    // The list offers only this designer's group and kind, and the chosen key is then loaded.
    TSavePrintTableEditForm form(GroupKey, Kind, this);
    if (RunModal(&form) != QDialog::Accepted)
        return false;
    return loadStored(form.PrintId());
}

bool TCreportForm::loadStored(const QString &key)
{
    // This read may also move a folder file into the table, and database errors propagate to the
    // caller.
    const TemplateBody body = ReadTemplateBody(key);
    if (!body.found) {
        ShowWarning(MissingTemplateMessage(body));
        return false;
    }
    // A failed load leaves the key, title and source as they were, while m_saved is still set.
    if (!ReportControl1->LoadFromStream(body.bytes)) {
        m_saved = true;
        return false;
    }
    TemplateKey = key;
    // The title is read back from the directory by group and key, not taken from the list.
    m_title = GetSqlText(QStringLiteral("SELECT PRINT_NAME FROM SYS_PRINT_NAME_TABLE WHERE "
                                        "PRINT_INDEX = %1 AND PRINT_ID = %2")
                             .arg(QuotedStr(GroupKey), QuotedStr(key)));
    m_source = Source::Store;
    m_file.clear();
    m_saved = true;
    setWindowTitle(QStringLiteral("报表设置 - ") + m_title);
    return true;
}

bool TCreportForm::openFromFile()
{
    QFileDialog dialog(this, QStringLiteral("打开报表模板"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kTemplateFilter, kAllFiles});
    if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString file = dialog.selectedFiles().first();
    // As with the store, a failed load keeps the previous source and file but sets m_saved.
    if (!ReportControl1->LoadFromFile(file)) {
        m_saved = true;
        return false;
    }
    shownFile(file);
    return true;
}

// The template on show is the file's, as saved; its title is the file name.
void TCreportForm::shownFile(const QString &fileName)
{
    m_source = Source::File;
    m_file = fileName;
    m_saved = true;
    // completeBaseName keeps inner dots: for "a.b.ept" the title is "a.b", while the window shows
    // "a.b.ept".
    m_title = QFileInfo(fileName).completeBaseName();
    setWindowTitle(QStringLiteral("报表设置 - ") + QFileInfo(fileName).fileName());
}

void TCreportForm::FileClose()
{
    ReportControl1->commitEditor();
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示信息"),
                    QStringLiteral("确实要关闭报表吗？"), QMessageBox::Ok | QMessageBox::Cancel,
                    this);
    box.setObjectName(QStringLiteral("CloseQuestion"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    RunModal(&box);
    // Escape or closing the box counts as not Ok, which is why clickedButton is checked instead of
    // the RunModal result.
    if (box.clickedButton() != box.button(QMessageBox::Ok))
        return;
    ReportControl1->Clear();
    ReportHeader &header = ReportControl1->document().header;
    // After Clear, the page is reset to the default size so that the next new table starts from
    // it.
    DefaultPageSize(header.pageWidth, header.pageHeight);
    ReportControl1->Changed();
    m_source = Source::None;
    m_file.clear();
    m_title.clear();
    TemplateKey.clear();
    // With the source set to None and m_saved true, nothing is left to save, and the next N29 goes
    // to FileSave.
    m_saved = true;
    noReport();
}

void TCreportForm::N29()
{
    ReportControl1->commitEditor();
    // N29 saves in place according to where the template came from.
    switch (m_source) {
    case Source::Store:
        // A store template without a key cannot be saved in place and is refused.
        if (TemplateKey.isEmpty()) {
            ShowWarning(QStringLiteral("没有报表模板记录编号,报表模板不能保存"));
            return;
        }
        writeStoredBody();
        return;
    case Source::File:
        saveToFile(false);
        return;
    case Source::None:
        FileSave();
        return;
    }
}

void TCreportForm::FileSave()
{
    ReportControl1->commitEditor();
    switch (ChooseOneOfTwo(this, kChoiceCaption, QStringLiteral("将报表模板保存到数据库里"),
                      QStringLiteral("将报表模板保存到其它地方"))) {
    case 1: saveToStore(); break;
    case 2: saveToFile(true); break;
    default: break;
    }
}

bool TCreportForm::writeStoredBody()
{
    try {
        // Only the body is rewritten; the directory row and its title stay as they are.
        WriteTemplateBody(TemplateKey, SaveReportStream(ReportControl1->document()));
    } catch (const std::exception &) {
        ShowWarning(QStringLiteral("报表模板保存过程发生错误"));
        return false;
    }
    m_saved = true;
    return true;
}

// The row keeps its key when the template came from the group; otherwise a
// new row is made. Row and body are written together or not at all.
bool TCreportForm::saveToStore()
{
    // The title form starts from the current title, and a cancel is reported as not saved.
    TSavePrintTableForm form(m_title, this);
    if (RunModal(&form) != QDialog::Accepted) {
        ShowWarning(QStringLiteral("报表模板没有保存到数据库里"));
        return false;
    }
    TemplateRow row{GroupKey, TemplateKey, form.Title(), Kind};
    const auto rowsOf = [](const QString &where) {
        return GetSqlNumber(QStringLiteral("SELECT COUNT(PRINT_ID) FROM SYS_PRINT_NAME_TABLE "
                                           "WHERE ") + where);
    };
    // The key is kept only when a row with that key exists in this group now. Otherwise it is
    // cleared so that SaveTemplate claims a fresh key.
    if (row.id.isEmpty()
        || rowsOf(QStringLiteral("PRINT_INDEX = %1 AND PRINT_ID = %2")
                      .arg(QuotedStr(GroupKey), QuotedStr(row.id))) == 0) {
        row.id.clear();   // a new key, claimed as the row is written
    }
    try {
        // SaveTemplate returns the key the row was stored under, which becomes TemplateKey.
        row.id = SaveTemplate(row, SaveReportStream(ReportControl1->document()));
    } catch (const std::exception &) {
        ShowWarning(QStringLiteral("报表模板标题保存过程发生错误"));
        return false;
    }
    TemplateKey = row.id;
    m_title = row.name;
    m_source = Source::Store;
    m_file.clear();
    m_saved = true;
    setWindowTitle(QStringLiteral("报表设置 - ") + m_title);
    return true;
}

bool TCreportForm::saveToFile(bool ask)
{
    QString file = m_file;
    // N29 passes false and reuses m_file; the dialog opens only for Save As or when there is no
    // file yet.
    if (ask || file.isEmpty()) {
        QFileDialog dialog(this, QStringLiteral("报表模板另存为"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("ept"));
        dialog.setNameFilters({kTemplateFilter, kAllFiles});
        // The dialog starts on the current file, or on the title when there is none.
        dialog.selectFile(m_file.isEmpty() ? m_title : m_file);
        if (RunModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        file = ExportFileName(dialog.selectedFiles().first(), QStringLiteral("ept"));
        // An empty name from ExportFileName ends the save without writing.
        if (file.isEmpty())
            return false;
    }
    if (!ReportControl1->SaveToFile(file)) {
        ShowWarning(QStringLiteral("无法保存报表模板：") + file);
        return false;
    }
    // On success the title and window caption follow the newly saved file's name.
    shownFile(file);
    return true;
}

void TCreportForm::MarginSetting()
{
    ReportControl1->commitEditor();
    TMarginForm form(ReportControl1->document().header, this);
    if (RunModal(&form) != QDialog::Accepted)
        return;
    const ReportHeader &chosen = form.header();
    // The paper fields are copied one by one, and the margins, in millimetres, go through
    // SetMargins.
    ReportHeader &header = ReportControl1->document().header;
    header.paperSize = chosen.paperSize;
    header.orientation = chosen.orientation;
    header.paperLength = chosen.paperLength;
    header.paperWidth = chosen.paperWidth;
    header.pageWidth = chosen.pageWidth;
    header.pageHeight = chosen.pageHeight;
    ReportControl1->SetMargins(chosen.leftMarginMm, chosen.topMarginMm, chosen.rightMarginMm,
                               chosen.bottomMarginMm);
}

// The run-time gets the design as it is on screen, the caller's data sets
// and the company name.
bool TCreportForm::prepareTryOut()
{
    ReportControl1->commitEditor();
    // If the run-time rejects the stream, neither the preview nor the print runs.
    if (!ReportRunTime1->SetReportStream(SaveReportStream(ReportControl1->document())))
        return false;
    // SetData is rebuilt on every try-out, one line per path: path "a" becomes "SetDataSet(a);".
    ReportRunTime1->SetData.clear();
    for (const QString &path : DataSetPaths)
        ReportRunTime1->SetData << QStringLiteral("SetDataSet(") + path + QStringLiteral(");");
    // Each entry's pair is registered in turn, and then the default data set is named.
    for (const auto &entry : DataSets)
        ReportRunTime1->RegisterDataSet(entry.first, entry.second);
    ReportRunTime1->SetDefaultDataSet(DefaultDataSet);
    ReportRunTime1->SetVariable(QStringLiteral("单位名称"), CompanyName);
    ReportRunTime1->ReportTitle = m_title;
    return true;
}

// The preview needs no printer: the page is the template's own.
void TCreportForm::Preview()
{
    if (prepareTryOut())
        ReportRunTime1->RunPreview(this);
}

void TCreportForm::Print()
{
    // Printing is refused when no printer is installed, while Preview has no such check.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        ShowWarning(QStringLiteral("未安装打印机"));
        return;
    }
    if (prepareTryOut())
        ReportRunTime1->RunPrint(false, this);
}

} // namespace Orb
