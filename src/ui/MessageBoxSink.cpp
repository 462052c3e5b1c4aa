/*
 * Routes the program's warnings, errors and yes/no questions into Qt message boxes;
 * UseMessageBoxes installs a process-lifetime sink. With no widget application, or on the
 * offscreen platform, the text goes to stderr instead and no box appears.
 */
#include "ui/MessageBoxSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>

namespace Orb {

namespace {

int Show(QMessageBox::Icon icon, QObject *owner, const QString &caption, const QString &text,
         QMessageBox::StandardButtons buttons)
{
    // Without a GUI, or offscreen where nobody could answer a modal box.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())
        || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        // No is returned here, so a question asked without a GUI is answered false.
        return QMessageBox::No;
    }
    // A trail of what the user was told, for support and the end-to-end test.
    if (qEnvironmentVariableIsSet("ORB_LOG_MESSAGES"))
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    QWidget *window = qobject_cast<QWidget *>(owner);
    // An owner that is not a widget falls back to the active window as the box's parent.
    if (!window)
        window = QApplication::activeWindow();
    QMessageBox box(icon, caption, text, buttons, window);
    // Stays above other windows, just as the password window does.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return box.exec();
}

} // namespace

void MessageBoxSink::warning(QObject *owner, const QString &text)
{
    Show(QMessageBox::Warning, owner, kWarningCaption, text, QMessageBox::Ok);
}

void MessageBoxSink::error(QObject *owner, const QString &text)
{
    Show(QMessageBox::Critical, owner, kErrorCaption, text, QMessageBox::Ok);
}

bool MessageBoxSink::question(QObject *owner, const QString &text)
{
    // Questions reuse the warning caption; only Yes counts as true, and closing the box does not.
    return Show(QMessageBox::Question, owner, kWarningCaption, text,
                QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void UseMessageBoxes()
{
    // The static sink lives until the program ends, so the pointer handed to SetMessageSink stays
    // valid.
    static MessageBoxSink sink;
    SetMessageSink(&sink);
}

} // namespace Orb
