#include "common/clock.h"
#include "platform/launcher.h"
#include "receipts/receiptcard.h"
#include "receipts/receiptsend.h"
#include "receipts/stampduty.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"

#include "support/cardfixture.h"
#include "support/files.h"
#include "support/modalwindow.h"
#include "support/pdfwords.h"
#include "support/privileges.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {

const QString kDue = u"Documento soggetto a imposta di bollo in base alle normative vigenti."_s;
const QString kNonProfit = u"Esente da imposta di bollo ai sensi della Tabella B del DPR "
                           u"26/10/1972, n. 642, art. 27-bis."_s;
const QString kNotDue =
    u"Documento non soggetto a imposta di bollo: importo non superiore a 77,47 euro."_s;
const QString kVat = u"Operazione soggetta a IVA: esente da imposta di bollo ai sensi dell'art. 6 "
                     u"della Tabella B del DPR 26/10/1972, n. 642."_s;

struct Tenant {
    QString surname, name, taxCode, unit, email, periodicity;
    bool vat = false;
};

// Writes the property archive with one card per tenant.
void WriteProperties(const QString& folder, const QList<Tenant>& tenants) {
    QFile file(QDir(folder).filePath(PropertyLayout().fileName()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (const Tenant& t : tenants) {
        PropertyRecord record;
        record.setText(u"txtImmobile", t.unit);
        record.setText(u"txtCognomeCon01", t.surname);
        record.setText(u"txtNomeCon01", t.name);
        record.setText(u"txtCodFiscCon01", t.taxCode);
        record.setText(u"txtEmailCon01", t.email);
        record.setText(u"txtPeriodicita", t.periodicity);
        record.setYesNo(u"chkContrIva", t.vat);
        QCOMPARE(file.write(record.image()), qint64(record.image().size()));
    }
}

const Tenant kRossi{u"Rossi"_s,
                    u"Mario"_s,
                    u"RSSMRA70A01F205X"_s,
                    u"Appartamento in via Stelvio 12, Sondrio"_s,
                    u"mario.rossi@example.it"_s,
                    u"Rata canone di locazione mensile"_s};

// Writes the year's archive with receipts of (number, date, surname, name, tax code, unit).
void WriteReceipts(const QString& path, const QList<QStringList>& receipts) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (const QStringList& r : receipts) {
        ReceiptRecord record;
        record.setText(u"txtNumRic", r[0]);
        record.setText(u"txtData", r[1]);
        record.setText(u"txtCognomeLoc01", u"Bianchi"_s);
        record.setText(u"txtNomeLoc01", u"Luca"_s);
        record.setText(u"txtCognomeCon01", r[2]);
        record.setText(u"txtNomeCon01", r[3]);
        record.setText(u"txtCodFiscCon01", r[4]);
        record.setText(u"txtImmobile", r[5]);
        record.setText(u"txtCausale01", u"Canone"_s);
        record.setText(u"txtImporto01", u"650,00"_s);
        record.setText(u"txtTotRicevuta", u"650,00"_s);
        record.setText(u"txtImpLettere", u"SEICENTOCINQUANTA"_s);
        record.setText(u"txtCents", u"00"_s);
        record.setText(u"txtBollo", u"Bollo"_s);
        record.setYesNo(u"chkSaldata", true);
        QCOMPARE(file.write(record.image()), qint64(record.image().size()));
    }
}

} // namespace

class TestReceiptSend : public QObject, CardFixture<ReceiptCard> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void stampDutyProposal_data();
    void stampDutyProposal();
    void cardProposesStampDuty_data();
    void cardProposesStampDuty();
    void cardKeepsTheUsersStampDutyText();
    void pdfFromTheCard();
    void pdfFolderUnwritable();
    void nextFromThePrevious_data();
    void nextFromThePrevious();
    void mailToTheTenant();
    void mailWithoutAddressOrMailProgram();
    void mailArgumentsAndAddresses();
    void monthOfReceipts();
    void monthCancelled();

