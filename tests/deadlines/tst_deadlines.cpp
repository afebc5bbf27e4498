// The deadlines of the archive: the scan over real archive files, the window, its spreadsheet and
// calendar exports (the calendar read back by python3-icalendar), the F24 ELIDE card prepared from
// a registration-tax row through the shell, the start screen's line and the property card's
// warning on the contract code.
#include "app/accesspassword.h"
#include "app/shell.h"
#include "app/startscreen.h"
#include "common/clock.h"
#include "deadlines/calendarexport.h"
#include "deadlines/deadlineswindow.h"
#include "f24/f24card.h"
#include "lease/latepayment.h"
#include "lease/registrationtax.h"
#include "platform/linklabel.h"
#include "properties/propertycard.h"
#include "storage/f24record.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"
#include "support/cardfixture.h"
#include "support/modalwindow.h"
#include "support/pdfwords.h"
#include "support/scripteddialogs.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tavoredo;
using namespace Qt::StringLiterals;
using lease::DeadlineItem;
using lease::DeadlineKind;

namespace {

using Fields = std::initializer_list<std::pair<QString, QString>>;

QByteArray Card(Fields fields) {
    PropertyRecord card;
    for (const auto& [name, text] : fields) {
        if (name.startsWith(u"chk"))
            card.setYesNo(name, text == u"Sì");
        else
            card.setText(name, text);
    }
    return card.image();
}

// Today is Monday 10 March 2025 throughout.
const QDate kToday(2025, 3, 10);

// The cards of the archive, in their order (positions 1 to 6).
void WriteArchive(const QString& folder) {
    RecordFile cards(folder, PropertyLayout().fileName(), PropertyLayout().size());
    // 1: 4+4 from 1/3/2023, its second year paid with an F24 ELIDE card; the third falls due on
    // 31/3/2025 (30 days from 1/3).
    cards.append(Card({{u"txtImmobile"_s, u"Via Roma 1"_s},
                       {u"txtCognomeCon01"_s, u"Bianchi"_s},
                       {u"txtNomeCon01"_s, u"Anna"_s},
                       {u"txtDurataDAL"_s, u"1/3/2023"_s},
                       {u"txtDurataCon"_s, u"4+4"_s},
                       {u"txtImpCanone"_s, u"12000"_s},
                       {u"txtTipoContratto"_s, u"L1"_s},
                       {u"txtCategoria01"_s, u"A/2"_s},
                       {u"txtDataStipula"_s, u"15/02/2023"_s},
                       {u"txtDataReg"_s, u"20/02/2023"_s},
                       {u"txtCodContratto"_s, u"ZXR23T001234000AB"_s}}));
    // 2: 3+2 under the flat-rate tax, first term ending 31/3/2025: no tax, no ISTAT update.
    cards.append(Card({{u"txtImmobile"_s, u"Via Verdi 2"_s},
                       {u"txtCognomeCon01"_s, u"Neri"_s},
                       {u"txtDurataDAL"_s, u"01-04-2022"_s},
                       {u"txtDurataCon"_s, u"3+2"_s},
                       {u"txtImpCanone"_s, u"9000"_s},
                       {u"txtCategoria01"_s, u"A/3"_s},
                       {u"chkCedSi01"_s, u"Sì"_s}}));
    // 3: a rent that is not a number: the ISTAT row shows it missing, the tax is missing data.
    cards.append(Card({{u"txtImmobile"_s, u"Corso Italia 3"_s},
                       {u"txtCognomeCon01"_s, u"Gialli"_s},
                       {u"txtDurataDAL"_s, u"15.04.2020"_s},
                       {u"txtDurataCon"_s, u"4+4"_s},
                       {u"txtImpCanone"_s, u"mille"_s},
                       {u"txtCategoria01"_s, u"A/2"_s}}));
    // 4: a start without its day.
    cards.append(Card({{u"txtImmobile"_s, u"Piazza Duomo 4"_s},
                       {u"txtCognomeCon01"_s, u"Rossi"_s},
                       {u"txtDurataDAL"_s, u"marzo 2024"_s},
                       {u"txtDurataCon"_s, u"4+4"_s},
                       {u"txtImpCanone"_s, u"7200"_s}}));
    // 5: a property not let: nothing.
    cards.append(Card({{u"txtImmobile"_s, u"Box Via Po"_s}}));
    // 6: 4+4 from 1/1/2024, its second year (due 31/1/2025) never paid.
    cards.append(Card({{u"txtImmobile"_s, u"Via Po 6"_s},
                       {u"txtCognomeLoc01"_s, u"Verdi"_s},
                       {u"txtNomeLoc01"_s, u"Mario"_s},
                       {u"txtCodFiscLoc01"_s, u"VRDMRA60A01H501X"_s},
                       {u"txtCognomeCon01"_s, u"Russo"_s},
                       {u"txtCodFiscCon01"_s, u"RSSLCU80A01F205X"_s},
                       {u"txtDurataDAL"_s, u"1/1/2024"_s},
                       {u"txtDurataCon"_s, u"4+4"_s},
                       {u"txtImpCanone"_s, u"6000"_s},
                       {u"txtCategoria01"_s, u"A/2"_s},
                       {u"txtDataReg"_s, u"10/01/2024"_s},
                       {u"txtCodContratto"_s, u"ZXR24T000777000CD"_s}}));

    RecordFile f24(folder, F24Layout().fileName(), F24Layout().size());
    F24Record paid;
    paid.setText(F24Field("txtElementi01").index(), u"ZXR23T001234000AB"_s);
    paid.setText(F24Field("txtCodice01").index(), u"1501"_s);
    paid.setText(F24Field("txtAnnoRif01").index(), u"2024"_s);
    f24.append(paid.image());

    RecordFile receipts(folder, u"2025.ric"_s, ReceiptLayout().size());
    for (const auto& [number, paidFlag, date, total] :
         {std::tuple{u"1"_s, u"No"_s, u"05/02/2025"_s, u"650,00"_s},
          std::tuple{u"2"_s, u"Sì"_s, u"05/02/2025"_s, u"650,00"_s},
          std::tuple{u"3"_s, u"No"_s, u"05/03/2025"_s, u"seicento"_s}}) {
        ReceiptRecord receipt;
        receipt.setText(ReceiptField("txtNumRic").index(), number);
        receipt.setText(ReceiptField("chkSaldata").index(), paidFlag);
        receipt.setText(ReceiptField("txtData").index(), date);
        receipt.setText(ReceiptField("txtImmobile").index(), u"Via Roma 1"_s);
        receipt.setText(ReceiptField("txtCognomeCon01").index(), u"Bianchi"_s);
        receipt.setText(ReceiptField("txtTotRicevuta").index(), total);
        receipts.append(receipt.image());
    }
}

QString Row(const DeadlineItem& item) {
    return u"%1|%2|%3|%4|%5"_s.arg(
        item.date.isValid() ? lease::DayText(item.date) : u"-"_s, item.title, item.property,
        item.amount ? lease::CentsText(*item.amount) : (item.amountMissing ? u"mancante"_s : u""_s),
        item.overdue ? u"scaduta"_s : u""_s);
}

} // namespace

