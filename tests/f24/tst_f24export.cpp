/*
 * Drives the archive export window as a user would: a fixture archive is copied into a temporary
 * program folder, a window is built on that folder, and its buttons are clicked by object name.
 * Results are read back from the grid's model, the scripted message boxes, the bytes of
 * Versamenti.xls and the targets handed to the opener. The slots share one folder and one list of
 * opened targets, so cleanup() has to clear both between them. Tests that need an archive, or an
 * obstacle in its place, set it up before they construct the window.
 */
#include "f24/f24export.h"
#include "platform/appcontext.h"
#include "platform/exportdialog.h"
#include "platform/launcher.h"
#include "platform/picturebutton.h"
#include "storage/recordfile.h"
#include "support/files.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
// The macro has to expand to a plain string literal, because QStringLiteral builds its data at
// compile time.
const QString kFixtures = QStringLiteral(TAVOREDO_FIXTURES);

// The hand-written file of the fixture archive, and its part up to the title row.
QByteArray expectedFile() {
    return ReadFile(kFixtures + u"/f24_export.xls"_s);
}
// An earlier export, longer than the new one: an export replaces it completely.
QByteArray earlierFile() {
    // 14 + 20000 bytes. A writer that overwrote the start without truncating would leave the tail
    // of x's behind, and the byte comparison with the expected file would fail.
    return QByteArray("earlier export") + QByteArray(20000, 'x');
}
// Keeps the fixture up to and including its first closing row tag (5 is the length of that tag)
// and closes the document again. That is what an export without cards must produce, so the title
// row has to stay the first row of the fixture.
QByteArray expectedHeaderOnly() {
    const QByteArray full = expectedFile();
    return full.left(full.indexOf("</tr>") + 5) + "</table></body></html>";
}
} // namespace

