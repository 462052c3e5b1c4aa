/*
 * Builds the find dialog shared by both find windows. The constructor keeps only the fields that
 * have a find kind, puts every value input into one grid and wires the buttons. The field list is
 * filled on the first show. Choosing a field runs fieldChanged, which resets the inputs, refills
 * the operator list and shows only the inputs of that find kind. popup fills the value from a date
 * form or from the PopupWindow callback, and keeps the returned id and text in m_id and m_picked.
 * buildCondition passes the inputs to BuildFindCondition and, on a refusal, focuses the input it
 * names and warns.
 */
#include "forms/FindFormBase.h"

#include "components/EntryBehaviour.h"
#include "ui/DateForm.h"
#include "ui/DialogRunner.h"
#include "data/ErrorTranslation.h"
#include "data/Messages.h"
#include "forms/FormButtons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace Orb {

namespace {

// The match is exact and case-sensitive, so callers upper-case the kind first; "es" matches "ES"
// only after toUpper.
bool KindIn(const QString &kind, std::initializer_list<const char *> kinds)
{
    for (const char *k : kinds)
        if (kind == QLatin1String(k))
            return true;
    return false;
}

// These kinds take their value from the PopupWindow callback through the "…" button; the date
// kinds use the date form instead.
bool PopupKind(const QString &k)
{
    return KindIn(k, {"DT", "LDT", "DS", "DSF", "ES", "ESB", "ELS", "BS", "LBS", "BT", "BF"});
}

// Date kinds open the date form and take yyyy-MM-dd text, and list kinds show ComboBox_Value in
// place of Edit_Value.
bool DateKind(const QString &k) { return KindIn(k, {"D", "DLS"}); }
bool ListKind(const QString &k) { return KindIn(k, {"B", "BLS", "S"}); }

// A field with an empty find kind is never offered, and the simple window also leaves out LT, LDT,
// LBS, ESB and BT. The kind is upper-cased, so lower case in TFieldsData still matches.
bool Offered(const TFieldsData &f, bool simple)
{
    const QString k = f.FindKind.toUpper();
    if (k.isEmpty())
        return false;
    return !simple || !KindIn(k, {"LT", "LDT", "LBS", "ESB", "BT"});
}

} // namespace

TOrbFindBase::TOrbFindBase(const TFindSettings &settings, const QList<TFieldsData> &fields,
                           const TFindConnectNamearray &connections, bool simple,
                           QWidget *parent)
    : QDialog(parent), m_settings(settings), m_connections(connections)
{
    // m_fields holds only the offered fields, in their given order, and showEvent adds the combo
    // items in that same order, so combo index i is m_fields[i].
    for (const TFieldsData &f : fields)
        if (Offered(f, simple))
            m_fields.append(f);
    setWindowTitle(settings.Caption + QStringLiteral("查找窗口"));
    setFont(LanguageFont(settings.Language));

    // Every input sits on m_inputs, which is reached through inputsPanel to place it in a window.
    m_inputs = new QWidget(this);
    ComboBox_Field = new QComboBox(m_inputs);
    ComboBox_Field->setObjectName(QStringLiteral("ComboBox_Field"));
    ComboBox_Connection = new QComboBox(m_inputs);
    ComboBox_Connection->setObjectName(QStringLiteral("ComboBox_Connection"));
    Label_Value = new QLabel(QStringLiteral("查找值"), m_inputs);
    Edit_Value = new QLineEdit(m_inputs);
    Edit_Value->setObjectName(QStringLiteral("Edit_Value"));
    Button_Value = new QToolButton(m_inputs);
    Button_Value->setObjectName(QStringLiteral("Button_Value"));
    Button_Value->setText(QStringLiteral("…"));
    Edit_Year = new QLineEdit(m_inputs);
    Edit_Year->setObjectName(QStringLiteral("Edit_Year"));
    Edit_Year->setMaxLength(4);
    Label_Month = new QLabel(QStringLiteral("查找月份"), m_inputs);
    Edit_Month = new QLineEdit(m_inputs);
    Edit_Month->setObjectName(QStringLiteral("Edit_Month"));
    Edit_Month->setMaxLength(2);
    // The year and month boxes never use the input method, and their ImeName property is cleared.
    for (QLineEdit *e : {Edit_Year, Edit_Month})
        setInputMethod(e, false);
    ComboBox_Value = new QComboBox(m_inputs);
    ComboBox_Value->setObjectName(QStringLiteral("ComboBox_Value"));
    // The filter gives each input its focus colours and makes Left/Right move on from
    // ComboBox_Value.
    for (QWidget *w : inputs())
        w->installEventFilter(this);

    auto *grid = new QGridLayout(m_inputs);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("查找字段"), m_inputs), 0, 0);
    grid->addWidget(ComboBox_Field, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("查找关系"), m_inputs), 1, 0);
    grid->addWidget(ComboBox_Connection, 1, 1, 1, 3);
    grid->addWidget(Label_Value, 2, 0);
    // Edit_Value, Edit_Year and ComboBox_Value share row 2; fieldChanged shows only one of them
    // for any kind, with Button_Value beside Edit_Value in column 3.
    grid->addWidget(Edit_Value, 2, 1, 1, 2);
    grid->addWidget(Button_Value, 2, 3);
    grid->addWidget(Edit_Year, 2, 1, 1, 3);
    grid->addWidget(ComboBox_Value, 2, 1, 1, 3);
    grid->addWidget(Label_Month, 3, 0);
    grid->addWidget(Edit_Month, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);

    // The dialog has no layout yet, so PopButton adds these buttons to no layout here.
    button_ok = PopButton(this, "button_ok", QStringLiteral("确定[F3]"));
    button_close = PopButton(this, "button_close", QStringLiteral("关闭[F12]"));
    button_all = PopButton(this, "button_all", QStringLiteral("全部数据"));
    // "全部数据" is shown only when AllDataSQL is set.
    button_all->setVisible(!settings.AllDataSQL.isEmpty());

    // Field changes, the popup and OK run inside Guarded, while textEdited, which only user edits
    // emit and setText does not, calls valueEdited directly.
    connect(ComboBox_Field, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { fieldChanged(); }); });
    connect(Button_Value, &QToolButton::clicked, this, [this] { Guarded([this] { popup(); }); });
    connect(Edit_Value, &QLineEdit::textEdited, this, &TOrbFindBase::valueEdited);
    connect(button_ok, &QPushButton::clicked, this, [this] { Guarded([this] { okClick(); }); });
    connect(button_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(button_all, &QPushButton::clicked, this, [this] {
        // m_allData is set before accept, so AllData() afterwards tells the caller that the whole
        // data was asked for instead of a condition.
        m_allData = true;
        accept();
    });
}

