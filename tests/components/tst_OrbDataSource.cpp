// TOrbDataSource and the entry controls on a small window over the money
// types table, on both engines: buttons by state and rights, recolouring and
// tag modes, bound edits, key filter and input method, combo edits, lookups.
#include "common/TestDb.h"
#include "components/EntryBehaviour.h"
#include "components/LookupSql.h"
#include "components/OrbComboBoxes.h"
#include "components/OrbComboEdits.h"
#include "components/OrbDataSource.h"
#include "components/OrbEdits.h"
#include "components/OrbQueryUnit.h"
#include "rights/WidgetTag.h"
#include "data/ErrorTranslation.h"
#include "data/OrbFun.h"
#include "data/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

using namespace Orb;

namespace {

// The table that both the window's query and the lookup lists read.
const QString kTypes = QStringLiteral("ORB_MONEY_INTO_OUT_TYPE_TABLE");

// Rows are ordered by ORDER_ID, so the row with order 1 is the current record right after the
// query opens.
void AddType(const QString &id, const QString &name, int order)
{
    QVERIFY(ExecSql("INSERT INTO ORB_MONEY_INTO_OUT_TYPE_TABLE(MONEY_TYPE_ID,PRIOR_ID,ORDER_ID,"
                    "MONEY_TYPE_NAME) VALUES(" + QuotedStr(id) + ",'G001',"
                    + QString::number(order)
                    + "," + QuotedStr(name) + ")"));
}

// Delivers text as the input method does; this is how Chinese reaches a box in these tests, since
// key clicks cannot send it.
void Commit(QWidget *w, const QString &text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

// A small window: a query over the types table, its data source, buttons and
// the entry controls the tests need.
struct TestWindow {
    QWidget window;
    TOrbQuery query;
    TOrbDataSource *ds;
    QPushButton *add, *edit, *save, *cancel, *del;
    QAction *toolAdd;
    TOrbDBEdit *name;
    TOrbDBEdit *id;
    TOrbEdit *number;
    TOrbDBComboEdit *combo;

    // Wires the five buttons and the toolbar action to the data source and binds name, id and
    // combo to columns; number is left unbound and given tag 100.
    TestWindow()
    {
        window.setObjectName("TestForm");
        query.setTableName(kTypes);
        query.SQL = "SELECT * FROM ORB_MONEY_INTO_OUT_TYPE_TABLE ORDER BY ORDER_ID";
        ds = new TOrbDataSource(&window);
        ds->setDataSet(&query);
        auto button = [this](const char *n) {
            auto *b = new QPushButton(QString::fromLatin1(n), &window);
            b->setObjectName(QString::fromLatin1(n));
            return b;
        };
        add = button("button_add");
        edit = button("button_edit");
        save = button("button_save");
        cancel = button("button_cancel");
        del = button("button_delete");
        toolAdd = new QAction(&window);
        ds->Button_Add = add;
        ds->Button_Edit = edit;
        ds->Button_Save = save;
        ds->Button_Cancel = cancel;
        ds->Button_Delete = del;
        ds->ButtonAdd = toolAdd;
        name = new TOrbDBEdit(&window);
        name->setObjectName("OrbDBEdit_MONEY_TYPE_NAME");
        name->setDataSource(ds, "MONEY_TYPE_NAME");
        id = new TOrbDBEdit(&window);
        id->setObjectName("OrbDBEdit_MONEY_TYPE_ID");
        id->setDataSource(ds, "MONEY_TYPE_ID");
        number = new TOrbEdit(&window);
        number->setObjectName("OrbEdit_NUMBER");
        number->setEditType(etFloat);
        SetWidgetTag(number, 100);     // not driven by the data source
        combo = new TOrbDBComboEdit(&window);
        combo->setObjectName("OrbDBComboEdit_NOTE");
        combo->setDataSource(ds, "NOTE");
        combo->setButtonCaption("...");
        // Lays the direct children out as rows 21 pixels high, 24 apart, and sizes the window to
        // fit them, for example four rows give a height of 106.
        int y = 0;
        for (QWidget *w : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            w->setGeometry(10, y, 200, 21);
            y += 24;
        }
        window.resize(240, y + 10);
    }
    // Tests set rights, colours and tags on ds before calling this; they are applied here before
    // the query opens and the window is shown.
    void start()
    {
        ds->ActiveColor = true;
        ds->InitStateChange();
        ds->ApplyRights();
        ds->ChangeColor();
        query.OpenQuery();
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

} // namespace

class TestOrbDataSource : public QObject {
    Q_OBJECT
public:
    // RunOnBothEngines builds one instance for each engine.
    explicit TestOrbDataSource(SqlEngine engine) : m_engine(engine) {}

private slots:
    // Every test gets a fresh database holding types 001 (order 1) and 002 (order 2), and sets the
    // logon user and work date globals.
    void init()
    {
        m_db = std::make_unique<OrbTest::TestDatabase>(m_engine);
        QVERIFY(m_db->ok());
        LogonUserName = QStringLiteral("张三");
        WorkDate = "2009-01-15";
        AddType("001", QStringLiteral("收入"), 1);
        AddType("002", QStringLiteral("支出"), 2);
    }
    void cleanup() { m_db.reset(); }

    void buttonsFollowStateAndRights()
    {
        TestWindow w;
        // Without edit rights, browsing enables add, the toolbar add and delete but not edit;
        // editing enables only save and cancel.
        w.ds->RightEdit = false;
        w.start();
        QVERIFY(w.add->isEnabled() && w.toolAdd->isEnabled() && w.del->isEnabled());
        QVERIFY(!w.edit->isEnabled());
        QVERIFY(!w.save->isEnabled() && !w.cancel->isEnabled());
        w.query.EditRecord();
        QVERIFY(!w.add->isEnabled() && !w.edit->isEnabled() && !w.del->isEnabled());
        QVERIFY(w.save->isEnabled() && w.cancel->isEnabled());
        w.query.CancelRecord();
        QVERIFY(w.add->isEnabled());
        QVERIFY(!w.edit->isEnabled());

        TestWindow v;
        // Without add rights, both the add button and the toolbar action stay disabled, while edit
        // is enabled.
        v.ds->RightAdd = false;
        v.start();
        QVERIFY(!v.add->isEnabled() && !v.toolAdd->isEnabled());
        QVERIFY(v.edit->isEnabled());
    }

    void colorsAndReadOnlyByState()
    {
        TestWindow w;
        w.ds->EditColor = QColor(0xFD, 0xFD, 0xEE);
        w.ds->ColorOnFocus = QColor(0xC7, 0xF7, 0xF8);
        w.start();
        QVERIFY(w.name->isReadOnly());
        QCOMPARE(WidgetColor(w.name), w.ds->BrowseColor);
        QCOMPARE(w.name->text(), QStringLiteral("收入"));
        // The focus is moved to id first, so that after EditRecord the name box shows EditColor
        // rather than ColorOnFocus.
        w.id->setFocus();
        w.query.EditRecord();
        QVERIFY(!w.name->isReadOnly());
        QCOMPARE(WidgetColor(w.name), w.ds->EditColor);
        w.name->setFocus();
        QCOMPARE(WidgetColor(w.name), w.ds->ColorOnFocus);
        w.id->setFocus();
        QCOMPARE(WidgetColor(w.name), w.ds->EditColor);
        // When ORB_SHOT_DIR is set, screenshots of both states are saved there; otherwise none are
        // taken.
        const QString dir = qEnvironmentVariable("ORB_SHOT_DIR");
        if (!dir.isEmpty())
            w.window.grab().save(dir + "/entry_edit.png");
        w.query.CancelRecord();
        QVERIFY(w.name->isReadOnly());
        if (!dir.isEmpty())
            w.window.grab().save(dir + "/entry_browse.png");
        w.query.Next();
        QCOMPARE(w.name->text(), QStringLiteral("支出"));
    }

    void activeColorOffLeavesTheLookAlone()
    {
        TestWindow w;
        int calls = 0;
        w.ds->OnStateChange = [&](TOrbDataSource *) { ++calls; };
        w.start();
        // Turned off after start: EditRecord then changes no read-only state, colour or button,
        // yet OnStateChange still runs.
        w.ds->ActiveColor = false;
        const QColor before = WidgetColor(w.name);
        const int seen = calls;
        w.query.EditRecord();
        QVERIFY(w.name->isReadOnly());
        QCOMPARE(WidgetColor(w.name), before);
        QVERIFY(w.add->isEnabled());
        QVERIFY(calls > seen);
    }

    void tagFourEditStaysReadOnlyOutOfTabOrder()
    {
        TestWindow w;
        // A tag 4 box stays read-only while editing and loses tab focus, so Tab from name skips
        // it.
        SetWidgetTag(w.id, 4);
        w.start();
        w.query.EditRecord();
        QVERIFY(w.id->isReadOnly());
        QVERIFY(!(w.id->focusPolicy() & Qt::TabFocus));
        w.name->setFocus();
        QTest::keyClick(w.name, Qt::Key_Tab);
        QVERIFY(!w.id->hasFocus());
    }

    void tagConventionsInThePlainMode()
    {
        TestWindow w;
        auto *tag30 = new QPushButton(&w.window);
        SetWidgetTag(tag30, 30);
        auto *tag5 = new QPushButton(&w.window);
        SetWidgetTag(tag5, 5);
        auto *tag100 = new TOrbDBEdit(&w.window);
        tag100->setDataSource(w.ds, "NOTE");
        SetWidgetTag(tag100, 100);
        tag100->setReadOnly(false);
        auto *tag2 = new TOrbDBEdit(&w.window);
        tag2->setDataSource(w.ds, "NOTE");
        SetWidgetTag(tag2, 2);
        auto *combo6 = new TOrbComboEdit(&w.window);
        SetWidgetTag(combo6, 6);
        auto *combo7 = new TOrbDBComboEdit(&w.window);
        combo7->setDataSource(w.ds, "NOTE");
        SetWidgetTag(combo7, 7);
        auto *caption7 = new TOrbLDBComboEdit(&w.window);
        caption7->setDataSource(w.ds, "NOTE");
        SetWidgetTag(caption7, 7);
        auto *chooser = new TOrbComboBox(&w.window);
        auto *chooser2 = new TOrbComboBox(&w.window);
        SetWidgetTag(chooser2, 2);
        auto *lookup2 = new TOrbDBLookupComboBox(&w.window);
        SetWidgetTag(lookup2, 2);
        auto *lookup200 = new TOrbDBLookupListBox(&w.window);
        SetWidgetTag(lookup200, 200);
        auto *lookup = new TOrbDBLookupListBox(&w.window);
        w.start();
        // browsing
        QVERIFY(tag30->isEnabled() && tag5->isEnabled());
        QVERIFY(!tag100->isReadOnly());
        QVERIFY(tag2->isReadOnly());
        QVERIFY(combo6->ButtonEnabled() && combo6->isReadOnly());
        QVERIFY(combo7->ButtonEnabled() && combo7->isReadOnly());
        QVERIFY(chooser->isEnabled() && chooser2->isEnabled());
        QVERIFY(!lookup2->isReadOnly() && !lookup200->isReadOnly() && lookup->isReadOnly());
        // While editing: the tagged buttons are disabled, tag 6 swaps to an editable text with no
        // button, tag 7 loses its button but stays read-only, an untagged chooser is disabled, and
        // an untagged lookup becomes editable.
        w.query.EditRecord();
        QVERIFY(!tag30->isEnabled() && !tag5->isEnabled());
        QVERIFY(!tag100->isReadOnly());
        QVERIFY(tag2->isReadOnly());
        QVERIFY(!combo6->ButtonEnabled() && !combo6->isReadOnly());
        QVERIFY(!combo7->ButtonEnabled() && combo7->isReadOnly());
        QVERIFY(caption7->isReadOnly());
        QVERIFY(!chooser->isEnabled() && chooser2->isEnabled());
        QVERIFY(!lookup2->isReadOnly() && !lookup200->isReadOnly() && !lookup->isReadOnly());
        w.query.CancelRecord();
    }

    // Typed keys and committed text both reach the box, and SaveRecord writes them while the focus
    // is still inside it.
    void typedTextIsSaved()
    {
        TestWindow w;
        w.start();
        w.query.EditRecord();
        w.name->setFocus();
        w.name->selectAll();
        QTest::keyClicks(w.name, "AB");
        Commit(w.name, QStringLiteral("类"));
        // Saved by key while the box still has the focus.
        w.query.SaveRecord();
        QCOMPARE(GetSqlText("SELECT MONEY_TYPE_NAME FROM ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE "
                            "MONEY_TYPE_ID = '001'"),
                 QStringLiteral("AB类"));
    }

    // A text column holds its width in GBK bytes: a Chinese character takes two.
    void textStopsAtTheColumnsGbkWidth()
    {
        TestWindow w;
        w.start();
        w.query.EditRecord();
        w.name->setFocus();
        w.name->selectAll();
        QTest::keyClicks(w.name, "AB");
        // "AB" plus nine characters take 2 + 9×2 = 20 bytes, which fills the column, so the other
        // eight characters and the following C are refused.
        const QString seventeen = QStringLiteral("中华人民共和国工商银行北京东城支行");
        for (const QChar c : seventeen)
            Commit(w.name, QString(c));
        QCOMPARE(w.name->text(), QStringLiteral("AB中华人民共和国工商"));
        QTest::keyClicks(w.name, "C");   // 20 bytes already
        w.name->selectAll();
        // Seventeen characters need 34 bytes, more than 20, so the commit over the selection is
        // refused whole and the old text stays.
        Commit(w.name, seventeen);       // a whole word that does not fit is refused
        QCOMPARE(w.name->text(), QStringLiteral("AB中华人民共和国工商"));
        w.query.SaveRecord();
        QCOMPARE(GetSqlText("SELECT MONEY_TYPE_NAME FROM ORB_MONEY_INTO_OUT_TYPE_TABLE WHERE "
                            "MONEY_TYPE_ID = '001'"),
                 QStringLiteral("AB中华人民共和国工商"));
    }

    void escapeRestoresTheFieldsText()
    {
        TestWindow w;
        w.combo->OnButtonClick = [&](QObject *) { w.combo->setText(QStringLiteral("选来的")); };
        w.start();
        w.query.EditRecord();
        w.name->setFocus();
        w.name->selectAll();
        QTest::keyClicks(w.name, "AB");
        // Typing writes to the field at once; Escape then puts back the value the box had on
        // gaining focus, for both the box and the field.
        QCOMPARE(w.query.text("MONEY_TYPE_NAME"), QStringLiteral("AB"));
        QTest::keyClick(w.name, Qt::Key_Escape);
        QCOMPARE(w.name->text(), QStringLiteral("收入"));
        QCOMPARE(w.query.text("MONEY_TYPE_NAME"), QStringLiteral("收入"));

        // What was typed and left stays; a later Escape goes back to that.
        QTest::keyClicks(w.name, "X");
        w.combo->setFocus();
        w.name->setFocus();
        w.name->end(false);
        QTest::keyClicks(w.name, "Y");
        QTest::keyClick(w.name, Qt::Key_Escape);
        QCOMPARE(w.query.text("MONEY_TYPE_NAME"), QStringLiteral("收入X"));

        w.combo->setFocus();
        // Alt+Down runs OnButtonClick, which fills NOTE; Escape then clears it, since NOTE was
        // empty when the combo gained focus.
        QTest::keyClick(w.combo, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(w.query.text("NOTE"), QStringLiteral("选来的"));
        QTest::keyClick(w.combo, Qt::Key_Escape);
        QCOMPARE(w.combo->text(), QString());
        QCOMPARE(w.query.text("NOTE"), QString());
        w.query.CancelRecord();
    }

    void validationFocusesTheBoundControl()
    {
        TestWindow w;
        TFieldsData e;
        e.FieldName = "MONEY_TYPE_NAME";
        e.Caption = QStringLiteral("类别名称");
        e.Required = true;
        w.query.SetFieldsData(MakeArray<TFieldsData>({e, TFieldsData{"MONEY_TYPE_ID"}}));
        w.start();
        w.query.EditRecord();
        w.name->selectAll();
        w.name->setFocus();
        QTest::keyClick(w.name, Qt::Key_Delete);
        w.id->setFocus();
        RecordingMessageSink sink;
        // The required name is empty, so the save is refused: Guarded reports false, the message
        // uses the field's Caption, and the focus moves from id to the name box.
        QVERIFY(!Guarded([&] { w.query.SaveRecord(); }));
        QCOMPARE(sink.last(), QStringLiteral("类别名称必须有一个值"));
        QVERIFY(w.name->hasFocus());
        w.query.CancelRecord();
    }

    void masterAndDetailTagModes()
    {
        TestWindow w;
        TOrbQuery detail;
        detail.setTableName(kTypes);
        auto *dds = new TOrbDataSource(&w.window);
        dds->setDataSet(&detail);
        // The detail source only reacts to changes of its own state, and the master source leaves
        // tags 500 and above alone.
        dds->IS_DETAIL_CHANGE = true;
        dds->ActiveColor = true;
        w.ds->IS_MASTER_CHANGE = true;
        auto *detailName = new TOrbDBEdit(&w.window);
        detailName->setDataSource(dds, "MONEY_TYPE_NAME");
        SetWidgetTag(detailName, 500);
        auto *detailKey = new TOrbDBEdit(&w.window);
        detailKey->setDataSource(dds, "MONEY_TYPE_ID");
        SetWidgetTag(detailKey, 502);
        dds->InitStateChange();
        w.start();
        detail.OpenQuery();
        // Set by hand so that the check after the master's EditRecord shows the master change did
        // not touch it.
        detailName->setReadOnly(true);
        w.query.EditRecord();
        QVERIFY(!w.name->isReadOnly());
        QVERIFY(detailName->isReadOnly());      // the master change leaves 500+ alone
        w.query.CancelRecord();
        detail.EditRecord();
        QVERIFY(!detailName->isReadOnly());
        QVERIFY(detailKey->isReadOnly());        // 502: always read-only
        QVERIFY(w.name->isReadOnly());           // the detail change leaves the master alone
        detail.CancelRecord();
    }

    void keyFilterInTheBox()
    {
        TestWindow w;
        w.start();
        w.number->setFocus();
        QCOMPARE(w.number->maxLength(), 16);
        // Trace: 1, 2 and the dot are taken, the second dot and the a are refused, 3 and 4 are
        // taken, and a minus is accepted at the end; a second minus is then refused.
        QTest::keyClicks(w.number, "12.3.4a-");
        QCOMPARE(w.number->text(), QString("12.34-"));
        QTest::keyClick(w.number, '-');
        QCOMPARE(w.number->text(), QString("12.34-"));
        w.number->selectAll();
        QTest::keyClicks(w.number, "x");
        QCOMPARE(w.number->text(), QString("x"));
        // The committed "五6" keeps only the digit, so "x" becomes "x6".
        Commit(w.number, QStringLiteral("五6"));
        QCOMPARE(w.number->text(), QString("x6"));
    }

    void inputMethodIsRememberedFromTextFields()
    {
        // The input method name source is stubbed and ImeName is cleared, so only what this test
        // does can set it.
        SetInputMethodNameSource([] { return QStringLiteral("中文(简体) - 拼音"); });
        ImeName.clear();
        TestWindow w;
        w.start();
        QVERIFY(!w.number->testAttribute(Qt::WA_InputMethodEnabled));
        w.number->setFocus();
        Commit(w.number, "1");
        w.name->setFocus();
        // Committing in a number box, which has the input method off, does not record the name.
        QVERIFY(ImeName.isEmpty());               // number boxes never set it
        w.query.EditRecord();
        Commit(w.name, QStringLiteral("甲"));
        w.id->setFocus();
        // Leaving a text box after a commit records the name, and the next text box then gets the
        // input method with that name in its ImeName property.
        QCOMPARE(ImeName, QStringLiteral("中文(简体) - 拼音"));
        QVERIFY(w.id->testAttribute(Qt::WA_InputMethodEnabled));
        QCOMPARE(w.id->property("ImeName").toString(), ImeName);
        w.query.CancelRecord();
        // Reset so that later tests do not read the stub.
        SetInputMethodNameSource(nullptr);
    }

    void comboEditButtonAndClickKey()
    {
        TestWindow w;
        int clicks = 0;
        w.combo->OnButtonClick = [&](QObject *) {
            ++clicks;
            w.combo->setText(QStringLiteral("选来的"));
        };
        w.start();
        QVERIFY(!w.combo->ButtonEnabled());      // enabled only while editing
        w.query.EditRecord();
        QVERIFY(w.combo->ButtonEnabled());
        w.combo->setFocus();
        // Alt+Down works as the click key and calls the same handler as a mouse click on the
        // button; with DirectInput off, typed keys are refused.
        QTest::keyClick(w.combo, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(clicks, 1);
        QCOMPARE(w.query.text("NOTE"), QStringLiteral("选来的"));
        w.combo->DirectInput = false;
        QTest::keyClicks(w.combo, "zz");
        QCOMPARE(w.combo->text(), QStringLiteral("选来的"));
        QTest::mouseClick(w.combo->button(), Qt::LeftButton);
        QCOMPARE(clicks, 2);
        w.query.CancelRecord();
        // With tag 6, the button is enabled only while browsing, which ChangeColor applies after
        // the cancel.
        SetWidgetTag(w.combo, 6);
        w.ds->ChangeColor();
        QVERIFY(w.combo->ButtonEnabled());       // tag 6: only while browsing

        // A combo edit with a button caption has no click key, so Alt+Down does nothing.
        TOrbLComboEdit caption(&w.window);
        caption.setButtonCaption(QStringLiteral("选择"));
        int captionClicks = 0;
        caption.OnButtonClick = [&](QObject *) { ++captionClicks; };
        caption.show();
        caption.setFocus();
        QTest::keyClick(&caption, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(captionClicks, 0);              // no ClickKey
    }

    void lookupComboWritesTheKey()
    {
        TestWindow w;
        TOrbQuery list;
        list.setTableName(kTypes);
        list.SQL = "SELECT MONEY_TYPE_ID,MONEY_TYPE_NAME FROM ORB_MONEY_INTO_OUT_TYPE_TABLE "
                   "ORDER BY ORDER_ID";
        list.OpenQuery();
        auto *lookup = new TOrbDBLookupComboBox(&w.window);
        lookup->setDataSource(w.ds, "NOTE");
        lookup->setListSource(&list, "MONEY_TYPE_ID", "MONEY_TYPE_NAME");
        w.start();
        QCOMPARE(lookup->count(), 2);
        QVERIFY(lookup->isReadOnly());
        w.query.EditRecord();
        QVERIFY(!lookup->isReadOnly());
        // Picking the second row writes its key column, "002", into NOTE, not the shown name.
        lookup->setCurrentIndex(1);
        QCOMPARE(w.query.text("NOTE"), QString("002"));
        w.query.CancelRecord();
    }

    void lookupWithQuoteFindsThatTextOnly()
    {
        // Each value is a near miss of another: with or without the quote, a doubled quote, and %
        // against a digit.
        for (const QString &v : {QStringLiteral("O'Brien"), QStringLiteral("OBrien"),
                                 QStringLiteral("O''Brien"), QStringLiteral("5%折扣"),
                                 QStringLiteral("50折扣")})
            QVERIFY(ExecSql("INSERT INTO ORB_MONEY_TEXT_FIELD1_TABLE(MONEY_TEXT_FIELD1) VALUES("
                            + QuotedStr(v) + ")"));
        auto found = [](const QString &typed) {
            QStringList out;
            auto q = OpenSql(
                LookupTextSql("ORB_MONEY_TEXT_FIELD1_TABLE", "MONEY_TEXT_FIELD1", typed));
            while (q->next())
                out << q->value(0).toString();
            return out;
        };
        // Typed text matches only itself: "O'B" finds O'Brien alone, "5%" does not match "50折扣",
        // and a quoted OR clause finds no row.
        QCOMPARE(found("O'B"), QStringList{"O'Brien"});
        QCOMPARE(found("5%"), QStringList{QStringLiteral("5%折扣")});
        QCOMPARE(found("x' OR '1'='1"), QStringList());
    }

private:
    SqlEngine m_engine;
    std::unique_ptr<OrbTest::TestDatabase> m_db;
};

// Expands to a main that runs the class once per engine, skipping PostgreSQL when its cluster
// cannot be reached.
ORB_TEST_BOTH_ENGINES(TestOrbDataSource)
#include "tst_OrbDataSource.moc"