class TestDeadlines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void scanListsEveryKindInDateOrder();
    void amountTexts_data();
    void amountTexts();
    void windowFiltersAndPicksACard();
    void windowExportsSpreadsheetAndCalendar();
    void f24PreparedFromAnOverdueRowThroughTheShell();
    void startScreenLineOpensTheWindow();
    void propertyCardWarnsOfTheContractCode();

private:
    AppContext context() const {
        return {dir_->path(), {}, [] {}, {}, {}};
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

void TestDeadlines::init() {
    Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
    dir_ = std::make_unique<QTemporaryDir>();
    dialogs_ = std::make_unique<ScriptedDialogs>();
    WriteArchive(dir_->path());
}

void TestDeadlines::cleanup() {
    dialogs_.reset();
    dir_.reset();
    Clock::reset();
}

// The default period: the next 90 days and what is overdue.
void TestDeadlines::scanListsEveryKindInDateOrder() {
    const lease::DeadlinePeriod period{kToday, kToday, kToday.addDays(90), true};
    QStringList rows;
    for (const DeadlineItem& item : lease::ScanDeadlines(dir_->path(), period))
        rows << Row(item);
    const QStringList expected = {
        // Card 6's second year: 2 % of 6000, due 31/1/2025, no F24 ELIDE line for it.
        u"31/01/2025|imposta di registro annualità 2|Via Po 6|120,00|scaduta"_s,
        u"05/02/2025|ricevuta n. 1 non pagata|Via Roma 1|650,00|scaduta"_s,
        u"05/03/2025|ricevuta n. 3 non pagata|Via Roma 1|mancante|scaduta"_s,
        u"31/03/2025|imposta di registro annualità 3|Via Roma 1|240,00|"_s,
        // 3+2 from 1/4/2022: the first term ends on 31/3/2025 and renews by law.
        u"31/03/2025|fine locazione (rinnovo)|Via Verdi 2||"_s,
        u"15/04/2025|aggiornamento ISTAT (6° anno)|Corso Italia 3|mancante|"_s,
        u"-|dati mancanti|Corso Italia 3||"_s,
        u"-|dati mancanti|Piazza Duomo 4||"_s,
    };
    QCOMPARE(rows, expected);

    // Without the overdue ones, only the period's.
    const lease::DeadlinePeriod only{kToday, kToday, kToday.addDays(90), false};
    for (const DeadlineItem& item : lease::ScanDeadlines(dir_->path(), only))
        QVERIFY2(!item.overdue, qPrintable(Row(item)));

    // What is missing is named.
    const QList<DeadlineItem> items = lease::ScanDeadlines(dir_->path(), period);
    QVERIFY2(items.at(6).detail.startsWith(u"canone annuo"_s), qPrintable(items.at(6).detail));
    QVERIFY2(items.at(7).detail.contains(u"giorno di inizio"), qPrintable(items.at(7).detail));
    // UIDs are unique.
    QSet<QString> uids;
    for (const DeadlineItem& item : items)
        uids.insert(item.uid);
    QCOMPARE(uids.size(), items.size());
}

void TestDeadlines::amountTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cents"); // -1: not a number
    QTest::newRow("whole") << u"650"_s << qint64(65000);
    QTest::newRow("cents") << u"650,05"_s << qint64(65005);
    QTest::newRow("tenths") << u"12,5"_s << qint64(1250);
    QTest::newRow("thousands") << u"1.234,56"_s << qint64(123456);
    QTest::newRow("negative") << u"-3,07"_s << qint64(-307);
    QTest::newRow("blank") << u" "_s << qint64(-1);
    QTest::newRow("words") << u"seicento"_s << qint64(-1);
    QTest::newRow("bad group") << u"12.34"_s << qint64(-1);
    QTest::newRow("three decimals") << u"1,234"_s << qint64(-1);
}

