#include "common/clock.h"
#include "platform/appcontext.h"
#include "platform/launcher.h"
#include "receipts/receiptcard.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"
#include "support/cardfixture.h"
#include "support/files.h"
#include "support/modalwindow.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavoredo;

Q_DECLARE_METATYPE(MessageKind)

using namespace Qt::StringLiterals;

namespace {

const QString kAccess = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
    "programma.");
const QString kEmpty = QStringLiteral("L'archivio non contiene nessuna scheda.");
const QString kBollo1 =
    QStringLiteral("Documento soggetto a imposta di bollo in base alle normative vigenti.");
const QString kBollo2 = QStringLiteral("Esente da imposta di bollo ai sensi della Tabella B del "
                                       "DPR 26/10/1972, n. 642, art. 27-bis.");

// The boxes in the order Enter walks them, with the longest text each takes.
const QList<std::pair<const char*, int>> kChain = {
    {"txtNumRic", 30},       {"txtData", 20},         {"txtUfficioTer", 30},
    {"txtDataStipula", 10},  {"txtDataReg", 10},      {"txtCodContratto", 50},
    {"txtDurataCon", 30},    {"txtCognomeLoc01", 30}, {"txtNomeLoc01", 30},
    {"txtCodFiscLoc01", 16}, {"txtCognomeCon01", 30}, {"txtNomeCon01", 30},
    {"txtCodFiscCon01", 16}, {"txtImmobile", 250},    {"txtNote", 250},
    {"txtCausale01", 120},   {"txtImporto01", 10},    {"txtPercIstat", 10},
    {"txtIstat", 10},        {"txtCausale02", 120},   {"txtImporto02", 10},
    {"txtCausale03", 120},   {"txtImporto03", 10},    {"txtCausale04", 120},
    {"txtImporto04", 10},    {"txtCausale05", 120},   {"txtImporto05", 10},
    {"txtCausale06", 120},   {"txtImporto06", 10},    {"txtCausale07", 120},
    {"txtImporto07", 10},    {"txtCausale08", 120},   {"txtImporto08", 10},
};

} // namespace

class TestReceiptCard : public QObject, CardFixture<ReceiptCard> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void enterChainCapacitiesAndClearedCard();
    void hintsInTheInformationBar();
    void newProposesNumberAndDate_data();
    void newProposesNumberAndDate();
    void newWithABadStartNumberLeavesTheCardEmpty_data();
    void newWithABadStartNumberLeavesTheCardEmpty();
    void saveAppendsThenOverwrites();
    void saveChecks_data();
    void saveChecks();
    void saveWritesTheDateWholeAndAsksOutsideTheYear_data();
    void saveWritesTheDateWholeAndAsksOutsideTheYear();
    void moves();
    void unusableArchive_data();
    void unusableArchive();
    void amountKeysAndNormalising_data();
    void amountKeysAndNormalising();
    void total_data();
    void total();
    void aKeyInAnAmountEmptiesTheResults();
    void istatUpdate_data();
    void istatUpdate();
    void numberingWindow();
    void taxCodesAndIstatPage();
    void importTakesTheLeaseFromAProperty();

private:
    QString archivePath() const { return QDir(dir_->path()).filePath(QStringLiteral("2026.ric")); }
    QString iniPath() const { return QDir(dir_->path()).filePath(QStringLiteral("Vuvuriv.ini")); }
    // Stores receipts for the given tenants; the second is paid.
    void writeArchive(const QStringList& tenants) {
        QByteArray bytes;
        for (qsizetype i = 0; i < tenants.size(); ++i) {
            ReceiptRecord record;
            record.setText(u"txtNumRic", QString::number(i + 1));
            record.setText(u"txtData", QStringLiteral("01/02/2026"));
            record.setText(u"txtCognomeCon01", tenants[i]);
            record.setText(u"txtTotRicevuta", QStringLiteral("650,00"));
            record.setYesNo(u"chkSaldata", i == 1);
            bytes += record.image();
        }
        WriteFile(archivePath(), bytes);
    }
    void fillMinimal() {
        type("txtCognomeLoc01", QStringLiteral("Rossi"));
        type("txtCognomeCon01", QStringLiteral("Bianchi"));
    }
};

void TestReceiptCard::init() {
    Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    openCard(
        [](AppContext& context) {
            context.settings.istatPage = QStringLiteral("https://rivaluta.example/Rivaluta");
        },
        [this](ReceiptCard& card) { card.openYear(dir_->path(), u"2026"_s); });
}

void TestReceiptCard::cleanup() {
    closeCard();
    Clock::reset();
    TMisc::setOpener({});
}

