/*
 * A frameless, always-on-top splash widget. Each show starts a single-shot 3000 ms timer, and the
 * first show records a start time. WaitForTimer blocks in nested event loops until the timer is
 * inactive and at least one interval has passed since that first show. The constructor also sets
 * the global ProgramDir to the current directory and WorkDate to today's short date.
 */
#include "app/ShowForm.h"

#include "data/RunTime.h"

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace Orb {

TShowForm::TShowForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ShowForm"));
    // Set before any connection; DeriveDirectories later replaces ProgramDir with the parent of
    // the data directory.
    ProgramDir = QDir::currentPath();
    WorkDate = Today().toString(kShortDateFormat);

    setStyleSheet(QStringLiteral("background:#C08000; color:white;"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Orb出纳记账管理系统"), this);
    title->setObjectName(QStringLiteral("TitleLabel"));
    QFont f(QStringLiteral("宋体"), 26, QFont::Bold);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    auto *version = new QLabel(QStringLiteral("版本 1.0　　正在启动，请稍候……"), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    version->setAlignment(Qt::AlignCenter);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addStretch();
    resize(520, 300);

    tmMainTimer = new QTimer(this);
    tmMainTimer->setObjectName(QStringLiteral("tmMainTimer"));
    tmMainTimer->setInterval(3000);
    tmMainTimer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early.
    tmMainTimer->setTimerType(Qt::PreciseTimer);
}

bool TShowForm::timerRunning() const
{
    return tmMainTimer->isActive();
}

void TShowForm::WaitForTimer()
{
    const qint64 kMinimum = tmMainTimer->interval();
    // E.g. shown at 0 ms and called at 1200 ms with the timer active: one loop waits until about
    // 3000 ms. If the timer had stopped at 2500 ms, it is restarted for the remaining 500 ms.
    while (tmMainTimer->isActive() || (m_shown.isValid() && m_shown.elapsed() < kMinimum)) {
        if (!tmMainTimer->isActive())
            tmMainTimer->start(int(kMinimum - m_shown.elapsed()));
        QEventLoop loop;
        connect(tmMainTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void TShowForm::showEvent(QShowEvent *event)
{
    // Only the first show records the start; later shows restart the timer but keep the original
    // start time.
    if (!m_shown.isValid())
        m_shown.start();
    tmMainTimer->start();
    QWidget::showEvent(event);
}

} // namespace Orb
