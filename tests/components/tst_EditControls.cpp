// The edit controls as the window's guard sees them: Enter runs the control's
// select event first (a picker opens instead of moving on), and only text
// kinds take the input method.
#include "components/OrbComboBoxes.h"
#include "components/OrbComboEdits.h"
#include "components/OrbEdits.h"
#include "components/GbkLimit.h"
#include "components/OneLineText.h"
#include "data/Messages.h"
#include "rights/ImeName.h"
#include "rights/OrbChild.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QToolTip>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QFormLayout>
#include <QComboBox>
#include <QtTest>

using namespace Orb;

// Registered so the control factory can be a QTest data column in enterRunsSelect_data.
Q_DECLARE_METATYPE(std::function<QWidget *(QWidget *, TSelectEvent)>)

namespace {

using MakeControl = std::function<QWidget *(QWidget *, TSelectEvent)>;

// Each factory builds a T under the given parent and installs the select handler; returning it as
// a QWidget lets rows of different control types share one column type.
template <class T>
MakeControl Make()
{
    return [](QWidget *parent, TSelectEvent onSelect) {
        auto *c = new T(parent);
        c->OnSelect = std::move(onSelect);
        return static_cast<QWidget *>(c);
    };
}

} // namespace

class TestEditControls : public QObject {
    Q_OBJECT
private slots:
    // A handled or aborted select keeps the focus on the control, while a select that is not
    // handled lets Enter move on to the next box.
    void enterRunsSelect_data()
    {
        QTest::addColumn<MakeControl>("make");
        QTest::addColumn<int>("answer");     // 0 not handled, 1 handled, 2 aborted
        QTest::addColumn<bool>("stays");
        QTest::newRow("edit, handled") << Make<TOrbEdit>() << 1 << true;
        QTest::newRow("edit, not handled") << Make<TOrbEdit>() << 0 << false;
        QTest::newRow("edit, refused") << Make<TOrbEdit>() << 2 << true;
        QTest::newRow("combo edit, handled") << Make<TOrbComboEdit>() << 1 << true;
        QTest::newRow("data combo edit, not handled") << Make<TOrbDBComboEdit>() << 0 << false;
        QTest::newRow("mask edit, handled") << Make<TOrbMEdit>() << 1 << true;
        QTest::newRow("combo box, handled") << Make<TOrbComboBox>() << 1 << true;
    }
    void enterRunsSelect()
    {
        QFETCH(MakeControl, make);
        QFETCH(int, answer);
        QFETCH(bool, stays);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QObject *selected = nullptr;
        // The handler records its sender so the test can check that the event ran for this
        // control, even in rows where the focus then moves on.
        QWidget *control = make(&window, [&](QObject *sender) {
            selected = sender;
            if (answer == 2)
                Abort();   // a picker that refused after showing its message
            return answer == 1;
        });
        auto *next = new QLineEdit(&window);
        layout->addWidget(control);
        layout->addWidget(next);
        // Enter is handled by this attached guard, so Attach comes after the control and the next
        // box exist.
        auto *child = new TOrbChild(&window);
        child->Attach();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        control->setFocus();
        // The key goes to whatever holds the focus, which for a combo control may be an inner
        // child rather than the control itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(selected, control);
        // Comparing with next, not with control, still holds when an inner child of the control
        // keeps the focus.
        QCOMPARE(QApplication::focusWidget() == next, !stays);
    }