void TestReceiptCard::enterChainCapacitiesAndClearedCard() {
    QCOMPARE(card_->windowTitle(),
             QStringLiteral(" Tavoredo 5.0 - Archivio ricevute d'affitto anno 2026"));
    QCOMPARE(card_->findChild<QLabel*>(QStringLiteral("lblFile"))->text(), archivePath());
    QVERIFY(!QFile::exists(archivePath())); // showing the card opens nothing

    // Cleared on showing.
    QCOMPARE(box("txtTotRicevuta")->text(), QStringLiteral("0,00"));
    QComboBox* bollo = card_->comboBox(u"txtBollo");
    QCOMPARE(bollo->currentText(), kBollo1);
    QCOMPARE(bollo->count(), 2);
    QCOMPARE(bollo->itemText(1), kBollo2);
    QCOMPARE(bollo->lineEdit()->maxLength(), 120);
    QVERIFY(!card_->checkBox(u"chkSaldata")->isChecked());
    for (const char* name : {"txtImpLettere", "txtCents", "txtTotRicevuta"})
        QVERIFY2(box(name)->isReadOnly(), name);
    QCOMPARE(box("txtImpLettere")->maxLength(), 250);
    QCOMPARE(box("txtCents")->maxLength(), 2);

    QVERIFY(box("txtNumRic")->hasFocus());
    for (const auto& [name, capacity] : kChain) {
        QLineEdit* edit = box(name);
        QCOMPARE(edit->maxLength(), capacity);
        QVERIFY2(edit->hasFocus(), name);
        auto* frame =
            card_->findChild<QWidget*>(QStringLiteral("eff") + QLatin1StringView(name).mid(3));
        QVERIFY2(frame && frame->isVisible(), name);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!frame->isVisible());
    }
    QVERIFY(bollo->hasFocus());
    QTest::keyClick(bollo->lineEdit(), Qt::Key_Return);
    QVERIFY(box("txtNumRic")->hasFocus());

    // Typing in the cleared card and showing it again from the menu: cleared again.
    type("txtNote", QStringLiteral("x"));
    bollo->setEditText(kBollo2);
    card_->checkBox(u"chkSaldata")->setChecked(true);
    card_->lblPosizione()->setText(QStringLiteral("4"));
    card_->hide();
    card_->showScreen();
    QCOMPARE(box("txtNote")->text(), QString());
    QCOMPARE(bollo->currentText(), kBollo1);
    QVERIFY(!card_->checkBox(u"chkSaldata")->isChecked());
    QCOMPARE(position(), QString());
    QCOMPARE(box("txtNumRic")->text(), QString());
    QCOMPARE(box("txtData")->text(), QString());
}

void TestReceiptCard::hintsInTheInformationBar() {
    auto* info = card_->panInfo();
    QCOMPARE(info->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
    const QList<std::pair<const char*, const char*>> hints = {
        {"cmdNuovo", "Predispone la schermata per l'emissione di una nuova ricevuta. (Ctrl+N)"},
        {"cmdSalva", "Salva o aggiorna la ricevuta corrente. (Ctrl+S)"},
        {"cmdTrova", "Trova una ricevuta in archivio. (Ctrl+F)"},
        {"cmdSospese", "Visualizza il riepilogo delle ricevute non saldate. (Ctrl+Maiusc+S)"},
        {"cmdImporta", "Importa i dati dall'archivio degli immobili. (Ctrl+I)"},
        {"cmdAnteprima", "Visualizza l'anteprima di stampa della ricevuta corrente. (Ctrl+F2)"},
        {"cmdStampa", "Stampa la ricevuta corrente. (Ctrl+P)"},
        {"cmdPrimo", "Visualizza la prima ricevuta in archivio. (Ctrl+Home)"},
        {"cmdIndietro", "Visualizza la ricevuta precedente in archivio. (Ctrl+PgSu, Alt+←)"},
        {"cmdAvanti", "Visualizza la ricevuta successiva in archivio. (Ctrl+PgGiù, Alt+→)"},
        {"cmdUltimo", "Visualizza l'ultima ricevuta in archivio. (Ctrl+Fine)"},
        {"cmdNumerazione",
         "Imposta il numero iniziale per la numerazione delle ricevute. (Ctrl+Maiusc+N)"},
        {"cmdEsporta", "Esporta le ricevute in archivio in un file di Microsoft Excel. (Ctrl+E)"},
        {"cmdRiepMensile",
         "Visualizza il riepilogo mensile delle ricevute emesse. (Ctrl+Maiusc+M)"},
        {"cmdRiepTrimestrale",
         "Visualizza il riepilogo trimestrale delle ricevute emesse. (Ctrl+Maiusc+T)"},
        {"cmdRiepAnnuale",
         "Visualizza il riepilogo annuale delle ricevute emesse. (Ctrl+Maiusc+A)"},
        {"cmdGuida", "Visualizza la pagina della guida sensibile al contesto. (F1)"},
        {"cmdEsci", "Esci da questa schermata di lavoro. (Esc)"},
        {"impOggi", "Inserisci la data corrente. (F4)"},
        {"btnLogo", "Carica il logo del Locatore. (F4)"},
        {"btnCodFiscLoc01", "Controlla il codice fiscale. (F4)"},
        {"btnCodFiscCon01", "Controlla il codice fiscale. (F4)"},
        {"impMag01", "Importa i dati dalla Tabella delle spese a carico del Conduttore. (F4)"},
        {"impMag08", "Importa i dati dalla Tabella delle spese a carico del Conduttore. (F4)"},
        {"webIstat", "Collegati al sito dell'Istat per calcolare le rivalutazioni monetarie in "
                     "base all'indice dei prezzi al consumo. (F4)"},
        {"cmdIstat", "Aggiorna l'importo della rata mensile in base all'indice ISTAT. (Maiusc+F9)"},
        {"cmdCalcola", "Calcola il totale della ricevuta. (F9)"},
        {"chkSaldata", "Contrassegna come ricevuta saldata."},
    };
    auto* panel = card_->findChild<QWidget*>(QStringLiteral("panCausali"));
    QVERIFY(panel);
    for (const auto& [name, hint] : hints) {
        auto* control = card_->findChild<QWidget*>(QLatin1StringView(name));
        QVERIFY2(control, name);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(control, &enter);
        QCOMPARE(info->text(), QString::fromUtf8(hint));
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), panel->mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
        QCOMPARE(info->text(), QString());
    }
}

