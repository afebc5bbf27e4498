#include "common/archivehitsmodel.h"
#include "common/fixedwidthrow.h"
#include "platform/hitslist.h"
#include "storage/f24record.h"
#include "support/files.h"

#include <QAbstractItemView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>

using namespace tavoredo;

// The plain list of the search windows draws its rows itself, in one text layout a row: every
// row must come out as the style's own drawing of it would, pixel for pixel.
class TestHitsList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsLookAsTheStyleDrawsThem_data();
    void rowsLookAsTheStyleDrawsThem();
};

void TestHitsList::rowsLookAsTheStyleDrawsThem_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("selected"); // -1: none
    QTest::addColumn<bool>("focus");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("wide, nothing selected") << 700 << -1 << false << true;
    QTest::newRow("a row selected, the focus elsewhere") << 700 << 0 << false << true;
    QTest::newRow("a row selected, with the focus") << 700 << 2 << true << true;
    // Narrower than the rows: the list scrolls sideways, the rows are never cut.
    QTest::newRow("narrow") << 260 << 1 << false << true;
    QTest::newRow("disabled") << 700 << 3 << false << false;
}

void TestHitsList::rowsLookAsTheStyleDrawsThem() {
    QFETCH(int, width);
    QFETCH(int, selected);
    QFETCH(bool, focus);
    QFETCH(bool, enabled);
    QTemporaryDir dir;
    const QStringList names{QStringLiteral("Rossi <Immobiliare> & figli"), QString(),
                            QStringLiteral("Bianchi Luca    con spazi"),
                            QStringLiteral("Città di Forlì – via Indipendenza, 12"),
                            QStringLiteral("W").repeated(60)};
    QByteArray bytes;
    for (const QString& name : names) {
        F24Record record;
        record.setText(u"txtCognomeCont", name);
        record.setText(u"txtDelegato", QStringLiteral("Banca Popolare dell'Emilia & Romagna"));
        bytes += record.image();
    }
    WriteFile(dir.filePath(QStringLiteral("F24_ELIDE.pro")), bytes);
    FixedWidthRow row(F24Layout());
    row.field(u"txtCognomeCont", 62).text(QStringLiteral("  ")).field(u"txtDelegato");
    ArchiveHitsModel model({dir.path(), QStringLiteral("F24_ELIDE.pro"), F24Record::kSize}, row);
    HitsList list(&model, 11, false, nullptr);
    list.resize(width, 260);
    list.setEnabled(enabled);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    model.search([](QByteArrayView) { return true; });
    QAbstractItemView* view = list.list();
    if (focus)
        view->setFocus();
    else
        list.findBox()->setFocus();
    if (selected >= 0) {
        view->setCurrentIndex(model.index(selected));
        view->selectionModel()->select(model.index(selected), QItemSelectionModel::Select);
    }
    QCoreApplication::processEvents();

    const QImage own = view->viewport()->grab().toImage();
    QAbstractItemDelegate* fast = view->itemDelegate();
    QStyledItemDelegate styled;
    view->setItemDelegate(&styled);
    const QImage styledImage = view->viewport()->grab().toImage();
    view->setItemDelegate(fast);
    QCOMPARE(own.size(), styledImage.size());
    QVERIFY(own == styledImage);
}

QTEST_MAIN(TestHitsList)
#include "tst_hitslist.moc"
