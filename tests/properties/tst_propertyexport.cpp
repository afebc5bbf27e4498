/*
 * Writes property cards to Immobili.pro in a temporary folder and checks what becomes of them in
 * the export window's grid, in the exported Immobili.xls and in LibreOffice's reading of that
 * file. The window is built over the folder, shown and driven by mouse clicks, while
 * ScriptedDialogs supplies the answers to its questions. One typed-out set of expected cells
 * serves the grid, file and CSV comparisons. The archive has to be on disk before the window is
 * built, because nothing reloads it later. The tests share the folder and the list of opened
 * targets, which cleanup() resets after each test.
 */
#include "platform/appcontext.h"
#include "platform/exportdialog.h"
#include "platform/launcher.h"
#include "platform/picturebutton.h"
#include "properties/propertycard.h"
#include "properties/propertyexport.h"
#include "storage/propertyrecord.h"
#include "storage/windows1252.h"
#include "support/files.h"
#include "support/modalwindow.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
using Fields = QList<std::pair<QString, QString>>;

// A card with every exported field filled, as a landlord would: a tenant's code with a leading
// zero, markup characters and Windows-1252 letters beyond ASCII in the descriptions.
Fields FullCard() {
    // Several cells are joined from more than one field, so a change here must be carried into
    // kFullCells: "2261" and "12" give "2261,12", and "Via", "Giuseppe Garibaldi" and "12/A" give
    // a single address cell.
    return {
        {u"txtImmobile"_s, u"Appartamento <B> & cantina – secondo piano"_s},
        {u"txtTipologia"_s, u"Appartamento"_s},
        {u"txtVia01"_s, u"Via"_s},
        {u"txtIndirizzo01"_s, u"Giuseppe Garibaldi"_s},
        {u"txtCivico01"_s, u"12/A"_s},
        {u"txtCap01"_s, u"40121"_s},
        {u"txtComune01"_s, u"Forlì"_s},
        {u"txtProv01"_s, u"FC"_s},
        {u"txtAnnoCostruz01"_s, u"1968"_s},
        {u"txtUtilizzo"_s, u"Abitazione"_s},
        {u"txtVolume"_s, u"240 mc"_s},
        {u"txtSuperficie"_s, u"80 mq"_s},
        {u"txtVani"_s, u"4,5"_s},
        {u"txtAccessori"_s, u"Cantina e box auto"_s},
        {u"txtMercato"_s, u"180.000"_s},
        {u"txtCondominio"_s, u"Proprietà 85,20"_s},
        {u"txtTasse"_s, u"IMU \"seconda casa\""_s},
        {u"txtCategoria01"_s, u"A/2"_s},
        {u"txtImpRend01"_s, u"2261"_s},
        {u"txtCentRend01"_s, u"12"_s},
        {u"txtCognomeLoc01"_s, u"Rossi"_s},
        {u"txtNomeLoc01"_s, u"Maria"_s},
        {u"txtCodFiscLoc01"_s, u"RSSMRA70A41F205Z"_s},
        {u"txtImpPoss01"_s, u"50"_s},
        {u"txtCentPoss01"_s, u"00"_s},
        {u"txtTelCelLoc01"_s, u"0347 1234567"_s},
        {u"txtComproprietari"_s, u"Rossi Paolo 50%"_s},
        {u"txtCognomeCon01"_s, u"Bianchi"_s},
        {u"txtNomeCon01"_s, u"Luca"_s},
        {u"txtCodFiscCon01"_s, u"01234567890"_s},
        {u"txtTelCelCon01"_s, u"0333 7654321"_s},
        {u"txtConviventi"_s, u"Anna Bianchi"_s},
        {u"txtCodContratto"_s, u"TNU15T000123000AB"_s},
        {u"txtPeriodicita"_s, u"Mensile"_s},
        {u"txtImpRata"_s, u"350"_s},
        {u"txtCentRata"_s, u"00"_s},
        // Fields the export leaves out.
        {u"txtZona01"_s, u"Centro storico"_s},
        {u"txtPartitaIvaLoc01"_s, u"00123456789"_s},
    };
}