void TestReceiptCard::newProposesNumberAndDate_data() {
    QTest::addColumn<QByteArray>("ini"); // empty: no file
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("number");
    QTest::newRow("first of a new year") << QByteArray() << 0 << "1";
    QTest::newRow("after twelve") << QByteArray() << 12 << "13";
    QTest::newRow("start 100, empty year")
        << QByteArray("[Numerazione Ricevute]\r\nInizio=100\r\n") << 0 << "100";
    QTest::newRow("start 100 after twelve")
        << QByteArray("[Numerazione Ricevute]\r\nInizio=100\r\n") << 12 << "112";
    QTest::newRow("blank start counts 1")
        << QByteArray("[Numerazione Ricevute]\r\nInizio=  \r\n") << 2 << "3";
    QTest::newRow("the largest number")
        << QByteArray("[Numerazione Ricevute]\r\nInizio=9223372036854775806\r\n") << 1
        << "9223372036854775807";
}

void TestReceiptCard::newProposesNumberAndDate() {
    QFETCH(QByteArray, ini);
    QFETCH(int, stored);
    QFETCH(QString, number);
    if (!ini.isEmpty())
        WriteFile(iniPath(), ini);
    if (stored > 0)
        writeArchive(QStringList(stored, QStringLiteral("Verdi")));
    type("txtNote", QStringLiteral("old"));
    card_->lblPosizione()->setText(QStringLiteral("1"));
    click("cmdNuovo");
    QVERIFY(dialogs_->shown.isEmpty());
    QCOMPARE(box("txtNumRic")->text(), number);
    QCOMPARE(box("txtData")->text(), QStringLiteral("14/03/2026"));
    QCOMPARE(box("txtNote")->text(), QString());
    QCOMPARE(position(), QString());
    QVERIFY(box("txtUfficioTer")->hasFocus());
    QVERIFY(QFile::exists(archivePath())); // New opens (and creates) the year's file
}

void TestReceiptCard::newWithABadStartNumberLeavesTheCardEmpty_data() {
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<int>("stored");
    QTest::newRow("not a whole number") << QByteArray("12a") << 0;
    // The next number would wrap round to a negative one.
    QTest::newRow("past the largest number") << QByteArray("9223372036854775807") << 1;
    QTest::newRow("more digits than any number") << QByteArray("99999999999999999999") << 0;
}

void TestReceiptCard::newWithABadStartNumberLeavesTheCardEmpty() {
    QFETCH(QByteArray, start);
    QFETCH(int, stored);
    WriteFile(iniPath(), "[Numerazione Ricevute]\r\nInizio=" + start + "\r\n");
    if (stored > 0)
        writeArchive(QStringList(stored, QStringLiteral("Verdi")));
    type("txtNote", QStringLiteral("old"));
    click("cmdNuovo");
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->last().kind, MessageKind::Error);
    QCOMPARE(dialogs_->last().text, kAccess);
    QCOMPARE(box("txtNote")->text(), QString());
    QCOMPARE(box("txtNumRic")->text(), QString());
    QCOMPARE(box("txtData")->text(), QString());
}

