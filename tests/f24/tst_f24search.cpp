/*
 * Drives the F24 search window with simulated keys and clicks and checks what it lists, which card
 * it hands back and what state it is left in. A typical test writes an archive into a shared
 * temporary folder, opens a window on the shared context, runs a search and then reads the
 * window's widgets by object name. The archive has to be on disk before the search runs, and it is
 * removed after each test so that positions and counts start afresh. One test also caps the
 * process's memory to force a failure, so its limit must be lifted again before anything else
 * runs.
 */
#include "f24/f24search.h"
#include "platform/appcontext.h"
#include "storage/f24record.h"
#include "storage/recordfile.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <string>
#include <sys/resource.h>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {

using Card = QHash<QString, QString>;

// Appends the cards in list order, so a card's position, which counts from 1, is its index in the
// list plus one. An empty list still leaves an archive file behind, and the memory test needs that
// file to exist before it can resize it.
void writeArchive(const QString& folder, const QList<Card>& cards) {
    RecordFile archive(folder, u"F24_ELIDE.pro"_s, F24Record::kSize);
    for (const Card& card : cards) {
        // A fresh record for each card, so a field that one card leaves out cannot carry over from
        // the card before. The keys are field names that also serve as the object names of the
        // criteria boxes, which is why one Card type describes both stored cards and searches.
        F24Record record;
        for (auto it = card.cbegin(); it != card.cend(); ++it)
            record.setText(it.key(), it.value());
        archive.append(record.image());
    }
}

// Cards of the search table: surname, name, codici fiscali, both years, date, total.
const QList<Card> kCards = {
    {{u"txtCognomeCont"_s, u"Rossi"_s},
     {u"txtNomeCont"_s, u"Mario"_s},
     {u"txtCodFiscCont"_s, u"RSSMRA70A01H501S"_s},
     {u"txtAnnoRif01"_s, u"2016"_s},
     {u"txtAnnoRif02"_s, u"2015"_s},
     {u"txtData"_s, u"15/01/2016"_s},
     {u"txtTotale"_s, u"67,00"_s}},
    {{u"txtCognomeCont"_s, u"Rosati"_s},
     {u"txtAnnoRif02"_s, u"2016"_s},
     {u"txtData"_s, u"03/02/2015"_s},
     {u"txtTotale"_s, u"0,00"_s}},
    {{u"txtCognomeCont"_s, u"Rossi Verdi"_s},
     {u"txtCodFiscCoob"_s, u"04123450407"_s},
     {u"txtData"_s, u"10/10/2015"_s},
     {u"txtTotale"_s, u"16,00"_s}},
    {{u"txtCognomeCont"_s, u"Bianchi"_s},
     {u"txtElementi01"_s, u"T5K16T001234000AB"_s},
     {u"txtData"_s, u"1/1/2017"_s},
     {u"txtTotale"_s, u"200,00"_s}},
};

// The process's address space in kB, as /proc tells it.
long addressSpaceKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The label "VmSize:" is seven characters long, so the text after it starts with blanks; stol
    // skips those and stops at the unit. "VmSize:   500000 kB" gives 500000.
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stol(line.substr(7));
    return -1;
}

// Lets the process's address space grow only a little past its size now, until the first
// message window: the message and the test go on with the limit lifted.
class MemoryRunsOut final : public DialogProvider {
public:
    // The current limit is read first, since both the lowered limit and the later lift are built
    // from it. The provider is in place before the limit bites, so the first message already
    // reaches this object.
    explicit MemoryRunsOut(long headroomKb) {
        ::getrlimit(RLIMIT_AS, &saved_);
        // Starting from a copy keeps the hard limit as it was. Only the soft limit is lowered, and
        // a process may raise that again up to the hard one without special rights.
        rlimit limited = saved_;
        // The sum is in kB and the limit in bytes. With 500000 kB in use and 2048 kB of headroom,
        // the limit is 502048 * 1024 = 514097152 bytes.
        limited.rlim_cur = rlim_t(addressSpaceKb() + headroomKb) * 1024;
        Dialogs::setProvider(this);
        ::setrlimit(RLIMIT_AS, &limited);
    }
    // Lifting again after an earlier lift does no harm, as it sets the same saved limit. Resetting
    // the provider keeps Dialogs from holding a pointer to a destroyed object.
    ~MemoryRunsOut() override {
        lift();
        Dialogs::setProvider(nullptr);
    }
    // A copy's destructor would lift the limit and unregister the provider while the first object
    // still counts on both.
    MemoryRunsOut(const MemoryRunsOut&) = delete;
    MemoryRunsOut& operator=(const MemoryRunsOut&) = delete;

