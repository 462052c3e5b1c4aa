// The per-window guard: close guard, focus movement, placement, the look and
// the notifications to the controller.
#include "data/TestSupport.h"
#include "rights/ChildInterfaces.h"
#include "rights/ChildMessages.h"
#include "rights/ChildPlacement.h"
#include "rights/ImeName.h"
#include "rights/OrbChild.h"
#include "rights/WidgetTag.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <QDialog>
#include <QTimer>
#include <QtTest>

using namespace Orb;

namespace {

// Stands in for a query of the window in browse, insert or edit state.
class FakeDataSet : public QObject, public IOrbDataSet {
public:
    explicit FakeDataSet(QObject *parent) : QObject(parent) {}
    bool editing = false;
    bool closed = false;
    // Points at a flag owned by the caller, so a CloseDataSet call stays observable after this
    // data set has been deleted together with its window.
    bool *closedOutside = nullptr;   // outlives the data set
    QString dataBaseName;
    // Setting editing to true is what makes the close guard refuse to close the window.
    bool IsEditing() const override { return editing; }
    void CloseDataSet() override
    {
        closed = true;
        if (closedOutside)
            *closedOutside = true;
    }
    void SetDataBaseName(const QString &name) override { dataBaseName = name; }
};

// Builds a shown window holding two line edits, a memo, a grid and a button, in that layout order.
// Focus movement is checked along this order.
struct Window {
    QWidget widget;
    QLineEdit *edit1, *edit2;
    QPlainTextEdit *memo;
    QTableView *grid;
    QPushButton *button;
    FakeDataSet *data;
    // Three rows in one column give the grid a row 1 that a Down key can move to.
    QStandardItemModel model{3, 1};
    TOrbChild *child;
    Window()
    {
        auto *l = new QVBoxLayout(&widget);
        l->addWidget(edit1 = new QLineEdit);
        l->addWidget(edit2 = new QLineEdit);
        l->addWidget(memo = new QPlainTextEdit);
        l->addWidget(grid = new QTableView);
        l->addWidget(button = new QPushButton("ok"));
        edit1->setObjectName("edit1");
        edit2->setObjectName("edit2");
        memo->setObjectName("memo");
        grid->setObjectName("grid");
        grid->setModel(&model);
        // The grid starts on row 0, so one Down key is expected to leave it on row 1.
        grid->setCurrentIndex(model.index(0, 0));
        data = new FakeDataSet(&widget);
        child = new TOrbChild(&widget);
        // Language and DataBaseName are set before Attach, and look() expects their effects on the
        // children without any further call.
        child->Language = "GB";
        child->DataBaseName = "OrbCashierDataBase";
        child->Attach();
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }
};

} // namespace

class TestOrbChild : public QObject {
    Q_OBJECT
private slots:
    void closeGuard()
    {
        RecordingMessageSink sink;
        Window w;
        // The spy is attached before any close, and QTRY_COMPARE waits for the signal, so the
        // close notification is counted even if it arrives after close() returns.
        QSignalSpy closed(&ChildMessages::instance(), &ChildMessages::TOrbCloseFormMessage);
        const int id = w.child->WindowId();
        QVERIFY(id > 0);
        w.data->editing = true;
        // close() returns false because the close event is refused while the data set reports
        // editing; the refusal shows exactly one message, and the window stays visible with its
        // data set still open.
        QVERIFY(!w.widget.close());
        QCOMPARE(sink.texts(), QStringList{"必须先保存或取消新增的数据或修改后的数据"});
        QVERIFY(w.widget.isVisible());
        QVERIFY(!w.data->closed);

        SetWidgetTag(w.data, 1);   // a data set with a tag does not hold the window
        QVERIFY(w.widget.close());
        QVERIFY(w.data->closed);
        QTRY_COMPARE(closed.size(), 1);
        // The notification carries the window id read before the close. After the close, WindowId
        // reports -1.
        QCOMPARE(closed.at(0).at(0).toInt(), id);
        QCOMPARE(w.child->WindowId(), -1);
    }