void TestReceiptCard::saveAppendsThenOverwrites() {
    writeArchive({QStringLiteral("Verdi")});
    click("cmdNuovo");
    fillMinimal();
    type("txtImporto01", QStringLiteral("650"));
    type("txtCodFiscCon01", QStringLiteral(" bnc "));
    card_->checkBox(u"chkSaldata")->setChecked(true);
    click("cmdSalva");
    QCOMPARE(dialogs_->texts(MessageKind::Information),
             QStringList{u"La scheda corrente è stata inserita in archivio."_s});
    QCOMPARE(position(), QStringLiteral("2"));
    // The total was computed before saving.
    QCOMPARE(box("txtTotRicevuta")->text(), QStringLiteral("650,00"));
    QCOMPARE(box("txtImpLettere")->text(), QStringLiteral("SEICENTOCINQUANTA"));

    QByteArray bytes = ReadFile(archivePath());
    QCOMPARE(bytes.size(), 2 * 2314);
    const QByteArray second = bytes.mid(2314);
    QCOMPARE(second.mid(0, 2), QByteArray("\x01"
                                          "2"));
    QCOMPARE(second.mid(31, 11), QByteArray("\x0a"
                                            "14/03/2026"));
    QCOMPARE(second.mid(328, 4), QByteArray("\x03"
                                            "BNC"));
    QCOMPARE(second.mid(968, 7), QByteArray("\x06"
                                            "650,00"));
    QCOMPARE(second.mid(2176, 3), QByteArray("\x02"
                                             "00"));
    QCOMPARE(second.mid(2179, 7), QByteArray("\x06"
                                             "650,00"));
    QCOMPARE(second.mid(2190, 1 + kBollo1.size()),
             QByteArray(1, char(kBollo1.size())) + kBollo1.toLatin1());
    QCOMPARE(second.mid(2311, 3), QByteArray("\x02\x53\xEC"));

    // Saving again overwrites the same receipt.
    card_->checkBox(u"chkSaldata")->setChecked(false);
    type("txtImporto02", QStringLiteral("10"));
    click("cmdSalva");
    QCOMPARE(dialogs_->last().text,
             QStringLiteral(
                 "Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
    QCOMPARE(position(), QStringLiteral("2"));
    bytes = ReadFile(archivePath());
    QCOMPARE(bytes.size(), 2 * 2314);
    QCOMPARE(bytes.mid(2314 + 2179, 7), QByteArray("\x06"
                                                   "660,00"));
    QCOMPARE(bytes.mid(2314 + 2311, 3), QByteArray("\x02No"));
}

void TestReceiptCard::saveChecks_data() {
    QTest::addColumn<QString>("landlord");
    QTest::addColumn<QString>("tenant");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString need = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ");
    QTest::newRow("both surnames missing: the landlord's")
        << ""
        << " "
        << "1"
        << "01/02/2026" << need + QStringLiteral("il cognome del Locatore.") << "txtCognomeLoc01";
    QTest::newRow("tenant") << "Rossi"
                            << "  "
                            << "1"
                            << "01/02/2026" << need + QStringLiteral("il cognome del Conduttore.")
                            << "txtCognomeCon01";
    QTest::newRow("number") << "Rossi"
                            << "Bianchi"
                            << " "
                            << "01/02/2026" << need + QStringLiteral("il numero della ricevuta.")
                            << "txtNumRic";
    QTest::newRow("date") << "Rossi"
                          << "Bianchi"
                          << "1"
                          << "" << need + QStringLiteral("la data della ricevuta.") << "txtData";
    QTest::newRow("total longer than the record keeps")
        << "Rossi"
        << "Bianchi"
        << "1"
        << "01/02/2026"
        << "Attenzione: il totale della ricevuta è troppo grande per essere salvato in "
           "archivio.\n\r\n\rPer poter salvare la scheda è necessario ridurre gli importi."
        << "txtImporto01";
    QTest::newRow("date that does not exist")
        << "Rossi"
        << "Bianchi"
        << "1"
        << "31/02/2024"
        << "Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda è "
           "necessario indicare una data valida nel formato gg/mm/anno."
        << "txtData";
}

void TestReceiptCard::saveChecks() {
    QFETCH(QString, landlord);
    QFETCH(QString, tenant);
    QFETCH(QString, number);
    QFETCH(QString, date);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    box("txtCognomeLoc01")->setText(landlord);
    box("txtCognomeCon01")->setText(tenant);
    box("txtNumRic")->setText(number);
    box("txtData")->setText(date);
    if (QByteArray(QTest::currentDataTag()).startsWith("total")) {
        box("txtImporto01")->setText(u"9999999,99"_s);
        box("txtImporto02")->setText(u"9999999,99"_s);
    }
    click("cmdSalva");
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->last().kind, MessageKind::Warning);
    QCOMPARE(dialogs_->last().text, message);
    QVERIFY(card_->box(focus)->hasFocus());
    QCOMPARE(ReadFile(archivePath()).size(), 0);
    QCOMPARE(position(), QString());
}

void TestReceiptCard::saveWritesTheDateWholeAndAsksOutsideTheYear_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // empty: the question was answered No
    QTest::addColumn<QString>("asked");   // the date the question names; empty: none
    QTest::newRow("day and month of one digit") << "5/3/2026"
                                                << "05/03/2026"
                                                << "";
    QTest::newRow("year of two digits") << "05/03/26"
                                        << "05/03/2026"
                                        << "";
    QTest::newRow("no year, blanks, a trailing slash") << " 5 / 3/ "
                                                       << "05/03/2026"
                                                       << "";
    QTest::newRow("another year, saved anyway") << "15/12/2025"
                                                << "15/12/2025"
                                                << "15/12/2025";
    QTest::newRow("another year in short, saved anyway") << "1/1/27"
                                                         << "01/01/2027"
                                                         << "01/01/2027";
    QTest::newRow("another year, not saved") << "15/12/2025"
                                             << ""
                                             << "15/12/2025";
}