// QtTest calls the private slots in the order they are declared; a slot whose name ends in _data
// supplies the rows for the slot of the same name.
class TestF24Export : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    AppContext context_;
    // Filled by the opener installed in initTestCase() and emptied by cleanup(), so a test sees
    // just the targets opened on its own behalf.
    QStringList opened_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    // QFile::copy() refuses to overwrite, so this works only when the previous test's archive has
    // been removed.
    void copyFixtureArchive() {
        QVERIFY(QFile::copy(kFixtures + u"/f24_export.pro"_s, path(u"F24_ELIDE.pro"_s)));
    }
    static QTableView* grid(const QWidget& window) {
        return window.findChild<QTableView*>(u"grdRecords"_s);
    }
    // Reads the model's display text rather than painted output, so the result doesn't depend on
    // scrolling or column widths.
    static QString cell(const QWidget& window, int row, int column) {
        const QAbstractItemModel* model = grid(window)->model();
        return model->index(row, column).data().toString();
    }
    // Press and release are delivered synchronously: when this returns, the window has handled the
    // click, including the scripted dialogs it raised.
    static void click(const QWidget& window, const QString& button) {
        QTest::mouseClick(window.findChild<PictureButton*>(button), Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        context_.programFolder = dir_.path();
        // Replaces the launching of an external program with a note of the target. The lambda
        // holds a pointer to this object, which is why cleanupTestCase() takes it out again.
        TMisc::setOpener([this](const QString& target) { opened_ << target; });
    }
    void cleanupTestCase() { TMisc::setOpener({}); }
    // Runs after every slot and every data row. Both names get a file removal and a folder
    // removal, because some tests put a folder where a file is expected; the call that doesn't fit
    // simply fails, and its result is ignored.
    void cleanup() {
        QFile::remove(path(u"F24_ELIDE.pro"_s));
        QFile::remove(path(u"Versamenti.xls"_s));
        QDir(dir_.path()).rmdir(u"Versamenti.xls"_s);
        QDir(dir_.path()).rmdir(u"F24_ELIDE.pro"_s);
        opened_.clear();
    }

    void gridShowsEveryCard() {
        copyFixtureArchive();
        F24ExportWindow window(context_);
        window.show();
        QCOMPARE(window.windowTitle(), u" Esporta archivio versamenti in Microsoft Excel"_s);
        QCOMPARE(window.findChild<QLabel*>(u"panInfo"_s)->text(),
                 u"Esportazione archivio in Microsoft Excel."_s);

        QTableView* view = grid(window);
        const QAbstractItemModel* model = view->model();
        const QStringList headers = {u"N."_s,
                                     u"Data versamento"_s,
                                     u"Delega irrevocabile a"_s,
                                     u"Agenzia"_s,
                                     u"Codice Fiscale Contribuente"_s,
                                     u"Cognome o Ragione Sociale Contribuente"_s,
                                     u"Nome Contribuente"_s,
                                     u"Data di nascita"_s,
                                     u"Sesso"_s,
                                     u"Comune (o Stato estero) di nascita"_s,
                                     u"Comune di domicilio"_s,
                                     u"Via e numero civico"_s,
                                     u"Codice Fiscale del Coobbligato"_s,
                                     u"Codice identificativo"_s,
                                     u"Elementi identificativi (1^ voce)"_s,
                                     u"Anno rif. (1^ voce)"_s,
                                     u"Importo versato (1^ voce)"_s,
                                     u"Elementi identificativi (2^ voce)"_s,
                                     u"Anno rif. (2^ voce)"_s,
                                     u"Importo versato (2^ voce)"_s,
                                     u"Saldo finale"_s};
        // Runs parallel to the list of titles: entry c of both belongs to column c, so a new
        // column needs an entry in each and a new count below.
        const QList<int> widths = {60,  150, 250, 250, 200, 250, 250, 150, 80,  250, 250,
                                   250, 200, 150, 250, 150, 200, 250, 150, 200, 200};
        // A mismatch ends the test here, before the loop asks for columns the model doesn't have.
        QCOMPARE(model->columnCount(), 21);
        for (int c = 0; c < 21; ++c) {
            QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), headers[c]);
            QCOMPARE(view->columnWidth(c), widths[c]);
        }
        // The row height in pixels; that it equals the number of columns is a coincidence.
        QCOMPARE(view->verticalHeader()->defaultSectionSize(), 21);

        QCOMPARE(model->rowCount(), 3);
        // The first column counts the cards from 1, so row index 0 shows "1".
        for (int row = 0; row < 3; ++row)
            QCOMPARE(cell(window, row, 0), QString::number(row + 1));
        QCOMPARE(cell(window, 0, 3), u"Filiale Centro RM"_s);
        QCOMPARE(cell(window, 1, 3), u"Ufficio 12 "_s); // the export trims the blank
        QCOMPARE(cell(window, 0, 4), u"04123450407"_s);
        QCOMPARE(cell(window, 0, 5), u"Edilizia <Nord> S.r.l."_s);
        // The accented letter, and the dash and euro sign further down, fail if the archive's text
        // is decoded wrongly. The last two don't exist in Latin-1, so that decoding would not do.
        QCOMPARE(cell(window, 0, 10), u"Forlì FC"_s);
        QCOMPARE(cell(window, 1, 1), u"3/2/2017"_s);
        QCOMPARE(cell(window, 1, 11), u"Corso Italia 7 – scala B"_s);
        QCOMPARE(cell(window, 2, 2), u"Banca €uro"_s);
        QCOMPARE(cell(window, 2, 6), u"Mario"_s);
        // A null and an empty QString compare equal, so this asks for a blank cell, not for a
        // particular kind of empty string.
        QCOMPARE(cell(window, 2, 20), QString());
    }

    // An archive that cannot be read is said, and Esporta keeps the earlier file instead of
    // replacing it with titles only.
    void unreadableArchiveIsSaidAndNotExported() {
        // A folder under the archive's name exists but can't be read as a file. That differs from
        // having no archive at all, which exportDialogue() treats as an empty one.
        QVERIFY(QDir(dir_.path()).mkdir(u"F24_ELIDE.pro"_s));
        {
            // The enclosing block closes the file, so its bytes are on disk before the window acts
            // on it and ReadFile() looks at it.
            QFile earlier(path(u"Versamenti.xls"_s));
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write(earlierFile());
        }
        ScriptedDialogs dialogs;
        F24ExportWindow window(context_);
        window.show();
        QCOMPARE(grid(window)->model()->rowCount(), 0);
        QCOMPARE(dialogs.texts(), QStringList{kArchiveAccessMessage});
        click(window, u"cmdEsporta"_s);
        // The click adds a second access message and nothing else: the question whether to export
        // is not reached.
        QCOMPARE(dialogs.texts(), (QStringList{kArchiveAccessMessage, kArchiveAccessMessage}));
        QCOMPARE(ReadFile(path(u"Versamenti.xls"_s)), earlierFile());
    }

    void exportDialogue_data() {
        QTest::addColumn<bool>("withArchive");
        // Answers are used in the order of the questions: first whether to export, then whether to
        // open the result. The row that refuses the export has a single answer, since the second
        // question doesn't come up.
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("opened");
        const QStringList both = {kExportAskMessage, kExportDoneMessage};
        QTest::newRow("yes, then open")
            << true << QList<bool>{true, true} << both << expectedFile() << true;
        QTest::newRow("yes, then do not open")
            << true << QList<bool>{true, false} << both << expectedFile() << false;
        QTest::newRow("no leaves the earlier file")
            << true << QList<bool>{false} << QStringList{kExportAskMessage} << earlierFile()
            << false;
        QTest::newRow("empty archive, title row only")
            << false << QList<bool>{true, true} << both << expectedHeaderOnly() << true;
    }

    void exportDialogue() {
        QFETCH(bool, withArchive);
        QFETCH(QList<bool>, answers);
        QFETCH(QStringList, asked);
        QFETCH(QByteArray, file);
        QFETCH(bool, opened);
        if (withArchive)
            copyFixtureArchive();
        {
            QFile earlier(path(u"Versamenti.xls"_s));
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write(earlierFile());
        }

        ScriptedDialogs dialogs;
        dialogs.answers.append(answers);
        F24ExportWindow window(context_);
        window.show();
        click(window, u"cmdEsporta"_s);

        QCOMPARE(dialogs.texts(), asked);
        // as_const keeps the loop from detaching the shared container. The success message counts
        // as a question too, because it asks whether to open the file.
        for (const auto& shown : std::as_const(dialogs.shown))
            QCOMPARE(shown.kind, MessageKind::Question);
        QCOMPARE(ReadFile(path(u"Versamenti.xls"_s)), file);
        QCOMPARE(opened_, opened
                              ? QStringList{QFileInfo(path(u"Versamenti.xls"_s)).absoluteFilePath()}
                              : QStringList{});
        QVERIFY(window.isVisible());
    }

    void unwritableFileShowsFailure() {
        copyFixtureArchive();
        // With a folder of that name in the way, the file can't be created. No answer is queued,
        // so the expected texts rely on the unscripted question counting as yes.
        QVERIFY(QDir(dir_.path()).mkdir(u"Versamenti.xls"_s));
        ScriptedDialogs dialogs;
        F24ExportWindow window(context_);
        window.show();
        click(window, u"cmdEsporta"_s);

        QCOMPARE(dialogs.texts(), (QStringList{kExportAskMessage, kExportFailedMessage}));
        QCOMPARE(dialogs.last().kind, MessageKind::Plain);
        // Pins the wording itself, including the unusual line breaks with the line feed before the
        // carriage return.
        QCOMPARE(kExportFailedMessage,
                 u"Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che "
                 u"il file di Excel non sia già aperto."_s);
        QVERIFY(opened_.isEmpty());
        QVERIFY(window.isVisible());
    }

    void hintsAndHelp() {
        F24ExportWindow window(context_);
        window.show();
        auto* info = window.findChild<QLabel*>(u"panInfo"_s);
        const QList<std::pair<QString, QString>> hints = {
            {u"cmdEsporta"_s, u"Esporta l'archivio in formato Microsoft Excel."_s},
            {u"cmdGuida"_s, u"Visualizza la pagina della guida sensibile al contesto."_s},
            {u"cmdEsci"_s, u"Esci da questo ambiente di lavoro."_s},
        };
        for (const auto& [name, hint] : hints) {
            auto* button = window.findChild<PictureButton*>(name);
            // The events are sent straight to the widgets, so the test needs no real pointer and
            // doesn't depend on where the window lies.
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QApplication::sendEvent(button, &enter);
            QCOMPARE(info->text(), hint);
            QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            // A table view gets its mouse events through its viewport; sent to the view itself,
            // the move would not take the same path.
            QApplication::sendEvent(grid(window)->viewport(), &move);
            QVERIFY(info->text().isEmpty());
        }

        QString title;
        // Queued before the click, because cmdGuida blocks while the help window is modal. The
        // timer fires inside that nested event loop, reads the title and closes the help, which
        // lets the click return.
        QTimer::singleShot(0, [&title] {
            QWidget* help = QApplication::activeModalWidget();
            if (!help)
                return;
            if (auto* label = help->findChild<QLabel*>(u"lblTitolo"_s))
                title = label->text();
            help->close();
        });
        click(window, u"cmdGuida"_s);
        QCOMPARE(title, u"Esportazione archivio versamenti in Microsoft Excel."_s);
        QVERIFY(window.isVisible());

        click(window, u"cmdEsci"_s);
        QVERIFY(!window.isVisible());
    }

    // Codes are typed as text, so a spreadsheet keeps the leading zero of a partita IVA; the
    // amounts arrive as numbers it can add.
    void spreadsheetReadsCodesAsTextAndAmountsAsNumbers() {
        const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        copyFixtureArchive();
        ScriptedDialogs dialogs;
        dialogs.answers << true << false;
        F24ExportWindow window(context_);
        window.show();
        click(window, u"cmdEsporta"_s);

        // The CSV quotes every text cell and writes numbers bare, as shown, so the quotes tell
        // the two apart.
        QTemporaryDir profile;
        // Declared after the profile folder, so the process object is destroyed before the folder
        // it uses. A profile of its own keeps the conversion apart from a LibreOffice that is
        // already running.
        QProcess convert;
        convert.setWorkingDirectory(dir_.path());
        convert.start(soffice, {u"-env:UserInstallation=file://"_s + profile.path(),
                                u"--headless"_s, u"--convert-to"_s,
                                u"csv:Text - txt - csv (StarCalc):9,34,76,1,,0,true,false"_s,
                                u"--outdir"_s, dir_.path(), path(u"Versamenti.xls"_s)});
        QVERIFY(convert.waitForFinished(120000));
        const QByteArray csv = ReadFile(path(u"Versamenti.csv"_s));
        // Removed here because cleanup() doesn't know this name.
        QFile::remove(path(u"Versamenti.csv"_s));
        const QList<QByteArray> lines = csv.split('\n');
        QVERIFY2(lines.size() >= 2, csv.constData());
        const QList<QByteArray> first = lines.at(1).trimmed().split('\t');
        QVERIFY2(csv.contains("\"04123450407\""), csv.constData());
        // The exported row has this amount at index 15, while the grid shows it at 16. Without
        // quotes it was read as a number; a text cell would come back as "67,00" in quotes.
        QCOMPARE(first.at(15), QByteArray("67,00"));
        QCOMPARE(first.last(), QByteArray("67,00"));
    }
};

// The moc file has to be included after the class, since a class with Q_OBJECT is defined in a
// source file here.
QTEST_MAIN(TestF24Export)
#include "tst_f24export.moc"