    // A dialog ending itself is closed by its own decision; one destroyed while
    // shown is not closed at all: its own parts are already gone, so nothing of
    // it may be called back.
    void dialogsEndThemselvesAndDestructionIsNoClose()
    {
        // The sink records message texts. It staying empty shows that accept() ended the dialog
        // without the editing warning, although the data set was still editing.
        RecordingMessageSink sink;
        QDialog dialog;
        auto *data = new FakeDataSet(&dialog);
        data->editing = true;
        auto *child = new TOrbChild(&dialog);
        child->Attach();
        // A zero-delay timer runs accept() once exec() has started its own event loop.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(data->closed);
        QVERIFY(sink.texts().isEmpty());

        // The widget is allocated on the heap so it can be deleted while still shown. Destruction,
        // not close(), ends its life.
        auto *shown = new QWidget;
        bool closedOnDestruction = false;
        (new FakeDataSet(shown))->closedOutside = &closedOnDestruction;
        (new TOrbChild(shown))->Attach();
        shown->show();
        delete shown;
        // The flag lives on the stack outside the deleted data set, so it can still be read; false
        // means CloseDataSet was never called during destruction.
        QVERIFY(!closedOnDestruction);
    }

    // Return and Up/Down move focus between the line edits in layout order. The memo keeps Return
    // and Down, the grid keeps Down for its row, and a button takes Return as a click.
    void focusMovement()
    {
        Window w;
        w.edit1->setFocus();
        QTest::keyClick(w.edit1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.edit2);
        QTest::keyClick(w.edit2, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), w.edit1);
        QTest::keyClick(w.edit1, Qt::Key_Down);
        QTest::keyClick(w.edit2, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w.memo);

        // Enter in the memo is a line break, Down moves its cursor.
        QTest::keyClicks(w.memo, "a");
        QTest::keyClick(w.memo, Qt::Key_Return);
        QTest::keyClicks(w.memo, "b");
        QCOMPARE(w.memo->toPlainText(), QString("a\nb"));
        QTest::keyClick(w.memo, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w.memo);

        // Down in the grid moves its row, not the focus.
        w.grid->setFocus();
        QTest::keyClick(w.grid, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w.grid);
        QCOMPARE(w.grid->currentIndex().row(), 1);

        // Enter on a button presses it.
        QSignalSpy clicked(w.button, &QPushButton::clicked);
        w.button->setFocus();
        QTest::keyClick(w.button, Qt::Key_Return);
        QCOMPARE(clicked.size(), 1);