// The summaries and charts read the date by position in dd/mm/yyyy and only in the archive's
// year: a short form is stored whole, and another year only when the user says so.
void TestReceiptCard::saveWritesTheDateWholeAndAsksOutsideTheYear() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(QString, asked);
    click("cmdNuovo");
    fillMinimal();
    box("txtData")->setText(typed);
    dialogs_->answers.enqueue(!written.isEmpty());
    click("cmdSalva");
    if (asked.isEmpty()) {
        QVERIFY(dialogs_->texts(MessageKind::Question).isEmpty());
    } else {
        QCOMPARE(dialogs_->texts(MessageKind::Question),
                 QStringList{u"Attenzione: la data della ricevuta ("_s + asked +
                             u") non appartiene all'anno 2026 dell'archivio aperto.\n\r\n\r"
                             u"Una ricevuta con questa data non viene conteggiata né nei "
                             u"riepiloghi né nei grafici statistici.\n\r\n\r"
                             u"Salvare comunque la scheda?"_s});
    }
    if (written.isEmpty()) {
        QCOMPARE(dialogs_->shown.size(), 1);
        QCOMPARE(ReadFile(archivePath()).size(), 0);
        QCOMPARE(position(), QString());
        QCOMPARE(box("txtData")->text(), typed);
        QVERIFY(box("txtData")->hasFocus());
        return;
    }
    QCOMPARE(dialogs_->texts(MessageKind::Information),
             QStringList{u"La scheda corrente è stata inserita in archivio."_s});
    QCOMPARE(box("txtData")->text(), written);
    QCOMPARE(ReadFile(archivePath()).mid(31, 11), char(written.size()) + written.toLatin1());
}

void TestReceiptCard::moves() {
    writeArchive({QStringLiteral("Uno"), QStringLiteral("Due"), QStringLiteral("Tre")});
    click("cmdAvanti"); // from a cleared card: the first receipt
    QCOMPARE(position(), QStringLiteral("1"));
    QCOMPARE(box("txtCognomeCon01")->text(), QStringLiteral("Uno"));
    click("cmdIndietro"); // on the first: nothing
    QCOMPARE(position(), QStringLiteral("1"));
    click("cmdAvanti");
    QCOMPARE(box("txtCognomeCon01")->text(), QStringLiteral("Due"));
    QVERIFY(card_->checkBox(u"chkSaldata")->isChecked());
    QCOMPARE(box("txtTotRicevuta")->text(), QStringLiteral("650,00"));
    click("cmdUltimo");
    QCOMPARE(position(), QStringLiteral("3"));
    QVERIFY(!card_->checkBox(u"chkSaldata")->isChecked());
    click("cmdAvanti"); // on the last: nothing
    QCOMPARE(position(), QStringLiteral("3"));
    click("cmdPrimo");
    QCOMPARE(box("txtCognomeCon01")->text(), QStringLiteral("Uno"));
    click("cmdNuovo");
    click("cmdIndietro"); // from a new card: the first receipt
    QCOMPARE(position(), QStringLiteral("1"));
    QVERIFY(dialogs_->shown.isEmpty());

    // An empty year: each move says so, and the file is created.
    card_->openYear(dir_->path(), QStringLiteral("2027"));
    card_->clearCard();
    for (const char* move : {"cmdPrimo", "cmdIndietro", "cmdAvanti", "cmdUltimo"}) {
        dialogs_->shown.clear();
        click(move);
        QCOMPARE(dialogs_->texts(MessageKind::Information), QStringList{kEmpty});
    }
    QCOMPARE(position(), QString()); // Next on an empty archive empties the position
    QVERIFY(QFile::exists(QDir(dir_->path()).filePath(QStringLiteral("2027.ric"))));
}