// The fields are added only on the first show, with signals blocked so fieldChanged does not run
// while they are added. Index -1 then leaves no field chosen. A Y field with FindValues shows that
// text in place of its caption.
void TOrbFindBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        QSignalBlocker block(ComboBox_Field);
        for (const TFieldsData &f : m_fields)
            ComboBox_Field->addItem(f.FindKind.toUpper() == QLatin1String("Y")
                                            && !f.FindValues.isEmpty()
                                        ? f.FindValues
                                        : f.Caption);
        ComboBox_Field->setCurrentIndex(-1);
    }
    for (QWidget *w : {static_cast<QWidget *>(Edit_Value), static_cast<QWidget *>(Edit_Year),
                       static_cast<QWidget *>(Edit_Month)})
        SetWidgetColor(w, m_settings.Color);
    // Setting FieldIndex fires currentIndexChanged and so fieldChanged, which refills the
    // operators, so ConnectionIndex is applied afterwards to that field's list.
    if (m_settings.FieldIndex >= 0 && m_settings.FieldIndex < ComboBox_Field->count())
        ComboBox_Field->setCurrentIndex(m_settings.FieldIndex);
    if (m_settings.ConnectionIndex >= 0
        && m_settings.ConnectionIndex < ComboBox_Connection->count())
        ComboBox_Connection->setCurrentIndex(m_settings.ConnectionIndex);
    // With no field chosen, fieldChanged still runs: every operator is listed with none selected,
    // Edit_Value is shown and Button_Value is hidden.
    if (ComboBox_Field->currentIndex() < 0)
        fieldChanged();
    ComboBox_Field->setFocus();
}

const TFieldsData *TOrbFindBase::currentField() const
{
    const int i = ComboBox_Field->currentIndex();
    // Null when no field is chosen; the index goes straight into m_fields.
    return i >= 0 && i < m_fields.size() ? &m_fields[i] : nullptr;
}

QString TOrbFindBase::currentSymbol() const
{
    // Returns the Symbol stored as the item data, not the caption, and an empty string when no
    // operator is chosen.
    return ComboBox_Connection->currentIndex() < 0
               ? QString()
               : ComboBox_Connection->currentData().toString();
}

QString TOrbFindBase::currentOperatorCaption() const
{
    return ComboBox_Connection->currentText();
}

bool TOrbFindBase::operatorFixed() const
{
    const TFieldsData *f = currentField();
    // True only when a field is chosen and its kind fixes the operator to "等于".
    return f && FindKindFixedOperator(f->FindKind);
}

