#pragma once
// The report run-time: loads a template, binds cell texts to data sets and
// variables, evaluates the template functions and splits the detail rows over
// pages with repeated header and footer lines. A run counts the pages and
// remembers where each one starts (its first record, row number and running
// sums); a page is built again from there when it is printed or shown, and
// only the last few built pages are kept, so a listing of any length is
// printed in the memory of a few pages.

#include "data/Money.h"
#include "report/ReportDataSet.h"
#include "report/ReportDocument.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QRectF;
class QWidget;

namespace Orb {


// Paints a picture (a chart) into the area, in page pixels.
using PagePainter = std::function<void(QPainter &painter, const QRectF &area)>;

struct TPrintField {
    QString fieldName;
    QString caption;
    QString dataSetName;
    bool master = false;
    bool detail = false;
};
using TPrintFieldsArray = QList<TPrintField>;

class TReportRunTime : public QObject {
    Q_OBJECT
public:
    explicit TReportRunTime(QObject *owner = nullptr);
    ~TReportRunTime() override;

    // --- published properties ---------------------------------------------
    QString ReportFile() const { return m_reportFile; }
    // Loads the template; false (with its message shown) when it cannot.
    bool SetReportFile(const QString &fileName);
    // Loads a template held in memory (the stream of a template file).
    bool SetReportStream(const QByteArray &bytes);
    QStringList SetData;
    bool AddSpace = false;
    QString ReportTitle;   // title of the print job
    // Called for every page as it is built, after the page functions are
    // resolved: reports made in code write their own page texts here.
    std::function<void(TReportDocument &page, int number, int count)> OnPage;

    // --- data binding ---------------------------------------------------------
    void RegisterDataSet(const QString &name, TReportDataSet *dataSet);
    void SetDataSet(const QString &name, TReportDataSet *dataSet)
    {
        RegisterDataSet(name, dataSet);
    }
    void SetDefaultDataSet(TReportDataSet *dataSet) { m_defaultDataSet = dataSet; }
    void SetVariable(const QString &name, const QString &value);
    // The caption table; a loaded template is read again with the new captions.
    void SetPrintFields(const TPrintFieldsArray &fields);
    // Runs the SetData commands when no data set is registered yet.
    void RunSetData();

    // --- running ----------------------------------------------------------------
    // Counts the pages and builds the first; false (with its message shown)
    // on any failure, leaving no pages behind.
    bool BuildPages();
    // The listing's pages and, once it has any, the picture pages after them.
    int PageCount() const;
    // The position of the first detail record of listing page `number`
    // (from 1), known once the pages are counted; -1 for no such page.
    int PageStartRecord(int number) const;
    // Page `number` (from 1) as a template stream; empty when there is none.
    QByteArray Page(int number);
    // Builds page `number` into `page`, past the kept pages (printing goes
    // through every page once). A picture page comes without its picture.
    bool BuildPage(int number, TReportDocument &page);

    // A page printed after the listing: its title over a picture the caller
    // paints (a chart of what the listing lists). The page functions of the
    // listing count the listing's own pages only.
    void AddPicturePage(const QString &title, PagePainter paint);
    void ClearPicturePages() { m_picturePages.clear(); }
    int PicturePageCount() const { return int(m_picturePages.size()); }
    // How many built pages are kept besides the one asked for.
    static constexpr int kPageCache = 16;
    int CachedPages() const { return int(m_cache.size()); }
    void ClearPages();

    // Builds the pages and writes them to a PDF file.
    bool PrintToPdf(const QString &fileName);
    // Writes the built pages to a PDF file, put in place when complete.
    bool WritePdf(const QString &fileName);
    // Prints on the default printer, with the print dialog unless silent.
    // Without a printer it says so and offers the PDF instead.
    bool RunPrint(bool withDialog = true, QWidget *parent = nullptr);
    // Asks for a PDF file and writes the report into it.
    bool RunPdf(QWidget *parent = nullptr);
    // Builds the pages and shows them in the preview window.
    void RunPreview(QWidget *parent = nullptr);
    // Prints the built pages from..to (1-based) on the printer.
    bool PrintPages(QPrinter &printer, int from, int to);

    const TReportDocument &Template() const { return m_template; }
    // The templates texts as loaded, before caption markers were translated.
    void DisableControls();
    void EnableControls();

private:
    struct Row;
    struct Pass;
    // Where a page starts: what the pagination needs to build it again.
    struct PageStart {
        int record = 0;
        int counter = 1;
        std::array<DecimalSum, 41> runningSums{};
    };

    void preprocess();
    QString preprocessText(const QString &text) const;
    TReportDataSet *dataSetNamed(const QString &name) const;
    // (data set, field position) of an "@" or "#" reference; field -1 when unknown.
    QPair<TReportDataSet *, int> resolveReference(const QString &text) const;
    void fillCell(const TReportCell &source, TReportCell &target, const QString &counter);
    QString fieldText(TReportDataSet *data, int field, const TReportCell &source,
                      TReportCell &target) const;
    QString functionValue(const QString &name) const;

    bool paintPages(QPagedPaintDevice &device, int from, int to);
    struct PicturePage {
        QString title;
        PagePainter paint;
    };
    // The picture page `index` laid out on the template's paper; its picture
    // cell is the last cell, with the image drawn in when `withImage`.
    void buildPicturePage(int index, TReportDocument &page, bool withImage) const;
    // Paints the picture into `page`, built by buildPicturePage.
    void paintPicture(QPainter &painter, int index, const TReportDocument &page) const;
    bool runPass(Pass &pass);
    void measureSections(Pass &pass) const;
    void startPass(Pass &pass);
    void rememberPageStart(const Pass &pass);
    bool buildRow(Pass &pass, Row &row);
    void takeBack(Pass &pass);
    void fillWithEmptyRows(Pass &pass);
    bool fits(const Pass &pass, int footerHeight, int extra = 0) const;
    void closePage(Pass &pass, bool fullFooter);
    void fillSection(TReportDocument &page, int from, int to, bool fullFooter);
    void resolvePageFunctions(TReportDocument &page, int pageNumber, int pageCount);
    QString sumText(const QString &text, const TReportCell &cell, bool perPage);
    int rowHeight(TReportLine &line) const;

    QString m_reportFile;
    TReportDocument m_template;
    QByteArray m_templateBytes;   // the template as stored, before translation
    QList<QPair<QString, QPointer<TReportDataSet>>> m_dataSets;
    QPointer<TReportDataSet> m_defaultDataSet;
    QHash<QString, QString> m_variables;
    TPrintFieldsArray m_printFields;
    QList<PageStart> m_pageStarts;
    QList<PicturePage> m_picturePages;
    QList<QPair<int, QByteArray>> m_cache;   // (page, stream), the latest last
    int m_pageCount = 0;

    // Pagination state of the current pass.
    int m_detailLine = -1;
    std::array<DecimalSum, 41> m_pageSums{};
    std::array<DecimalSum, 41> m_runningSums{};
    int m_counter = 1;
    QSet<QString> m_shownMessages;
    bool m_failed = false;
};

} // namespace Orb