void TestReceiptCard::unusableArchive_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<MessageKind>("kind");
    QTest::newRow("new") << "cmdNuovo" << MessageKind::Error;
    QTest::newRow("next") << "cmdAvanti" << MessageKind::Error;
    QTest::newRow("previous") << "cmdIndietro" << MessageKind::Error;
    QTest::newRow("last") << "cmdUltimo" << MessageKind::Error;
    QTest::newRow("first") << "cmdPrimo" << MessageKind::Warning;
    QTest::newRow("save") << "cmdSalva" << MessageKind::Warning;
}

void TestReceiptCard::unusableArchive() {
    QFETCH(QString, command);
    QFETCH(MessageKind, kind);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("2026.ric"))); // a folder, not a file
    box("txtCognomeLoc01")->setText(QStringLiteral("Rossi"));
    box("txtCognomeCon01")->setText(QStringLiteral("Bianchi"));
    box("txtNumRic")->setText(QStringLiteral("7"));
    box("txtData")->setText(QStringLiteral("01/02/2026"));
    click(command.toLatin1().constData());
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->last().kind, kind);
    QCOMPARE(dialogs_->last().text, kAccess);
    // The card keeps what it showed.
    QCOMPARE(box("txtNumRic")->text(), QStringLiteral("7"));
    QCOMPARE(box("txtCognomeCon01")->text(), QStringLiteral("Bianchi"));
    QCOMPARE(position(), QString());
}

void TestReceiptCard::amountKeysAndNormalising_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole") << "txtImporto01"
                           << "450"
                           << "450,00";
    QTest::newRow("leading comma") << "txtImporto02"
                                   << ",5"
                                   << "0,50";
    QTest::newRow("trailing comma") << "txtImporto08"
                                    << "12,"
                                    << "12,00";
    QTest::newRow("one decimal") << "txtIstat"
                                 << "7,5"
                                 << "7,50";
    QTest::newRow("three decimals, not rounded") << "txtImporto03"
                                                 << "3,456"
                                                 << "3,456";
    QTest::newRow("not a number") << "txtImporto04"
                                  << "1-2"
                                  << "0,00";
    QTest::newRow("refund") << "txtImporto05"
                            << "-30,5"
                            << "-30,50";
    QTest::newRow("letters and dots dropped") << "txtImporto06"
                                              << "1a.2b"
                                              << "12,00";
    QTest::newRow("percentage") << "txtPercIstat"
                                << "1,5%"
                                << "1,50";
    QTest::newRow("blank stays empty") << "txtImporto07"
                                       << ""
                                       << "";
}

void TestReceiptCard::amountKeysAndNormalising() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    type(name.toLatin1().constData(), typed);
    box("txtNote")->setFocus(); // leaving the box
    QCOMPARE(card_->box(name)->text(), shown);
}

void TestReceiptCard::total_data() {
    QTest::addColumn<QStringList>("amounts"); // name, text, name, text, ...
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("withoutIstat");
    QTest::addColumn<QString>("cents");
    QTest::addColumn<QString>("words");
    QTest::newRow("rent, ISTAT and a line")
        << QStringList{u"txtImporto01"_s, u"650,00"_s,       u"txtIstat"_s,
                       u"9,75"_s,         u"txtImporto02"_s, u"120,00"_s}
        << "779,75"
        << "770,00"
        << "75"
        << "SETTECENTOSETTANTANOVE";
    QTest::newRow("all empty") << QStringList{} << "0,00"
                               << "0,00"
                               << "00"
                               << "ZERO";
    QTest::newRow("floating-point remainder gone")
        << QStringList{u"txtImporto03"_s, u"0,1"_s, u"txtImporto08"_s, u"0,2"_s} << "0,30"
        << "0,30"
        << "30"
        << "ZERO";
    QTest::newRow("refund lowers the total")
        << QStringList{u"txtImporto01"_s, u"100,00"_s, u"txtImporto05"_s, u"-130,50"_s} << "-30,50"
        << "-30,50"
        << "50"
        << "- TRENTA";
    QTest::newRow("between -1 and 0 has no sign in words")
        << QStringList{u"txtImporto04"_s, u"-0,40"_s} << "-0,40"
        << "-0,40"
        << "40"
        << "ZERO";
    QTest::newRow("beyond ten characters, shown whole")
        << QStringList{u"txtImporto01"_s, u"9999999,99"_s, u"txtImporto02"_s, u"9999999,99"_s}
        << "19999999,98"
        << "19999999,98"
        << "98"
        << "DICIANNOVEMILIONINOVECENTONOVANTANOVEMILANOVECENTONOVANTANOVE";
    QTest::newRow("half a cent rounds up")
        << QStringList{u"txtImporto01"_s, u"3,455"_s, u"txtImporto02"_s, u"1"_s} << "4,46"
        << "4,46"
        << "46"
        << "QUATTRO";
}

