// Grabs the main screens into PNG files for the README: tavoredo-screenshots OUTPUT_FOLDER.
// Runs on any Qt platform, offscreen included, on a fresh temporary program folder.
#include "app/accesspassword.h"
#include "app/backupwindow.h"
#include "app/passwordwindows.h"
#include "app/shell.h"
#include "app/startscreen.h"
#include "common/clock.h"
#include "deadlines/deadlineswindow.h"
#include "f24/f24card.h"
#include "platform/appcontext.h"
#include "platform/istatletter.h"
#include "platform/istatwindow.h"
#include "platform/report.h"
#include "properties/propertycard.h"
#include "properties/propertyexport.h"
#include "receipts/accountantfigures.h"
#include "receipts/accountantpack.h"
#include "receipts/accountantpackwindow.h"
#include "receipts/receiptcard.h"
#include "receipts/receiptexport.h"
#include "receipts/receiptmenu.h"
#include "receipts/receiptmonth.h"
#include "receipts/receiptsearch.h"
#include "receipts/receiptsend.h"
#include "receipts/receiptsummaries.h"
#include "receipts/statistics.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace tavoredo;

namespace {
bool save(QWidget* window, const QString& path) {
    // A resize may lay the screen out again in steps (a command bar taking a second row): let
    // them all run before the grab.
    QTest::qWait(50);
    QApplication::processEvents();
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}
} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [CONFIG_INI]\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    QTemporaryDir folder;
    if (argc > 2)
        QFile::copy(
            QString::fromLocal8Bit(argv[2]),
            QDir(folder.path()).filePath(QLatin1StringView(InstallationSettings::kFileName)));
    AppContext context{folder.path(), InstallationSettings::load(folder.path()), [] {}, {}, {}};
    InstallInitialPassword(folder.path(), context.settings.initialPassword);

    // The main screens at the size of the screen they run on: under xvfb-run with
    // "-screen 0 1366x768x24" that is 1366 x 768, and 1093 x 614 with QT_SCALE_FACTOR=1.25.
    const QSize screenSize = QGuiApplication::primaryScreen()->availableGeometry().size();

    Shell shell(context);
    QSignalSpy firstAccess(shell.password(), &LoginWindow::firstAccessLinesChecked);
    shell.start();
    // The lines naming the initial password show once the password file has been looked at.
    if (firstAccess.isEmpty())
        firstAccess.wait(20000);
    bool ok = save(shell.password(), QDir(out).filePath(QStringLiteral("login.png")));

    auto* box = shell.password()->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
    QTest::keyClicks(box, context.settings.initialPassword);
    QTest::keyClick(box, Qt::Key_Return);
    shell.avvio()->resize(screenSize);
    // Active, so the keyboard focus on the first entry shows its frame.
    shell.avvio()->activateWindow();
    (void)QTest::qWaitForWindowActive(shell.avvio(), 2000);
    ok &= save(shell.avvio(), QDir(out).filePath(QStringLiteral("avvio.png")));
    // The line the start screen shows once the deadlines of the archive have been counted (this
    // folder has no cards, so it is given the count a landlord with three due would get).
    shell.avvio()->setDeadlinesLine(DeadlinesDueText(3, 15));
    ok &= save(shell.avvio(), QDir(out).filePath(QStringLiteral("avvio_scadenze.png")));
    shell.avvio()->setDeadlinesLine(QString());

    shell.menuRicevute()->showScreen();
    shell.menuRicevute()->resize(screenSize);
    ok &= save(shell.menuRicevute(), QDir(out).filePath(QStringLiteral("menu_ricevute.png")));
    shell.menuRicevute()->hide();

    // The income charts of a year with three leases, as bars and as a pie.
    {
        QByteArray receipts;
        auto add = [&](int month, const char* total) {
            ReceiptRecord record;
            record.setText(u"txtData",
                           QStringLiteral("05/%1/2025").arg(month, 2, 10, QLatin1Char('0')));
            record.setText(u"txtTotRicevuta", QString::fromLatin1(total));
            receipts += record.image();
        };
        for (int month = 1; month <= 12; ++month) {
            add(month, "650,00");
            if (month >= 3)
                add(month, month == 12 ? "1240,50" : "820,00");
            if (month != 8)
                add(month, month % 3 == 0 ? "715,25" : "540,00");
        }
        QFile archive(QDir(folder.path()).filePath(ReceiptArchiveName(QStringLiteral("2025"))));
        ok &= archive.open(QIODevice::WriteOnly) && archive.write(receipts) == receipts.size();
        archive.close();
        StatisticsScreen* stats = shell.statistiche();
        stats->showScreen();
        stats->resize(screenSize);
        ok &= save(stats, QDir(out).filePath(QStringLiteral("statistiche_anno.png")));
        stats->findChild<QLineEdit*>(QStringLiteral("txtAnno"))->setText(QStringLiteral("2025"));
        stats->findChild<QPushButton*>(QStringLiteral("btnApri"))->click();
        ok &= save(stats, QDir(out).filePath(QStringLiteral("statistiche_barre.png")));
        stats->findChild<QPushButton*>(QStringLiteral("btnTorta"))->click();
        ok &= save(stats, QDir(out).filePath(QStringLiteral("statistiche_torta.png")));
        stats->findChild<QPushButton*>(QStringLiteral("btnBarre"))->click();
        stats->hide();
    }

    // The F24 ELIDE card with a card filled in as a landlord would.
    F24Card* card = shell.modelloF24();
    card->showScreen();
    card->resize(screenSize);
    const std::pair<const char*, const char*> texts[] = {
        {"txtDelegato", "BANCA POPOLARE DI SONDRIO"},
        {"txtAgenzia", "FILIALE DI MORBEGNO"},
        {"txtProvAg", "SO"},
        {"txtCodFiscCont", "RSSMRA70A41F205Z"},
        {"txtCognomeCont", "ROSSI"},
        {"txtNomeCont", "MARIA"},
        {"txtDataNasc", "01/01/1970"},
        {"txtSesso", "F"},
        {"txtComuneNasc", "MILANO"},
        {"txtProvNasc", "MI"},
        {"txtComuneDom", "SONDRIO"},
        {"txtProvDom", "SO"},
        {"txtViaDom", "VIA STELVIO 12"},
        {"txtCodFiscCoob", "BNCLGU85M10I829K"},
        {"txtIdentificativo", "63"},
        {"txtTipo01", "F"},
        {"txtElementi01", "TJR14T001103000SJ"},
        {"txtCodice01", "1501"},
        {"txtAnnoRif01", "2015"},
        {"txtImporto01", "1234,56"},
        {"txtData", "16/02/2015"},
        {"txtTotale", "1234,56"}};
    for (const auto& [name, text] : texts)
        if (QLineEdit* edit = card->box(QString::fromLatin1(name)))
            edit->setText(QString::fromUtf8(text));
    card->lblPosizione()->setText(QStringLiteral("1"));
    ok &= save(card, QDir(out).filePath(QStringLiteral("f24_scheda.png")));

    // The property card, one picture per section.
    PropertyCard* immobili = shell.immobili();
    immobili->showScreen();
    immobili->resize(screenSize);
    const std::pair<const char*, const char*> property[] = {
        {"txtImmobile", "Appartamento al secondo piano con cantina"},
        {"txtTipologia", "Appartamento"},
        {"txtVia01", "Via"},
        {"txtIndirizzo01", "Giuseppe Garibaldi"},
        {"txtCivico01", "12"},
        {"txtComune01", "Bologna"},
        {"txtProv01", "BO"},
        {"txtCap01", "40121"},
        {"txtCognomeLoc01", "Rossi"},
        {"txtNomeLoc01", "Maria"},
        {"txtCodFiscLoc01", "RSSMRA70A41F205Z"},
        {"txtCognomeCon01", "Bianchi"},
        {"txtNomeCon01", "Luca"},
        {"txtCodContratto", "TNU15T000123000AB"},
        {"txtDataStipula", "01/02/2015"}};
    for (const auto& [name, text] : property)
        immobili->setText(QString::fromLatin1(name), QString::fromUtf8(text));
    immobili->lblPosizione()->setText(QStringLiteral("1"));
    const char* sections[] = {"immobili_immobile.png", "immobili_locatore.png",
                              "immobili_conduttore.png", "immobili_contratto.png"};
    for (int i = 0; i < 4; ++i) {
        immobili->selectSection(i);
        ok &= save(immobili, QDir(out).filePath(QString::fromLatin1(sections[i])));
    }

    // The receipt card of a year with a receipt filled in and totalled.
    ReceiptCard* ricevute = shell.ricevute();
    ricevute->openYear(QDir(out).filePath(QStringLiteral("none")), QStringLiteral("2026"));
    ricevute->showScreen();
    ricevute->resize(1366, 740);
    const std::pair<const char*, const char*> receipt[] = {
        {"txtNumRic", "12"},
        {"txtData", "01/03/2026"},
        {"txtUfficioTer", "Bologna"},
        {"txtDataStipula", "01/02/2015"},
        {"txtDataReg", "10/02/2015"},
        {"txtCodContratto", "TNU15T000123000AB"},
        {"txtDurataCon", "4 anni + 4"},
        {"txtCognomeLoc01", "Rossi"},
        {"txtNomeLoc01", "Maria"},
        {"txtCodFiscLoc01", "RSSMRA70A41F205Z"},
        {"txtCognomeCon01", "Bianchi"},
        {"txtNomeCon01", "Luca"},
        {"txtCodFiscCon01", "BNCLCU85M10A944K"},
        {"txtImmobile", "Appartamento al secondo piano con cantina, Via Garibaldi 12, Bologna"},
        {"txtCausale01", "Rata canone di locazione mensile"},
        {"txtImporto01", "650,00"},
        {"txtPercIstat", "1,50"},
        {"txtIstat", "9,75"},
        {"txtCausale02", "Rata condominiale"},
        {"txtImporto02", "120,00"}};
    for (const auto& [name, text] : receipt)
        ricevute->setText(QString::fromLatin1(name), QString::fromUtf8(text));
    ricevute->computeTotal();
    ricevute->lblPosizione()->setText(QStringLiteral("12"));
    ok &= save(ricevute, QDir(out).filePath(QStringLiteral("ricevute_scheda.png")));

    // The ISTAT calculator as the receipt card opens it, and the letter to the tenant (written
    // as a PDF, which scripts/screenshots.sh turns into a picture).
    {
        IstatUpdateRequest request;
        request.from = {2024, 9};
        request.to = {2025, 9};
        request.appliesFrom = QDate(2025, 10, 1);
        request.sharePercent = 75;
        request.shareReason = QStringLiteral(
            "locazione a canone concordato: il 75 % della variazione, come nei contratti tipo "
            "degli accordi territoriali");
        request.rentCents = 65000;
        request.rentLabel = QStringLiteral("Importo della rata");
        request.landlord = QStringLiteral("Rossi Maria");
        request.tenant = QStringLiteral("Bianchi Luca");
        request.property =
            QStringLiteral("Appartamento al secondo piano, Via Garibaldi 12, Bologna");
        request.offerApply = true;
        IstatUpdateWindow calculator(context, request);
        calculator.show();
        ok &= save(&calculator, QDir(out).filePath(QStringLiteral("istat_calcolo.png")));

        IstatLetter letter;
        letter.landlord = request.landlord;
        letter.tenant = request.tenant;
        letter.property = request.property;
        letter.fromMonth = QStringLiteral("settembre 2024");
        letter.fromIndex = QStringLiteral("120,0 (base 2015=100)");
        letter.toMonth = QStringLiteral("settembre 2025");
        letter.toIndex = QStringLiteral("121,7 (base 2015=100)");
        letter.variation = QStringLiteral("+1,4 %");
        letter.share = QStringLiteral("75 %");
        letter.percent = QStringLiteral("1,05 %");
        letter.rentLabel = request.rentLabel;
        letter.oldRent = QStringLiteral("€ 650,00");
        letter.newRent = QStringLiteral("€ 656,83");
        letter.appliesFrom = request.appliesFrom;
        letter.writtenOn = QDate(2025, 10, 20);
        letter.signatureLine = true;
        Report report = IstatLetterReport(letter);
        const QString pdf = QDir(out).filePath(QStringLiteral("istat_lettera.pdf"));
        const bool written = report.exportPdf(pdf, QStringLiteral("Lettera"), QString());
        std::printf("%s %s\n", written ? "wrote" : "could not write", qPrintable(pdf));
        ok &= written;
    }

    // The property export window over an archive of a few cards.
    {
        QFile archive(QDir(folder.path()).filePath(QStringLiteral("Immobili.pro")));
        if (archive.open(QIODevice::WriteOnly)) {
            const char* const places[][4] = {
                {"Appartamento al secondo piano con cantina", "Garibaldi", "Rossi", "650"},
                {"Bilocale arredato in centro", "Indipendenza", "Bianchi", "520"},
                {"Negozio con vetrina su strada", "Ugo Bassi", "Ferrari", "1200"},
                {"Box auto interrato", "Saragozza", "Colombo", "90"}};
            for (const auto& place : places) {
                PropertyRecord record;
                record.setText(u"txtImmobile", QString::fromUtf8(place[0]));
                record.setText(u"txtTipologia", QStringLiteral("Appartamento"));
                record.setText(u"txtVia01", QStringLiteral("Via"));
                record.setText(u"txtIndirizzo01", QString::fromUtf8(place[1]));
                record.setText(u"txtCivico01", QStringLiteral("12"));
                record.setText(u"txtCap01", QStringLiteral("40121"));
                record.setText(u"txtComune01", QStringLiteral("Bologna"));
                record.setText(u"txtProv01", QStringLiteral("BO"));
                record.setText(u"txtAnnoCostruz01", QStringLiteral("1968"));
                record.setText(u"txtCognomeLoc01", QString::fromUtf8(place[2]));
                record.setText(u"txtImpRata", QString::fromUtf8(place[3]));
                record.setText(u"txtCentRata", QStringLiteral("00"));
                archive.write(record.image());
            }
            archive.close();
        }
        PropertyExportWindow exportWindow(context);
        exportWindow.show();
        ok &= save(&exportWindow, QDir(out).filePath(QStringLiteral("immobili_esporta.png")));
    }

    // The receipt lists over a year of receipts: search, monthly summary, unpaid list, export.
    {
        RecordFile year(folder.path(), ReceiptArchiveName(QStringLiteral("2024")),
                        ReceiptRecord::kSize);
        const char* const tenants[][3] = {{"Bianchi", "Luca", "BNCLCU85M10A944K"},
                                          {"Ferrari", "Giulia", "FRRGLI90C45F205W"},
                                          {"Esposito", "Marco", "SPSMRC78H12F839T"},
                                          {"Greco", "Anna", "GRCNNA82E50L219P"}};
        const char* const months[] = {"gennaio", "febbraio", "marzo", "aprile"};
        for (int m = 0; m < 4; ++m) {
            for (int t = 0; t < 4; ++t) {
                ReceiptRecord r;
                r.setText(u"txtNumRic", QString::number(m * 4 + t + 1));
                r.setText(u"txtData", QStringLiteral("0%1/0%2/2024").arg(t + 1).arg(m + 1));
                r.setText(u"txtCognomeLoc01", QStringLiteral("Rossi"));
                r.setText(u"txtNomeLoc01", QStringLiteral("Maria"));
                r.setText(u"txtCognomeCon01", QString::fromLatin1(tenants[t][0]));
                r.setText(u"txtNomeCon01", QString::fromLatin1(tenants[t][1]));
                r.setText(u"txtCodFiscCon01", QString::fromLatin1(tenants[t][2]));
                r.setText(u"txtCausale01", QStringLiteral("Canone di locazione di %1 2024")
                                               .arg(QString::fromLatin1(months[m])));
                r.setText(u"txtImporto01", QStringLiteral("%1,00").arg(600 + 50 * t));
                r.setText(u"txtTotRicevuta", QStringLiteral("%1,00").arg(600 + 50 * t));
                r.setYesNo(u"chkSaldata", m < 2 || t % 2 == 0);
                year.append(r.image());
            }
        }
    }
    ricevute->openYear(folder.path(), QStringLiteral("2024"));
    {
        ReceiptSearchWindow search(ricevute, ricevute);
        search.show();
        auto* tenant = search.findChild<QLineEdit*>(QStringLiteral("txtCognomeCon01"));
        tenant->setFocus();
        ok &= save(&search, QDir(out).filePath(QStringLiteral("ricevute_trova.png")));
        QTest::keyClicks(tenant, QStringLiteral("es"));
        QTest::mouseClick(search.findChild<QPushButton*>(QStringLiteral("btnCerca")),
                          Qt::LeftButton);
        ok &= save(&search, QDir(out).filePath(QStringLiteral("ricevute_trova_elenco.png")));
    }
    {
        ReceiptSummaryWindow summary(SummaryPeriod::Month, ricevute, ricevute);
        summary.show();
        summary.resize(screenSize);
        summary.findChild<QComboBox*>(QStringLiteral("cboSelezione"))
            ->setCurrentText(QStringLiteral("MARZO"));
        QTest::mouseClick(summary.findChild<QPushButton*>(QStringLiteral("btnVisualizza")),
                          Qt::LeftButton);
        ok &= save(&summary, QDir(out).filePath(QStringLiteral("ricevute_riepilogo.png")));
    }
    {
        UnpaidReceiptsWindow unpaid(ricevute, ricevute);
        unpaid.show();
        ok &= save(&unpaid, QDir(out).filePath(QStringLiteral("ricevute_sospese.png")));
    }
    {
        ReceiptExportWindow exporter(ricevute, ricevute);
        exporter.show();
        ok &= save(&exporter, QDir(out).filePath(QStringLiteral("ricevute_esporta.png")));
    }
    // The deadlines of a small archive, in a folder of their own, as of today; named after the
    // scale ("scadenzario_100.png", "scadenzario_125.png" with QT_SCALE_FACTOR=1.25).
    {
        QTemporaryDir cards;
        AppContext cardsContext{cards.path(), context.settings, [] {}, {}, {}};
        const QDate today = Clock::today();
        RecordFile archive(cards.path(), PropertyLayout().fileName(), PropertyLayout().size());
        const auto lease = [&](const QString& description, const QString& tenant, QDate start,
                               const char* duration, const char* rent, bool flatRate) {
            PropertyRecord record;
            record.setText(u"txtImmobile", description);
            record.setText(u"txtCognomeCon01", tenant);
            record.setText(u"txtDurataDAL", start.isValid()
                                                ? start.toString(QStringLiteral("d/M/yyyy"))
                                                : QStringLiteral("marzo %1").arg(today.year()));
            record.setText(u"txtDurataCon", QString::fromLatin1(duration));
            record.setText(u"txtImpCanone", QString::fromLatin1(rent));
            record.setText(u"txtCategoria01", QStringLiteral("A/2"));
            record.setText(u"txtTipoContratto", QStringLiteral("L1"));
            record.setText(u"txtDataReg", QStringLiteral("10/01/2020"));
            record.setText(u"txtCodContratto", QStringLiteral("TNL20T001234000AB"));
            record.setYesNo(u"chkCedSi01", flatRate);
            archive.append(record.image());
        };
        const QDate month(today.year(), today.month(), 1);
        lease(QStringLiteral("Appartamento in via Garibaldi 12, secondo piano"),
              QStringLiteral("Bianchi Anna"), month.addYears(-2), "4+4", "9600", false);
        lease(QStringLiteral("Negozio in corso Italia 3"), QStringLiteral("Ferrari Srl"),
              month.addMonths(-13).addYears(-5), "6+6", "18000", false);
        lease(QStringLiteral("Bilocale in via Verdi 2"), QStringLiteral("Neri Luca"),
              month.addMonths(2).addYears(-3), "3+2", "7200", true);
        lease(QStringLiteral("Monolocale in piazza Duomo 4"), QStringLiteral("Rossi Marco"),
              month.addMonths(1).addYears(-1), "4+4", "mille", false);
        lease(QStringLiteral("Villetta in via dei Mille 8"), QStringLiteral("Greco Paola"), {},
              "4+4", "12000", false);
        archive.close();
        DeadlinesWindow deadlines(cardsContext);
        deadlines.resize(deadlines.size().boundedTo(screenSize));
        deadlines.show();
        (void)QTest::qWaitForWindowExposed(&deadlines, 2000);
        ok &= save(&deadlines,
                   QDir(out).filePath(QStringLiteral("scadenzario_%1.png")
                                          .arg(qRound(deadlines.devicePixelRatioF() * 100))));
    }
    // The month's receipts as PDF files, and the message to a tenant with their receipt.
    {
        MonthReceiptsWindow month(context, ricevute->archivePath(), 2024, ricevute);
        month.show();
        month.findChild<QComboBox*>(QStringLiteral("cmbMese"))->setCurrentIndex(2);
        ok &= save(&month, QDir(out).filePath(QStringLiteral("ricevute_mese.png")));
    }
    {
        QHash<QString, QString> mailed;
        mailed.insert(QStringLiteral("txtNumRic"), QStringLiteral("9"));
        mailed.insert(QStringLiteral("txtData"), QStringLiteral("01/03/2024"));
        mailed.insert(QStringLiteral("txtCognomeCon01"), QStringLiteral("Bianchi"));
        mailed.insert(QStringLiteral("txtNomeCon01"), QStringLiteral("Luca"));
        mailed.insert(QStringLiteral("txtCognomeLoc01"), QStringLiteral("Rossi"));
        mailed.insert(QStringLiteral("txtNomeLoc01"), QStringLiteral("Maria"));
        mailed.insert(QStringLiteral("txtImmobile"),
                      QStringLiteral("Appartamento al secondo piano, Via Garibaldi 12, Bologna"));
        ReceiptMailWindow mail({QStringLiteral("luca.bianchi@example.it"), {}},
                               MailTextsFor({mailed}),
                               {QDir(DefaultReceiptPdfFolder(context))
                                    .filePath(QStringLiteral("Ricevuta 9-2024 Bianchi Luca.pdf"))},
                               ricevute);
        mail.show();
        ok &= save(&mail, QDir(out).filePath(QStringLiteral("ricevuta_invia.png")));
    }
    // The backup window over a folder with a few archives.
    const auto archive = [&folder](const char* name, qsizetype bytes) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(bytes, ' '));
    };
    archive("Immobili.pro", 6653 * 12);
    archive("F24_ELIDE.pro", 535 * 7);
    archive("2025.ric", 2314 * 96);
    archive("2026.ric", 2314 * 88);
    archive("Vuvuriv.ini", 40);
    BackupWindow backupWindow(context);
    backupWindow.show();
    (void)QTest::qWaitForWindowExposed(&backupWindow, 2000);
    ok &= save(&backupWindow, QDir(out).filePath(QStringLiteral("copia_sicurezza.png")));

    // The accountant's pack of 2026 over three cards and a year of receipts, one of them for a
    // tenant of no card; its summary page drawn from the PDF by pdftoppm.
    QTemporaryDir packFolder;
    {
        struct Tenant {
            const char* property;
            const char* surname;
            const char* name;
            const char* taxCode;
            bool flatRate;
            const char* rent;
            const char* istat;
            const char* other;
        };
        const Tenant tenants[] = {
            {"Appartamento al secondo piano con cantina, Via Garibaldi 12, Bologna", "Bianchi",
             "Luca", "BNCLCU85M10A944K", true, "650,00", "", "120,00"},
            {"Negozio al piano terra, Via Indipendenza 40, Bologna", "Ferrari", "Giulia",
             "FRRGLI90A41A944N", false, "1200,00", "18,00", ""},
            {"Box auto, Via Garibaldi 12, Bologna", "Bianchi", "Luca", "BNCLCU85M10A944K", true,
             "90,00", "", ""},
        };
        QByteArray cards;
        for (const Tenant& t : tenants) {
            PropertyRecord packCard;
            packCard.setText(u"txtImmobile", QString::fromUtf8(t.property));
            packCard.setText(u"txtCognomeCon01", QString::fromUtf8(t.surname));
            packCard.setText(u"txtNomeCon01", QString::fromUtf8(t.name));
            packCard.setText(u"txtCodFiscCon01", QString::fromUtf8(t.taxCode));
            packCard.setYesNo(u"chkCedSi01", t.flatRate);
            packCard.setYesNo(u"chkCedNo01", !t.flatRate);
            cards += packCard.image();
        }
        QByteArray receipts;
        int number = 0;
        const auto add = [&](const Tenant& t, int month, bool paid) {
            ReceiptRecord r;
            r.setText(u"txtNumRic", QString::number(++number));
            r.setText(u"txtData", QStringLiteral("05/%1/2026").arg(month, 2, 10, QLatin1Char('0')));
            r.setText(u"txtCognomeLoc01", QStringLiteral("Rossi"));
            r.setText(u"txtNomeLoc01", QStringLiteral("Maria"));
            r.setText(u"txtCognomeCon01", QString::fromUtf8(t.surname));
            r.setText(u"txtNomeCon01", QString::fromUtf8(t.name));
            r.setText(u"txtCodFiscCon01", QString::fromUtf8(t.taxCode));
            r.setText(u"txtImmobile", QString::fromUtf8(t.property));
            r.setText(u"txtCausale01", QStringLiteral("Rata canone di locazione mensile"));
            r.setText(u"txtImporto01", QString::fromUtf8(t.rent));
            r.setText(u"txtIstat", QString::fromUtf8(t.istat));
            r.setText(u"txtCausale02", *t.other ? QStringLiteral("Rata condominiale") : QString());
            r.setText(u"txtImporto02", QString::fromUtf8(t.other));
            r.setText(u"txtTotRicevuta", QString::fromUtf8(t.rent));
            r.setYesNo(u"chkSaldata", paid);
            receipts += r.image();
        };
        for (int month = 1; month <= 12; ++month) {
            add(tenants[0], month, true);
            add(tenants[1], month, month < 11);
            add(tenants[2], month, true);
        }
        add({"Mansarda, Via Saragozza 3, Bologna", "Verdi", "Anna", "VRDNNA75C50A944P", false,
             "480,00", "", ""},
            12, true);
        const auto write = [&](const char* name, const QByteArray& bytes) {
            QFile file(QDir(packFolder.path()).filePath(QString::fromLatin1(name)));
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        };
        write("Immobili.pro", cards);
        write("2026.ric", receipts);
    }
    AppContext packContext{packFolder.path(), context.settings, [] {}, {}};
    {
        AccountantPackWindow packWindow(packContext, QStringLiteral("2026"));
        packWindow.show();
        (void)QTest::qWaitForWindowExposed(&packWindow, 2000);
        ok &= save(&packWindow, QDir(out).filePath(QStringLiteral("pacchetto_commercialista.png")));
    }
    {
        const QString pdf = QDir(packFolder.path()).filePath(QStringLiteral("riepilogo.pdf"));
        QFile file(pdf);
        if (file.open(QIODevice::WriteOnly))
            file.write(AccountantSummaryPdf(
                CollectAccountantFigures(packFolder.path(), QStringLiteral("2026")),
                packFolder.path()));
        file.close();
        const QString png = QDir(out).filePath(QStringLiteral("pacchetto_riepilogo"));
        const int code =
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("90"),
                               QStringLiteral("-singlefile"), pdf, png});
        std::printf("%s %s.png\n", code == 0 ? "wrote" : "could not write", qPrintable(png));
        ok &= code == 0;
    }
    return ok ? 0 : 1;
}
