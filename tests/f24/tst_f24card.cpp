#include "common/clock.h"
#include "f24/f24card.h"
#include "platform/appcontext.h"
#include "storage/f24record.h"
#include "storage/propertyrecord.h"
#include "support/cardfixture.h"
#include "support/geometry.h"
#include "support/modalwindow.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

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

// The boxes in the order Enter walks them, with the longest text each takes.
const QList<std::pair<const char*, int>> kChain = {
    {"txtDelegato", 50},    {"txtAgenzia", 50},     {"txtProvAg", 2},
    {"txtCodFiscCont", 16}, {"txtCognomeCont", 50}, {"txtNomeCont", 50},
    {"txtDataNasc", 10},    {"txtSesso", 1},        {"txtComuneNasc", 50},
    {"txtProvNasc", 2},     {"txtComuneDom", 50},   {"txtProvDom", 2},
    {"txtViaDom", 50},      {"txtCodFiscCoob", 16}, {"txtIdentificativo", 2},
    {"txtTipo01", 1},       {"txtElementi01", 17},  {"txtCodice01", 4},
    {"txtAnnoRif01", 4},    {"txtImporto01", 15},   {"txtTipo02", 1},
    {"txtElementi02", 17},  {"txtCodice02", 4},     {"txtAnnoRif02", 4},
    {"txtImporto02", 15},   {"txtData", 10},        {"txtTotale", 15},
};

} // namespace

class TestF24Card : public QObject, CardFixture<F24Card> {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void enterWalksTheFormAndBoxesTakeTheirLength();
    void codeBoxesShowTheirWidestText_data();
    void codeBoxesShowTheirWidestText();
    void captionsShowTheirWholeText();
    void keyRules_data();
    void keyRules();
    void amountFormatting_data();
    void amountFormatting();
    void amountKeyEmptiesTheBalanceAndCalcolaFillsIt();
    void hintsInTheInformationBar();
    void newCardAndReshowing();
    void saveAppendsThenOverwrites();
    void saveChecks_data();
    void saveChecks();
    void moves();
    void emptyArchive_data();
    void emptyArchive();
    void unusableArchive();
    void checkCodeOpensTheRightWindow_data();
    void checkCodeOpensTheRightWindow();
    void searchAndExportOpenTheirWindows();
    void searchPickIsLoadedAsAMoveLoadsACard();
    void importFillsTheTaxpayerFromAProperty();

private:
    QString archivePath() const {
        return QDir(dir_->path()).filePath(QStringLiteral("F24_ELIDE.pro"));
    }
    QByteArray archive() const {
        QFile file(archivePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Stores cards with the given surnames and a payment date.
    void writeArchive(const QStringList& surnames) {
        QFile file(archivePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const QString& surname : surnames) {
            F24Record record;
            record.setText(u"txtCognomeCont", surname);
            record.setText(u"txtData", QStringLiteral("01/02/2026"));
            record.setText(u"txtTotale", QStringLiteral("67,00"));
            file.write(record.image());
        }
    }
};

void TestF24Card::init() {
    Clock::setFixed(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    openCard();
}

void TestF24Card::cleanup() {
    closeCard();
    Clock::reset();
}

void TestF24Card::enterWalksTheFormAndBoxesTakeTheirLength() {
    QCOMPARE(card_->windowTitle(),
             QStringLiteral(" Tavoredo 5.0 - Compilazione e stampa Modello F24 ELIDE"));
    QVERIFY(box("txtDelegato")->hasFocus());
    for (qsizetype i = 0; i < kChain.size(); ++i) {
        QLineEdit* edit = box(kChain[i].first);
        QCOMPARE(edit->maxLength(), kChain[i].second);
        QVERIFY2(edit->hasFocus(), kChain[i].first);
        // Every box shows its highlight frame while it has the focus.
        auto* frame = card_->findChild<QWidget*>(QStringLiteral("eff") +
                                                 QLatin1StringView(kChain[i].first).mid(3));
        QVERIFY(frame && frame->isVisible());
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!frame->isVisible());
    }
    QVERIFY(box("txtDelegato")->hasFocus()); // the final balance leads back to the top
}

void TestF24Card::codeBoxesShowTheirWidestText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    for (const char* province : {"txtProvAg", "txtProvNasc", "txtProvDom"})
        for (const char* text : {"RM", "MM", "WW"})
            QTest::addRow("%s %s", province, text) << province << text;
    for (const char* code : {"txtCodFiscCont", "txtCodFiscCoob"})
        QTest::newRow(code) << code << QString(16, u'W');
    QTest::newRow("sex") << "txtSesso"
                         << "M";
    QTest::newRow("identification code") << "txtIdentificativo"
                                         << "WW";
    QTest::newRow("type") << "txtTipo02"
                          << "W";
    QTest::newRow("tax code") << "txtCodice01"
                              << "WWWW";
    QTest::newRow("reference year") << "txtAnnoRif01"
                                    << "8888";
    QTest::newRow("registration code") << "txtElementi02"
                                       << "WWWWWWWWWWWWWWWWW";
    QTest::newRow("amount") << "txtImporto01"
                            << "888888888888,88";
    QTest::newRow("payment date") << "txtData"
                                  << "28/08/2008";
}

// A box as wide as its widest text at its capacity: nothing scrolls out at either end.
void TestF24Card::codeBoxesShowTheirWidestText() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    card_->resize(1093, 614); // the smallest screen the card is made for
    QApplication::processEvents();
    QLineEdit* edit = card_->box(name);
    edit->setText(text);
    QCOMPARE(edit->text(), text);
    const int needed = edit->fontMetrics().horizontalAdvance(text);
    QVERIFY2(needed <= TextRoom(edit),
             qPrintable(
                 QStringLiteral("%1 needs %2, has %3").arg(text).arg(needed).arg(TextRoom(edit))));
}