    void lift() { ::setrlimit(RLIMIT_AS, &saved_); }

    QStringList shown;
    bool message(QWidget*, MessageKind, const QString& text) override {
        // The limit goes first because storing the text allocates memory, which could fail while
        // the limit holds.
        lift();
        shown << text;
        return true;
    }
    // The remaining dialogs answer at once with no value, an empty name or false, so no real
    // window can block the test.
    std::optional<QString> input(QWidget*, const QString&, const QString&,
                                 const QString&) override {
        return std::nullopt;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    bool printDialog(QWidget*, QPrinter*) override { return false; }

private:
    rlimit saved_{};
};

} // namespace

class TestF24Search : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    AppContext context_;

    // Owns the window, which closing only hides. The tests can therefore still read the pick and
    // the list after the window has closed.
    struct Opened {
        std::unique_ptr<F24SearchWindow> window;
        // What the window hands back: a field of the card picked, and its position; empty
        // without a pick.
        QString picked(const QString& field) const {
            const auto& pick = window->pick();
            return pick ? F24Record(pick->image).text(field) : QString();
        }
        QString position() const {
            const auto& pick = window->pick();
            return pick ? QString::number(pick->position) : QString();
        }
    };

    // The tag is set before the window is shown, and it decides whether a double click hands back
    // a card: "f24" does, while the test that passes "x" expects the window to close without a
    // pick.
    Opened open(const QString& tag = u"f24"_s) {
        Opened o;
        o.window = std::make_unique<F24SearchWindow>(context_);
        o.window->setCallerTag(tag);
        o.window->show();
        return o;
    }

    // Types each criterion as key events, then clicks Cerca. The hash gives no fixed order, so a
    // test must not depend on which box is filled first. Typing adds to what a box already holds,
    // so a second search on the same window would start from the earlier text.
    static void search(F24SearchWindow& window, const Card& criteria) {
        for (auto it = criteria.cbegin(); it != criteria.cend(); ++it) {
            auto* box = window.findChild<QLineEdit*>(it.key());
            QVERIFY(box);
            box->setFocus();
            QTest::keyClicks(box, it.value());
        }
        QTest::mouseClick(window.findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
    }

    // Reads the text from the model and not from the screen, so rows scrolled out of view count
    // too, and a closed window can still be checked.
    static QStringList lines(const F24SearchWindow& window) {
        QStringList out;
        const QAbstractItemModel* model = window.findChild<QListView*>(u"lstRecords"_s)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->index(row, 0).data().toString();
        return out;
    }

    // Tells which page is showing: "panAvvio" holds the criteria and "panContainer" the results.
    static QString current(const F24SearchWindow& window) {
        return window.findChild<QStackedWidget*>()->currentWidget()->objectName();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        context_.programFolder = dir_.path();
    }
    // Runs after each test function and after each data row. Without it the cards of one row would
    // still be in the archive when the next row appends its own. A missing file is no error here.
    void cleanup() { QFile::remove(dir_.filePath(u"F24_ELIDE.pro"_s)); }

    void criteria_data() {
        QTest::addColumn<Card>("criteria");
        QTest::addColumn<QStringList>("names"); // surname and name, as listed
        // The number of criteria that take part in the search, not the number of cards found; the
        // window shows it in lblConta.
        QTest::addColumn<int>("counted");
        QTest::newRow("no criterion lists every card")
            << Card{} << QStringList{u"Rossi Mario"_s, u"Rosati"_s, u"Rossi Verdi"_s, u"Bianchi"_s}
            << 0;
        QTest::newRow("part of a field, any case of A to Z")
            << Card{{u"txtCognomeCont"_s, u"ROS"_s}}
            << QStringList{u"Rossi Mario"_s, u"Rosati"_s, u"Rossi Verdi"_s} << 1;
        // The blank typed after "rossi" must be found in the field, so "Rossi Verdi" matches and
        // plain "Rossi" does not.
        QTest::newRow("a trailing blank takes part")
            << Card{{u"txtCognomeCont"_s, u"rossi "_s}} << QStringList{u"Rossi Verdi"_s} << 1;
        // The name box holds three blanks and is left out, so only the date counts: two boxes
        // filled, one criterion counted.
        QTest::newRow("blanks only take no part")
            << Card{{u"txtNomeCont"_s, u"   "_s}, {u"txtData"_s, u"2015"_s}}
            << QStringList{u"Rosati"_s, u"Rossi Verdi"_s} << 1;
        // The first card has 2016 as its first year and 2015 as its second, so it must stay out.
        QTest::newRow("second year compares only the second line")
            << Card{{u"txtAnnoRif02"_s, u"2016"_s}} << QStringList{u"Rosati"_s} << 1;
        QTest::newRow("first year compares only the first line")
            << Card{{u"txtAnnoRif01"_s, u"2016"_s}} << QStringList{u"Rossi Mario"_s} << 1;
        // "ross" alone fits the first and third cards, "2015" alone the second and third; only the
        // third satisfies both.
        QTest::newRow("every criterion must hold")
            << Card{{u"txtCognomeCont"_s, u"ross"_s}, {u"txtData"_s, u"2015"_s}}
            << QStringList{u"Rossi Verdi"_s} << 2;
        // "0412" does occur in the archive, but in the third card's txtCodFiscCoob, so a search on
        // txtCodFiscCont finds nothing. The criterion is still counted.
        QTest::newRow("each criterion reads its own field")
            << Card{{u"txtCodFiscCont"_s, u"0412"_s}} << QStringList{} << 1;
        QTest::newRow("codes and totals")
            << Card{{u"txtCodFiscCoob"_s, u"0412"_s}, {u"txtTotale"_s, u"16,"_s}}
            << QStringList{u"Rossi Verdi"_s} << 2;
        QTest::newRow("elementi identificativi")
            << Card{{u"txtElementi01"_s, u"t5k"_s}} << QStringList{u"Bianchi"_s} << 1;
    }

    void criteria() {
        QFETCH(Card, criteria);
        QFETCH(QStringList, names);
        QFETCH(int, counted);
        writeArchive(dir_.path(), kCards);
        Opened o = open();
        search(*o.window, criteria);

        QStringList found;
        // The first 35 characters of a line hold surname and name, padded with blanks; trimming
        // leaves the bare name to compare.
        for (const QString& line : lines(*o.window))
            found << line.left(35).trimmed();
        QCOMPARE(found, names);
        QCOMPARE(o.window->findChild<QLabel*>(u"lblConta"_s)->text(), QString::number(counted));
        QCOMPARE(o.window->findChild<QLabel*>(u"lblTrovate"_s)->text(),
                 u"Il presente riepilogo contiene %1 schede."_s.arg(names.size()));
        QCOMPARE(current(*o.window), u"panContainer"_s);
        // After a search the focus waits in the list's find box, ready for typing.
        QCOMPARE(o.window->focusWidget(), o.window->findChild<QLineEdit*>(u"txtTrova"_s));
    }

    void resultLineColumns() {
        writeArchive(dir_.path(),
                     {kCards[0],
                      {{u"txtCognomeCont"_s, u"Immobiliare Grandi Costruzioni del Nord"_s},
                       {u"txtNomeCont"_s, u"Srl"_s},
                       {u"txtCodFiscCont"_s, u"04123450407"_s},
                       {u"txtAnnoRif01"_s, u"16"_s},
                       {u"txtData"_s, u"1/2/2016"_s},
                       {u"txtTotale"_s, u"1234,56"_s}}});
        Opened o = open();
        search(*o.window, {});
        // Columns have fixed widths: 35 for the name, 16 for each codice fiscale, 4 for the year
        // and 10 for the date, with the total last and unpadded. The second card's full name is
        // longer than 35 characters, so it is cut after "del". The year shown is the first one:
        // 2016 for the first card, not its second year 2015.
        QCOMPARE(lines(*o.window),
                 (QStringList{u"Rossi Mario                          C.F. RSSMRA70A01H501S"
                              u"  C.F. Coobbligato:                   Anno rif. 2016"
                              u"  Data: 15/01/2016  Tot. € 67,00"_s,
                              u"Immobiliare Grandi Costruzioni del   C.F. 04123450407     "
                              u"  C.F. Coobbligato:                   Anno rif. 16  "
                              u"  Data: 1/2/2016    Tot. € 1234,56"_s}));

        // The list's own "Trova" finds a line by a word.
        QTest::keyClicks(o.window->findChild<QLineEdit*>(u"txtTrova"_s), u"grandi"_s);
        QTest::mouseClick(o.window->findChild<QPushButton*>(u"btnTrova"_s), Qt::LeftButton);
        QCOMPARE(o.window->findChild<QListView*>(u"lstRecords"_s)->currentIndex().row(), 1);
    }

    void emptyArchiveCountsNone() {
        Opened o = open();
        QCOMPARE(o.window->focusWidget(), o.window->findChild<QLineEdit*>(u"txtData"_s));
        search(*o.window, {{u"txtCognomeCont"_s, u"Rossi"_s}});
        QVERIFY(lines(*o.window).isEmpty());
        QCOMPARE(o.window->findChild<QLabel*>(u"lblTrovate"_s)->text(),
                 u"Il presente riepilogo contiene 0 schede."_s);
        QCOMPARE(current(*o.window), u"panContainer"_s);
        // This test writes no archive, so the file found here was created by the window's own
        // access to it.
        QVERIFY(QFile::exists(dir_.filePath(u"F24_ELIDE.pro"_s)));
    }

    void archiveFailureKeepsCriteria() {
        // A folder bearing the archive's name cannot be opened as a file, which makes the access
        // fail.
        QVERIFY(QDir(dir_.path()).mkdir(u"F24_ELIDE.pro"_s));
        ScriptedDialogs dialogs;
        Opened o = open();
        search(*o.window, {});
        // Removed before the comparisons, since a failing one leaves the function at once. The
        // file removal in cleanup does not delete a folder, and one left behind would break the
        // tests that follow.
        QVERIFY(QDir(dir_.path()).rmdir(u"F24_ELIDE.pro"_s));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.last().kind, MessageKind::Plain);
        QCOMPARE(dialogs.last().text, kArchiveAccessMessage);
        QCOMPARE(current(*o.window), u"panAvvio"_s);
        QVERIFY(o.window->isVisible());
    }

    void doubleClickLoadsLastIdenticalCard_data() {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("delegato");
        QTest::addColumn<QString>("position");
        QTest::newRow("first of two identical lines") << u"f24"_s << 0 << u"Banca due"_s << u"3"_s;
        QTest::newRow("second of two identical lines") << u"f24"_s << 1 << u"Banca due"_s << u"3"_s;
        QTest::newRow("a single card") << u"f24"_s << 2 << u"Banca tre"_s << u"4"_s;
        QTest::newRow("another caller tag picks nothing") << u"x"_s << 0 << u""_s << u""_s;
    }

    // The archive holds Bianchi at 1, "Banca uno" at 2, "Banca due" at 3 and "Banca tre" at 4;
    // searching "ros" lists the last three. txtDelegato is not part of a line, so the first two
    // lines read the same, and picking either one must give the later card, position 3.
    void doubleClickLoadsLastIdenticalCard() {
        QFETCH(QString, tag);
        QFETCH(int, row);
        QFETCH(QString, delegato);
        QFETCH(QString, position);
        Card same = kCards[0];
        Card one = same;
        one[u"txtDelegato"_s] = u"Banca uno"_s;
        Card two = same;
        two[u"txtDelegato"_s] = u"Banca due"_s;
        Card three = kCards[1];
        three[u"txtDelegato"_s] = u"Banca tre"_s;
        writeArchive(dir_.path(), {kCards[3], one, two, three});

        Opened o = open(tag);
        search(*o.window, {{u"txtCognomeCont"_s, u"ros"_s}});
        auto* list = o.window->findChild<QListView*>(u"lstRecords"_s);
        QCOMPARE(list->model()->rowCount(), 3);
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());

        QVERIFY(!o.window->isVisible());
        QCOMPARE(o.picked(u"txtDelegato"_s), delegato);
        QCOMPARE(o.position(), position);
        // Without a pick there is no image to look at, so the record is examined only for the tag
        // that yields one.
        if (tag == u"f24"_s) {
            QCOMPARE(o.window->pick()->image.size(), F24Record::kSize); // the whole record
            QCOMPARE(o.picked(u"txtCognomeCont"_s), row == 2 ? u"Rosati"_s : u"Rossi"_s);
            QCOMPARE(o.picked(u"txtAnnoRif02"_s), row == 2 ? u"2016"_s : u"2015"_s);
        }
        // The window's own criteria boxes are left as typed.
        QCOMPARE(o.window->findChild<QLineEdit*>(u"txtCognomeCont"_s)->text(), u"ros"_s);
    }

    void doubleClickBelowTheLines_data() {
        QTest::addColumn<int>("selected"); // the line clicked first, -1 for none
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("position");
        QTest::newRow("nothing selected: closes, loads nothing") << -1 << u""_s << u""_s;
        QTest::newRow("the selected line is loaded") << 1 << u"Rosati"_s << u"2"_s;
    }

    // A double click on the list below its last line still acts on the selection.
    void doubleClickBelowTheLines() {
        QFETCH(int, selected);
        QFETCH(QString, surname);
        QFETCH(QString, position);
        writeArchive(dir_.path(), kCards);
        Opened o = open();
        search(*o.window, {});
        auto* list = o.window->findChild<QListView*>(u"lstRecords"_s);
        const QAbstractItemModel* model = list->model();
        // With -1 no line is clicked, so the double click meets a list without a selection.
        if (selected >= 0) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(model->index(selected, 0)).center());
        }
        const QPoint below(20,
                           list->visualRect(model->index(model->rowCount() - 1, 0)).bottom() + 20);
        // Both checks guard the premise: the point must lie inside the list's viewport, yet on no
        // line. Otherwise the double click would miss the list or act on a card directly.
        QVERIFY(list->viewport()->rect().contains(below));
        QVERIFY(!list->indexAt(below).isValid());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
        QVERIFY(!o.window->isVisible());
        QCOMPARE(o.position(), position);
        QCOMPARE(o.picked(u"txtCognomeCont"_s), surname);
    }

    // Enter on a button presses it: the criteria end on Cerca, the find box on Trova.
    void enterPressesTheButtons() {
        writeArchive(dir_.path(), kCards);
        Opened o = open();
        auto* cerca = o.window->findChild<QPushButton*>(u"btnCerca"_s);
        cerca->setFocus();
        QTest::keyClick(cerca, Qt::Key_Return);
        QCOMPARE(current(*o.window), u"panContainer"_s);
        auto* text = o.window->findChild<QLineEdit*>(u"txtTrova"_s);
        QTest::keyClicks(text, u"ros"_s);
        // Enter in the find box only moves the focus to Trova; the current row of -1 checked below
        // shows that no search has run yet.
        QTest::keyClick(text, Qt::Key_Return);
        auto* trova = o.window->findChild<QPushButton*>(u"btnTrova"_s);
        QCOMPARE(o.window->focusWidget(), trova);
        auto* list = o.window->findChild<QListView*>(u"lstRecords"_s);
        QCOMPARE(list->currentIndex().row(), -1);
        // Each press goes on from the current line: the first finds "Rossi Mario" in row 0, the
        // next "Rosati" in row 1. Return and the keypad's Enter must both work.
        QTest::keyClick(trova, Qt::Key_Return);
        QCOMPARE(list->currentIndex().row(), 0);
        QTest::keyClick(trova, Qt::Key_Enter);
        QCOMPARE(list->currentIndex().row(), 1);
        QVERIFY(o.window->isVisible());
    }

    // Enter on a selected line loads it as a double click does; with no line selected it does
    // nothing.
    void enterOnALineLoadsIt() {
        writeArchive(dir_.path(), kCards);
        Opened o = open();
        search(*o.window, {});
        auto* list = o.window->findChild<QListView*>(u"lstRecords"_s);
        // Focus alone selects no line, so the first Return must leave the window open and without
        // a pick.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(o.window->isVisible());
        QVERIFY(o.position().isEmpty());

        const QRect rect = list->visualRect(list->model()->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::keyClick(list, Qt::Key_Enter);
        QVERIFY(!o.window->isVisible());
        QCOMPARE(o.position(), u"3"_s);
        QCOMPARE(o.picked(u"txtCognomeCont"_s), u"Rossi Verdi"_s);
    }

    // An archive whose list does not fit in memory is reported as an archive that cannot be
    // read, and the program goes on: here a sparse archive of some 700,000 empty cards, each of
    // which is listed, against an address space that can grow by 2 MB.
    void runningOutOfMemoryIsReported() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer reserves address space of its own");
#endif
        writeArchive(dir_.path(), {});
        QVERIFY(QFile::resize(dir_.filePath(u"F24_ELIDE.pro"_s), 400 * 1000 * 1000));
        Opened o = open();
        // Showing and painting the window takes memory too. Waiting for it and handling the
        // pending events gets that done before the limit is set, so that the search is what runs
        // short.
        QVERIFY(QTest::qWaitForWindowExposed(o.window.get()));
        auto* cerca = o.window->findChild<QPushButton*>(u"btnCerca"_s);
        QCoreApplication::processEvents();
        {
            // The block bounds the life of the limit and of the dialog provider, so the checks
            // after it run with both gone.
            MemoryRunsOut memory(2 * 1024);
            cerca->click();
            // Needed for the case where no message came and the limit still holds; the comparison
            // below allocates memory itself.
            memory.lift();
            QCOMPARE(memory.shown, QStringList{kArchiveAccessMessage});
        }
        QCOMPARE(current(*o.window), u"panAvvio"_s);
        // The waiting label must be hidden again even though the search was cut short.
        QVERIFY(!o.window->findChild<QLabel*>(u"lblAttendere"_s)->isVisibleTo(o.window.get()));
        QVERIFY(o.window->isVisible());

        // With the memory back, the same search lists every card.
        QFile::resize(dir_.filePath(u"F24_ELIDE.pro"_s), 3 * F24Record::kSize);
        // The file now holds exactly three blank records, and blank cards are listed too, hence
        // three lines. Using the same window shows that the failed search left it fit for another.
        cerca->click();
        QCOMPARE(lines(*o.window).size(), 3);
    }

    // Closes through close(), the route of the title bar's control, where the next test uses the
    // Chiudi button. Both must empty the list, as the window object outlives its closing.
    void closeControlEmptiesTheList() {
        writeArchive(dir_.path(), kCards);
        Opened o = open();
        QVERIFY(o.window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        search(*o.window, {});
        QVERIFY(o.window->close());
        QVERIFY(lines(*o.window).isEmpty());
    }

    void closingEmptiesTheList() {
        writeArchive(dir_.path(), kCards);
        Opened o = open();
        search(*o.window, {});
        // Makes sure there was something to empty; otherwise the last checks would pass on a list
        // that had never been filled.
        QCOMPARE(lines(*o.window).size(), 4);
        QTest::mouseClick(o.window->findChild<QPushButton*>(u"btnChiudi"_s), Qt::LeftButton);
        QVERIFY(!o.window->isVisible());
        QVERIFY(lines(*o.window).isEmpty());
        QVERIFY(!o.window->findChild<QLabel*>(u"lblAttendere"_s)->isVisibleTo(o.window.get()));
    }
};

// Supplies the main function that sets up the application and runs the private slots. The include
// after it is needed because a class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestF24Search)
#include "tst_f24search.moc"
