#pragma once
// 打印报表选择窗口: the stored templates of the calling window's group, and
// from there print, preview, add, change and delete them, or export the
// window's data to a spreadsheet.

#include "report/PrintTable.h"
#include "report/TemplateStore.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace Orb {

class TReportRunTime;

class TSelectPrintTableForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelectPrintTableForm(const TPrintTableRequest &request, QWidget *parent = nullptr);

    QGroupBox *RadioGroup;
    QList<QRadioButton *> Titles;   // RadioButton1 ... one per listed template
    QCheckBox *CheckBox1;           // 不满整页按整页打印
    QCheckBox *CheckBox_Chart;      // 打印图表, shown when the window has a chart
    QPushButton *Button_Print;
    QPushButton *Button_Pre;
    QPushButton *Button_Pdf;
    QPushButton *button_Add;
    QPushButton *button_Edit;
    QPushButton *Button_Delete;
    QPushButton *Button_Excel;
    QPushButton *Button_Close;
    TReportRunTime *ReportRunTime1;

    // The titles in the list, in order.
    QStringList ListedTitles() const;
    // Reads the group's templates again and lists the first ones.
    void ReadList();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildButtons();
    void printClick();
    void previewClick();
    void pdfClick();
    void addClick();
    void editClick();
    void deleteClick();
    void excelClick();
    void fullPageClick(bool on);
    void chartClick(bool on);
    // The located row of the chosen title, or the refusal shown; each
    // command gives its own three refusals.
    struct Refusals {
        QString noRows, noChoice, notFound;
    };
    TemplateRow chosenTemplate(const Refusals &texts) const;
    void loadTemplate(const TemplateRow &row);
    enum class Output { Preview, Print, Pdf };
    void runWithTemplate(const TemplateRow &row, Output output);
    void openDesigner(const QString &kind, const QString &printId);
    void exportToFile();
    void exportToExcel();

    TPrintTableRequest m_request;
    QList<TemplateRow> m_rows;
};

} // namespace Orb