// Every caption shows all of its text, on the smallest screen the card is made for too: a
// caption that wrapped inside its grid row was cut to its lower half.
void TestF24Card::captionsShowTheirWholeText() {
    for (const QSize size : {QSize(1093, 614), QSize(1366, 740)}) {
        card_->resize(size);
        QApplication::processEvents();
        const QList<QLabel*> labels = card_->findChildren<QLabel*>();
        int captions = 0;
        for (const QLabel* label : labels) {
            if (!label->property("caption").toBool() || !label->isVisible())
                continue;
            ++captions;
            const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                 : label->sizeHint().height();
            QVERIFY2(label->height() >= needed &&
                         (label->wordWrap() ||
                          label->contentsRect().width() >=
                              label->fontMetrics().horizontalAdvance(label->text())),
                     qPrintable(label->objectName()));
        }
        QVERIFY(captions > 20);
    }
}

void TestF24Card::keyRules_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("upper, blanks dropped") << "txtCodFiscCont"
                                           << " rss mra "
                                           << "RSSMRA";
    QTest::newRow("upper province") << "txtProvNasc"
                                    << "rm"
                                    << "RM";
    QTest::newRow("free text keeps case") << "txtCognomeCont"
                                          << "de Rossi "
                                          << "de Rossi ";
    QTest::newRow("year digits only") << "txtAnnoRif02"
                                      << "2a0-2,6"
                                      << "2026";
    QTest::newRow("amount digits and comma") << "txtImporto02"
                                             << "1x2,5"
                                             << "12,5";
    QTest::newRow("total digits and comma") << "txtTotale"
                                            << "-8,1."
                                            << "8,1";
}

void TestF24Card::keyRules() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    type(name.toLatin1().constData(), typed);
    QCOMPARE(card_->box(name)->text(), shown);
}

void TestF24Card::amountFormatting_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("one decimal") << "txtImporto01"
                                 << "12,5"
                                 << "12,50";
    QTest::newRow("half up to cents") << "txtImporto01"
                                      << "12,125"
                                      << "12,13";
    QTest::newRow("lone comma") << "txtImporto02"
                                << ","
                                << "0,00";
    QTest::newRow("whole number") << "txtImporto02"
                                  << "12"
                                  << "12,00";
    QTest::newRow("empty stays empty") << "txtImporto01"
                                       << ""
                                       << "";
    QTest::newRow("leading comma") << "txtImporto02"
                                   << ",5"
                                   << "0,50";
    QTest::newRow("two commas") << "txtImporto01"
                                << "1,2,3"
                                << "0,00";
    QTest::newRow("total too") << "txtTotale"
                               << "7,999"
                               << "8,00";
}

void TestF24Card::amountFormatting() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, formatted);
    QLineEdit* edit = card_->box(name);
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    box("txtNomeCont")->setFocus(); // leaving the box
    QCOMPARE(edit->text(), formatted);
}