void TestDeadlines::amountTexts() {
    QFETCH(QString, text);
    QFETCH(qint64, cents);
    const std::optional<lease::Cents> read = lease::AmountTextCents(text);
    QCOMPARE(read.value_or(-1), cents);
}

void TestDeadlines::windowFiltersAndPicksACard() {
    const AppContext ctx = context();
    DeadlinesWindow window(ctx);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.shownItems().size(), 8);
    auto* kind = window.findChild<QComboBox*>(u"cboTipo"_s);
    kind->setCurrentIndex(kind->findText(u"Dati mancanti"_s));
    QCOMPARE(window.shownItems().size(), 2);
    kind->setCurrentIndex(0);
    auto* find = window.findChild<QLineEdit*>(u"txtFiltro"_s);
    QTest::keyClicks(find, u"verdi"_s);
    QCOMPARE(window.shownItems().size(), 1);
    QCOMPARE(window.shownItems().at(0).property, u"Via Verdi 2"_s);

    // A period typed in: only the days of March, nothing overdue.
    find->clear();
    window.findChild<QCheckBox*>(u"chkScadute"_s)->setChecked(false);
    auto* to = window.findChild<QLineEdit*>(u"txtAl"_s);
    to->setText(u"20/03/2025"_s);
    QTest::keyClick(to, Qt::Key_Return);
    QCOMPARE(window.shownItems().size(), 2); // the two "dati mancanti"
    to->setText(u"20/13/2025"_s);
    QTest::keyClick(to, Qt::Key_F5);
    QCOMPARE(dialogs_->texts(MessageKind::Warning).size(), 1);
    to->setText(u"30/04/2025"_s);
    QTest::keyClick(to, Qt::Key_F5);
    QCOMPARE(window.shownItems().size(), 5);

    // F24 ELIDE from a row that is no tax says so; a double click picks the row's card.
    QAbstractItemView* list = window.list();
    list->setCurrentIndex(list->model()->index(1, 0)); // fine locazione, Via Verdi 2
    QTest::keyClick(list, Qt::Key_F6);
    QCOMPARE(dialogs_->texts(MessageKind::Plain).size(), 1);
    QVERIFY(window.isVisible());
    const QRect cell = list->visualRect(list->model()->index(1, 2));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(!window.isVisible());
    QVERIFY(window.pick());
    QCOMPARE(window.pick()->action, DeadlinePick::Action::OpenCard);
    QCOMPARE(window.pick()->position, 2);
    QCOMPARE(PropertyRecord(window.pick()->image).text(PropertyField("txtImmobile").index()),
             u"Via Verdi 2"_s);
}

