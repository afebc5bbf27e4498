#include "common/backupmoduleloader.h"
#include "common/clock.h"
#include "common/packfiles.h"
#include "platform/appcontext.h"
#include "receipts/accountantfigures.h"
#include "receipts/accountantpack.h"
#include "receipts/accountantpackwindow.h"
#include "receipts/receiptmenu.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"

#include "support/files.h"
#include "support/modalwindow.h"
#include "support/pdfwords.h"
#include "support/privileges.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

using namespace tavoredo;
using namespace Qt::StringLiterals;

namespace {

struct Card {
    QString property, surname, name, taxCode;
    bool flatRate;
};

struct Receipt {
    QString number, date, surname, name, taxCode, property, rent, istat, other;
    bool paid;
};

// Six cards: Rossi rents a flat and its box, Bianchi has no tax code on her card, Neri rents
// two flats whose descriptions the receipt below matches neither.
const QList<Card> kCards = {
    {u"Via Roma 1, Milano"_s, u"Rossi"_s, u"Mario"_s, u"RSSMRA80A01F205X"_s, true},
    {u"Via Verdi 2, Torino"_s, u"Bianchi"_s, u"Anna"_s, {}, false},
    {u"Box Via Roma 1"_s, u"Rossi"_s, u"Mario"_s, u"RSSMRA80A01F205X"_s, true},
    {u"Via Po 3, Torino"_s, u"Neri"_s, u"Luca"_s, u"NRELCU70B02L219Y"_s, false},
    {u"Via Po 5, Torino"_s, u"Neri"_s, u"Luca"_s, u"NRELCU70B02L219Y"_s, false},
    {u"Via Dante 9, Como"_s, u"Gialli"_s, u"Piero"_s, u"GLLPRI60C03C933Z"_s, false},
};

const QList<Receipt> kReceipts = {
    {u"1"_s, u"10/01/2026"_s, u"Rossi"_s, u"Mario"_s, u"RSSMRA80A01F205X"_s,
     u"Via Roma 1, Milano"_s, u"650,00"_s, u"10,00"_s, u"50,00"_s, true},
    {u"2"_s,
     u"10/02/2026"_s,
     u"Rossi"_s,
     u"Mario"_s,
     u"rssmra80a01f205x"_s,
     u"Via Roma 1, Milano"_s,
     u"650,00"_s,
     {},
     {},
     false},
    {u"3"_s,
     u"10/01/2026"_s,
     u"Rossi"_s,
     u"Mario"_s,
     u"RSSMRA80A01F205X"_s,
     u"box via roma 1"_s,
     u"80,00"_s,
     {},
     {},
     true},
    {u"4"_s,
     u"11/01/2026"_s,
     u"BIANCHI "_s,
     u"anna"_s,
     {},
     u"Via Verdi 2"_s,
     u"500,00"_s,
     {},
     u"20,50"_s,
     true},
    {u"5"_s,
     u"12/01/2026"_s,
     u"Verdi"_s,
     u"Gino"_s,
     u"VRDGNI50D04H501W"_s,
     u"Via Tasso 4"_s,
     u"400,00"_s,
     {},
     {},
     true},
    {u"6"_s,
     u"12/01/2026"_s,
     u"Neri"_s,
     u"Luca"_s,
     u"NRELCU70B02L219Y"_s,
     u"Via Po"_s,
     u"300,00"_s,
     {},
     {},
     true},
    {u"7"_s,
     u"13/01/2026"_s,
     u"Rossi"_s,
     u"Mario"_s,
     u"RSSMRA80A01F205X"_s,
     u"Via Roma 1, Milano"_s,
     u"12x"_s,
     {},
     {},
     true},
    {u"8"_s,
     u"15/03/2025"_s,
     u"Rossi"_s,
     u"Mario"_s,
     u"RSSMRA80A01F205X"_s,
     u"Via Roma 1, Milano"_s,
     u"650,00"_s,
     {},
     {},
     true},
};

void writeArchives(const QString& folder, const QList<Receipt>& receipts = kReceipts) {
    QByteArray cards;
    for (const Card& c : kCards) {
        PropertyRecord r;
        r.setText(u"txtImmobile", c.property);
        r.setText(u"txtCognomeCon01", c.surname);
        r.setText(u"txtNomeCon01", c.name);
        r.setText(u"txtCodFiscCon01", c.taxCode);
        r.setYesNo(u"chkCedSi01", c.flatRate);
        r.setYesNo(u"chkCedNo01", !c.flatRate);
        cards += r.image();
    }
    WriteFile(QDir(folder).filePath(u"Immobili.pro"_s), cards);
    QByteArray archive;
    for (const Receipt& x : receipts) {
        ReceiptRecord r;
        r.setText(u"txtNumRic", x.number);
        r.setText(u"txtData", x.date);
        r.setText(u"txtCognomeLoc01", u"Locatore"_s);
        r.setText(u"txtCognomeCon01", x.surname);
        r.setText(u"txtNomeCon01", x.name);
        r.setText(u"txtCodFiscCon01", x.taxCode);
        r.setText(u"txtImmobile", x.property);
        r.setText(u"txtCausale01", u"Canone di locazione"_s);
        r.setText(u"txtImporto01", x.rent);
        r.setText(u"txtIstat", x.istat);
        r.setText(u"txtCausale02", x.other.isEmpty() ? QString() : u"Spese condominiali"_s);
        r.setText(u"txtImporto02", x.other);
        r.setText(u"txtTotRicevuta", x.rent);
        r.setYesNo(u"chkSaldata", x.paid);
        archive += r.image();
    }
    WriteFile(QDir(folder).filePath(u"2026.ric"_s), archive);
}

// The words of a PDF, in reading order, as one text.
QString Joined(const PdfText& pdf) {
    return pdf.allWords().join(u' ');
}

const pack::Operations& operations() {
    QString failure;
    const auto* ops =
        BackupModuleOperations<pack::Operations>(QString(), pack::kPackEntry, &failure);
    if (!ops)
        qFatal("%s", qPrintable(failure));
    return *ops;
}

// Runs a program to its end; its standard output, and its exit code in code.
QByteArray run(const QString& program, const QStringList& arguments, int* code = nullptr,
               const QString& folder = {}) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    process.waitForFinished(180000);
    if (code)
        *code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return process.readAllStandardOutput() + process.readAllStandardError();
}

} // namespace

