/*
 * Stores small archives of property cards and checks which of them the search window lists, how a
 * line is put together and which card a double click picks. Store() appends the cards, Search()
 * fills the criteria fields and presses btnCerca, Lines() reads the result list and DoubleClick()
 * chooses from it. The last test runs the same steps inside the modal window that the property
 * card opens. Cards have to be stored before the search, and each test gets a folder of its own.
 */
#include "properties/propertycard.h"
#include "properties/propertysearch.h"
#include "storage/propertyrecord.h"
#include "storage/recordfile.h"
#include "support/modalwindow.h"
#include "support/scripteddialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace tavoredo;

using namespace Qt::StringLiterals;

using Criteria = QHash<QString, QString>;

namespace {
// The texts are UTF-8 and are not owned, so they need to live only until Store() has copied them
// into records. The contract may be left out and is then empty.
struct Card {
    const char* description;
    const char* landlord;
    const char* tenant;
    const char* contract = "";
};

// Property cards as the archive holds them, in order.
void Store(const QString& folder, std::initializer_list<Card> cards) {
    // Appends to whatever the folder's archive already holds. With a new archive, the card at list
    // index i gets position i + 1.
    RecordFile file(folder, u"Immobili.pro"_s, PropertyRecord::kSize);
    for (const Card& c : cards) {
        PropertyRecord r;
        r.setText(u"txtImmobile", QString::fromUtf8(c.description));
        r.setText(u"txtCognomeLoc01", QString::fromUtf8(c.landlord));
        r.setText(u"txtCognomeCon01", QString::fromUtf8(c.tenant));
        r.setText(u"txtCodContratto", QString::fromUtf8(c.contract));
        // The same date for all cards, so it never tells two of them apart in the list.
        r.setText(u"txtDataStipula", u"01/02/2015"_s);
        file.append(r.image());
    }
}

// Reads the model, not the painted view, so lines scrolled out of sight are included.
QStringList Lines(QWidget* window) {
    QStringList out;
    const QAbstractItemModel* model = window->findChild<QListView*>(u"lstRecords"_s)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data().toString();
    return out;
}

// The keys are the object names of the input fields. Fields without a key are left as they are, so
// an empty hash searches with whatever the window currently contains.
void Search(QWidget* window, const QHash<QString, QString>& criteria) {
    for (auto it = criteria.cbegin(); it != criteria.cend(); ++it)
        window->findChild<QLineEdit*>(it.key())->setText(it.value());
    QTest::mouseClick(window->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
}

void DoubleClick(QWidget* window, int row) {
    auto* list = window->findChild<QListView*>(u"lstRecords"_s);
    // Making the row current first gives a valid index to measure. The rectangle is in viewport
    // coordinates, which is why the double click goes to the viewport and not to the list.
    list->setCurrentIndex(list->model()->index(row, 0));
    const QRect rect = list->visualRect(list->currentIndex());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}
} // namespace

class TestPropertySearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row. Replacing the pointer deletes the previous folder
    // with its archive, and the context must then be pointed at the new one. Other settings in the
    // context carry over between tests.
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        context_.programFolder = dir_->path();
    }

    void criteria_data();
    void criteria();
    void linesAndCount();
    void identicalLinesPickTheLaterCard();
    void propertyCardLoadsThePick();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    AppContext context_;
    ScriptedDialogs dialogs_;
};

void TestPropertySearch::criteria_data() {
    QTest::addColumn<Criteria>("criteria");
    QTest::addColumn<QList<int>>("listed"); // archive indexes

    QTest::newRow("all blank: every card") << Criteria{} << QList<int>{0, 1, 2, 3};
    QTest::newRow("blanks only are ignored")
        << Criteria{{u"txtCognomeLoc01"_s, u"   "_s}} << QList<int>{0, 1, 2, 3};
    // Letter case does not matter here and the text may stand anywhere in the field, so "De Rossi"
    // matches too.
    QTest::newRow("ROSSI finds Rossi and De Rossi")
        << Criteria{{u"txtCognomeLoc01"_s, u"ROSSI"_s}} << QList<int>{0, 1};
    // The capital È finds "È alto" but not "è basso": ignoring case stops short of accented
    // letters.
    QTest::newRow("accents keep their case")
        << Criteria{{u"txtCognomeCon01"_s, u"È"_s}} << QList<int>{3};
    // Card 0 has the landlord but not the description, so it drops out and "Villa al lago" of De
    // Rossi remains.
    QTest::newRow("both criteria must hold")
        << Criteria{{u"txtCognomeLoc01"_s, u"rossi"_s}, {u"txtImmobile"_s, u"villa"_s}}
        << QList<int>{1};
    QTest::newRow("as typed, blanks included")
        << Criteria{{u"txtImmobile"_s, u" al"_s}} << QList<int>{1};
}

