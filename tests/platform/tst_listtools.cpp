#include "common/archivehitsmodel.h"
#include "common/fixedwidthrow.h"
#include "common/listsearch.h"
#include "platform/listtools.h"
#include "storage/f24record.h"
#include "support/files.h"
#include "support/scripteddialogs.h"

#include <QListWidget>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

using namespace tavoredo;

class TestListTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void selectsAndScrollsToTheFoundRow();
    void worksOnModelViews();
    void worksOnArchiveLists();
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

// A list that reads its rows from the archive when asked: the search and the report reach rows
// far past the ones on screen.
void TestListTools::worksOnArchiveLists() {
    QTemporaryDir dir;
    QByteArray bytes;
    for (int i = 0; i < 1200; ++i) {
        F24Record record;
        record.setText(u"txtCognomeCont",
                       i == 900 ? QStringLiteral("Via Verdi") : QStringLiteral("Riga %1").arg(i));
        bytes += record.image();
    }
    WriteFile(dir.filePath(QStringLiteral("F24_ELIDE.pro")), bytes);
    FixedWidthRow row(F24Layout());
    row.field(u"txtCognomeCont");
    ArchiveHitsModel model({dir.path(), QStringLiteral("F24_ELIDE.pro"), F24Record::kSize}, row);
    model.search([](QByteArrayView) { return true; });
    QListView view;
    view.setModel(&model);
    view.resize(300, 100);

    QString last;
    FindInListView(&view, QStringLiteral("VIA VERDI"), last);
    QCOMPARE(view.currentIndex().row(), 900);
    FindInListView(&view, QStringLiteral("VIA VERDI"), last);
    QCOMPARE(view.currentIndex().row(), 900);
    const QStringList rows = ListRows(model);
    QCOMPARE(rows.size(), 1200);
    QCOMPARE(rows.at(1199), QStringLiteral("Riga 1199"));
    QCOMPARE(rows.at(900), QStringLiteral("Via Verdi"));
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
