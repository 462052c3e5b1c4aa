// Where modal windows open: centred on the window they came from, inside the
// screen, in the size the user last gave the program's own windows.
#include "ui/DialogRunner.h"
#include "data/Settings.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using namespace Orb;

namespace Orb {
// A window of the program's own, as the pickers and editors are.
class TPlacedTestForm : public QDialog {
    Q_OBJECT
public:
    explicit TPlacedTestForm(QWidget *parent = nullptr) : QDialog(parent)
    {
        setObjectName(QStringLiteral("PlacedTestForm"));
        resize(300, 200);
    }
};
} // namespace Orb

class TestDialogPlacement : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The dialog's frame while it is open, after the steps.
    QRect OpenedAt(QDialog *dialog, const std::function<void(QDialog *)> &steps = {})
    {
        QRect shown;
        ScopedDialogHandler handler([&](QDialog *d) -> int {
            QTest::qWaitForWindowExposed(d);
            shown = d->frameGeometry();
            if (steps)
                steps(d);
            return int(QDialog::Rejected);
        });
        RunModal(dialog);
        return shown;
    }

private slots:
    void initTestCase() { SetRegistryFile(m_dir.filePath("ORBSOFTWARE.conf")); }

    void centredOnTheWindowItCameFrom()
    {
        QWidget list;
        list.setGeometry(150, 100, 500, 360);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const auto centred = [&](const QRect &shown) {
            // Within the frame, which is not known before the window shows.
            return (shown.center() - list.frameGeometry().center()).manhattanLength() <= 4;
        };
        TPlacedTestForm child(&list);
        QVERIFY(centred(OpenedAt(&child)));

        // Without a parent: the active window it was asked from.
        list.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&list));
        TPlacedTestForm orphan;
        QVERIFY(centred(OpenedAt(&orphan)));

        // Moved away, it opens centred again the next time.
        OpenedAt(&child, [](QDialog *d) { d->move(10, 10); });
        QVERIFY(centred(OpenedAt(&child)));
    }

    // Where the user drags a window is where it opens next time, relative to
    // the window it came from, which it follows when that one moves.
    void keepsThePlaceTheUserGives()
    {
        WriteRegistryText(QStringLiteral("WindowPlace_PlacedTestForm"), QString());
        QWidget list;
        list.setGeometry(300, 200, 500, 360);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        TPlacedTestForm child(&list);
        QPoint offset;
        // The window manager's settling right after the opening is not kept.
        OpenedAt(&child, [&](QDialog *d) {
            const QPoint to = d->frameGeometry().topLeft() + QPoint(0, 12);
            d->windowHandle()->setFramePosition(to);
            QTRY_COMPARE(d->frameGeometry().topLeft(), to);
            QTest::qWait(500);
        });
        QCOMPARE(ReadRegistryText(QStringLiteral("WindowPlace_PlacedTestForm")), QString());
        OpenedAt(&child, [&](QDialog *d) {
            QTest::qWait(500);   // the user takes a moment before dragging
            const QPoint to = d->frameGeometry().topLeft() + QPoint(-120, 60);
            d->windowHandle()->setFramePosition(to);   // through the window system
            QTRY_COMPARE(d->frameGeometry().topLeft(), to);
            offset = d->frameGeometry().center() - list.frameGeometry().center();
        });
        QCOMPARE(ReadRegistryText(QStringLiteral("WindowPlace_PlacedTestForm")),
                 QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y()));
        const auto atOffset = [&](const QRect &shown) {
            return (shown.center() - list.frameGeometry().center() - offset).manhattanLength() <= 4;
        };
        TPlacedTestForm again(&list);
        QVERIFY(atOffset(OpenedAt(&again)));
        const QPoint before = list.frameGeometry().center();
        list.windowHandle()->setFramePosition(list.frameGeometry().topLeft() + QPoint(40, 30));
        QTRY_COMPARE(list.frameGeometry().center(), before + QPoint(40, 30));
        QVERIFY(atOffset(OpenedAt(&again)));
        WriteRegistryText(QStringLiteral("WindowPlace_PlacedTestForm"), QString());
    }

    void keptInsideTheScreen()
    {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget corner;
        corner.setGeometry(room.right() - 100, room.bottom() - 80, 90, 70);
        corner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&corner));
        TPlacedTestForm child(&corner);
        const QRect shown = OpenedAt(&child);
        QVERIFY2(room.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height()).arg(room.width()).arg(room.height())));
    }

    // The size the user drags a window to is the size it opens in next time;
    // a size the program sets is not kept, nor are Qt's own dialogs.
    void keepsTheSizeTheUserGives()
    {
        WriteRegistryText(QStringLiteral("WindowSize_PlacedTestForm"), QString());
        {
            TPlacedTestForm form;
            OpenedAt(&form, [](QDialog *d) { d->resize(350, 250); });   // the program's
        }
        {
            TPlacedTestForm form;
            QCOMPARE(OpenedAt(&form).size() - QSize(4, 4), QSize(300, 200));   // less the frame
            OpenedAt(&form, [](QDialog *d) {
                d->windowHandle()->resize(480, 320);   // through the window system
                QTRY_COMPARE(d->size(), QSize(480, 320));
            });
        }
        QCOMPARE(ReadRegistryText(QStringLiteral("WindowSize_PlacedTestForm")), QString("480x320"));
        TPlacedTestForm again;
        QCOMPARE(OpenedAt(&again).size() - QSize(4, 4), QSize(480, 320));

        QDialog plain;
        plain.setObjectName(QStringLiteral("PlainDialog"));
        OpenedAt(&plain, [](QDialog *d) {
            d->windowHandle()->resize(333, 222);
            QTRY_COMPARE(d->size(), QSize(333, 222));
        });
        QCOMPARE(ReadRegistryText(QStringLiteral("WindowSize_PlainDialog")), QString());
    }
};

QTEST_MAIN(TestDialogPlacement)
#include "tst_DialogPlacement.moc"