void TestPropertySearch::criteria() {
    QFETCH(Criteria, criteria);
    const Criteria& wanted = criteria;
    QFETCH(QList<int>, listed);
    Store(dir_->path(), {{"Appartamento", "Rossi", "Bianchi"},
                         {"Villa al lago", "De Rossi", "Verdi"},
                         {"Box", "Neri", "è basso"},
                         {"Negozio", "Gialli", "È alto"}});
    PropertySearchWindow window(context_);
    window.setCallerTag(u"immobili"_s);
    window.show();
    Search(&window, wanted);
    const QStringList lines = Lines(&window);
    // A wrong count ends the test here, before the loop indexes lines that may not exist.
    QCOMPARE(lines.size(), listed.size());
    const char* descriptions[] = {"Appartamento", "Villa al lago", "Box", "Negozio"};
    for (int i = 0; i < listed.size(); ++i)
        QVERIFY(lines[i].startsWith(QString::fromLatin1(descriptions[listed[i]])));
    // The sentence is the same for one card as for four; just the number changes.
    QCOMPARE(window.findChild<QLabel*>(u"lblTrovate"_s)->text(),
             u"Il presente riepilogo contiene "_s + QString::number(listed.size()) + u" schede."_s);
}

void TestPropertySearch::linesAndCount() {
    // A missing archive is created empty and lists nothing.
    {
        // The inner block destroys this window before Store() writes to the archive it created.
        PropertySearchWindow window(context_);
        window.show();
        QCOMPARE(window.windowTitle(), u" Trova immobili in archivio"_s);
        QVERIFY(window.findChild<QFrame*>(u"effCampo09"_s)); // the municipality's frame
        Search(&window, {});
        QVERIFY(Lines(&window).isEmpty());
        QVERIFY(QFile::exists(dir_->filePath(u"Immobili.pro"_s)));
    }
    const QString longDescription = QString(70, u'd');
    const QString longTenant = QString(25, u't');
    // The pointers from qPrintable belong to temporaries that live until the end of this
    // statement, which is long enough for Store() to copy the texts.
    Store(dir_->path(), {{qPrintable(longDescription), "Rossi", qPrintable(longTenant), "ABC"}});
    PropertySearchWindow window(context_);
    window.show();
    Search(&window, {});
    // Description cut to 60, contract code padded to 17, surnames to 18, the date as stored.
    const QString expected = QString(60, u'd') + u"  ID: "_s + u"ABC"_s.leftJustified(17) +
                             u"  Loc. "_s + u"Rossi"_s.leftJustified(18) + u"  Con. "_s +
                             QString(18, u't') + u"  Stipula: 01/02/2015"_s;
    QCOMPARE(Lines(&window), QStringList{expected});
}

void TestPropertySearch::identicalLinesPickTheLaterCard() {
    Store(dir_->path(), {{"Casa", "Rossi", "Verdi", "X1"},
                         {"Altro", "Neri", "Gialli"},
                         {"Casa", "Rossi", "Verdi", "X1"}});
    {
        // The later of two cards that list alike is picked, whichever line is clicked.
        PropertySearchWindow window(context_);
        window.setCallerTag(u"f24"_s);
        window.show();
        Search(&window, {{u"txtImmobile"_s, u"casa"_s}});
        // The search lists cards 1 and 3 as identical lines. Row 0 belongs to card 1, yet the pick
        // must be position 3, counted from 1.
        DoubleClick(&window, 0);
        QVERIFY(window.pick());
        QCOMPARE(window.pick()->position, 3);
        QVERIFY(!window.isVisible());
    }
}

void TestPropertySearch::propertyCardLoadsThePick() {
    Store(dir_->path(), {{"Casa", "Rossi", "Verdi"}, {"Villa", "Neri", "Gialli"}});
    // With this hook empty, the card's cmdTrova command is expected to open the search window
    // itself.
    context_.findProperty = {};
    PropertyCard card(context_);
    card.show();
    // A section is chosen beforehand so that the last check can show that loading another card
    // leaves it selected.
    card.selectSection(2);
    const QString opened = RunModal([&] { card.findChild<QToolButton*>(u"cmdTrova"_s)->click(); },
                                    [](QWidget* window) {
                                        // Only the second card matches, so row 0 of the result is
                                        // position 2 in the archive, the number the card must show
                                        // afterwards.
                                        Search(window, {{u"txtCognomeLoc01"_s, u"neri"_s}});
                                        DoubleClick(window, 0);
                                    });
    QCOMPARE(opened, u"TfrmTrovaImmobili"_s);
    QCOMPARE(card.text(u"txtImmobile"), u"Villa"_s);
    QCOMPARE(card.lblPosizione()->text(), u"2"_s);
    QCOMPARE(card.currentSection(), 2);
}

QTEST_MAIN(TestPropertySearch)
#include "tst_propertysearch.moc"
