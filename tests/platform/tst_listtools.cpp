#include "common/listsearch.h"
#include "platform/listtools.h"
#include "support/scripteddialogs.h"

#include <QListWidget>
#include <QStringListModel>
#include <QTest>

class TestListTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selectsAndScrollsToTheFoundRow();
    void worksOnModelViews();
    void emptyListShowsItsMessage_data();
    void emptyListShowsItsMessage();
};

void TestListTools::selectsAndScrollsToTheFoundRow() {
    ScriptedDialogs dialogs;
    QListWidget list;
    list.resize(300, 80);
    for (int i = 0; i < 200; ++i)
        list.addItem(QStringLiteral("Riga %1").arg(i));
    list.item(150)->setText(QStringLiteral("Immobile di Via Verdi"));
    list.item(170)->setText(QStringLiteral("Box di via Verdi"));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    QString last;
    FindInListWidget(&list, QStringLiteral("VIA VERDI"), last);
    QCOMPARE(list.currentRow(), 150);
    QCOMPARE(list.selectedItems(), QList<QListWidgetItem*>{list.item(150)});
    QVERIFY(list.visualItemRect(list.item(150)).intersects(list.viewport()->rect()));
    FindInListWidget(&list, QStringLiteral("VIA VERDI"), last);
    QCOMPARE(list.currentRow(), 170);
    FindInListWidget(&list, QStringLiteral("VIA VERDI"), last);
    QCOMPARE(list.currentRow(), 150);
    // Nothing found: the selection stays.
    FindInListWidget(&list, QStringLiteral("piazza"), last);
    QCOMPARE(list.currentRow(), 150);
    QCOMPARE(list.selectedItems().size(), 1);
    QVERIFY(dialogs.shown.isEmpty());
}

void TestListTools::worksOnModelViews() {
    QStringListModel model({QStringLiteral("1505  -  Imposta di Bollo"),
                            QStringLiteral("A136  -  Imposta di Bollo - Avviso")});
    QListView view;
    view.setModel(&model);
    QString last;
    // No row selected and nothing found: the first row is selected.
    FindInListView(&view, QStringLiteral("registro"), last);
    QCOMPARE(view.currentIndex().row(), 0);
    QVERIFY(view.selectionModel()->isSelected(model.index(0)));
    FindInListView(&view, QStringLiteral("avviso"), last);
    QCOMPARE(view.currentIndex().row(), 1);
}

void TestListTools::emptyListShowsItsMessage_data() {
    QTest::addColumn<bool>("information");
    QTest::addColumn<MessageKind>("kind");
    QTest::newRow("plain") << false << MessageKind::Plain;
    QTest::newRow("information") << true << MessageKind::Information;
}

void TestListTools::emptyListShowsItsMessage() {
    QFETCH(bool, information);
    QFETCH(MessageKind, kind);
    ScriptedDialogs dialogs;
    QListWidget list;
    QString last = QStringLiteral("bollo");
    FindInListWidget(&list, QStringLiteral("registro"), last, information);
    QCOMPARE(dialogs.texts(), QStringList{QString(kEmptyListMessage)});
    QCOMPARE(dialogs.last().kind, kind);
    QCOMPARE(last, QStringLiteral("bollo"));
}

QTEST_MAIN(TestListTools)
#include "tst_listtools.moc"