// The 25 cells of the full card as the grid shows them (the file writes them escaped).
const QStringList kFullCells = {
    u"Appartamento <B> & cantina – secondo piano"_s,
    u"Appartamento"_s,
    u"Via Giuseppe Garibaldi 12/A"_s,
    u"40121 Forlì FC"_s,
    u"1968"_s,
    u"Abitazione"_s,
    u"Volume: 240 mc Superficie: 80 mq Vani: 4,5"_s,
    u"Cantina e box auto"_s,
    u"180.000"_s,
    u"Proprietà 85,20"_s,
    u"IMU \"seconda casa\""_s,
    u"A/2"_s,
    u"2261,12"_s,
    u"Rossi Maria"_s,
    u"RSSMRA70A41F205Z"_s,
    u"50,00"_s,
    u"0347 1234567"_s,
    u"Rossi Paolo 50%"_s,
    u"Bianchi Luca"_s,
    u"01234567890"_s,
    u"0333 7654321"_s,
    u"Anna Bianchi"_s,
    u"TNU15T000123000AB"_s,
    u"Mensile"_s,
    u"350,00"_s,
};

// Only a description: every joining text stands alone.
const QStringList kBareCells = {
    u"Box"_s, {},     u"  "_s, u"  "_s, {},     {},     u"Volume:  Superficie:  Vani: "_s,
    {},       {},     {},      {},      {},     u","_s, u" "_s,
    {},       u","_s, {},      {},      u" "_s, {},     {},
    {},       {},     {},      u","_s,
};

// The pairs are applied in list order, so when a name occurs twice the later text overwrites the
// earlier one. writeArchive() relies on this to change the landlord. Fields that are not listed
// keep what a new record holds, and images can be concatenated to form an archive of several
// cards.
QByteArray Image(const Fields& fields) {
    PropertyRecord record;
    for (const auto& [name, text] : fields)
        record.setText(name, text);
    return record.image();
}

// The grid has one column more than the file, the running number in front. Grid column c therefore
// shows cell c - 1 of kFullCells: "Rendita catastale" is grid column 13 but cell 12.
const QStringList kGridHeaders = {u"N."_s,
                                  u"Descrizione Immobile"_s,
                                  u"Tipologia"_s,
                                  u"Indirizzo"_s,
                                  u"Comune"_s,
                                  u"Anno costruzione"_s,
                                  u"Utilizzo"_s,
                                  u"Costituzione"_s,
                                  u"Accessori"_s,
                                  u"Valore di mercato"_s,
                                  u"Dati in tabelle millesimali"_s,
                                  u"Tasse comunali"_s,
                                  u"Categoria catastale"_s,
                                  u"Rendita catastale"_s,
                                  u"Cognome e nome Locatore"_s,
                                  u"Codice fiscale Locatore"_s,
                                  u"Perc. di possesso"_s,
                                  u"Tel. cellulare Locatore"_s,
                                  u"Comproprietari"_s,
                                  u"Cognome e nome Conduttore"_s,
                                  u"Codice fiscale Conduttore"_s,
                                  u"Tel. cellulare Conduttore"_s,
                                  u"Persone conviventi"_s,
                                  u"Codice ID Contratto"_s,
                                  u"Periodicità rata canone"_s,
                                  u"Importo rata canone"_s};
// Matched to kGridHeaders by index, so both lists must keep 26 entries in the same order. The file
// has widths of its own: the description is 300 wide here and 350 there.
const QList<int> kGridWidths = {60,  300, 250, 250, 250, 200, 250, 300, 300, 200, 250, 250, 150,
                                150, 250, 200, 200, 200, 300, 250, 200, 200, 300, 250, 250, 200};