void TestDeadlines::windowExportsSpreadsheetAndCalendar() {
    const AppContext ctx = context();
    DeadlinesWindow window(ctx);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The spreadsheet: asked first, then whether to open it (no).
    dialogs_->answers << true << false;
    QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
    QFile sheet(dir_->filePath(u"Scadenze.xls"_s));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    const QByteArray html = sheet.readAll();
    // Amounts as numbers, as the other exports; a missing amount is an empty cell, never 0.
    QVERIFY(html.contains("<td sdnum=\"1040;1040;#.##0,00\" style=\"text-align: right;\">120,00"));
    QVERIFY(!html.contains(">0,00<"));

    // The printed list, to a PDF read back with pdftotext: the title and a row of each kind.
    dialogs_->printFile = dir_->filePath(u"Scadenze.pdf"_s);
    dialogs_->acceptPrint = true;
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    const PdfText printed = ReadPdfWords(dialogs_->printFile);
    QVERIFY2(printed.ok, qPrintable(printed.error));
    const QString words = printed.wordsOn(0).join(u' ');
    for (const QString& expected :
         {u"Scadenzario dal 10/03/2025 al 08/06/2025"_s, u"Via Po 6"_s, u"120,00"_s, u"SCADUTA"_s,
          u"fine locazione (rinnovo)"_s, u"dati mancanti"_s, u"giorno di inizio"_s})
        QVERIFY2(words.contains(expected), qPrintable(words));

    // The calendar.
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);
    const QString path = dir_->filePath(u"Scadenze.ics"_s);
    QVERIFY(QFile::exists(path));
    QVERIFY(dialogs_->texts(MessageKind::Information).last().contains(u"Scadenze.ics"_s));

    // Read back by an independent parser.
    const QString script = uR"(
import json, sys
from icalendar import Calendar
cal = Calendar.from_ical(open(sys.argv[1], 'rb').read())
out = []
for ev in cal.walk('VEVENT'):
    alarms = [str(a.get('TRIGGER').to_ical(), 'ascii') for a in ev.walk('VALARM')]
    out.append({'uid': str(ev.get('UID')), 'start': ev.decoded('DTSTART').isoformat(),
                'end': ev.decoded('DTEND').isoformat(), 'summary': str(ev.get('SUMMARY')),
                'description': str(ev.get('DESCRIPTION')), 'alarms': alarms})