private:
    // Fills the card with Mario Rossi's receipt of march for amount.
    void fill(const QString& amount);
    QString bollo() const { return card_->comboBox(u"txtBollo")->currentText(); }

    QList<std::pair<QString, QStringList>> runs_;
    bool runnerStarts_ = true;
};

void TestReceiptSend::init() {
    Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    openCard({}, [this](ReceiptCard& card) { card.openYear(dir_->path(), u"2026"_s); });
    runs_.clear();
    runnerStarts_ = true;
    TMisc::setRunner([this](const QString& program, const QStringList& arguments) {
        runs_.append({program, arguments});
        return runnerStarts_;
    });
    TMisc::setOpener([](const QString&) {});
}

void TestReceiptSend::cleanup() {
    closeCard();
    Clock::reset();
    TMisc::setRunner({});
    TMisc::setOpener({});
}

void TestReceiptSend::fill(const QString& amount) {
    card_->newRecord();
    for (const auto& [name, text] : std::initializer_list<std::pair<const char*, QString>>{
             {"txtCognomeLoc01", u"Bianchi"_s},
             {"txtNomeLoc01", u"Luca"_s},
             {"txtCognomeCon01", kRossi.surname},
             {"txtNomeCon01", kRossi.name},
             {"txtCodFiscCon01", kRossi.taxCode},
             {"txtImmobile", kRossi.unit},
             {"txtCausale01", u"Canone di locazione"_s},
             {"txtImporto01", amount}})
        card_->setText(QString::fromLatin1(name), text);
}

void TestReceiptSend::stampDutyProposal_data() {
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<bool>("vat");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("duty"); // what the hint names as due, or "" when none is
    const QDate today(2026, 3, 5);
    QTest::newRow("above the threshold") << qint64(7748) << false << today << kDue << u"2,00"_s;
    QTest::newRow("at the threshold") << qint64(7747) << false << today << kNotDue << QString();
    QTest::newRow("a monthly rent") << qint64(65000) << false << today << kDue << u"2,00"_s;
    QTest::newRow("nothing") << qint64(0) << false << today << kNotDue << QString();
    QTest::newRow("a credit note") << qint64(-20000) << false << today << kNotDue << QString();
    QTest::newRow("lease subject to VAT") << qint64(65000) << true << today << kVat << QString();
    QTest::newRow("before 26 June 2013: 1,81")
        << qint64(50000) << false << QDate(2013, 6, 25) << kDue << u"1,81"_s;
    QTest::newRow("from 26 June 2013: 2,00")
        << qint64(50000) << false << QDate(2013, 6, 26) << kDue << u"2,00"_s;
}

// The proposal as a table of cases: the threshold is "above 77,47", the duty 2 euro since 26 June
// 2013, VAT excludes it, and the non-profit exemption of the list is never proposed.
void TestReceiptSend::stampDutyProposal() {
    QFETCH(qint64, cents);
    QFETCH(bool, vat);
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QFETCH(QString, duty);
    const StampDutyProposal proposal = ProposeStampDuty(cents, vat, date);
    QCOMPARE(proposal.text, text);
    QCOMPARE(proposal.due, !duty.isEmpty());
    QVERIFY(proposal.text != kNonProfit);
    QVERIFY(proposal.text.size() <= 120); // the box's capacity
    if (!duty.isEmpty()) {
        QVERIFY2(proposal.hint.contains(u"imposta di bollo di %1 euro"_s.arg(duty)),
                 qPrintable(proposal.hint));
        QVERIFY(proposal.hint.contains(u"virtuale"_s));
    } else {
        QVERIFY2(proposal.hint.contains(u"non è dovuta"_s) || proposal.hint.contains(u"esente"_s),
                 qPrintable(proposal.hint));
    }
}