// The file as the frame writes it, typed out here: its head, the title row, and the data rows.
QByteArray ExpectedFile(const QList<QStringList>& rows) {
    // The export is compared byte for byte with this text, so even a changed blank or attribute
    // order in the written head fails the test.
    QByteArray out =
        "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
        "xmlns=\"http://www.w3.org/TR/REC-html40\"><head><meta http-equiv=\"Content-Type\" "
        "content=\"text/html; charset=windows-1252\"><!--[if gte mso 9]><xml><x:ExcelWorkbook>"
        "<x:ExcelWorksheets><x:ExcelWorksheet><x:Name>Riepilogo Immobili</x:Name>"
        "<x:WorksheetOptions><x:Selected/><x:Panes><x:Pane><x:Number>1</x:Number>"
        "<x:ActiveRow>3</x:ActiveRow></x:Pane></x:Panes>"
        "<x:ProtectContents>False</x:ProtectContents><x:ProtectObjects>False</x:ProtectObjects>"
        "<x:ProtectScenarios>False</x:ProtectScenarios></x:WorksheetOptions></x:ExcelWorksheet>"
        "</x:ExcelWorksheets></x:ExcelWorkbook></xml><![endif]--></head><body><table x:str><tr>";
    // These titles are bytes, not QStrings, and go into the file without passing through the
    // encoder. The accented letter is therefore given as its Windows-1252 byte E0, and the blank
    // after it ends the hex escape.
    const std::pair<const char*, int> titles[] = {
        {"Descrizione immobile", 350},
        {"Tipologia", 250},
        {"Indirizzo", 300},
        {"Comune", 300},
        {"Anno costruzione", 200},
        {"Utilizzo", 250},
        {"Costituzione", 350},
        {"Accessori", 300},
        {"Valore di mercato", 200},
        {"Dati in tabelle millesimali", 300},
        {"Tasse comunali", 250},
        {"Categoria catastale", 200},
        {"Rendita catastale", 200},
        {"Cognome e nome Locatore", 250},
        {"Codice fiscale Locatore", 250},
        {"Perc. di possesso", 200},
        {"Tel. cellulare Locatore", 200},
        {"Comproprietari", 350},
        {"Cognome e nome Conduttore", 250},
        {"Codice fiscale Conduttore", 250},
        {"Tel. cellulare Conduttore", 200},
        {"Persone conviventi", 350},
        {"Codice ID Contratto", 250},
        {"Periodicit\xE0 rata canone", 280},
        {"Importo rata canone", 200},
    };
    for (const auto& [title, width] : titles)
        out += "<td style=\"text-align: left; font-weight: bold;\" width=" +
               QByteArray::number(width) + '>' + title + "</td>";
    out += "</tr>";
    // With an empty list this loop adds nothing, and the result is the title row alone, as
    // expected for an export without cards.
    for (const QStringList& row : rows) {
        out += "<tr>";
        for (qsizetype c = 0; c < row.size(); ++c) {
            // Counted without the running number, these are the cadastral income, the share of
            // possession and the instalment. The column alone decides the format, so a card
            // without amounts still gets the numeric format around its lone ",".
            const bool amount = c == 12 || c == 15 || c == 24;
            out += amount ? "<td sdnum=\"1040;1040;#.##0,00\" style=\"text-align: left;\">"
                          : "<td sdnum=\"1040;0;@\" style=\"text-align: left;\">";
            // Trimming affects the outer blanks only: the two-blank address of the bare card
            // becomes an empty cell, while "Volume:  Superficie:  Vani: " loses its last blank and
            // keeps the double ones inside.
            QByteArray text = Windows1252::encode(row.at(c).trimmed());
            // The ampersand has to be replaced first. In the other order "<" would become "&lt;"
            // and then "&amp;lt;", and the cell would show the entity instead of the character.
            text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
            text.replace("\"", "&quot;");
            out += text + "</td>";
        }
        out += "</tr>";
    }
    return out + "</table></body></html>";
}