class TestAccountantPack : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path(const QString& name) const { return QDir(dir_->path()).filePath(name); }
    QString zip() const { return path(u"Pacchetto commercialista 2026.zip"_s); }

private Q_SLOTS:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        writeArchives(dir_->path());
        Clock::setFixed(QDateTime(QDate(2027, 1, 5), QTime(10, 0)));
    }
    void cleanup() { Clock::reset(); }

    // Each receipt under the one card of its tenant, or listed with why; never guessed.
    void figuresPutEachReceiptUnderOneCard() {
        const AccountantFigures f = CollectAccountantFigures(dir_->path(), u"2026"_s);
        QCOMPARE(f.receiptCount, 8);
        QCOMPARE(f.properties.size(), 3);
        // The flat: rent and ISTAT paid, rent unpaid, the other line apart.
        const PackProperty& flat = f.properties[0];
        QCOMPARE(flat.position, 1);
        QVERIFY(flat.flatRate);
        QCOMPARE(flat.receipts, (QList<qint32>{0, 1}));
        QCOMPARE(flat.amounts.rentPaid, 65000);
        QCOMPARE(flat.amounts.istatPaid, 1000);
        QCOMPARE(flat.amounts.otherPaid, 5000);
        QCOMPARE(flat.amounts.rentUnpaid, 65000);
        QCOMPARE(flat.amounts.leaseRentPaid(), 66000);
        // Bianchi by name, case and blanks aside; the box by its description.
        QCOMPARE(f.properties[1].position, 2);
        QCOMPARE(f.properties[1].amounts.rentPaid, 50000);
        QCOMPARE(f.properties[1].amounts.otherPaid, 2050);
        QCOMPARE(f.properties[2].position, 3);
        QCOMPARE(f.properties[2].receipts, QList<qint32>{2});
        QCOMPARE(f.total.leaseRentPaid(), 66000 + 50000 + 8000);
        QCOMPARE(f.total.leaseRentUnpaid(), 65000);

        QCOMPARE(f.toCheck.size(), 4);
        const auto reasonOf = [&](int i) { return f.toCheck[i].reason; };
        // Read back from the archive, each as its record has it.
        PackReceiptReader reader(dir_->path(), u"2026"_s);
        QCOMPARE(f.toCheck[0].receipt, 4);
        const PackReceipt fifth = reader.read(f.toCheck[0].receipt);
        QCOMPARE(fifth.number, u"5"_s);
        QCOMPARE(fifth.date, u"12/01/2026"_s);
        QCOMPARE(reader.read(f.toCheck[3].receipt).date.right(4), u"2025"_s);
        QCOMPARE(reader.read(1).amounts.rentUnpaid, 65000);
        QCOMPARE(reasonOf(0), QString::fromUtf16(packreason::kNoCard));
        QCOMPARE(reasonOf(1), QString::fromUtf16(packreason::kSeveralCards).arg(u"4, 5"_s));
        QCOMPARE(reasonOf(2), QString::fromUtf16(packreason::kBadAmount));
        QCOMPARE(reasonOf(3), QString::fromUtf16(packreason::kOtherYear).arg(u"2026"_s));
    }

    // The pack opens with unzip, holds a PDF for every receipt in its property's folder, and its
    // manifest checks with sha256sum; the summary page carries the totals and the receipts to
    // check.
    void packOpensWithRealTools() {
        const AccountantFigures f = CollectAccountantFigures(dir_->path(), u"2026"_s);
        WriteAccountantPack(f, dir_->path(), zip(), operations());
        int code = 0;
        const QByteArray test = run(u"unzip"_s, {u"-t"_s, zip()}, &code);
        QVERIFY2(code == 0, test.constData());
        const QStringList names =
            QString::fromUtf8(run(u"unzip"_s, {u"-Z1"_s, zip()})).split(u'\n', Qt::SkipEmptyParts);
        const QStringList expected = {
            u"Ricevute 2026/Immobile 001 - Via Roma 1, Milano/Ricevuta 1-2026 Rossi Mario.pdf"_s,
            u"Ricevute 2026/Immobile 001 - Via Roma 1, Milano/Ricevuta 2-2026 Rossi Mario.pdf"_s,
            u"Ricevute 2026/Immobile 003 - Box Via Roma 1/Ricevuta 3-2026 Rossi Mario.pdf"_s,
            u"Ricevute 2026/Immobile 002 - Via Verdi 2, Torino/Ricevuta 4-2026 BIANCHI anna.pdf"_s,
            u"Ricevute 2026/Da verificare/Ricevuta 5-2026 Verdi Gino.pdf"_s,
            u"Ricevute 2026/Da verificare/Ricevuta 6-2026 Neri Luca.pdf"_s,
            u"Ricevute 2026/Da verificare/Ricevuta 7-2026 Rossi Mario.pdf"_s,
            u"Ricevute 2026/Da verificare/Ricevuta 8-2025 Rossi Mario.pdf"_s,
            u"Riepilogo 2026.xlsx"_s,
            u"Riepilogo 2026.pdf"_s,
            u"manifest.sha256"_s,
        };
        for (const QString& name : expected)
            QVERIFY2(names.contains(name), qPrintable(names.join(u'\n')));
        QCOMPARE(names.size(), expected.size());

        QTemporaryDir out;
        run(u"unzip"_s, {u"-q"_s, zip(), u"-d"_s, out.path()}, &code);
        QCOMPARE(code, 0);
        const QByteArray checked =
            run(u"sha256sum"_s, {u"-c"_s, u"manifest.sha256"_s}, &code, out.path());
        QVERIFY2(code == 0, checked.constData());
        QCOMPARE(checked.count(": OK"), 10);

        const QString summary =
            Joined(ReadPdfWords(QDir(out.path()).filePath(u"Riepilogo 2026.pdf"_s)));
        for (const QString& words :
             {u"Pacchetto per il commercialista - anno 2026"_s, u"Via Roma 1, Milano"_s,
              u"660,00"_s, u"1.240,00"_s, u"650,00"_s, u"Da verificare: 4 ricevute"_s,
              u"Ric. n. 5 del 12/01/2026"_s})
            QVERIFY2(summary.contains(words), qPrintable(words + u"\n"_s + summary));
        QCOMPARE(RunPoppler(u"pdfinfo"_s, {QDir(out.path()).filePath(u"Riepilogo 2026.pdf"_s)})
                     .contains(QRegularExpression(u"Pages:\\s+1\\n"_s)),
                 true);
        QVERIFY(Joined(ReadPdfWords(QDir(out.path()).filePath(expected[0]))).contains(u"650,00"_s));
        // Nothing of the work is left beside the pack.
        QCOMPARE(QDir(dir_->path())
                     .entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
                 (QStringList{u"2026.ric"_s, u"Immobili.pro"_s,
                              u"Pacchetto commercialista 2026.zip"_s}));
    }

    // LibreOffice reads the amounts as numbers in the Italian format and works out the totals
    // from formulas to the figures of the summary.
    void spreadsheetReadByLibreOffice() {
        const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        const AccountantFigures f = CollectAccountantFigures(dir_->path(), u"2026"_s);
        WriteAccountantPack(f, dir_->path(), zip(), operations());
        QTemporaryDir out;
        int code = 0;
        run(u"unzip"_s, {u"-q"_s, zip(), u"Riepilogo 2026.xlsx"_s, u"-d"_s, out.path()}, &code);
        QCOMPARE(code, 0);
        const QString xlsx = QDir(out.path()).filePath(u"Riepilogo 2026.xlsx"_s);
        // The totals are formulas in the file.
        const QByteArray sheet = run(u"unzip"_s, {u"-p"_s, xlsx, u"xl/worksheets/sheet1.xml"_s});
        QVERIFY2(sheet.contains("<f>SUM(M2:M4)</f>"), sheet.constData());
        QVERIFY(sheet.contains("<f>G2+I2</f>"));

        // Every text cell quoted, numbers bare as shown in Italian.
        QTemporaryDir profile;
        const QByteArray log = run(
            soffice,
            {u"-env:UserInstallation=file://"_s + profile.path(), u"--headless"_s,
             u"--convert-to"_s,
             u"csv:Text - txt - csv (StarCalc):9,34,76,1,,1040,true,false,true,false,false,-1"_s,
             u"--outdir"_s, out.path(), xlsx},
            &code);
        const QString csvPath = QDir(out.path()).filePath(u"Riepilogo 2026-Riepilogo.csv"_s);
        const QList<QByteArray> lines = ReadFile(csvPath).split('\n');
        QVERIFY2(lines.size() >= 5, log.constData());
        const QList<QByteArray> flat = lines[1].trimmed().split('\t');
        QCOMPARE(flat[1], QByteArray("\"Via Roma 1, Milano\""));
        QCOMPARE(flat[4], QByteArray("\"Sì\""));
        QCOMPARE(flat[6], QByteArray("650,00"));
        QCOMPARE(flat[7], QByteArray("650,00"));
        QCOMPARE(flat[12], QByteArray("660,00"));
        const QList<QByteArray> total = lines[4].trimmed().split('\t');
        QCOMPARE(total[0], QByteArray("\"Totale\""));
        QCOMPARE(total[5], QByteArray("4"));
        QCOMPARE(total[12], QByteArray("1.240,00"));
        QCOMPARE(total[13], QByteArray("1.310,50"));
        QCOMPARE(total[14], QByteArray("650,00"));
        const QList<QByteArray> toCheck =
            ReadFile(QDir(out.path()).filePath(u"Riepilogo 2026-Da verificare.csv"_s)).split('\n');
        QCOMPARE(toCheck.size() - 1, 5); // the heading, four receipts and the last line's end
        QCOMPARE(toCheck[1].trimmed().split('\t').value(4), QByteArray("\"Via Tasso 4\""));

        // Every receipt in archive order, read back from the archive as its row is written: its
        // card, or "da verificare" with the receipt's own unit, and the totals of them all.
        const QList<QByteArray> every =
            ReadFile(QDir(out.path()).filePath(u"Riepilogo 2026-Ricevute.csv"_s)).split('\n');
        QCOMPARE(every.size() - 1, 10); // the heading, eight receipts, the totals
        const auto cells = [&](int line) { return every[line].trimmed().split('\t'); };
        QCOMPARE(cells(1).mid(0, 3), (QList<QByteArray>{"1", "\"1\"", "\"10/01/2026\""}));
        QCOMPARE(cells(3)[0], QByteArray("3")); // the box, the third card
        QCOMPARE(cells(4)[0], QByteArray("2"));
        QCOMPARE(cells(5)[0], QByteArray("\"da verificare\""));
        QCOMPARE(cells(5)[5], QByteArray("\"Via Tasso 4\""));
        QCOMPARE(cells(2)[10], QByteArray("\"No\""));
        QCOMPARE(cells(9)[0], QByteArray("\"Totale\""));
        QCOMPARE(cells(9)[6], QByteArray("3.230,00")); // the rent of each, the bad one as 0
        QCOMPARE(cells(9)[9], QByteArray("3.310,50"));
    }

    // A folder that is missing or takes no file, a disk that fills up, and Annulla: a clear
    // message, and the folder as it was.
    void failuresLeaveNoFile_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("words");
        QTest::newRow("missing folder") << u"missing"_s << u"la cartella scelta non esiste"_s;
        QTest::newRow("folder not writable") << u"readonly"_s << u"privilegi di scrittura"_s;
        QTest::newRow("disk full at the spreadsheet") << u"full"_s << u"il disco è pieno"_s;
        QTest::newRow("disk full in the ZIP") << u"fullzip"_s << u"il disco è pieno"_s;
        QTest::newRow("cancelled") << u"cancel"_s << u"è stata annullata"_s;
    }
    void failuresLeaveNoFile() {
        QFETCH(QString, failure);
        QFETCH(QString, words);
        const QString folder = path(u"uscita"_s);
        QVERIFY(QDir().mkpath(folder));
        WriteFile(QDir(folder).filePath(u"altro.txt"_s), "resta");
        const auto before = Snapshot(dir_->path());
        const AccountantFigures f = CollectAccountantFigures(dir_->path(), u"2026"_s);
        const QString target = failure == u"missing" ? path(u"manca/pacchetto.zip"_s)
                                                     : QDir(folder).filePath(u"pacchetto.zip"_s);
        std::atomic<bool> stop{false};
        backup::Progress progress;
        progress.cancel = &stop;
        progress.report = [&](backup::Progress::Step, qint64 done, qint64) {
            if (failure == u"cancel" && done >= 3)
                stop = true;
        };
        QString message;
        try {
            if (failure == u"readonly") {
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
                WithoutPermissionOverrides asUser;
                WriteAccountantPack(f, dir_->path(), target, operations(), progress);
            } else if (failure.startsWith(u"full")) {
                // The spreadsheet takes about 9 KB, the ZIP with its PDFs about 300 KB.
                DiskFullAfter limit(failure == u"full" ? 4000 : 120000);
                WriteAccountantPack(f, dir_->path(), target, operations(), progress);
            } else {
                WriteAccountantPack(f, dir_->path(), target, operations(), progress);
            }
        } catch (const backup::BackupError& error) {
            message = error.message();
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(message.contains(words), qPrintable(message));
        QVERIFY2(message.contains(u"Nessun file è stato scritto."_s), qPrintable(message));
        QCOMPARE(Snapshot(dir_->path()), before);
    }

    // From the receipt menu: Alt+P opens the window of the year typed, which shows the figures
    // and writes the pack where the file box says.
    void worksThroughTheReceiptMenu() {
        ScriptedDialogs dialogs;
        const AppContext context{dir_->path(), {}, {}, {}};
        ReceiptMenu menu(context, nullptr);
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        menu.findChild<QLineEdit*>(u"txtAnnoFatture"_s)->setText(u"2026"_s);
        QString contents;
        const QString opened =
            RunModal([&] { QTest::keyClick(&menu, Qt::Key_P, Qt::AltModifier); },
                     [&](QWidget* window) {
                         contents = window->findChild<QLabel*>(u"lblContenuto"_s)->text();
                         QCOMPARE(QDir::fromNativeSeparators(
                                      window->findChild<QLineEdit*>(u"txtFile"_s)->text()),
                                  zip());
                         window->findChild<QPushButton*>(u"cmdCrea"_s)->click();
                         window->findChild<QPushButton*>(u"cmdChiudi"_s)->click();
                     });
        QCOMPARE(opened, u"frmPacchettoCommercialista"_s);
        QVERIFY2(contents.contains(u"8 ricevute nell'archivio 2026.ric"_s), qPrintable(contents));
        QVERIFY(contents.contains(u"Da verificare: 4 ricevute."_s));
        QVERIFY(QFileInfo::exists(zip()));
        QVERIFY(!dialogs.shown.isEmpty());
        QVERIFY2(dialogs.shown.last().text.startsWith(
                     u"Il pacchetto per il commercialista è stato creato"_s),
                 qPrintable(dialogs.shown.last().text));
    }

    // Sfoglia sets the file (".zip" added), an existing file is replaced only when the user says
    // so, and Annulla while the pack is written stops it with nothing left.
    void windowChoosesAFileAndStops() {
        ScriptedDialogs dialogs;
        const AppContext context{dir_->path(), {}, {}, {}};
        const QString chosen = path(u"uscita/per lo studio"_s);
        QVERIFY(QDir().mkpath(path(u"uscita"_s)));
        WriteFile(chosen + u".zip"_s, "earlier");
        const auto before = Snapshot(dir_->path());
        std::atomic<bool> reached{false};
        std::atomic<bool> released{false};
        AccountantPackWindow::setProgressHook([&] {
            if (!reached.exchange(true))
                while (!released)
                    QThread::msleep(1);
        });
        AccountantPackWindow window(context, u"2026"_s);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        dialogs.fileNames << chosen;
        window.findChild<QPushButton*>(u"btnSfoglia"_s)->click();
        auto* file = window.findChild<QLineEdit*>(u"txtFile"_s);
        QCOMPARE(QDir::fromNativeSeparators(file->text()), chosen + u".zip"_s);

        // Declined: nothing is written.
        dialogs.answers << false;
        window.findChild<QPushButton*>(u"cmdCrea"_s)->click();
        QVERIFY(dialogs.shown.last().text.contains(u"esiste già"_s));
        QCOMPARE(Snapshot(dir_->path()), before);

        QString progressLine;
        QTimer press;
        press.setInterval(5);
        connect(&press, &QTimer::timeout, &window, [&] {
            if (!reached)
                return;
            press.stop();
            window.findChild<QPushButton*>(u"cmdAnnulla"_s)->click();
            progressLine = window.findChild<QLabel*>(u"lblAvanzamento"_s)->text();
            released = true;
        });
        press.start();
        dialogs.answers << true;
        window.findChild<QPushButton*>(u"cmdCrea"_s)->click();
        AccountantPackWindow::setProgressHook({});
        QCOMPARE(progressLine, u"Annullamento in corso..."_s);
        QVERIFY2(dialogs.shown.last().text.startsWith(
                     u"La creazione del pacchetto è stata annullata."_s),
                 qPrintable(dialogs.shown.last().text));
        QCOMPARE(Snapshot(dir_->path()), before);
        QVERIFY(window.findChild<QPushButton*>(u"cmdCrea"_s)->isEnabled());
    }
};

QTEST_MAIN(TestAccountantPack)
#include "tst_accountantpack.moc"