void TestReceiptSend::cardProposesStampDuty_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("vat");
    QTest::addColumn<QString>("expected");
    QTest::newRow("650,00") << u"650,00"_s << false << kDue;
    QTest::newRow("77,47") << u"77,47"_s << false << kNotDue;
    QTest::newRow("650,00, lease with VAT") << u"650,00"_s << true << kVat;
}

// F9 works the total out and the box takes the proposal; the hint says why.
void TestReceiptSend::cardProposesStampDuty() {
    QFETCH(QString, amount);
    QFETCH(bool, vat);
    QFETCH(QString, expected);
    Tenant rossi = kRossi;
    rossi.vat = vat;
    WriteProperties(dir_->path(), {rossi});
    fill(amount);
    QTest::keyClick(card_.get(), Qt::Key_F9);
    QCOMPARE(bollo(), expected);
    QVERIFY(!card_->panInfo()->text().isEmpty());
    // Lowering the total below the threshold moves the proposal with it.
    if (expected == kDue) {
        card_->setText(u"txtImporto01", u"50,00"_s);
        card_->computeTotal();
        QCOMPARE(bollo(), kNotDue);
        QVERIFY(card_->panInfo()->text().contains(u"non è dovuta"_s));
    }
}

// A text typed, picked from the list or stored with a receipt is never replaced.
void TestReceiptSend::cardKeepsTheUsersStampDutyText() {
    fill(u"650,00"_s);
    card_->comboBox(u"txtBollo")->setEditText(u"Imposta di bollo assolta in modo virtuale."_s);
    card_->computeTotal();
    QCOMPARE(bollo(), u"Imposta di bollo assolta in modo virtuale."_s);

    fill(u"50,00"_s);
    QComboBox* combo = card_->comboBox(u"txtBollo");
    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1); // as when picked with the mouse
    card_->computeTotal();
    QCOMPARE(bollo(), kNonProfit);

    fill(u"650,00"_s);
    card_->computeTotal();
    QCOMPARE(bollo(), kDue);
    card_->save();
    // Read back from the archive, the text it was issued with may have been anyone's: kept.
    card_->moveFirst();
    card_->setText(u"txtImporto01", u"50,00"_s);
    card_->computeTotal();
    QCOMPARE(card_->text(u"txtTotRicevuta"), u"50,00"_s);
    QCOMPARE(bollo(), kDue);
}