// At 20014 bytes this is longer than the exports made here, so a file that was overwritten without
// being shortened would keep a tail of x's and fail the comparison.
QByteArray EarlierFile() {
    return QByteArray("earlier export") + QByteArray(20000, 'x');
}
} // namespace

// Qt Test calls the private slots in the order they are declared, all on one object, so whatever a
// test leaves in the members or the folder is seen by the next one unless cleanup() removes it.
class TestPropertyExport : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Given its folder once, in initTestCase(), and then handed to each window and card under
    // test, which is how they find the archive written there.
    AppContext context_;
    // Targets passed to the replaced opener, in order of arrival. An empty list proves that
    // nothing was opened.
    QStringList opened_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    // The full card, a card with a description only, and the full card with another landlord.
    void writeArchive() {
        // FullCard() already names this field, so the appended pair comes second and wins: "Rossi"
        // is set first and then replaced by "Verdi", while the first name "Maria" stays.
        Fields third = FullCard();
        third.append({u"txtCognomeLoc01"_s, u"Verdi"_s});
        WriteFile(path(u"Immobili.pro"_s),
                  Image(FullCard()) + Image({{u"txtImmobile"_s, u"Box"_s}}) + Image(third));
    }
    // Must mirror writeArchive() card by card. Index 13 is the landlord's surname and first name
    // joined, the one cell in which the third card differs from the first.
    QList<QStringList> archiveRows() const {
        QStringList third = kFullCells;
        third[13] = u"Verdi Maria"_s;
        return {kFullCells, kBareCells, third};
    }
    void writeEarlierFile() { WriteFile(path(u"Immobili.xls"_s), EarlierFile()); }
    // Looks the view up by object name and returns null when the window has no such child, so the
    // name is part of what the tests depend on.
    static QTableView* grid(const QWidget& window) {
        return window.findChild<QTableView*>(u"grdRecords"_s);
    }
    // Sends a press and a release to the middle of the button, so a command is reached through the
    // button's own mouse handling, as it is for a user.
    static void click(const QWidget& window, const QString& button) {
        QTest::mouseClick(window.findChild<PictureButton*>(button), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        context_.programFolder = dir_.path();
        // With the opener replaced, a "yes" to opening the file is recorded instead of starting a
        // spreadsheet program on the test machine. The lambda holds this object's pointer, so it
        // must be taken out again before the object goes.
        TMisc::setOpener([this](const QString& target) { opened_ << target; });
    }
    void cleanupTestCase() { TMisc::setOpener({}); }
    void cleanup() {
        // A name may stand for a file or for a folder, since two tests create folders under these
        // names to provoke errors. Both removals are tried and their results ignored: the one that
        // does not fit simply fails.
        for (const QString& name : {u"Immobili.pro"_s, u"Immobili.xls"_s, u"Immobili.csv"_s}) {
            QFile::remove(path(name));
            QDir(dir_.path()).rmdir(name);
        }
        // Without this, a target opened in one data row would still be in the list when the next
        // row expects it to be empty.
        opened_.clear();
    }

    void gridShowsEveryCard() {
        // The window fills its grid without a click, so the cards have to be stored before it is
        // constructed.
        writeArchive();
        PropertyExportWindow window(context_);
        window.show();
        QCOMPARE(window.objectName(), u"TfrmExpImmobili"_s);
        QCOMPARE(window.windowTitle(), u" Esporta archivio immobili in Microsoft Excel"_s);
        QCOMPARE(window.findChild<QLabel*>(u"panInfo"_s)->text(),
                 u"Esportazione archivio in Microsoft Excel."_s);

        QTableView* view = grid(window);
        const QAbstractItemModel* model = view->model();
        QCOMPARE(model->columnCount(), 26);
        for (int c = 0; c < 26; ++c) {
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), kGridHeaders[c]);
            QCOMPARE(view->columnWidth(c), kGridWidths[c]);
        }
        QCOMPARE(view->verticalHeader()->defaultSectionSize(), 21);
        QVERIFY(view->alternatingRowColors());

        QCOMPARE(model->rowCount(), 3);
        const QList<QStringList> rows = archiveRows();
        for (int row = 0; row < 3; ++row) {
            QStringList cells;
            // Starts at 1 because the expected rows hold 25 cells without the running number,
            // which is checked separately below and counts from 1.
            for (int c = 1; c < 26; ++c)
                cells << model->index(row, c).data().toString();
            QCOMPARE(model->index(row, 0).data().toString(), QString::number(row + 1));
            QCOMPARE(cells, rows.at(row));
        }
    }

    // A length byte larger than its field is read as the field's capacity, never past it.
    void damagedLengthBytesStayInTheirFields() {
        QByteArray image = Image(FullCard());
        const RecordLayout& layout = PropertyLayout();
        // The field's offset points at its length byte, which becomes 255 here. The text bytes
        // behind it stay untouched, so the cells checked below must still come out as they were
        // written.
        for (const char* name : {"txtCentRata", "txtImmobile", "lblDesc03"})
            image[layout.offset(layout.indexOf(QString::fromLatin1(name)))] = char(0xFF);
        WriteFile(path(u"Immobili.pro"_s), image);
        // The model is used directly on the folder, without a window, so load() has to be called
        // explicitly and its result can be checked.
        PropertyExportModel model(dir_.path());
        QVERIFY(model.load());
        QCOMPARE(model.rowCount(), 1);
        // Grid column 25 is the last one, cell 24 in the file's count. Its cents come from the
        // damaged txtCentRata: a reader that trusted the 255 would append whatever follows "00" in
        // the record.
        QCOMPARE(model.index(0, 25).data().toString(), u"350,00"_s);
        QCOMPARE(model.index(0, 1).data().toString(), kFullCells.at(0));
    }

    void exportDialogue_data() {
        // The answers are used up in order: the first goes to the question whether to export, the
        // second to the one whether to open the result. The asked column lists the message texts
        // that must have appeared, in the same order.
        QTest::addColumn<bool>("withArchive");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("opened");
        const QStringList both = {kExportAskMessage, kExportDoneMessage};
        QTest::newRow("yes, then open") << true << QList<bool>{true, true} << both << true << true;
        QTest::newRow("yes, then do not open")
            << true << QList<bool>{true, false} << both << true << false;
        // A single answer is enough, because a refusal must end the dialogue before the second
        // question.
        QTest::newRow("no leaves the earlier file")
            << true << QList<bool>{false} << QStringList{kExportAskMessage} << false << false;
        // Here no archive file exists at all. That counts as an archive without cards, unlike one
        // that is present but unreadable, and the export runs through to the end.
        QTest::newRow("empty archive, title row only")
            << false << QList<bool>{true, true} << both << true << true;
    }

    void exportDialogue() {
        QFETCH(bool, withArchive);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, written);
        QFETCH(bool, opened);
        if (withArchive)
            writeArchive();
        // Written in every row: after a "yes" it shows that an existing export is replaced
        // completely, after a "no" that it is left as it was.
        writeEarlierFile();

        // Set up before the window and destroyed after it, so that it is in place for any message
        // the window shows. The answers must be queued before the click, because the click runs
        // the whole dialogue before returning.
        ScriptedDialogs dialogs;
        dialogs.answers.append(answers);
        PropertyExportWindow window(context_);
        window.show();
        click(window, u"cmdEsporta"_s);

        QCOMPARE(dialogs.texts(), asked);
        for (const auto& shown : std::as_const(dialogs.shown))
            QCOMPARE(shown.kind, MessageKind::Question);
        const QByteArray file = ReadFile(path(u"Immobili.xls"_s));
        if (!written)
            QCOMPARE(file, EarlierFile());
        else
            QCOMPARE(file, ExpectedFile(withArchive ? archiveRows() : QList<QStringList>{}));
        // The opener must receive the absolute path of the export, once, and only when the second
        // answer was yes.
        QCOMPARE(opened_, opened
                              ? QStringList{QFileInfo(path(u"Immobili.xls"_s)).absoluteFilePath()}
                              : QStringList{});
        QVERIFY(window.isVisible());
    }

    // An archive that cannot be read is said, and Esporta keeps the earlier file instead of
    // replacing it with titles only.
    void unreadableArchiveIsSaidAndNotExported() {
        // A folder with the archive's name is a portable way to get a path that exists but cannot
        // be read as a file, without depending on permissions.
        QVERIFY(QDir(dir_.path()).mkdir(u"Immobili.pro"_s));
        writeEarlierFile();
        ScriptedDialogs dialogs;
        PropertyExportWindow window(context_);
        window.show();
        QCOMPARE(grid(window)->model()->rowCount(), 0);
        // This first message comes from opening the window, before any click.
        QCOMPARE(dialogs.texts(), QStringList{kArchiveAccessMessage});
        click(window, u"cmdEsporta"_s);
        // The click adds the same message once more and no question, so the export stops before
        // asking whether to go ahead.
        QCOMPARE(dialogs.texts(), (QStringList{kArchiveAccessMessage, kArchiveAccessMessage}));
        QCOMPARE(ReadFile(path(u"Immobili.xls"_s)), EarlierFile());
    }

    void unwritableFileShowsFailure() {
        writeArchive();
        // The folder occupies the name of the export, so the file cannot be created there while
        // the archive itself stays readable.
        QVERIFY(QDir(dir_.path()).mkdir(u"Immobili.xls"_s));
        ScriptedDialogs dialogs;
        PropertyExportWindow window(context_);
        window.show();
        click(window, u"cmdEsporta"_s);
        // No answer was queued, yet the export goes on until it fails, so ScriptedDialogs must
        // treat a question without a scripted answer as a yes.
        QCOMPARE(dialogs.texts(), (QStringList{kExportAskMessage, kExportFailedMessage}));
        // The failure is a plain message with nothing to choose. It takes the place of the
        // question about opening, which is why the opener must not have been called.
        QCOMPARE(dialogs.last().kind, MessageKind::Plain);
        QVERIFY(opened_.isEmpty());
        QVERIFY(window.isVisible());
    }

    void hintsHelpAndExit() {
        PropertyExportWindow window(context_);
        window.show();
        auto* info = window.findChild<QLabel*>(u"panInfo"_s);
        const QList<std::pair<QString, QString>> hints = {
            {u"cmdEsporta"_s, u"Esporta l'archivio in formato Microsoft Excel."_s},
            {u"cmdGuida"_s, u"Visualizza la pagina della guida sensibile al contesto."_s},
            {u"cmdEsci"_s, u"Esci da questo ambiente di lavoro."_s},
        };
        for (const auto& [name, hint] : hints) {
            // The events are sent directly to the widget, so the test does not depend on where the
            // real pointer is.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(window.findChild<PictureButton*>(name), &enter);
            QCOMPARE(info->text(), hint);
            QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            // In a table view the mouse moves arrive at the viewport, not at the view itself.
            // Moving there must clear the hint, which also gives the next button an empty label to
            // start from.
            QApplication::sendEvent(grid(window)->viewport(), &move);
            QVERIFY(info->text().isEmpty());
        }

        QString title;
        // Must be queued before the click on cmdGuida, which does not return while the modal help
        // window is open. The timer fires inside that window's event loop, reads the title and
        // closes it, which lets the click finish. If no modal window is active, the title stays
        // empty and the comparison below fails.
        QTimer::singleShot(0, [&title] {
            QWidget* help = QApplication::activeModalWidget();
            if (!help)
                return;
            if (auto* label = help->findChild<QLabel*>(u"lblTitolo"_s))
                title = label->text();
            help->close();
        });
        click(window, u"cmdGuida"_s);
        QCOMPARE(title, u"Esportazione archivio immobili in Microsoft Excel."_s);
        QVERIFY(window.isVisible());

        click(window, u"cmdEsci"_s);
        QVERIFY(!window.isVisible());
    }

    // The property card's Excel command opens the window, fresh and modal, over the archive.
    void openedFromTheCard() {
        writeArchive();
        ScriptedDialogs dialogs;
        PropertyCard card(context_);
        card.show();
        // The -1 cannot be a row count, so it shows whether the callback ever ran.
        int rows = -1;
        const QString name =
            RunModal([&card] { card.findChild<QToolButton*>(u"cmdExcel"_s)->click(); },
                     [&rows](QWidget* window) {
                         // The count has to be read before closing, because the window is
                         // destroyed once it is closed.
                         rows =
                             window->findChild<QTableView*>(u"grdRecords"_s)->model()->rowCount();
                         window->close();
                     });
        QCOMPARE(name, u"TfrmExpImmobili"_s);
        QCOMPARE(rows, 3);
        QVERIFY(card.findChildren<PropertyExportWindow*>().isEmpty()); // discarded on closing
    }

    // LibreOffice reads every cell where it stands: codes stay text with their leading zeros,
    // the three amount columns arrive as numbers, and a lone "," stays text.
    void spreadsheetReadsEveryCellInPlace() {
        // The test needs an installed program, so it is skipped, not failed, where soffice is not
        // on the search path.
        const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        writeArchive();
        ScriptedDialogs dialogs;
        // Yes to exporting, no to opening: the file is wanted for the conversion, not for the
        // opener.
        dialogs.answers << true << false;
        PropertyExportWindow window(context_);
        window.show();
        click(window, u"cmdEsporta"_s);

        // The CSV (UTF-8, tab-separated) quotes every text cell and writes numbers bare, as
        // shown, so the quotes tell the two apart.
        QTemporaryDir profile;
        QProcess convert;
        // A temporary user profile keeps the conversion apart from the user's own settings and
        // from a LibreOffice that is already running.
        convert.start(soffice, {u"-env:UserInstallation=file://"_s + profile.path(),
                                u"--headless"_s, u"--convert-to"_s,
                                u"csv:Text - txt - csv (StarCalc):9,34,76,1,,0,true,false"_s,
                                u"--outdir"_s, dir_.path(), path(u"Immobili.xls"_s)});
        QVERIFY(convert.waitForFinished(120000));
        const QString csv = QString::fromUtf8(ReadFile(path(u"Immobili.csv"_s)));
        QStringList lines = csv.split(u'\n');
        // The CSV ends with a line break, which leaves an empty last element after the split.
        // Dropping it makes the count below the title line plus three cards.
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        QCOMPARE(lines.size(), 4);
        QStringList titles = lines.at(0).split(u'\t');
        QCOMPARE(titles.size(), 25);
        QCOMPARE(titles.at(23), u"\"Periodicità rata canone\""_s);

        const QList<QStringList> rows = archiveRows();
        for (int r = 0; r < 3; ++r) {
            const QStringList cells = lines.at(r + 1).split(u'\t');
            QCOMPARE(cells.size(), 25);
            for (int c = 0; c < 25; ++c) {
                // HTML runs blanks together.
                QString expected = rows.at(r).at(c).simplified();
                // In an amount column "50,00" is a number and is expected without quotes, but the
                // lone "," of the bare card is expected as a quoted text. Only 2261,12 reaches a
                // thousand, so it alone gains a separator from the number format and becomes
                // "2.261,12".
                const bool number = (c == 12 || c == 15 || c == 24) && expected != u",";
                // An empty cell stays empty; a text cell is quoted, its quotes doubled; a number
                // stands as its format shows it.
                if (!expected.isEmpty() && !number)
                    expected = u'"' + expected.replace(u"\""_s, u"\"\""_s) + u'"';
                else if (expected == u"2261,12")
                    expected = u"2.261,12"_s;
                QCOMPARE(cells.at(c), expected);
            }
        }
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in a source
// file, so its moc output has to be included below it.
QTEST_MAIN(TestPropertyExport)
#include "tst_propertyexport.moc"
