/*
 * Implements the date-picker dialog and PickDate, which opens it on a parsed starting date. The
 * title label holds the selected date as yyyy-MM-dd and date() reads it back from there, so every
 * change of selection must pass through updateTitle. The four step buttons move by months or
 * years, the built-in navigation bar is hidden, and F3/F4, the buttons, or activating a day end
 * the dialog.
 */
#include "ui/DateForm.h"

#include "ui/DialogRunner.h"
#include "data/OrbFun.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace Orb {

TDateForm::TDateForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DateForm"));
    setWindowTitle(QStringLiteral("日期选择窗口"));
    auto *layout = new QVBoxLayout(this);

    auto *steps = new QHBoxLayout;
    // Month offsets per step button: a year step is ±12 months.
    const struct {
        const char *name, *text;
        int months;
    } buttons[] = {{"button_prior_year", "<<", -12}, {"button_prior_month", "<", -1},
                   {"button_next_month", ">", 1}, {"button_next_year", ">>", 12}};
    TitleLabel = new QLabel(this);
    TitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    TitleLabel->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(buttons[i].text), this);
        b->setObjectName(QString::fromLatin1(buttons[i].name));
        b->setAutoDefault(false);
        const int months = buttons[i].months;
        connect(b, &QPushButton::clicked, this, [this, months] { step(months); });
        steps->addWidget(b);
        // Putting the label after the second button places it between "<" and ">".
        if (i == 1)
            steps->addWidget(TitleLabel, 1);
    }
    layout->addLayout(steps);

    Calendar = new QCalendarWidget(this);
    // Day and month names in Chinese whatever the desktop's language.
    Calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    Calendar->setObjectName(QStringLiteral("Calendar"));
    // The built-in navigation is hidden, so the step buttons are the only way to change month.
    Calendar->setNavigationBarVisible(false);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(Calendar);
    connect(Calendar, &QCalendarWidget::selectionChanged, this, &TDateForm::updateTitle);
    // Activating a day (double-click or Enter) accepts at once.
    connect(Calendar, &QCalendarWidget::activated, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("确定[F3]"), this);
    ok->setObjectName(QStringLiteral("button_ok"));
    auto *close = new QPushButton(QStringLiteral("关闭[F4]"), this);
    close->setObjectName(QStringLiteral("button_close"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(close);
    layout->addLayout(row);
    // Fills the label before any setDate, so date() is valid from construction on.
    updateTitle();
}

void TDateForm::setDate(const QDate &date)
{
    Calendar->setSelectedDate(date);
    updateTitle();
}

QDate TDateForm::date() const
{
    // The result comes from the label, not the calendar, so it matches what the user sees.
    return QDate::fromString(TitleLabel->text(), QStringLiteral("yyyy-MM-dd"));
}

void TDateForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F3) {
        accept();
        return;
    }
    if (event->key() == Qt::Key_F4) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TDateForm::showEvent(QShowEvent *event)
{
    // Refreshed before the base class shows the window, so the first frame has the right title.
    updateTitle();
    QDialog::showEvent(event);
}

void TDateForm::step(int months)
{
    // addMonths clamps to the month's end: 2008-01-31 one step on gives 2008-02-29.
    Calendar->setSelectedDate(Calendar->selectedDate().addMonths(months));
    // Keeps the displayed page on the month of the new selection.
    Calendar->setCurrentPage(Calendar->selectedDate().year(), Calendar->selectedDate().month());
    updateTitle();
}

void TDateForm::updateTitle()
{
    TitleLabel->setText(Calendar->selectedDate().toString(QStringLiteral("yyyy-MM-dd")));
}

namespace {

QDate ParseDateText(QString text)
{
    // Everything from the first colon goes, then the first space: "2008-12-31 10:30" becomes
    // "2008-12-31 10", then "2008-12-31".
    const int colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        text = text.left(colon);
    text = text.trimmed();
    // A time part before the colon ("2008-12-31 10") goes too.
    const int space = text.indexOf(QLatin1Char(' '));
    if (space > 0)
        text = text.left(space);
    // Formats are tried in order and the first valid date wins; "yyyy-M-d" accepts "2008-1-5", and
    // "MM/dd/yyyy" accepts "12/31/2008".
    for (const char *fmt : {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy-M-d", "yyyy/M/d", "MM/dd/yyyy"}) {
        const QDate d = QDate::fromString(text, QLatin1String(fmt));
        if (d.isValid())
            return d;
    }
    return QDate();
}

} // namespace

QString PickDate(const QString &dateText, const QString &defaultText)
{
    TDateForm form;
    // Empty or unreadable text gives an invalid date, and the picker then starts on today.
    QDate start = ParseDateText(dateText.isEmpty() ? defaultText : dateText);
    form.setDate(start.isValid() ? start : Today());
    if (RunModal(&form) != QDialog::Accepted)
        return QString();
    // The result uses slashes, e.g. 2008/12/31, whatever separator was passed in.
    return form.date().toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace Orb