// The list is refilled from m_connections, and "Like" in any case is dropped for kinds without it.
// Nothing is left selected unless the kind fixes the operator or is BF, which both preselect "=";
// if "=" is not among the connections, findData gives -1 and nothing is selected. BF keeps the
// list enabled so "=" can be changed, while fixed kinds lock it.
void TOrbFindBase::fillOperators(const TFieldsData *field)
{
    ComboBox_Connection->clear();
    ComboBox_Connection->setEnabled(true);
    const bool noLike = field && FindKindWithoutLike(field->FindKind, field->DataKind);
    for (const TFindConnectTypeName &c : m_connections) {
        if (noLike && c.Symbol.compare(QLatin1String("Like"), Qt::CaseInsensitive) == 0)
            continue;
        ComboBox_Connection->addItem(c.Caption, c.Symbol);
    }
    ComboBox_Connection->setCurrentIndex(-1);
    if (!field)
        return;
    const bool fixed = FindKindFixedOperator(field->FindKind);
    const QString kind = field->FindKind.toUpper();
    if (fixed || kind == QLatin1String("BF"))
        ComboBox_Connection->setCurrentIndex(ComboBox_Connection->findData(QStringLiteral("=")));
    ComboBox_Connection->setEnabled(!fixed);
}

// The text colour and read-only state are set together; fieldChanged resets to black and editable
// before any recolouring.
void TOrbFindBase::styleValue(const QColor &text, bool readOnly)
{
    QPalette p = Edit_Value->palette();
    p.setColor(QPalette::Text, text);
    Edit_Value->setPalette(p);
    Edit_Value->setReadOnly(readOnly);
}