print(json.dumps({'version': str(cal.get('VERSION')), 'events': out}))
)"_s;
    QProcess python;
    // Debian's interpreter, which python3-icalendar installs for.
    python.start(u"/usr/bin/python3"_s, {u"-c"_s, script, path});
    QVERIFY(python.waitForFinished(30000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    QCOMPARE(read[u"version"].toString(), u"2.0"_s);
    const QJsonArray events = read[u"events"].toArray();
    QCOMPARE(events.size(), 6); // the dated rows; "dati mancanti" has no day
    QSet<QString> uids;
    for (const QJsonValue& value : events) {
        const QJsonObject event = value.toObject();
        uids.insert(event[u"uid"].toString());
        QCOMPARE(event[u"alarms"].toArray(), QJsonArray({u"-P7D"_s}));
    }
    QCOMPARE(uids.size(), 6);
    const QJsonObject first = events.at(0).toObject();
    QCOMPARE(first[u"uid"].toString(), u"tavoredo-registro-6-2@scadenzario"_s);
    QCOMPARE(first[u"start"].toString(), u"2025-01-31"_s);
    QCOMPARE(first[u"end"].toString(), u"2025-02-01"_s);
    QCOMPARE(first[u"summary"].toString(), u"Imposta di registro annualità 2 - Via Po 6"_s);
    QVERIFY(first[u"description"].toString().contains(u"Importo: 120,00 euro"_s));

    // The same items give the same UIDs the next time: a calendar updates its events.
    const QByteArray again = DeadlineCalendar(window.shownItems(), QDateTime::currentDateTimeUtc());
    QVERIFY(again.contains("UID:tavoredo-registro-6-2@scadenzario"));
}

void TestDeadlines::f24PreparedFromAnOverdueRowThroughTheShell() {
    QVERIFY(InstallInitialPassword(dir_->path(), u"PROVA"_s));
    Shell shell(context());
    shell.buildScreens();
    shell.avvio()->showScreen();
    QSignalSpy counted(&shell, &Shell::deadlinesCounted);
    QVERIFY(counted.wait(10000) || counted.size() == 1);

    const QString opened = RunModal([&] { Q_EMIT shell.avvio()->deadlinesRequested(); },
                                    [](QWidget* window) {
                                        auto* list =
                                            window->findChild<QAbstractItemView*>(u"lstScadenze"_s);
                                        list->setCurrentIndex(list->model()->index(0, 0));
                                        QTest::keyClick(list, Qt::Key_F6);
                                    });
    QCOMPARE(opened, u"frmScadenzario"_s);
    F24Card* f24 = shell.modelloF24();
    QTRY_VERIFY(f24->isVisible());
    QVERIFY(!shell.avvio()->isVisible());
    const auto box = [f24](const char16_t* name) { return f24->box(QStringView(name))->text(); };
    QCOMPARE(box(u"txtCognomeCont"), u"Verdi"_s);
    QCOMPARE(box(u"txtCodFiscCont"), u"VRDMRA60A01H501X"_s);
    QCOMPARE(box(u"txtCodFiscCoob"), u"RSSLCU80A01F205X"_s);
    QCOMPARE(box(u"txtIdentificativo"), u"63"_s);
    QCOMPARE(box(u"txtTipo01"), u"F"_s);
    QCOMPARE(box(u"txtElementi01"), u"ZXR24T000777000CD"_s);
    QCOMPARE(box(u"txtCodice01"), u"1501"_s);
    QCOMPARE(box(u"txtAnnoRif01"), u"2025"_s);
    QCOMPARE(box(u"txtImporto01"), u"120,00"_s);

    // Paid 38 days late: the penalty on the second line, the interest on a second form, as the
    // rules work them out.
    const lease::LeaseFacts facts = lease::ReadLease(PropertyRecord(
        RecordFile(dir_->path(), PropertyLayout().fileName(), PropertyLayout().size()).read(5)));
    const lease::TaxPayment payment = lease::RegistrationTax(facts).payments.at(1);
    const lease::LatePayment late = lease::LatePaymentCorrection(payment, kToday);
    QCOMPARE(late.daysLate, 38);
    QCOMPARE(late.lines.at(1).code, lease::F24Code::LaterYearPenalty);
    QCOMPARE(box(u"txtCodice02"), u"1509"_s);
    QCOMPARE(box(u"txtTipo02"), u"F"_s);
    QCOMPARE(box(u"txtElementi02"), u"ZXR24T000777000CD"_s);
    QCOMPARE(box(u"txtImporto02"), lease::CentsText(late.lines.at(1).amount));
    const QString message = dialogs_->texts(MessageKind::Information).last();
    QVERIFY2(message.contains(u"codice 1510, anno 2025, importo "_s +
                              lease::CentsText(late.lines.at(2).amount)),
             qPrintable(message));
    QCOMPARE(box(u"txtTotale"), lease::CentsText(12000 + late.lines.at(1).amount));
    // Nothing saved without the user.
    QCOMPARE(RecordFile(dir_->path(), F24Layout().fileName(), F24Layout().size()).count(), 1);
}

void TestDeadlines::startScreenLineOpensTheWindow() {
    QVERIFY(InstallInitialPassword(dir_->path(), u"PROVA"_s));
    Shell shell(context());
    QSignalSpy counted(&shell, &Shell::deadlinesCounted);
    shell.start();
    QTRY_VERIFY(shell.screensBuilt());
    QTRY_COMPARE(counted.size(), 1);
    // Overdue or due by 25/3/2025: the unpaid year, the two receipts.
    QCOMPARE(counted.at(0).at(0).toInt(), 3);
    LinkLabel* line = shell.avvio()->deadlinesLine();
    QCOMPARE(line->text(), u"3 scadenze nei prossimi 15 giorni"_s);
    shell.avvio()->showScreen();
    QVERIFY(line->isVisible());
    const QString opened =
        RunModal([&] { Q_EMIT line->activated(); },
                 [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
    QCOMPARE(opened, u"frmScadenzario"_s);
    QVERIFY(shell.avvio()->isVisible());
    QCOMPARE(DeadlinesDueText(1, 15), u"1 scadenza nei prossimi 15 giorni"_s);
    QCOMPARE(DeadlinesDueText(0, 15), QString());
}

void TestDeadlines::propertyCardWarnsOfTheContractCode() {
    const AppContext ctx = context();
    PropertyCard card(ctx);
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    card.newRecord();
    card.lineEdit(u"txtImmobile")->setText(u"Via Nuova 7"_s);
    card.selectSection(3);
    QLineEdit* code = card.lineEdit(u"txtCodContratto");
    code->setFocus();
    QTest::keyClicks(code, u"ZXR24T0007"_s);
    card.lineEdit(u"txtCodUff")->setFocus();
    QTRY_COMPARE(dialogs_->texts(MessageKind::Warning).size(), 1);
    QVERIFY(dialogs_->texts(MessageKind::Warning).at(0).contains(u"ha 10 caratteri"_s));

    const qint64 before =
        RecordFile(dir_->path(), PropertyLayout().fileName(), PropertyLayout().size()).count();
    // Annulla goes back to the code; OK saves what the user typed.
    dialogs_->answers << false;
    QTest::keyClick(&card, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs_->texts(MessageKind::Warning).size(), 2);
    QCOMPARE(RecordFile(dir_->path(), PropertyLayout().fileName(), PropertyLayout().size()).count(),
             before);
    QCOMPARE(QApplication::focusWidget(), code);
    dialogs_->answers << true;
    QTest::keyClick(&card, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(RecordFile(dir_->path(), PropertyLayout().fileName(), PropertyLayout().size()).count(),
             before + 1);
}

QTEST_MAIN(TestDeadlines)
#include "tst_deadlines.moc"
