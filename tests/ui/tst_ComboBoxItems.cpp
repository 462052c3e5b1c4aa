// A combo box filled from one column of a query replaces what it held.
#include "ui/ComboBoxItems.h"

#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace Orb;

class TestComboBoxItems : public QObject {
    Q_OBJECT

private slots:
    // Items appear in the query's ORDER BY order, "amount" before "word", and the existing "old"
    // item is removed first.
    void fillsInQueryOrder()
    {
        {
            // The inner block ends db and q before removeDatabase is called, since Qt warns when a
            // connection is removed while still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "combo");
            db.setDatabaseName(":memory:");
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE T(NAME_ID TEXT)"));
            QVERIFY(q.exec("INSERT INTO T VALUES('word'), ('amount')"));
            QVERIFY(q.exec("SELECT NAME_ID FROM T ORDER BY NAME_ID"));

            QComboBox combo;
            combo.addItem("old");
            FillComboBoxItems(&combo, q, "NAME_ID");
            QCOMPARE(combo.count(), 2);
            QCOMPARE(combo.itemText(0), QString("amount"));
            QCOMPARE(combo.itemText(1), QString("word"));

            // A field the query lacks empties the box.
            FillComboBoxItems(&combo, q, "NO_SUCH");
            // A count of 0 shows the old items are cleared even when no value can be read.
            QCOMPARE(combo.count(), 0);
        }
        QSqlDatabase::removeDatabase("combo");
    }
};

QTEST_MAIN(TestComboBoxItems)
#include "tst_ComboBoxItems.moc"