void TestF24Card::amountKeyEmptiesTheBalanceAndCalcolaFillsIt() {
    box("txtTotale")->setText(QStringLiteral("99,00"));
    type("txtImporto01", QStringLiteral("x")); // even a refused key
    QCOMPARE(box("txtTotale")->text(), QString());
    QCOMPARE(box("txtImporto01")->text(), QString());

    type("txtImporto01", QStringLiteral("12,5"));
    QTest::mouseClick(card_->findChild<QWidget*>(QStringLiteral("cmdCalcola")), Qt::LeftButton);
    QCOMPARE(box("txtImporto01")->text(), QStringLiteral("12,50"));
    QCOMPARE(box("txtTotale")->text(), QStringLiteral("12,50"));

    // Enter moves on without emptying the balance.
    type("txtImporto02", QStringLiteral("0,75"));
    box("txtTotale")->setText(QStringLiteral("1,00"));
    QTest::keyClick(box("txtImporto02"), Qt::Key_Return);
    QVERIFY(box("txtData")->hasFocus());
    QCOMPARE(box("txtTotale")->text(), QStringLiteral("1,00"));
    click("cmdCalcola");
    QCOMPARE(box("txtTotale")->text(), QStringLiteral("13,25"));

    // An amount that is not a number gives a zero balance, which takes the focus.
    box("txtImporto02")->setText(QStringLiteral("1.000"));
    click("cmdCalcola");
    QCOMPARE(box("txtTotale")->text(), QStringLiteral("0,00"));
    QVERIFY(box("txtTotale")->hasFocus());
}

void TestF24Card::hintsInTheInformationBar() {
    auto* info = card_->findChild<QLabel*>(QStringLiteral("panInfo"));
    QVERIFY(info);
    QCOMPARE(info->text(), QStringLiteral("Pronto per archiviare una nuova scheda..."));
    const QList<std::pair<const char*, QString>> hints = {
        {"cmdSalva", QStringLiteral("Salva o aggiorna la scheda corrente. (Ctrl+S)")},
        {"cmdImporta", QStringLiteral("Importa i dati dall'archivio degli immobili. (Ctrl+I)")},
        {"cmdCalcola", QStringLiteral("Calcola il saldo finale. (F9)")},
        {"btnCodFiscCoob", QStringLiteral("Controlla il codice fiscale. (F4)")},
        {"impCodice02", QStringLiteral("Importa i dati dalla Tabella dei Codici Tributo. (F4)")},
        {"impData", QStringLiteral("Inserisci la data corrente. (F4)")},
    };
    auto* panel = card_->findChild<QWidget*>(QStringLiteral("panContribuente"));
    QVERIFY(panel);
    for (const auto& [name, hint] : hints) {
        auto* button = card_->findChild<QWidget*>(QLatin1StringView(name));
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(button, &enter);
        QCOMPARE(info->text(), hint);
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), panel->mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panel, &move);
        QCOMPARE(info->text(), QString());
    }
}

void TestF24Card::newCardAndReshowing() {
    type("txtCognomeCont", QStringLiteral("Rossi"));
    card_->lblPosizione()->setText(QStringLiteral("3"));
    click("cmdNuovo");
    QCOMPARE(box("txtCognomeCont")->text(), QString());
    QCOMPARE(position(), QString());
    QCOMPARE(box("txtData")->text(), QStringLiteral("14/03/2026"));
    QVERIFY(box("txtDelegato")->hasFocus());

    box("txtData")->clear();
    type("txtViaDom", QStringLiteral("Via Roma 1"));
    click("impData");
    QCOMPARE(box("txtData")->text(), QStringLiteral("14/03/2026"));
    QCOMPARE(box("txtViaDom")->text(), QStringLiteral("Via Roma 1"));

    // Back from the start screen: an empty card without a date.
    card_->hide();
    card_->showScreen();
    const QHash<QString, QString> texts = card_->cardTexts();
    QCOMPARE(texts.size(), 27);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        QVERIFY2(it.value().isEmpty(), qPrintable(it.key()));
    QCOMPARE(position(), QString());
}

