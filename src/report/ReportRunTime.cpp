/*
 * Loads a report template into the run-time, rewrites the caption markers in its cell texts into
 * data references or function texts, and binds named data sets to the report. The raw template
 * bytes are kept, so a new caption table can be applied to the untranslated texts. Data sets come
 * from RegisterDataSet, or from the SetData commands when none are registered yet. fillCell fills
 * one page cell from its template cell. "@" and "#" references read the bound data set's current
 * record. Function texts give the date, the time, a variable or the row counter, and page
 * functions are left for later.
 */
#include "report/ReportRunTime.h"

#include "data/FloatFormat.h"
#include "report/QueryReportDataSet.h"
#include "report/ReportStream.h"

#include "components/OrbQueryUnit.h"

#include "data/CapitalAmount.h"
#include "data/Messages.h"
#include "data/RunTime.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QWidget>

namespace Orb {

namespace {

// The first character of a cell text that marks it as a function: preprocessText puts it in front
// of the inside of "<name>", and fillCell looks for it.
const QChar kFunctionMark(0x60);
// A number field whose display format is exactly this text is written out through CapitalAmount
// instead of FormatFloat.
const QString kCapitalFormat = QStringLiteral("大写金额");

// Drops spaces and tabs anywhere in the text, so "@ Orders . Name" resolves the same as
// "@Orders.Name".
QString WithoutBlanks(QString text)
{
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\t'));
    return text;
}

} // namespace

TReportRunTime::TReportRunTime(QObject *owner) : QObject(owner) {}

TReportRunTime::~TReportRunTime() = default;

bool TReportRunTime::SetReportFile(const QString &fileName)
{
    m_reportFile = fileName;
    QFile file(fileName);
    // A file that cannot be opened passes empty bytes. The version read in LoadReportStream then
    // fails, so the user sees the "打开报表错误" message.
    return SetReportStream(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

bool TReportRunTime::SetReportStream(const QByteArray &bytes)
{
    // The raw bytes are kept so SetPrintFields can read the texts again from before translation.
    // They are cleared on failure, so a damaged stream is never reloaded.
    m_templateBytes = bytes;
    m_template.clear();
    // Pages built from the previous template must not outlive it.
    ClearPages();
    const StreamResult result = LoadReportStream(m_template, m_templateBytes);
    if (result != StreamResult::Ok) {
        m_templateBytes.clear();
        ShowWarning(result == StreamResult::BadVersion ? QStringLiteral("打开报表错误")
                                                        : QStringLiteral("格式不正确..."));
        return false;
    }
    preprocess();
    return true;
}

void TReportRunTime::SetPrintFields(const TPrintFieldsArray &fields)
{
    m_printFields = fields;
    if (!m_templateBytes.isEmpty()) {
        // The template is read again rather than preprocessed in place, because preprocess has
        // already replaced the caption markers in m_template, and the new captions could no longer
        // match them.
        LoadReportStream(m_template, m_templateBytes);
        preprocess();
    }
}

void TReportRunTime::preprocess()
{
    for (TReportLine *line : m_template.lines) {
        for (TReportCell *cell : line->cells)
            cell->text = preprocessText(cell->text);
    }
    // The layout is redone after the texts change.
    m_template.layout();
}

// {caption} and [caption] become "@" / "#" references through the print
// fields; <name> becomes a function text. Unknown captions stay literal.
QString TReportRunTime::preprocessText(const QString &text) const
{
    if (text.isEmpty())
        return text;
    const QChar open = text.front();
    QChar close;
    if (open == QLatin1Char('{'))
        close = QLatin1Char('}');
    else if (open == QLatin1Char('['))
        close = QLatin1Char(']');
    else if (open == QLatin1Char('<'))
        close = QLatin1Char('>');
    else
        return text;
    // Only the text up to the first closing mark counts. With a print field whose caption is
    // "Customer", data set "Orders", field "Name" and master set, "{Customer}" becomes
    // "@Orders.Name". "[Customer]" needs detail set and becomes "#Orders.Name".
    const int end = text.indexOf(close, 1);
    if (end < 0)
        return text;
    const QString inner = text.mid(1, end - 1);
    if (open == QLatin1Char('<'))
        return kFunctionMark + inner;
    const bool master = open == QLatin1Char('{');
    for (const TPrintField &field : m_printFields) {
        if (field.caption == inner && (master ? field.master : field.detail))
            return (master ? QStringLiteral("@") : QStringLiteral("#")) + field.dataSetName
                   + QLatin1Char('.') + field.fieldName;
    }
    return text;
}

void TReportRunTime::RegisterDataSet(const QString &name, TReportDataSet *dataSet)
{
    // Names are upper-cased, so lookups ignore case. Registering a name again replaces its data
    // set and keeps its place in the list.
    const QString key = name.toUpper();
    for (auto &entry : m_dataSets) {
        if (entry.first == key) {
            entry.second = dataSet;
            return;
        }
    }
    m_dataSets.append({key, dataSet});
}

void TReportRunTime::SetVariable(const QString &name, const QString &value)
{
    m_variables.insert(name.toUpper(), value);
}

TReportDataSet *TReportRunTime::dataSetNamed(const QString &name) const
{
    const QString key = name.toUpper();
    for (const auto &entry : m_dataSets) {
        if (entry.first == key && entry.second)
            return entry.second;
    }
    // An unknown name, a name whose data set has since been destroyed (the QPointer reads null),
    // or the empty name of a dotless reference all fall back to the default data set.
    return m_defaultDataSet;
}

QPair<TReportDataSet *, int> TReportRunTime::resolveReference(const QString &text) const
{
    // mid(1) drops the leading "@" or "#". For example, "@Orders.Name" gives the data set "Orders"
    // and the field "Name". "#Name" has no dot, so it looks up "Name" in the default data set.
    const QString reference = WithoutBlanks(text.mid(1));
    const int dot = reference.indexOf(QLatin1Char('.'));
    const QString name = dot < 0 ? QString() : reference.left(dot);
    const QString field = dot < 0 ? reference : reference.mid(dot + 1);
    TReportDataSet *data = dataSetNamed(name);
    if (!data)
        return {nullptr, -1};
    return {data, data->FieldIndex(field)};
}

namespace {

// The data set named `name` on `holder`: a report data set, or a query that
// the report then reads through its window of rows.
TReportDataSet *DataSetOn(QObject *holder, const QString &name, QObject *owner)
{
    if (auto *data = holder->findChild<TReportDataSet *>(name))
        return data;
    if (auto *query = holder->findChild<TOrbQuery *>(name))
        return new TQueryReportDataSet(query, owner);
    return nullptr;
}

} // namespace

// The commands name a form and a component, or a component of the owner.
void TReportRunTime::RunSetData()
{
    // Commands run only while nothing is registered, so data sets registered in code take the
    // place of SetData.
    if (!m_dataSets.isEmpty())
        return;
    for (const QString &command : SetData) {
        // Parses "SetDataSet(name, path)". For example, "SetDataSet(Orders, MainForm.qryOrders)"
        // registers "Orders" from the component "qryOrders" of the top-level form "MainForm".
        // Commands without the brackets or the comma, or with another verb, are skipped.
        const int open = command.indexOf(QLatin1Char('('));
        const int comma = command.indexOf(QLatin1Char(','), open + 1);
        const int close = command.indexOf(QLatin1Char(')'), comma + 1);
        if (open < 0 || comma < 0 || close < 0
            || command.left(open).trimmed().toUpper() != QLatin1String("SETDATASET"))
            continue;
        const QString name = command.mid(open + 1, comma - open - 1).trimmed();
        const QString path = command.mid(comma + 1, close - comma - 1).trimmed();
        TReportDataSet *data = nullptr;
        const int dot = path.indexOf(QLatin1Char('.'));
        // Forms are looked up only in a widget application. Every top-level widget with that
        // object name is searched, and the last one that holds the component wins.
        if (dot >= 0 && qobject_cast<QApplication *>(QCoreApplication::instance())) {
            for (QWidget *form : QApplication::topLevelWidgets()) {
                if (form->objectName() == path.left(dot))
                    data = DataSetOn(form, path.mid(dot + 1), this);
            }
        } else if (dot < 0 && parent()) {
            data = DataSetOn(parent(), path, this);
        }
        if (!data)
            continue;
        // The data set is opened before it is registered, so it is active when the pages are
        // built.
        if (!data->IsActive())
            data->Open();
        RegisterDataSet(name, data);
    }
}

void TReportRunTime::DisableControls()
{
    // RunPreview and RunPrint call this pair around building the pages. Entries whose data set is
    // gone are skipped.
    for (const auto &entry : m_dataSets) {
        if (entry.second)
            entry.second->DisableControls();
    }
}

void TReportRunTime::EnableControls()
{
    for (const auto &entry : m_dataSets) {
        if (entry.second)
            entry.second->EnableControls();
    }
}

// --- filling cells ------------------------------------------------------------

QString TReportRunTime::fieldText(TReportDataSet *data, int field, const TReportCell &source,
                                  TReportCell &target) const
{
    const QVariant value = data->Value(field);
    switch (data->Kind(field)) {
    case FieldKind::Number:
        // A format applies only to a value that is present. CapitalAmount gets the number with six
        // decimals, so 1234.5 is passed as "1234.500000".
        if (!source.displayFormat.isEmpty() && !value.isNull() && value.isValid()) {
            const double number = value.toDouble();
            if (source.displayFormat == kCapitalFormat)
                return CapitalAmount(QString::number(number, 'f', 6));
            return FormatFloat(source.displayFormat, number);
        }
        return data->DisplayText(field);
    case FieldKind::Picture: {
        const QByteArray bytes = value.toByteArray();
        // Bytes that start with "BM" are kept as the cell's picture. When they decode, the picture
        // is shown with no text. Anything else, or a bitmap that does not decode, goes through
        // QImage::fromData into the cell's image.
        if (bytes.startsWith("BM")) {
            target.picture = bytes;
            if (!target.image().isNull())
                return {};
        }
        target.setImage(QImage::fromData(bytes));
        return {};
    }
    case FieldKind::Text:
        break;
    }
    return data->DisplayText(field);
}

QString TReportRunTime::functionValue(const QString &name) const
{
    // DATE, TIME and DATETIME match in any case and read Now(). Any other name is a variable from
    // SetVariable, looked up upper-cased, and an unknown one gives empty text.
    const QString upper = name.toUpper();
    const QDateTime now = Now();
    if (upper == QLatin1String("DATE"))
        return now.date().toString(QStringLiteral("yyyy-MM-dd"));
    if (upper == QLatin1String("TIME"))
        return now.time().toString(QStringLiteral("HH:mm:ss"));
    if (upper == QLatin1String("DATETIME"))
        return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return m_variables.value(upper);
}

// counter: the row number for a 序号 cell of a detail row, empty elsewhere.
void TReportRunTime::fillCell(const TReportCell &source, TReportCell &target,
                              const QString &counter)
{
    // Copying first carries the format and borders over, and leaves a plain text as it stands in
    // the template.
    target.copyContentFrom(source);
    const QString &text = source.text;
    if (text.startsWith(QLatin1Char('@')) || text.startsWith(QLatin1Char('#'))) {
        const auto [data, field] = resolveReference(text);
        // Past the last record, or with an unknown field, the cell is left empty rather than
        // showing the raw reference.
        target.text = (data && field >= 0 && !data->Eof())
                          ? fieldText(data, field, source, target)
                          : QString();
        return;
    }
    if (!text.startsWith(kFunctionMark))
        return;
    const QString name = text.mid(1);
    const QString upper = name.toUpper();
    // With a null counter, a 序号 cell falls through to functionValue and is read as a variable of
    // that name.
    if (name == QStringLiteral("序号") && !counter.isNull()) {
        target.text = counter;
    } else if (upper.startsWith(QLatin1String("PAGENUM"))
               || upper.startsWith(QLatin1String("SUM("))
               || upper.startsWith(QLatin1String("SUMPAGE("))) {
        // Resolved when the page is stored.
    } else {
        target.text = functionValue(name);
    }
}

} // namespace Orb