void TestReceiptCard::total() {
    QFETCH(QStringList, amounts);
    QFETCH(QString, total);
    QFETCH(QString, withoutIstat);
    QFETCH(QString, cents);
    QFETCH(QString, words);
    for (qsizetype i = 0; i + 1 < amounts.size(); i += 2)
        card_->box(amounts[i])->setText(amounts[i + 1]);
    click("cmdCalcola");
    QCOMPARE(box("txtTotRicevuta")->text(), total);
    QCOMPARE(card_->findChild<QLabel*>(QStringLiteral("txtTotImporti"))->text(), withoutIstat);
    QCOMPARE(box("txtCents")->text(), cents);
    QCOMPARE(box("txtImpLettere")->text(), words);
}

void TestReceiptCard::aKeyInAnAmountEmptiesTheResults() {
    box("txtImporto01")->setText(QStringLiteral("650,00"));
    box("txtIstat")->setText(QStringLiteral("9,75"));
    click("cmdCalcola");
    QCOMPARE(box("txtTotRicevuta")->text(), QStringLiteral("659,75"));
    type("txtImporto03", QStringLiteral("x")); // even a refused key
    QCOMPARE(box("txtTotRicevuta")->text(), QStringLiteral("0,00"));
    QCOMPARE(box("txtImpLettere")->text(), QString());
    QCOMPARE(box("txtCents")->text(), QString());
    QCOMPARE(box("txtIstat")->text(), QStringLiteral("9,75"));
    type("txtPercIstat", QStringLiteral("1")); // the percentage also empties the adjustment
    QCOMPARE(box("txtIstat")->text(), QString());

    // A text that is not a number (from an old receipt) gives "0,00" and leaves the rest.
    click("cmdCalcola");
    box("txtImpLettere")->setText(QStringLiteral("SEICENTOCINQUANTA"));
    box("txtImporto02")->setText(QStringLiteral("1.000"));
    click("cmdCalcola");
    QCOMPARE(box("txtTotRicevuta")->text(), QStringLiteral("0,00"));
    QCOMPARE(box("txtImpLettere")->text(), QStringLiteral("SEICENTOCINQUANTA"));
}

void TestReceiptCard::istatUpdate_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("istat");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("focus");
    const QString need =
        QStringLiteral("Attenzione: per effettuare l'aggiornamento ISTAT è necessario ");
    QTest::newRow("example") << "650,00"
                             << "1,5"
                             << "9,75"
                             << ""
                             << "";
    QTest::newRow("2.3 % of 1000") << "1000,00"
                                   << "2,3"
                                   << "23,00"
                                   << ""
                                   << "";
    QTest::newRow("rounded half up") << "333,33"
                                     << "1,5"
                                     << "5,00"
                                     << ""
                                     << "";
    QTest::newRow("no percentage, no amount: the percentage")
        << ""
        << " "
        << "" << need + QStringLiteral("inserire un valore in percentuale.") << "txtPercIstat";
    QTest::newRow("no amount") << ""
                               << "1,5"
                               << ""
                               << need + QStringLiteral(
                                             "specificare l'importo del canone di locazione.")
                               << "txtImporto01";
    QTest::newRow("not a number") << "6-5"
                                  << "1,5"
                                  << "0,00"
                                  << ""
                                  << "";
}

void TestReceiptCard::istatUpdate() {
    QFETCH(QString, amount);
    QFETCH(QString, percent);
    QFETCH(QString, istat);
    QFETCH(QString, warning);
    QFETCH(QString, focus);
    box("txtImporto01")->setText(amount);
    box("txtPercIstat")->setText(percent);
    box("txtTotRicevuta")->setText(QStringLiteral("1,00"));
    click("cmdIstat");
    QCOMPARE(box("txtIstat")->text(), istat);
    QCOMPARE(box("txtImporto01")->text(), amount);                   // the rent itself stays
    QCOMPARE(box("txtTotRicevuta")->text(), QStringLiteral("1,00")); // not recomputed
    if (warning.isEmpty()) {
        QVERIFY(dialogs_->shown.isEmpty());
        return;
    }
    QCOMPARE(dialogs_->texts(MessageKind::Warning), QStringList{warning});
    QVERIFY(card_->box(focus)->hasFocus());
}