void TestF24Card::saveAppendsThenOverwrites() {
    writeArchive({QStringLiteral("Bianchi"), QStringLiteral("Verdi")});
    click("cmdNuovo");
    type("txtCognomeCont", QStringLiteral("Rossi"));
    click("cmdSalva");
    QCOMPARE(dialogs_->texts(),
             QStringList{QStringLiteral("La scheda corrente è stata inserita in archivio.")});
    QCOMPARE(dialogs_->last().kind, MessageKind::Information);
    QCOMPARE(position(), QStringLiteral("3"));
    QCOMPARE(box("txtTotale")->text(), QStringLiteral("0,00"));

    QByteArray bytes = archive();
    QCOMPARE(bytes.size(), 3 * 535);
    const QByteArray third = bytes.mid(2 * 535);
    QCOMPARE(third.mid(0, 11).left(11), QByteArray("\x0a"
                                                   "14/03/2026"));
    QCOMPARE(third.mid(133, 6), QByteArray("\x05Rossi"));
    QCOMPARE(third.mid(519, 5), QByteArray("\x04"
                                           "0,00"));
    QCOMPARE(third.at(235), '\0'); // no birth date

    // Saving again overwrites the same card.
    type("txtImporto01", QStringLiteral("67"));
    click("cmdSalva"); // the amount being typed is formatted first
    QCOMPARE(dialogs_->last().text,
             QStringLiteral(
                 "Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
    QCOMPARE(position(), QStringLiteral("3"));
    bytes = archive();
    QCOMPARE(bytes.size(), 3 * 535);
    QCOMPARE(bytes.mid(2 * 535 + 457, 6), QByteArray("\x05"
                                                     "67,00"));
    QCOMPARE(bytes.mid(2 * 535 + 519, 6), QByteArray("\x05"
                                                     "67,00"));
    QCOMPARE(bytes.mid(133, 8), QByteArray("\x07"
                                           "Bianchi"));
}

void TestF24Card::saveChecks_data() {
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString date = QStringLiteral("14/03/2026");
    QTest::newRow("no surname") << "  "
                                << ""
                                << "31/02/1970"
                                << "Attenzione: per salvare la scheda è necessario indicare il "
                                   "cognome o la ragione sociale del contribuente."
                                << "txtCognomeCont";
    QTest::newRow("no date") << "Rossi"
                             << " "
                             << "31/02/1970"
                             << "Attenzione: per salvare la scheda è necessario indicare la data "
                                "del versamento."
                             << "txtData";
    QTest::newRow("no such date")
        << "Rossi"
        << "31/02/2026"
        << "31/02/1970"
        << "Attenzione: la data di versamento indicata non esiste.\n\r\n\r"
           "Per poter salvare la scheda è necessario indicare una data "
           "valida nel formato gg/mm/anno."
        << "txtData";
    QTest::newRow("no such birth date")
        << "Rossi" << date << "31/02/1970"
        << "Attenzione: la data di nascita indicata non esiste.\n\r\n\rPer poter salvare la "
           "scheda è necessario indicare una data valida nel formato gg/mm/anno."
        << "txtDataNasc";
}

void TestF24Card::saveChecks() {
    QFETCH(QString, surname);
    QFETCH(QString, date);
    QFETCH(QString, birth);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    box("txtCognomeCont")->setText(surname);
    box("txtData")->setText(date);
    box("txtDataNasc")->setText(birth);
    type("txtImporto02", QStringLiteral("5"));
    click("cmdSalva");
    QCOMPARE(dialogs_->texts(), QStringList{message});
    QCOMPARE(dialogs_->last().kind, MessageKind::Warning);
    QVERIFY(card_->box(focus)->hasFocus());
    QCOMPARE(box("txtTotale")->text(), QStringLiteral("5,00")); // computed before the checks
    QCOMPARE(position(), QString());
    QVERIFY(!QFile::exists(archivePath()));
}

void TestF24Card::moves() {
    writeArchive({QStringLiteral("Primo"), QStringLiteral("Secondo"), QStringLiteral("Terzo")});
    auto* info = card_->findChild<QLabel*>(QStringLiteral("panInfo"));
    info->setText(QStringLiteral("invariato"));
    struct Step {
        const char* button;
        const char* surname;
        const char* position;
    };
    // A new card lies before the first one for Next and Previous alike.
    const Step steps[] = {
        {"cmdAvanti", "Primo", "1"},   {"cmdNuovo", "", ""},
        {"cmdIndietro", "Primo", "1"}, {"cmdIndietro", "Primo", "1"},
        {"cmdAvanti", "Secondo", "2"}, {"cmdUltimo", "Terzo", "3"},
        {"cmdAvanti", "Terzo", "3"},   {"cmdIndietro", "Secondo", "2"},
        {"cmdPrimo", "Primo", "1"},
    };
    for (const Step& step : steps) {
        click(step.button);
        QCOMPARE(box("txtCognomeCont")->text(), QString::fromLatin1(step.surname));
        QCOMPARE(position(), QString::fromLatin1(step.position));
    }
    QCOMPARE(box("txtTotale")->text(), QStringLiteral("67,00"));
    QCOMPARE(dialogs_->shown.size(), 0); // the ends of the archive pass in silence
    QCOMPARE(info->text(), QStringLiteral("invariato"));
}

void TestF24Card::emptyArchive_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("first") << "cmdPrimo"
                           << ""
                           << "";
    QTest::newRow("last") << "cmdUltimo"
                          << "2"
                          << "2";
    QTest::newRow("previous") << "cmdIndietro"
                              << ""
                              << "";
    QTest::newRow("next empties the position") << "cmdAvanti"
                                               << "2"
                                               << "";
}

void TestF24Card::emptyArchive() {
    QFETCH(QString, button);
    QFETCH(QString, before);
    QFETCH(QString, after);
    card_->lblPosizione()->setText(before);
    type("txtCognomeCont", QStringLiteral("Rossi"));
    click(button.toLatin1().constData());
    QCOMPARE(dialogs_->texts(), QStringList{kEmpty});
    QCOMPARE(dialogs_->last().kind, MessageKind::Information);
    QCOMPARE(position(), after);
    QCOMPARE(box("txtCognomeCont")->text(), QStringLiteral("Rossi"));
    QVERIFY(QFile::exists(archivePath())); // the first touch creates it
    QCOMPARE(archive().size(), 0);
}

void TestF24Card::unusableArchive() {
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("F24_ELIDE.pro")));
    click("cmdNuovo");
    type("txtCognomeCont", QStringLiteral("Rossi"));
    click("cmdSalva");
    QCOMPARE(dialogs_->texts(), QStringList{kAccess});
    QCOMPARE(dialogs_->last().kind, MessageKind::Warning);
    QCOMPARE(position(), QString());

    for (const char* button : {"cmdPrimo", "cmdUltimo", "cmdAvanti"}) {
        dialogs_->shown.clear();
        click(button);
        QCOMPARE(dialogs_->texts(), QStringList{kAccess});
        QCOMPARE(dialogs_->last().kind, MessageKind::Error);
        QCOMPARE(box("txtCognomeCont")->text(), QStringLiteral("Rossi"));
    }
}