// Clearing m_id and m_picked drops the previous field's popup choice, so its id never reaches the
// new field's condition. The validator and input method are reset before the new kind decides them
// again.
void TOrbFindBase::fieldChanged()
{
    Edit_Value->clear();
    Edit_Year->clear();
    Edit_Month->clear();
    ComboBox_Value->clear();
    m_id.clear();
    m_picked.clear();
    Edit_Value->setValidator(nullptr);
    setInputMethod(Edit_Value, true);
    const TFieldsData *f = currentField();
    const QString k = f ? f->FindKind.toUpper() : QString();
    fillOperators(f);
    const bool year = k == QLatin1String("Y");
    const bool list = ListKind(k);
    Label_Value->setText(year ? QStringLiteral("查找年份") : QStringLiteral("查找值"));
    Edit_Value->setVisible(!year && !list);
    Button_Value->setVisible(PopupKind(k) || DateKind(k));
    Edit_Year->setVisible(year);
    Label_Month->setVisible(year);
    Edit_Month->setVisible(year);
    ComboBox_Value->setVisible(list);

    styleValue(Qt::black, false);
    // ES and ELS show red but stay editable, and ESB, BS, LBS and BF show blue and read-only, so
    // their text is changed only by setText from the popup.
    if (KindIn(k, {"ES", "ELS"}))
        styleValue(Qt::red, false);
    else if (KindIn(k, {"ESB", "BS", "LBS", "BF"}))
        styleValue(Qt::blue, true);
    // Date kinds, and T, LS and LT fields whose DataKind is N, turn the input method off. Only the
    // numeric ones get a validator: an optional sign, digits and commas, then an optional
    // fraction, so "-1,200.5" and "" are accepted.
    if (DateKind(k) || (f && f->DataKind.toUpper() == QLatin1String("N")
                        && KindIn(k, {"T", "LS", "LT"}))) {
        setInputMethod(Edit_Value, false);
        if (!DateKind(k))
            Edit_Value->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[-+]?[0-9,]*(\\.[0-9]*)?")), Edit_Value));
    }
    // B and BLS list FindValues split on ';' with empty parts skipped, so "a;;b" gives two items;
    // the S kind has SelectSQL fill the combo, when it is set.
    if (KindIn(k, {"B", "BLS"}))
        ComboBox_Value->addItems(f->FindValues.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    else if (k == QLatin1String("S") && m_settings.SelectSQL) {
        // The field name is copied because SelectSQL takes a non-const reference.
        QString name = f->FieldName;
        m_settings.SelectSQL(name, ComboBox_Value);
    }
}

void TOrbFindBase::popup()
{
    const TFieldsData *f = currentField();
    if (!f)
        return;
    const QString k = f->FindKind.toUpper();
    // The form starts at the typed date if it parses as yyyy-MM-dd, and otherwise at today; only
    // an accepted form writes a date back.
    if (DateKind(k)) {
        TDateForm form(this);
        const QDate typed = QDate::fromString(Edit_Value->text(), QStringLiteral("yyyy-MM-dd"));
        form.setDate(typed.isValid() ? typed : QDate::currentDate());
        if (RunModal(&form) == QDialog::Accepted)
            Edit_Value->setText(form.date().toString(QStringLiteral("yyyy-MM-dd")));
        return;
    }
    if (!PopupKind(k) || !m_settings.PopupWindow)
        return;
    // PopupWindow gets the current text, an empty id and the field name. An id still empty after
    // the call counts as no choice, so the box, m_id and m_picked stay as they were.
    QString value = Edit_Value->text(), id, fieldName = f->FieldName;
    m_settings.PopupWindow(value, id, fieldName);
    if (!id.isEmpty()) {
        Edit_Value->setText(value);
        m_id = id;
        m_picked = value;
    }
}

void TOrbFindBase::valueEdited(const QString &text)
{
    const QString cleaned = CleanFindText(text);
    // The box is rewritten only when cleaning changed the text; setText does not emit textEdited,
    // so this does not run again.
    if (cleaned != text)
        Edit_Value->setText(cleaned);
}

FindCondition TOrbFindBase::buildCondition()
{
    const TFieldsData *f = currentField();
    FindValues in;
    const QString k = f ? f->FindKind.toUpper() : QString();
    // List kinds read ComboBox_Value's text and all others Edit_Value, while year and month are
    // always passed for BuildFindCondition to use or ignore.
    in.value = ListKind(k) ? ComboBox_Value->currentText() : Edit_Value->text();
    in.year = Edit_Year->text();
    in.month = Edit_Month->text();
    in.id = m_id;
    in.pickedValue = m_picked;
    FindCondition c = BuildFindCondition(m_settings.SqlType, f, currentSymbol(), in);
    if (!c.ok()) {
        // None and Field refusals, and any focus not named below, go to the field combo.
        QWidget *focus = ComboBox_Field;
        if (c.focus == FindCondition::Operator)
            focus = ComboBox_Connection;
        else if (c.focus == FindCondition::Year)
            focus = Edit_Year;
        else if (c.focus == FindCondition::Month)
            focus = Edit_Month;
        else if (c.focus == FindCondition::Value)
            focus = ListKind(k) ? static_cast<QWidget *>(ComboBox_Value) : Edit_Value;
        focus->setFocus();
        ShowWarningOn(this, c.error);
    }
    return c;
}

QList<QWidget *> TOrbFindBase::inputs() const
{
    return {ComboBox_Field, ComboBox_Connection, Edit_Value, Edit_Year, Edit_Month,
            ComboBox_Value};
}

void TOrbFindBase::setInputMethod(QWidget *input, bool on)
{
    input->setAttribute(Qt::WA_InputMethodEnabled, on);
    // The name rides on the widget for the platform integration (Qt cannot
    // choose an input method per box).
    input->setProperty("ImeName", on ? m_settings.ImeName : QString());
}

bool TOrbFindBase::eventFilter(QObject *watched, QEvent *event)
{
    auto *input = qobject_cast<QWidget *>(watched);
    // Only the six inputs are handled here; everything else goes to the base filter.
    if (!input || !inputs().contains(input))
        return QDialog::eventFilter(watched, event);
    // Focus events only recolour and still fall through to the base filter, so the widget gets
    // them as well.
    if (event->type() == QEvent::FocusIn)
        SetWidgetColor(input, m_settings.ColorOnFocus);
    else if (event->type() == QEvent::FocusOut)
        SetWidgetColor(input, m_settings.ColorNotOnFocus);
    else if (event->type() == QEvent::KeyPress && watched == ComboBox_Value) {
        // The drop-down list takes no Left/Right of its own: they move between inputs.
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Left or Right on ComboBox_Value is consumed after moving the focus, so the combo never
        // changes its item with these keys.
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            key == Qt::Key_Left ? focusPreviousChild() : focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TOrbFindBase::keyPressEvent(QKeyEvent *event)
{
    // F3 and F12 click the OK and close buttons, so their connected handlers, with the guard, run
    // as on a mouse click.
    switch (event->key()) {
    case Qt::Key_F3:
        button_ok->click();
        return;
    case Qt::Key_F12:
        button_close->click();
        return;
    case Qt::Key_Return:
    // A focused push button is clicked, Edit_Value of a popup kind opens the popup, and anything
    // else moves the focus on. The keys never reach QDialog's own Enter handling. Date kinds are
    // not popup kinds, so Enter in their box moves on without opening the date form.
    case Qt::Key_Enter: {
        QWidget *w = focusWidget();
        if (auto *b = qobject_cast<QPushButton *>(w)) {
            b->click();
        } else if (w == Edit_Value && currentField()
                   && PopupKind(currentField()->FindKind.toUpper())) {
            Guarded([this] { popup(); });
        } else {
            focusNextChild();
        }
        return;
    }
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace Orb