void TestReceiptCard::numberingWindow() {
    WriteFile(iniPath(), "[Altro]\r\nChiave=1\r\n[Numerazione Ricevute]\r\nInizio=100\r\n");
    // Shown with the stored start; a blank box becomes 1, which is what is written.
    QString shownStart;
    const auto open = [this] { click("cmdNumerazione"); };
    QCOMPARE(RunModal(open,
                      [&](QWidget* window) {
                          QCOMPARE(window->windowTitle(),
                                   QStringLiteral("Impostazione inizio numerazione ricevute"));
                          auto* start = window->findChild<QLineEdit*>(QStringLiteral("txtInizio"));
                          shownStart = start->text();
                          QVERIFY(start->hasFocus());
                          QCOMPARE(start->maxLength(), 5);
                          start->clear();
                          QTest::keyClicks(start, QStringLiteral("a"));
                          QTest::keyClick(start, Qt::Key_Return); // on to "Applica e chiudi"
                          QCOMPARE(start->text(), QStringLiteral("1"));
                          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                      }),
             QStringLiteral("TfrmNumerazioneRic"));
    QCOMPARE(shownStart, QStringLiteral("100"));
    QCOMPARE(ReadFile(iniPath()),
             QByteArray("[Altro]\r\nChiave=1\r\n[Numerazione Ricevute]\r\nInizio=1\r\n"));

    // "Annulla" writes nothing.
    RunModal(open, [](QWidget* window) {
        auto* start = window->findChild<QLineEdit*>(QStringLiteral("txtInizio"));
        start->setText(QStringLiteral("250"));
        QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("btnAnnulla")),
                          Qt::LeftButton);
    });
    QVERIFY(ReadFile(iniPath()).contains("Inizio=1\r\n"));

    // A new start, then New uses it.
    RunModal(open, [](QWidget* window) {
        auto* start = window->findChild<QLineEdit*>(QStringLiteral("txtInizio"));
        start->setText(QStringLiteral("250"));
        QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("btnApplica")),
                          Qt::LeftButton);
    });
    click("cmdNuovo");
    QCOMPARE(box("txtNumRic")->text(), QStringLiteral("250"));
    QCOMPARE(card_->findChild<QLabel*>(QStringLiteral("lblInizio"))->text(), QStringLiteral("250"));
    QVERIFY(dialogs_->shown.isEmpty());
}

void TestReceiptCard::taxCodesAndIstatPage() {
    type("txtCodFiscLoc01", QStringLiteral(" rssmra"));
    QCOMPARE(box("txtCodFiscLoc01")->text(), QStringLiteral("RSSMRA"));

    const auto opened = [this](const char* button) {
        return RunModal([this, button] { click(button); }, [](QWidget* w) { w->close(); });
    };
    QCOMPARE(opened("btnCodFiscLoc01"), QStringLiteral("TfrmCodFisc"));
    box("txtCodFiscCon01")->setText(QStringLiteral("12345678901 "));
    QCOMPARE(opened("btnCodFiscCon01"), QStringLiteral("TfrmPartitaIva"));
    box("txtCodFiscCon01")->clear();
    QCOMPARE(opened("btnCodFiscCon01"), QStringLiteral("TfrmCodFisc"));

    QStringList targets;
    TMisc::setOpener([&](const QString& target) { targets << target; });
    click("webIstat");
    QCOMPARE(targets, QStringList{u"https://rivaluta.example/Rivaluta"_s});

    box("txtData")->clear();
    click("impOggi");
    QCOMPARE(box("txtData")->text(), QStringLiteral("14/03/2026"));
}

void TestReceiptCard::importTakesTheLeaseFromAProperty() {
    PropertyRecord property;
    property.setText(u"txtCognomeLoc01", u"Rossi"_s);
    property.setText(u"txtCognomeCon01", u"Verdi"_s);
    property.setText(u"txtImmobile", u"Casa al mare"_s);
    property.setText(u"txtPeriodicita", u"Rata canone di locazione mensile"_s);
    property.setText(u"txtCodContratto", u"TNU15T000123000AB"_s);
    QStringList tags;
    std::optional<PickedRecord> answer = PickedRecord{property.image(), 2};
    context_->findProperty = [&](QWidget*, const QString& tag) {
        tags << tag;
        return answer;
    };
    box("txtImporto01")->setText(u"10,00"_s);
    click("cmdImporta");
    QCOMPARE(tags, QStringList{u"ricevute"_s});
    QCOMPARE(box("txtCognomeLoc01")->text(), u"Rossi"_s);
    QCOMPARE(box("txtCognomeCon01")->text(), u"Verdi"_s);
    QCOMPARE(box("txtImmobile")->text(), u"Casa al mare"_s);
    QCOMPARE(card_->text(u"txtCausale01"), u"Rata canone di locazione mensile"_s);
    QCOMPARE(box("txtCodContratto")->text(), u"TNU15T000123000AB"_s);
    QCOMPARE(box("txtImporto01")->text(), u"10,00"_s); // no instalment in the property card

    property.setText(u"txtImpRata", u"350"_s);
    property.setText(u"txtCentRata", u"00"_s);
    answer = PickedRecord{property.image(), 2};
    click("cmdImporta");
    QCOMPARE(box("txtImporto01")->text(), u"350,00"_s);
}

QTEST_MAIN(TestReceiptCard)
#include "tst_receiptcard.moc"