void TestF24Card::checkCodeOpensTheRightWindow_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("window");
    QTest::newRow("eleven digits") << "btnCodFiscCont"
                                   << "txtCodFiscCont"
                                   << "01234567890"
                                   << "TfrmPartitaIva";
    QTest::newRow("codice fiscale") << "btnCodFiscCont"
                                    << "txtCodFiscCont"
                                    << "RSSMRA80A01H501U"
                                    << "TfrmCodFisc";
    QTest::newRow("co-obligated digits") << "btnCodFiscCoob"
                                         << "txtCodFiscCoob"
                                         << "01234567890"
                                         << "TfrmPartitaIva";
    QTest::newRow("empty box") << "btnCodFiscCoob"
                               << "txtCodFiscCoob"
                               << ""
                               << "TfrmCodFisc";
}

void TestF24Card::checkCodeOpensTheRightWindow() {
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, window);
    card_->box(box)->setText(text);
    QString shown;
    const QString opened = RunModal([&] { click(button.toLatin1().constData()); },
                                    [&](QWidget* w) {
                                        auto* edit = w->findChild<QLineEdit*>();
                                        shown = edit ? edit->text() : QString();
                                        w->close();
                                    });
    QCOMPARE(opened, window);
    QCOMPARE(shown, text);
    QCOMPARE(card_->box(box)->text(), text);
}

void TestF24Card::searchAndExportOpenTheirWindows() {
    QCOMPARE(RunModal([&] { click("cmdTrova"); }, [](QWidget* w) { w->close(); }),
             QStringLiteral("TfrmTrovaF24"));
    QCOMPARE(RunModal([&] { click("cmdExcel"); }, [](QWidget* w) { w->close(); }),
             QStringLiteral("TfrmExpF24"));
}