// "PDF" on the card: the folder asked once, in the program folder's "Ricevute PDF" by default,
// then remembered; the file named after the receipt and holding it; an existing file kept
// unless the user says to replace it.
void TestReceiptSend::pdfFromTheCard() {
    fill(u"750,00"_s);
    card_->setText(u"txtNumRic", u"12"_s);
    card_->setText(u"txtData", u"05/03/2026"_s);
    const QString chosen = path(u"Ricevute 2026"_s);
    QVERIFY(QDir().mkpath(chosen));
    dialogs_->folders.enqueue(chosen);
    dialogs_->answers.enqueue(false); // do not open the file
    QTest::keySequence(card_.get(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    QCOMPARE(dialogs_->fileFolders, QStringList{DefaultReceiptPdfFolder(*context_)});
    QVERIFY(QFileInfo(DefaultReceiptPdfFolder(*context_)).isDir());
    const QString file = QDir(chosen).filePath(u"Ricevuta 12-2026 Rossi Mario.pdf"_s);
    QVERIFY(QFile::exists(file));
    QVERIFY(dialogs_->texts().last().contains(QDir::toNativeSeparators(file)));
    const PdfText pdf = ReadPdfWords(file);
    QVERIFY2(pdf.ok, qPrintable(pdf.error));
    const QString words = pdf.allWords().join(u' ');
    for (const QString& expected :
         {u"Ricevuta d'affitto n. 12"_s, u"Rossi Mario"_s, u"750,00"_s, u"SETTECENTOCINQUANTA/00"_s,
          u"05/03/2026"_s, u"Appartamento in via Stelvio 12"_s, kDue})
        QVERIFY2(words.contains(expected), qPrintable(expected));
    QCOMPARE(StoredReceiptPdfFolder(*context_), chosen);

    // Again: no folder dialog; the file is there, and "No" keeps it as it was.
    const QByteArray before = ReadFile(file);
    card_->setText(u"txtNote", u"Seconda stesura"_s);
    dialogs_->answers.enqueue(false);
    click("cmdPDF");
    QCOMPARE(dialogs_->fileFolders.size(), 1);
    QVERIFY(dialogs_->last().text.contains(u"esiste già"_s));
    QCOMPARE(ReadFile(file), before);
    // "Sì" replaces it.
    dialogs_->answers.enqueue(true);
    dialogs_->answers.enqueue(false);
    click("cmdPDF");
    QVERIFY(ReadPdfWords(file).allWords().join(u' ').contains(u"Seconda stesura"_s));

    // The print window writes the format chosen there.
    const QString small = QDir(chosen).filePath(u"Ricevuta 12-2026 Rossi Mario.pdf"_s);
    dialogs_->answers.enqueue(true);
    dialogs_->answers.enqueue(false);
    const QString window =
        RunModal([this] { click("cmdStampa"); },
                 [](QWidget* w) {
                     QTest::mouseClick(w->findChild<QWidget*>(u"optDue"_s), Qt::LeftButton);
                     QTest::mouseClick(w->findChild<QWidget*>(u"btnPDF"_s), Qt::LeftButton);
                 });
    QCOMPARE(window, u"frmStampaRic"_s);
    const PdfText two = ReadPdfWords(small);
    QCOMPARE(two.pages.size(), 1);
    QVERIFY(two.pages[0].width() > two.pages[0].height()); // landscape: two copies
    QCOMPARE(two.allWords().join(u' ').count(u"Seconda stesura"_s), 2);
}

// A folder that takes no file: the reason, the place, and nothing left behind.
void TestReceiptSend::pdfFolderUnwritable() {
    fill(u"750,00"_s);
    const QString chosen = path(u"sola lettura"_s);
    QVERIFY(QDir().mkpath(chosen));
    dialogs_->folders.enqueue(chosen);
    QVERIFY(QFile::setPermissions(chosen, QFile::ReadOwner | QFile::ExeOwner));
    {
        WithoutPermissionOverrides asUser;
        click("cmdPDF");
    }
    QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(dialogs_->last().kind, MessageKind::Error);
    QVERIFY2(dialogs_->last().text.contains(u"non consente di scrivere"_s),
             qPrintable(dialogs_->last().text));
    QVERIFY(QDir(chosen).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestReceiptSend::nextFromThePrevious_data() {
    QTest::addColumn<QString>("periodicity");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("next");
    QTest::newRow("monthly") << u"Rata canone di locazione mensile"_s << u"05/03/2026"_s
                             << u"05/04/2026"_s;
    QTest::newRow("quarterly") << u"Rata canone di locazione trimestrale"_s << u"05/03/2026"_s
                               << u"05/06/2026"_s;
    QTest::newRow("end of january, monthly")
        << u"Rata canone di locazione mensile"_s << u"31/01/2026"_s << u"28/02/2026"_s;
    QTest::newRow("no property card") << QString() << u"05/03/2026"_s << u"05/04/2026"_s;
}

// Twelve monthly receipts in two keys each: Ctrl+D, then Ctrl+S.
void TestReceiptSend::nextFromThePrevious() {
    QFETCH(QString, periodicity);
    QFETCH(QString, date);
    QFETCH(QString, next);
    if (!periodicity.isEmpty()) {
        Tenant rossi = kRossi;
        rossi.periodicity = periodicity;
        WriteProperties(dir_->path(), {rossi});
    }
    fill(u"650,00"_s);
    card_->setText(u"txtData", date);
    card_->setText(u"txtPercIstat", u"1,50"_s);
    card_->applyIstatUpdate();
    card_->setText(u"txtCausale02", u"Spese condominiali"_s);
    card_->setText(u"txtImporto02", u"40,00"_s);
    card_->comboBox(u"txtBollo")->setEditText(u"Bollo assolto in modo virtuale."_s);
    card_->checkBox(u"chkSaldata")->setChecked(true);
    card_->save();
    QCOMPARE(position(), u"1"_s);
    const QHash<QString, QString> first = card_->cardTexts();

    QTest::keySequence(card_.get(), QKeySequence(Qt::CTRL | Qt::Key_D));
    QCOMPARE(position(), QString()); // not saved yet
    QCOMPARE(card_->text(u"txtNumRic"), u"2"_s);
    QCOMPARE(card_->text(u"txtData"), next);
    QCOMPARE(card_->text(u"chkSaldata"), u"No"_s);
    const QHash<QString, QString> second = card_->cardTexts();
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        if (it.key() != u"txtNumRic" && it.key() != u"txtData" && it.key() != u"chkSaldata")
            QVERIFY2(second.value(it.key()) == it.value(), qPrintable(it.key()));
    }
    QCOMPARE(card_->text(u"txtIstat"), u"9,75"_s);
    QCOMPARE(card_->text(u"txtTotRicevuta"), u"699,75"_s);
    QTest::keySequence(card_.get(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(position(), u"2"_s);
    QCOMPARE(dialogs_->last().text, u"La scheda corrente è stata inserita in archivio."_s);
}

// "Invia al conduttore": the PDF written, the address from the tenant's card, and xdg-email
// called with its arguments as it expects them, one by one.
void TestReceiptSend::mailToTheTenant() {
    WriteProperties(
        dir_->path(),
        {kRossi,
         {u"Verdi"_s, u"Anna"_s, u"VRDNNA80A41F205X"_s, u"Box"_s, u"anna@example.it"_s, {}}});
    fill(u"650,00"_s);
    card_->setText(u"txtNumRic", u"3"_s);
    card_->setText(u"txtData", u"05/03/2026"_s);
    dialogs_->folders.enqueue(path(u"pdf"_s));
    QString address;
    const QString window =
        RunModal([this] { click("cmdInvia"); },
                 [&address](QWidget* w) {
                     address = w->findChild<QLineEdit*>(u"txtIndirizzo"_s)->text();
                     QVERIFY(!w->findChild<QLabel*>(u"lblAvviso"_s)->isVisible());
                     QTest::mouseClick(w->findChild<QPushButton*>(u"btnInvia"_s), Qt::LeftButton);
                 });
    QCOMPARE(window, u"frmInviaRicevuta"_s);
    QCOMPARE(address, kRossi.email);
    const QString pdf = QDir(path(u"pdf"_s)).filePath(u"Ricevuta 3-2026 Rossi Mario.pdf"_s);
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(runs_.size(), 1);
    QCOMPARE(runs_[0].first, u"xdg-email"_s);
    const QStringList expected{
        u"--utf8"_s,
        u"--subject"_s,
        u"Ricevuta d'affitto n. 3 del 05/03/2026"_s,
        u"--body"_s,
        u"Gentile Mario Rossi,\n\nin allegato trova la ricevuta d'affitto n. 3 del 05/03/2026 "
        u"relativa a: Appartamento in via Stelvio 12, Sondrio, in formato PDF.\n\nCordiali "
        u"saluti,\nLuca Bianchi"_s,
        u"--attach"_s,
        pdf,
        kRossi.email};
    QCOMPARE(runs_[0].second, expected);
}

// No card with the tenant's address: the window says so, takes another one typed, refuses a
// malformed one; no mail program: the user is told where the PDF is.
void TestReceiptSend::mailWithoutAddressOrMailProgram() {
    WriteProperties(dir_->path(), {kRossi, kRossi}); // two cards...
    {
        Tenant other = kRossi;
        other.email = u"m.rossi@example.org"_s; // ...that disagree
        other.unit = u"Garage"_s;
        WriteProperties(dir_->path(), {kRossi, other});
    }
    fill(u"650,00"_s);
    card_->setText(u"txtImmobile", u"Cantina"_s); // neither card's unit: no guess
    dialogs_->folders.enqueue(path(u"pdf"_s));
    runnerStarts_ = false;
    QString notice;
    RunModal([this] { click("cmdInvia"); },
             [&](QWidget* w) {
                 notice = w->findChild<QLabel*>(u"lblAvviso"_s)->text();
                 auto* edit = w->findChild<QLineEdit*>(u"txtIndirizzo"_s);
                 QCOMPARE(edit->text(), QString());
                 auto* send = w->findChild<QPushButton*>(u"btnInvia"_s);
                 edit->setText(u"-x@example.it"_s); // an option, not an address
                 QTest::mouseClick(send, Qt::LeftButton);
                 QVERIFY(w->isVisible());
                 QVERIFY(dialogs_->last().text.contains(u"indirizzo e-mail valido"_s));
                 edit->setText(u"inquilino@example.it"_s);
                 QTest::mouseClick(send, Qt::LeftButton);
                 QVERIFY(w->isVisible()); // no mail program: the window stays
             });
    QVERIFY2(notice.contains(u"indirizzi e-mail diversi"_s), qPrintable(notice));
    QCOMPARE(runs_.size(), 1);
    QCOMPARE(runs_[0].second.last(), u"inquilino@example.it"_s);
    const QString pdf = QDir(path(u"pdf"_s)).filePath(u"Ricevuta 1-2026 Rossi Mario.pdf"_s);
    QCOMPARE(dialogs_->last().kind, MessageKind::Warning);
    QVERIFY(dialogs_->last().text.contains(u"programma di posta elettronica"_s));
    QVERIFY(dialogs_->last().text.contains(QDir::toNativeSeparators(pdf)));
}

void TestReceiptSend::mailArgumentsAndAddresses() {
    for (const QString& good : {u"mario.rossi@example.it"_s, u"a+b@mail.example.co.uk"_s})
        QVERIFY2(IsMailAddress(good), qPrintable(good));
    for (const QString& bad : {QString(), u"mario"_s, u"-mario@example.it"_s,
                               u"mario @example.it"_s, u"a@b@example.it"_s, u"mario@example"_s,
                               u"a@example.it,b@example.it"_s, u"--attach@example.it"_s})
        QVERIFY2(!IsMailAddress(bad), qPrintable(bad));
    // Every file attached; texts with quotes, blanks and shell characters pass as they are.
    const QStringList args =
        ReceiptMailArguments(u"a@example.it"_s, u"Oggetto; $(rm -rf /)"_s, u"Riga 1\n\"Riga 2\""_s,
                             {u"/tmp/a b.pdf"_s, u"/tmp/c'd.pdf"_s});
    QCOMPARE(args, (QStringList{u"--utf8"_s, u"--subject"_s, u"Oggetto; $(rm -rf /)"_s, u"--body"_s,
                                u"Riga 1\n\"Riga 2\""_s, u"--attach"_s, u"/tmp/a b.pdf"_s,
                                u"--attach"_s, u"/tmp/c'd.pdf"_s, u"a@example.it"_s}));
}

// "Ricevute del mese": the month's receipts (of every unit) as PDF files, then one message per
// tenant with all of theirs attached; a tenant without a known address is named, not guessed.
void TestReceiptSend::monthOfReceipts() {
    const Tenant garage{kRossi.surname, kRossi.name, kRossi.taxCode, u"Garage"_s, kRossi.email, {}};
    WriteProperties(dir_->path(), {kRossi, garage});
    WriteReceipts(card_->archivePath(),
                  {{u"1"_s, u"05/03/2026"_s, u"Rossi"_s, u"Mario"_s, kRossi.taxCode, kRossi.unit},
                   {u"2"_s, u"05/03/2026"_s, u"Verdi"_s, u"Anna"_s, QString(), u"Box"_s},
                   {u"3"_s, u"06/03/2026"_s, u"Rossi"_s, u"Mario"_s, kRossi.taxCode, u"Garage"_s},
                   {u"4"_s, u"05/04/2026"_s, u"Rossi"_s, u"Mario"_s, kRossi.taxCode, kRossi.unit}});
    const QString folder = path(u"pdf"_s);
    dialogs_->folders.enqueue(folder);
    QStringList units;
    const QString window = RunModal(
        [this] { QTest::keySequence(card_.get(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)); },
        [&](QWidget* w) {
            auto* months = w->findChild<QComboBox*>(u"cmbMese"_s);
            QCOMPARE(months->currentText(), u"Marzo"_s); // today's month
            auto* unitBox = w->findChild<QComboBox*>(u"cmbImmobile"_s);
            for (int i = 0; i < unitBox->count(); ++i)
                units << unitBox->itemText(i);
            w->findChild<QCheckBox*>(u"chkInvia"_s)->setChecked(true);
            QTest::mouseClick(w->findChild<QPushButton*>(u"btnCrea"_s), Qt::LeftButton);
            QCOMPARE(w->findChild<QProgressBar*>(u"prgAvanzamento"_s)->value(), 3);
        });
    QCOMPARE(window, u"frmRicevuteMese"_s);
    QCOMPARE(units, (QStringList{u"Tutti gli immobili"_s, kRossi.unit, u"Box"_s, u"Garage"_s}));
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files,
             (QStringList{u"Ricevuta 1-2026 Rossi Mario.pdf"_s, u"Ricevuta 2-2026 Verdi Anna.pdf"_s,
                          u"Ricevuta 3-2026 Rossi Mario.pdf"_s}));
    QVERIFY(ReadPdfWords(QDir(folder).filePath(files[1]))
                .allWords()
                .join(u' ')
                .contains(u"SEICENTOCINQUANTA/00"_s));
    QCOMPARE(runs_.size(), 1);
    const QStringList& args = runs_[0].second;
    QCOMPARE(args.count(u"--attach"_s), 2);
    QCOMPARE(args.last(), kRossi.email);
    QVERIFY(args.contains(QDir(folder).filePath(files[0])));
    QVERIFY(args.contains(QDir(folder).filePath(files[2])));
    const QStringList texts = dialogs_->texts();
    QVERIFY2(texts.size() >= 2 && texts[texts.size() - 2].startsWith(u"File PDF creati: 3 di 3"_s),
             qPrintable(texts.join(u" | "_s)));
    QVERIFY(texts.last().contains(u"preparati: 1"_s));
    QVERIFY(texts.last().contains(u"Verdi Anna: Nessuna scheda"_s));
}

// Annulla while the files are being written stops before the next one.
void TestReceiptSend::monthCancelled() {
    WriteReceipts(card_->archivePath(),
                  {{u"1"_s, u"05/03/2026"_s, u"Rossi"_s, u"Mario"_s, QString(), QString()},
                   {u"2"_s, u"05/03/2026"_s, u"Verdi"_s, u"Anna"_s, QString(), QString()}});
    const QString folder = path(u"pdf"_s);
    dialogs_->folders.enqueue(folder);
    RunModal([this] { click("cmdRicMese"); },
             [&](QWidget* w) {
                 auto* cancel = w->findChild<QPushButton*>(u"btnAnnulla"_s);
                 QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
                 QTest::mouseClick(w->findChild<QPushButton*>(u"btnCrea"_s), Qt::LeftButton);
                 QVERIFY(w->isVisible()); // Annulla stopped the run, not the window
                 QCOMPARE(w->findChild<QLabel*>(u"lblStato"_s)->text(), u"Operazione annullata."_s);
             });
    QVERIFY(dialogs_->last().text.startsWith(u"Operazione annullata."_s));
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 0);
    QVERIFY(runs_.isEmpty());
}

QTEST_MAIN(TestReceiptSend)
#include "tst_receiptsend.moc"