    // With no OnSelect set, Enter behaves like Tab and moves to the next box.
    void noSelectEventMovesOn()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *edit = new TOrbEdit(&window);
        auto *next = new TOrbEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(next);
        (new TOrbChild(&window))->Attach();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), next);
    }

    // Each kind traces "123" with the cursor at 0: Delete gives "23", Backspace at the end gives
    // "2", and the typed "a!" is refused, leaving "2".
    void numberBoxesKeepTheirEditingKeys()
    {
        // The desktop sends Delete with the text "\x7f"; it edits, it is not typed.
        for (TEditTypes type : {etInteger, etFloat, etDate}) {
            TOrbEdit edit;
            edit.setEditType(type);
            edit.setText(QStringLiteral("123"));
            edit.setCursorPosition(0);
            QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
            QApplication::sendEvent(&edit, &del);
            QCOMPARE(edit.text(), QStringLiteral("23"));
            edit.end(false);
            QTest::keyClick(&edit, Qt::Key_Backspace);
            QCOMPARE(edit.text(), QStringLiteral("2"));
            QTest::keyClicks(&edit, "a!");
            QCOMPARE(edit.text(), QStringLiteral("2"));
        }
    }

    void inputMethodByKind()
    {
        QWidget window;
        auto *text = new TOrbEdit(&window);
        auto *amount = new TOrbEdit(&window);
        amount->setEditType(etFloat);
        auto *phone = new TOrbEdit(&window);
        phone->setEditType(etPhone);
        auto *count = new TOrbDBEdit(&window);
        count->setEditType(etInteger);
        auto *dateBox = new TOrbComboBox(&window);
        dateBox->setEditable(true);
        dateBox->setEditType(etDate);
        auto *dateEdit = new TOrbComboEdit(&window);   // combo edits take it whatever the kind
        dateEdit->setEditType(etDate);
        auto *lookup = new TOrbDBLookupComboBox(&window);
        auto *mask = new TOrbMEdit(&window);
        // Each starts the other way round, so the result is ApplyImeName's.
        for (QWidget *w : window.findChildren<QWidget *>())
            w->setAttribute(Qt::WA_InputMethodEnabled,
                            !w->testAttribute(Qt::WA_InputMethodEnabled));
        // The expected list shows the rule: text, phone, mask, lookup and combo edits of any kind
        // take the input method, while float, integer and an editable date combo box do not.
        ApplyImeName(&window, QStringLiteral("fcitx5"));
        const QList<QPair<QWidget *, bool>> expected{
            {text, true},      {amount, false},  {phone, true},  {count, false},
            {dateBox, false},  {dateEdit, true}, {lookup, true}, {mask, true}};
        for (const auto &[w, ime] : expected)
            QVERIFY2(w->testAttribute(Qt::WA_InputMethodEnabled) == ime,
                     w->metaObject()->className());
    }
    // A pasted line break becomes a space; text refused for the box's length
    // is told below the box, naming the field from its label.
    void oneLineAndLengthRefusals()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *label = new QLabel(QStringLiteral("摘要："), &window);
        auto *edit = new TOrbEdit(&window);
        label->setBuddy(edit);
        layout->addWidget(label);
        layout->addWidget(edit);
        window.show();
        edit->setFocus();
        // The tooltip is hidden before each paste so that every check sees only the message from
        // its own paste.
        auto paste = [edit](const QString &clip) {
            QToolTip::hideText();
            QApplication::clipboard()->setText(clip);
            QTest::keySequence(edit, QKeySequence::Paste);
        };

        // CRLF, CR and LF each become a single space, giving "a b c d" with the cursor at the end,
        // position 7.
        paste(QStringLiteral("a\r\nb\rc\nd"));
        QCOMPARE(edit->text(), QStringLiteral("a b c d"));
        QCOMPARE(edit->cursorPosition(), 7);

        edit->clear();
        edit->setMaxLength(5);
        // The sixth key is refused, and the message names the field by the buddy label's text
        // without its colon.
        QTest::keyClicks(edit, QStringLiteral("123456"));
        QCOMPARE(edit->text(), QStringLiteral("12345"));
        const QString chars = QStringLiteral("“摘要”最多只能输入5个字符，超出的内容未输入");
        QCOMPARE(QToolTip::text(), chars);
        edit->clear();
        paste(QStringLiteral("abcdefgh"));
        QCOMPARE(edit->text(), QStringLiteral("abcde"));
        QCOMPARE(QToolTip::text(), chars);

        // A text column counts GBK bytes: two Chinese characters fill four.
        edit->clear();
        // The length limit is raised so only the validator limits the text: "中文字" takes 6 bytes,
        // more than 4, so the whole paste is refused, while "中文" takes exactly 4 and is accepted.
        edit->setMaxLength(32767);
        edit->setValidator(new GbkLengthValidator(4, edit));
        paste(QStringLiteral("中文字"));
        QCOMPARE(edit->text(), QString());
        QCOMPARE(QToolTip::text(),
                 QStringLiteral("“摘要”最多只能输入4个字节（一个汉字占两个字节），超出的内容未输入"));
        paste(QStringLiteral("中文"));
        QCOMPARE(edit->text(), QStringLiteral("中文"));
    }

    // The text box of an editable combo box keeps the same rules, named by
    // the combo box's label.
    void editableComboKeepsOneLine()
    {
        QWidget window;
        auto *form = new QFormLayout(&window);
        auto *box = new QComboBox(&window);
        box->setEditable(true);
        form->addRow(QStringLiteral("用户名称"), box);
        // The box takes 6 characters: after "ab cd" (5), typing "ef" keeps the e and refuses the
        // f, and the message takes the form row's label.
        KeepOneLine(box, 6);
        window.show();
        box->setFocus();
        QToolTip::hideText();
        QApplication::clipboard()->setText(QStringLiteral("ab\ncd"));
        QTest::keySequence(box->lineEdit(), QKeySequence::Paste);
        QCOMPARE(box->currentText(), QStringLiteral("ab cd"));
        QTest::keyClicks(box->lineEdit(), QStringLiteral("ef"));
        QCOMPARE(box->currentText(), QStringLiteral("ab cde"));
        QCOMPARE(QToolTip::text(), QStringLiteral("“用户名称”最多只能输入6个字符，超出的内容未输入"));
    }
};

QTEST_MAIN(TestEditControls)
#include "tst_EditControls.moc"