// The card picked in the search is loaded as the moves load a card, record and all: saved
// again, it keeps its own bytes, not those of the card shown before it (after the length of a
// field, the rest of the longer surname shown first).
void TestF24Card::searchPickIsLoadedAsAMoveLoadsACard() {
    writeArchive({u"Immobiliare Grandi Costruzioni"_s, u"Rosati"_s});
    click("cmdPrimo");
    QCOMPARE(position(), u"1"_s);
    const QByteArray before = archive();
    const QString opened =
        RunModal([&] { click("cmdTrova"); },
                 [](QWidget* w) {
                     QTest::keyClicks(w->findChild<QLineEdit*>(u"txtCognomeCont"_s), u"rosati"_s);
                     QTest::mouseClick(w->findChild<QPushButton*>(u"btnCerca"_s), Qt::LeftButton);
                     auto* list = w->findChild<QListView*>(u"lstRecords"_s);
                     QCOMPARE(list->model()->rowCount(), 1);
                     const QPoint line = list->visualRect(list->model()->index(0, 0)).center();
                     QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line);
                     QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, line);
                 });
    QCOMPARE(opened, u"TfrmTrovaF24"_s);
    QCOMPARE(position(), u"2"_s);
    QCOMPARE(box("txtCognomeCont")->text(), u"Rosati"_s);
    QCOMPARE(box("txtData")->text(), u"01/02/2026"_s);

    click("cmdSalva");
    QCOMPARE(dialogs_->last().text,
             u"Le modifiche apportate alla scheda corrente sono state salvate in archivio."_s);
    constexpr int kSurname = 133;
    QCOMPARE(archive().mid(535 + kSurname, 51), before.mid(535 + kSurname, 51));
    QCOMPARE(archive().left(535), before.left(535));
}

void TestF24Card::importFillsTheTaxpayerFromAProperty() {
    PropertyRecord property;
    property.setText(u"txtCognomeLoc01", u"Rossi"_s);
    property.setText(u"txtNomeLoc01", u"Maria"_s);
    property.setText(u"txtCodFiscLoc01", u"RSSMRA70A41F205Z"_s);
    property.setText(u"txtProvDom", u"BO"_s);
    property.setText(u"txtCodFiscCon01", u"BNCLCU80A01A944X"_s);
    property.setText(u"txtCodContratto", u"TNU15T000123000AB"_s);
    QStringList tags;
    std::optional<PickedRecord> answer = PickedRecord{property.image(), 4};
    context_->findProperty = [&](QWidget*, const QString& tag) {
        tags << tag;
        return answer;
    };

    box("txtImporto01")->setText(u"12,00"_s);
    click("cmdImporta");
    QCOMPARE(tags, QStringList{u"f24"_s});
    QCOMPARE(box("txtCognomeCont")->text(), u"Rossi"_s);
    QCOMPARE(box("txtNomeCont")->text(), u"Maria"_s);
    QCOMPARE(box("txtCodFiscCont")->text(), u"RSSMRA70A41F205Z"_s);
    QCOMPARE(box("txtProvDom")->text(), u"BO"_s);
    QCOMPARE(box("txtCodFiscCoob")->text(), u"BNCLCU80A01A944X"_s);
    QCOMPARE(box("txtElementi01")->text(), u"TNU15T000123000AB"_s);
    // Without both parts of the registration tax the amount stays; with both it is taken.
    QCOMPARE(box("txtImporto01")->text(), u"12,00"_s);
    QCOMPARE(position(), QString()); // a new payment form, not the property's position

    property.setText(u"txtImpRegistro", u"350"_s);
    property.setText(u"txtCentRegistro", u"00"_s);
    answer = PickedRecord{property.image(), 4};
    click("cmdImporta");
    QCOMPARE(box("txtImporto01")->text(), u"350,00"_s);

    // Nothing picked: nothing changes.
    answer.reset();
    box("txtNomeCont")->setText(u"Anna"_s);
    click("cmdImporta");
    QCOMPARE(box("txtNomeCont")->text(), u"Anna"_s);
}

QTEST_MAIN(TestF24Card)
#include "tst_f24card.moc"