        // With EnterMove false, Return no longer moves the focus, so it stays on edit1.
        w.child->EnterMove = false;
        w.edit1->setFocus();
        QTest::keyClick(w.edit1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w.edit1);
    }

    // The columns are listed as mainHeight, height, mainWidth, width, but placement passes them as
    // mainHeight, mainWidth, height, width. Row names give the main height minus the window
    // height, for example 700 - 600 = 100.
    void placement_data()
    {
        QTest::addColumn<int>("mainHeight");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("mainWidth");
        QTest::addColumn<int>("width");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("100 lower") << 700 << 600 << 1000 << 400 << QPoint(299, 55);
        QTest::newRow("300 lower: capped") << 700 << 400 << 1000 << 400 << QPoint(299, 90);
        // A window 900 wide inside a 600-wide main window is expected at x = 2.
        QTest::newRow("wider than main") << 700 << 600 << 600 << 900 << QPoint(2, 55);
    }
    void placement()
    {
        QFETCH(int, mainHeight);
        QFETCH(int, height);
        QFETCH(int, mainWidth);
        QFETCH(int, width);
        QFETCH(QPoint, at);
        QCOMPARE(ChildPlacement(mainHeight, mainWidth, height, width), at);
    }

    // The sizes match the "100 lower" row (main window 1000x700, window 400x600), so ShowChild is
    // expected to place the window at that row's (299, 55).
    void showChildNotifiesAndPlaces()
    {
        QWidget main;
        main.setGeometry(0, 0, 1000, 700);
        ChildMessages::instance().setMainWindow(&main);
        QSignalSpy shown(&ChildMessages::instance(), &ChildMessages::TOrbShowFormMessage);
        QSignalSpy hidden(&ChildMessages::instance(), &ChildMessages::TOrbHideFormMessage);
        QWidget window;
        window.resize(400, 600);
        auto *child = new TOrbChild(&window);
        // NotTopShow is expected to keep the stays-on-top flag off, which is checked below.
        child->NotTopShow = true;
        child->Attach();
        QCOMPARE(child->ShowChild(90), child->WindowId());
        QVERIFY(window.isVisible());
        QVERIFY(!(window.windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(window.pos(), QPoint(299, 55));
        QTRY_COMPARE(shown.size(), 1);
        // Minimizing the window is expected to send the hide notification.
        window.showMinimized();
        QTRY_COMPARE(hidden.size(), 1);
        // Clearing the main window keeps the singleton from holding a pointer to this stack widget
        // after the method returns.
        ChildMessages::instance().setMainWindow(nullptr);
    }

    // The second constructor on the same window throws std::logic_error with the message compared
    // below. The first guard stays owned by the window.
    void oneGuardPerWindow()
    {
        QWidget window;
        new TOrbChild(&window);
        try {
            new TOrbChild(&window);
            QFAIL("a second TOrbChild was accepted");
        } catch (const std::logic_error &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QString("TOrbChild控件只能有一个"));
        }
    }

    // ApplyImeName is expected to keep input methods on for a plain text edit and switch them off
    // for the number edit, the date edit and the grid. The tag-100 edit is not touched.
    void inputMethods()
    {
        // A number field of the in-house edit family.
        struct NumberEdit : QLineEdit, IOrbEditControl {
            bool IsStringEdit() const override { return false; }
        };
        QWidget window;
        auto *text = new QLineEdit(&window);
        // The control is created without a parent and reparented afterwards, because the local
        // struct has only its default constructor.
        auto *number = new NumberEdit;
        number->setParent(&window);
        auto *date = new QDateEdit(&window);
        auto *grid = new QTableView(&window);
        auto *skipped = new QLineEdit(&window);
        SetWidgetTag(skipped, 100);
        skipped->setAttribute(Qt::WA_InputMethodEnabled, false);
        // Input methods are switched on first, so the false results after ApplyImeName come from
        // that call and not from defaults.
        for (QWidget *w : std::initializer_list<QWidget *>{number, date, grid})
            w->setAttribute(Qt::WA_InputMethodEnabled, true);
        ApplyImeName(&window, "fcitx5");
        QVERIFY(text->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(!number->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(!date->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(!grid->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(!skipped->testAttribute(Qt::WA_InputMethodEnabled));   // tag 100 untouched
    }

    void look()
    {
        Window w;
        QCOMPARE(w.data->dataBaseName, QString("OrbCashierDataBase"));
        QCOMPARE(w.edit1->font().family(), QString("宋体"));
        QCOMPARE(w.edit1->font().pointSize(), 9);
        QVERIFY(w.edit1->styleSheet().contains("#fefaf1"));   // $F1FAFE
        // These edits are added after Attach, so ApplyStyle runs again to style them. Tags 100 and
        // 3 each get their own pair of plain and focus colours.
        QLineEdit highlighted(&w.widget);
        SetWidgetTag(&highlighted, 100);
        QLineEdit display(&w.widget);
        SetWidgetTag(&display, 3);
        w.child->ApplyStyle();
        QCOMPARE(highlighted.styleSheet(),
                 QString("QLineEdit{background-color:#eefdfd;} "
                         "QLineEdit:focus{background-color:#c7f7f8;}"));
        QCOMPARE(display.styleSheet(), QString("QLineEdit{background-color:#befdb7;} "
                                               "QLineEdit:focus{background-color:#befdb7;}"));
        // The grid takes its background colour through its palette, not through a style sheet.
        QCOMPARE(w.grid->palette().color(QPalette::Base), QColor("#fefaf1"));
        // "宋体" resolves to a CJK font through the shipped alias.
        const QFontInfo info(w.edit1->font());
        QVERIFY2(!info.family().contains("DejaVu"), qPrintable(info.family()));
    }
};

QTEST_MAIN(TestOrbChild)
#include "tst_OrbChild.moc"
