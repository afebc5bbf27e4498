#include "platform/appcontext.h"
#include "platform/hitslist.h"
#include "receipts/receiptcard.h"
#include "receipts/receiptrows.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"
#include "support/files.h"
#include "support/modalwindow.h"
#include "support/pdfwords.h"
#include "support/scripteddialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {

// A receipt by its fields; "paid" is the paid box (absent: not paid).
using Receipt = QHash<QString, QString>;

Receipt receipt(const QString& number, const QString& date, const QString& surname,
                const QString& total, bool paid = false, const Receipt& more = {}) {
    Receipt r{{u"txtNumRic"_s, number},           {u"txtData"_s, date},
              {u"txtCognomeLoc01"_s, u"Verdi"_s}, {u"txtCognomeCon01"_s, surname},
              {u"txtTotRicevuta"_s, total},       {u"paid"_s, paid ? u"1"_s : u""_s}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        r[it.key()] = it.value();
    return r;
}

void writeArchive(const QString& path, const QList<Receipt>& receipts) {
    QByteArray bytes;
    for (const Receipt& r : receipts) {
        ReceiptRecord record;
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            if (it.key() != u"paid"_s)
                record.setText(it.key(), it.value());
        record.setYesNo(u"chkSaldata", !r.value(u"paid"_s).isEmpty());
        bytes += record.image();
    }
    WriteFile(path, bytes);
}

// The year 2024: two receipts in March (650,00 and 600,50), one in June, one dated in 2023, one
// whose date is not in the two-digit layout.
const QList<Receipt> kYear = {
    receipt(u"1"_s, u"15/03/2024"_s, u"Rossi"_s, u"650,00"_s, true),
    receipt(u"2"_s, u"15/03/2023"_s, u"Grossi"_s, u"100,00"_s),
    receipt(u"3"_s, u"20/03/2024"_s, u"Grossi"_s, u"600,50"_s),
    receipt(u"4"_s, u"5/3/2024"_s, u"Bianchi"_s, u"70,00"_s),
    receipt(u"5"_s, u"01/06/2024"_s, u"Neri"_s, u"30,00"_s, true),
};

QStringList rows(const QWidget* window) {
    QStringList out;
    const QAbstractItemModel* model =
        window->findChild<QAbstractItemView*>(u"lstRecords"_s)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->index(row, 0).data().toString();
    return out;
}

// The receipt numbers of the rows ("Ric. n. 3 del ..." gives 3).
QStringList numbers(const QWidget* window) {
    QStringList out;
    for (const QString& row : rows(window))
        out << row.mid(8).section(u' ', 0, 0);
    return out;
}

QString text(const QWidget* window, const QString& label) {
    return window->findChild<QLabel*>(label)->text();
}

void press(QWidget* window, const QString& name) {
    auto* button = window->findChild<QAbstractButton*>(name);
    if (button) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
    }
    QWidget* picture = window->findChild<QWidget*>(name);
    QVERIFY2(picture, qPrintable(name));
    QTest::mouseClick(picture, Qt::LeftButton);
}

void doubleClickRow(QWidget* window, int row) {
    auto* list = window->findChild<QAbstractItemView*>(u"lstRecords"_s);
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

QString currentPanel(const QWidget* window) {
    return window->findChild<QStackedWidget*>()->currentWidget()->objectName();
}

} // namespace

// The receipt search, the three summaries and the unpaid list, opened from the receipt card of
// 2024.
class TestReceiptLists : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<ReceiptCard> card_;

    QString archive() const { return QDir(dir_->path()).filePath(u"2024.ric"_s); }

    // Clicks the card's command and hands the window that comes up to act.
    // A command that brings up no window fails the test.
    QString openFrom(const QString& command, const std::function<void(QWidget*)>& act) {
        const QString name = RunModal(
            [&] { QTest::mouseClick(card_->findChild<QWidget*>(command), Qt::LeftButton); }, act);
        if (name.isEmpty())
            QTest::qFail(qPrintable(command + u" opened no window"_s), __FILE__, __LINE__);
        return name;
    }

    static void search(QWidget* window, const Receipt& criteria) {
        for (auto it = criteria.cbegin(); it != criteria.cend(); ++it) {
            auto* box = window->findChild<QLineEdit*>(it.key());
            QVERIFY(box);
            box->setFocus();
            QTest::keyClicks(box, it.value());
        }
        press(window, u"btnCerca"_s);
    }

private Q_SLOTS:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        context_ = std::make_unique<AppContext>(AppContext{dir_->path(), {}, {}, {}, {}});
        dialogs_ = std::make_unique<ScriptedDialogs>();
        card_ = std::make_unique<ReceiptCard>(*context_);
        card_->openYear(dir_->path(), u"2024"_s);
        card_->showScreen();
        QVERIFY(QTest::qWaitForWindowActive(card_.get()));
    }
    void cleanup() {
        card_.reset();
        dialogs_.reset();
        context_.reset();
        dir_.reset();
    }

    // The row every list shows: number and date in 25 columns, tenant in 30, tax code in 16,
    // reason in 45, then the total.
    void listRowColumns() {
        writeArchive(archive(),
                     {receipt(u"12"_s, u"01/02/2024"_s, u"Rossi"_s, u"650,00"_s, false,
                              {{u"txtNomeCon01"_s, u"Mario"_s},
                               {u"txtCodFiscCon01"_s, u"RSSMRA70A01H501S"_s},
                               {u"txtCausale01"_s, u"Canone di febbraio"_s}}),
                      receipt(u"123456789012345678901234567890"_s, u"01/02/2024"_s,
                              u"Immobiliare Grandi Costruzioni"_s, u"1234,56"_s, false,
                              {{u"txtNomeCon01"_s, u"Srl"_s},
                               {u"txtCausale01"_s, u"Canone di locazione del mese di febbraio "
                                                   u"2024, rata anticipata"_s}})});
        QStringList found;
        openFrom(u"cmdTrova"_s, [&](QWidget* window) {
            QCOMPARE(window->objectName(), u"frmTrovaRicevute"_s);
            QCOMPARE(window->windowTitle(), u" Trova ricevute in archivio"_s);
            search(window, {});
            found = rows(window);
        });
        QCOMPARE(found,
                 (QStringList{u"Ric. n. 12 del 01/02/2024          Rossi Mario                   "
                              u"  C.F. RSSMRA70A01H501S  Canone di febbraio                       "
                              u"      Tot. € 650,00"_s,
                              u"Ric. n. 1234567890123456789012345  Immobiliare Grandi Costruzioni"
                              u"  C.F.                   Canone di locazione del mese di febbraio "
                              u"2024  Tot. € 1234,56"_s}));
    }

    void searchCriteria_data() {
        QTest::addColumn<Receipt>("criteria");
        QTest::addColumn<QStringList>("found"); // receipt numbers
        QTest::addColumn<int>("counted");
        QTest::newRow("all boxes empty lists every receipt")
            << Receipt{} << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s} << 0;
        QTest::newRow("ross finds Rossi and Grossi") << Receipt{{u"txtCognomeCon01"_s, u"ross"_s}}
                                                     << QStringList{u"1"_s, u"2"_s, u"3"_s} << 1;
        QTest::newRow("and /03/ keeps March")
            << Receipt{{u"txtCognomeCon01"_s, u"ross"_s}, {u"txtData"_s, u"/03/"_s}}
            << QStringList{u"1"_s, u"3"_s} << 2;
        QTest::newRow("and a year")
            << Receipt{{u"txtCognomeCon01"_s, u"ross"_s}, {u"txtData"_s, u"2023"_s}}
            << QStringList{u"2"_s} << 2;
        QTest::newRow("a trailing blank is compared")
            << Receipt{{u"txtCognomeCon01"_s, u"rossi "_s}} << QStringList{} << 1;
        QTest::newRow("tax code typed in lower case")
            << Receipt{{u"txtCodFiscCon01"_s, u"bnc"_s}} << QStringList{u"4"_s} << 1;
        QTest::newRow("note and unit")
            << Receipt{{u"txtNote"_s, u"cantina"_s}, {u"txtImmobile"_s, u"via roma"_s}}
            << QStringList{u"5"_s} << 2;
    }

    void searchCriteria() {
        QFETCH(Receipt, criteria);
        QFETCH(QStringList, found);
        QFETCH(int, counted);
        QList<Receipt> year = kYear;
        year[1][u"txtData"_s] = u"15/04/2023"_s;
        year[3][u"txtCodFiscCon01"_s] = u"BNCLRA80A41F205X"_s;
        year[4][u"txtNote"_s] = u"Con cantina"_s;
        year[4][u"txtImmobile"_s] = u"Appartamento in Via Roma 3"_s;
        year[0][u"txtNote"_s] = u"Cantina"_s; // the unit does not match
        writeArchive(archive(), year);

        openFrom(u"cmdTrova"_s, [&](QWidget* window) {
            search(window, criteria);
            QCOMPARE(numbers(window), found);
            QCOMPARE(text(window, u"lblConta"_s), QString::number(counted));
            QCOMPARE(text(window, u"lblTrovate"_s), u"Il presente riepilogo contiene "_s +
                                                        QString::number(found.size()) +
                                                        u" schede."_s);
            QCOMPARE(currentPanel(window), u"panContainer"_s);
        });
    }

    // Of two receipts that give the same row, the later one is loaded, with every field, its
    // paid box and its position.
    void searchDoubleClickLoadsTheLastIdentical() {
        QList<Receipt> year = kYear;
        Receipt twin = year[2];
        twin[u"txtNote"_s] = u"la seconda"_s;
        twin[u"paid"_s] = u"1"_s;
        year.append(twin);
        writeArchive(archive(), year);

        openFrom(u"cmdTrova"_s, [&](QWidget* window) {
            search(window, {{u"txtCognomeCon01"_s, u"grossi"_s}});
            QCOMPARE(numbers(window), (QStringList{u"2"_s, u"3"_s, u"3"_s}));
            doubleClickRow(window, 1);
            QVERIFY(!window->isVisible());
        });
        QCOMPARE(card_->lblPosizione()->text(), u"6"_s);
        QCOMPARE(card_->text(u"txtNote"), u"la seconda"_s);
        QCOMPARE(card_->text(u"txtTotRicevuta"), u"600,50"_s);
        QVERIFY(card_->checkBox(u"chkSaldata")->isChecked());
    }

    void summaries_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("total");
        QTest::newRow("annual") << u"cmdRiepAnnuale"_s << u"frmRiepAnnualeRic"_s << QString()
                                << u"Ricevute emesse nell'anno 2024"_s
                                << QStringList{u"1"_s, u"3"_s, u"5"_s} << u"€ 1280,50"_s;
        QTest::newRow("March") << u"cmdRiepMensile"_s << u"frmRiepMensileRic"_s << u"MARZO"_s
                               << u"Ricevute emesse nel mese di marzo 2024"_s
                               << QStringList{u"1"_s, u"3"_s} << u"€ 1250,50"_s;
        QTest::newRow("first quarter")
            << u"cmdRiepTrimestrale"_s << u"frmRiepTrimestraleRic"_s
            << u"GENNAIO, FEBBRAIO, MARZO"_s
            << u"Ricevute emesse nel trimestre di gennaio, febbraio, marzo 2024"_s
            << QStringList{u"1"_s, u"3"_s} << u"€ 1250,50"_s;
        QTest::newRow("June") << u"cmdRiepMensile"_s << u"frmRiepMensileRic"_s << u"GIUGNO"_s
                              << u"Ricevute emesse nel mese di giugno 2024"_s << QStringList{u"5"_s}
                              << u"€ 30,00"_s;
        QTest::newRow("a month without receipts")
            << u"cmdRiepMensile"_s << u"frmRiepMensileRic"_s << u"APRILE"_s
            << u"Ricevute emesse nel mese di aprile 2024"_s << QStringList{} << u"€ 0,00"_s;
        QTest::newRow("fourth quarter")
            << u"cmdRiepTrimestrale"_s << u"frmRiepTrimestraleRic"_s
            << u"OTTOBRE, NOVEMBRE, DICEMBRE"_s
            << u"Ricevute emesse nel trimestre di ottobre, novembre, dicembre 2024"_s
            << QStringList{} << u"€ 0,00"_s;
    }

    // The receipt dated in 2023 and the one dated 5/3/2024 are in no summary.
    void summaries() {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, choice);
        QFETCH(QString, title);
        QFETCH(QStringList, found);
        QFETCH(QString, total);
        writeArchive(archive(), kYear);

        const QString opened = openFrom(command, [&](QWidget* w) {
            if (!choice.isEmpty()) {
                QCOMPARE(currentPanel(w), u"panSelezione"_s);
                auto* combo = w->findChild<QComboBox*>(u"cboSelezione"_s);
                QCOMPARE(combo->count(), choice.contains(u',') ? 4 : 12);
                QCOMPARE(combo->currentIndex(), 0);
                QCOMPARE(text(w, u"lblAnno"_s), u"2024"_s);
                combo->setCurrentText(choice);
                press(w, u"btnVisualizza"_s);
            }
            QCOMPARE(currentPanel(w), u"panContainer"_s);
            QCOMPARE(text(w, u"titTipologia"_s), title);
            QCOMPARE(numbers(w), found);
            QCOMPARE(text(w, u"lblTotale"_s), total);
            QCOMPARE(text(w, u"panInfo"_s),
                     u"Il presente riepilogo contiene %1 ricevute."_s.arg(found.size()));
            QCOMPARE(w->focusWidget(), w->findChild<QLineEdit*>(u"txtTrova"_s));
            press(w, u"btnEsci"_s);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(opened, window);
    }

    void emptyArchiveSummary() {
        openFrom(u"cmdRiepAnnuale"_s, [&](QWidget* w) {
            QCOMPARE(w->windowTitle(), u" Tavoredo 5.0 - Riepilogo annuale ricevute emesse"_s);
            QVERIFY(rows(w).isEmpty());
            QCOMPARE(text(w, u"lblTotale"_s), u"€ 0,00"_s);
            QCOMPARE(text(w, u"titTipologia"_s), u"Ricevute emesse nell'anno solare."_s);
            QCOMPARE(text(w, u"panInfo"_s), u"Il presente riepilogo contiene 0 ricevute."_s);
            // Trova on the empty list says so in an information window.
            press(w, u"btnTrova"_s);
        });
        QCOMPARE(dialogs_->shown.size(), 1);
        QCOMPARE(dialogs_->last().kind, MessageKind::Information);
        QCOMPARE(dialogs_->last().text,
                 u"Ricerca non applicabile: la lista non contiene nessuna voce."_s);
        QCOMPARE(QFileInfo(archive()).size(), 0);
    }

    // A stored total that is not a number stops the summary there: the rows so far stay, the sum
    // has no currency sign, and the monthly window keeps its choice panel.
    void totalThatIsNotANumberStopsTheSummary() {
        QList<Receipt> year = kYear;
        year[2][u"txtTotRicevuta"_s] = u"6OO,50"_s;
        writeArchive(archive(), year);
        openFrom(u"cmdRiepAnnuale"_s, [&](QWidget* w) {
            QCOMPARE(numbers(w), (QStringList{u"1"_s, u"3"_s}));
            QCOMPARE(text(w, u"lblTotale"_s), u"650,00"_s);
        });
        openFrom(u"cmdRiepMensile"_s, [&](QWidget* w) {
            w->findChild<QComboBox*>(u"cboSelezione"_s)->setCurrentText(u"MARZO"_s);
            press(w, u"btnVisualizza"_s);
            QCOMPARE(currentPanel(w), u"panSelezione"_s);
        });
        QVERIFY(dialogs_->shown.isEmpty());
    }

    // An archive that cannot be read is said, rather than shown as a year without receipts.
    void unreadableArchiveIsSaid_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("annual") << u"cmdRiepAnnuale"_s;
        QTest::newRow("unpaid") << u"cmdSospese"_s;
    }
    void unreadableArchiveIsSaid() {
        QFETCH(QString, command);
        QVERIFY(QDir(dir_->path()).mkdir(u"2024.ric"_s));
        openFrom(command, [&](QWidget* w) {
            QVERIFY(rows(w).isEmpty());
            if (command == u"cmdRiepAnnuale"_s)
                QCOMPARE(text(w, u"lblTotale"_s), u"0,00"_s);
        });
        QCOMPARE(dialogs_->texts(), QStringList{kArchiveAccessMessage});
        QCOMPARE(dialogs_->last().kind, MessageKind::Plain);
    }

    // The printed summary: the rows, a line of 26 hyphens and the total.
    void summaryPrint() {
        writeArchive(archive(), kYear);
        const QString pdf = QDir(dir_->path()).filePath(u"riepilogo.pdf"_s);
        dialogs_->acceptPrint = true;
        dialogs_->printFile = pdf;
        openFrom(u"cmdRiepTrimestrale"_s, [&](QWidget* w) {
            press(w, u"btnVisualizza"_s);
            press(w, u"btnStampa"_s);
        });
        QCOMPARE(dialogs_->printDialogs, 1);
        QString error;
        const QString printed = RunPoppler(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}, &error);
        QVERIFY2(!printed.isEmpty(), qPrintable(error));
        QVERIFY(printed.contains(
            u"Tipologia riepilogo: Ricevute emesse nel trimestre di gennaio, febbraio, marzo "
            u"2024"_s));
        const QStringList lines = printed.split(u'\n');
        QStringList body;
        for (const QString& line : lines)
            if (line.trimmed().startsWith(u"Ric. n."_s) || line.contains(u"-----"_s) ||
                line.contains(u"TOTALE:"_s))
                body << line.trimmed();
        QCOMPARE(body.size(), 4);
        QVERIFY(body[0].startsWith(u"Ric. n. 1 del 15/03/2024"_s));
        QVERIFY(body[1].startsWith(u"Ric. n. 3 del 20/03/2024"_s));
        QCOMPARE(body[2], QString(26, u'-'));
        QCOMPARE(body[3], u"TOTALE:       € 1250,50"_s);
    }

    // The search and the unpaid list print their rows under their own titles; only the unpaid
    // list adds what is owed.
    void listPrints_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("search") << u"cmdTrova"_s << u"Riepilogo ricevute d'affitto emesse"_s
                                << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
        QTest::newRow("unpaid") << u"cmdSospese"_s << u"Riepilogo ricevute non saldate"_s
                                << QStringList{u"2"_s, u"3"_s, u"4"_s};
    }
    void listPrints() {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QStringList, found);
        writeArchive(archive(), kYear);
        const QString pdf = QDir(dir_->path()).filePath(u"elenco.pdf"_s);
        dialogs_->acceptPrint = true;
        dialogs_->printFile = pdf;
        openFrom(command, [&](QWidget* w) {
            if (command == u"cmdTrova"_s)
                search(w, {});
            press(w, u"btnStampa"_s);
        });
        QString error;
        const QString printed = RunPoppler(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}, &error);
        QVERIFY2(printed.contains(title), qPrintable(error + printed));
        QStringList numbers;
        for (const QString& line : printed.split(u'\n'))
            if (line.trimmed().startsWith(u"Ric. n. "_s))
                numbers << line.trimmed().mid(8).section(u' ', 0, 0);
        QCOMPARE(numbers, found);
        QCOMPARE(printed.contains(u"TOTALE DOVUTO:"_s), command == u"cmdSospese"_s);
    }

    // The help opens from the picture and from the heading "Tipologia riepilogo:".
    void summaryHelp() {
        QStringList titles;
        const auto closeHelp = [&titles] {
            QTimer::singleShot(0, [&titles] {
                QWidget* help = QApplication::activeModalWidget();
                if (auto* label = help ? help->findChild<QLabel*>(u"lblTitolo"_s) : nullptr)
                    titles << label->text();
                if (help)
                    help->close();
            });
        };
        openFrom(u"cmdRiepAnnuale"_s, [&](QWidget* w) {
            closeHelp();
            press(w, u"imgGuida"_s);
            closeHelp();
            QTest::mouseClick(w->findChild<QLabel*>(u"lblTipologia"_s), Qt::LeftButton);
        });
        QCOMPARE(titles, (QStringList{u"Riepilogo ricevute di affitto."_s,
                                      u"Riepilogo ricevute di affitto."_s}));
    }

    // Only receipts whose flag reads "No" are listed, whatever their date; a double click loads
    // one with its box unticked, and once saved as paid it is gone from the next list.
    void unpaidList() {
        writeArchive(archive(), kYear);
        openFrom(u"cmdSospese"_s, [&](QWidget* w) {
            QCOMPARE(w->objectName(), u"frmSospeseRic"_s);
            QCOMPARE(w->windowTitle(), u"Riepilogo ricevute non saldate"_s);
            QCOMPARE(numbers(w), (QStringList{u"2"_s, u"3"_s, u"4"_s}));
            QCOMPARE(w->focusWidget(), w->findChild<QLineEdit*>(u"txtTrova"_s));
            // Trova finds a row by a word.
            QTest::keyClicks(w->findChild<QLineEdit*>(u"txtTrova"_s), u"bianchi"_s);
            press(w, u"btnTrova"_s);
            QCOMPARE(w->findChild<QAbstractItemView*>(u"lstRecords"_s)->currentIndex().row(), 2);
            doubleClickRow(w, 1);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(card_->lblPosizione()->text(), u"3"_s);
        QCOMPARE(card_->text(u"txtNumRic"), u"3"_s);
        QVERIFY(!card_->checkBox(u"chkSaldata")->isChecked());

        card_->checkBox(u"chkSaldata")->setChecked(true);
        card_->setText(u"txtImporto01", u"600,50"_s);
        card_->save();
        QCOMPARE(card_->lblPosizione()->text(), u"3"_s);
        openFrom(u"cmdSospese"_s, [&](QWidget* w) {
            QCOMPARE(numbers(w), (QStringList{u"2"_s, u"4"_s}));
            // A double click with no row selected closes without touching the card.
            card_->setText(u"txtNote", u"as it was"_s);
            auto* list = w->findChild<QAbstractItemView*>(u"lstRecords"_s);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               QPoint(10, list->viewport()->height() - 5));
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(card_->text(u"txtNote"), u"as it was"_s);
        QCOMPARE(card_->lblPosizione()->text(), u"3"_s);
    }

    // A summary read in two parts, the later one's receipts taken on after the earlier's, comes
    // to what one summary of all comes to: the same receipts listed, the very same sum (the
    // totals added one by one in the receipts' order, decimals that binary cannot hold
    // included), the same stop and the same title, wherever the parts meet.
    void summaryInTwoParts_data() {
        QTest::addColumn<int>("stopAt");    // the receipt whose total is not a number; -1: none
        QTest::addColumn<int>("firstDate"); // receipts before it have no date
        QTest::newRow("no stop") << -1 << 0;
        QTest::newRow("a stop early") << 40 << 0;
        QTest::newRow("a stop late") << 230 << 0;
        QTest::newRow("dates only late") << -1 << 200;
    }
    void summaryInTwoParts() {
        QFETCH(int, stopAt);
        QFETCH(int, firstDate);
        std::vector<QByteArray> images;
        for (int i = 0; i < 257; ++i) {
            ReceiptRecord record;
            if (i >= firstDate)
                record.setText(u"txtData", u"%1/%2/2024"_s.arg(1 + i % 28, 2, 10, QChar(u'0'))
                                               .arg(1 + i % 12, 2, 10, QChar(u'0')));
            // Totals of every size, with decimals binary cannot hold: a sum in another order
            // would come out otherwise.
            record.setText(u"txtTotRicevuta",
                           i == stopAt ? u"6OO"_s
                                       : u"%1,%2"_s.arg(i % 50 ? i * 7919 % 100003 : 98765432)
                                             .arg(i * 31 % 10007, 4, 10, QChar(u'0')));
            images.push_back(record.image());
        }
        for (const SummaryPeriod period : {SummaryPeriod::Year, SummaryPeriod::Quarter}) {
            const QString choice =
                period == SummaryPeriod::Year ? QString() : u"GENNAIO, FEBBRAIO, MARZO"_s;
            ReceiptSummary whole(period, u"2024"_s, choice);
            std::vector<int> listed;
            for (int i = 0; i < int(images.size()); ++i)
                if (whole.accept(images[std::size_t(i)]))
                    listed.push_back(i);
            QVERIFY(listed.size() > (period == SummaryPeriod::Year ? 40u : 10u));
            for (const int seam : {0, 1, 40, 41, 128, 256, 257}) {
                ReceiptSummary earlier(period, u"2024"_s, choice);
                ReceiptSummary later(period, u"2024"_s, choice);
                later.keepTotals();
                std::vector<int> parts, laterListed;
                for (int i = 0; i < int(images.size()); ++i) {
                    if (i < seam ? earlier.accept(images[std::size_t(i)])
                                 : later.accept(images[std::size_t(i)]))
                        (i < seam ? parts : laterListed).push_back(i);
                }
                if (earlier.takeLater(later))
                    parts.insert(parts.end(), laterListed.begin(), laterListed.end());
                QCOMPARE(parts, listed);
                QVERIFY(earlier.sum() == whole.sum()); // exactly, not within a margin
                QCOMPARE(earlier.sumText(), whole.sumText());
                QCOMPARE(earlier.stopped(), whole.stopped());
                QCOMPARE(earlier.sawDate(), whole.sawDate());
            }
        }
    }

    // What the unpaid receipts of two parts come to, the later's added to the earlier's, is what
    // all of them come to in one: each tenant's receipts and amount, the name on the first
    // receipt seen, the whole.
    void unpaidTotalsInTwoParts() {
        std::vector<QByteArray> images;
        for (int i = 0; i < 40; ++i) {
            ReceiptRecord record;
            record.setText(u"txtCognomeCon01", i % 3 ? u"Rossi"_s : u"Bianchi"_s);
            record.setText(u"txtNomeCon01", i < 20 ? u"Mario"_s : u"MARIO"_s);
            if (i % 4 == 0)
                record.setText(u"txtCodFiscCon01", i % 8 ? u"RSSMRA70A01H501S"_s : u""_s);
            record.setText(u"txtTotRicevuta", i % 5 ? u"%1,%2"_s.arg(i).arg(i % 10) : u"x"_s);
            images.push_back(record.image());
        }
        const auto described = [](const UnpaidTotals& totals) {
            QStringList out{QString::number(totals.cents())};
            for (const UnpaidTotals::Tenant& t : totals.tenants())
                out << u"%1|%2|%3|%4"_s.arg(t.name, t.taxCode).arg(t.receipts).arg(t.cents);
            return out;
        };
        UnpaidTotals whole;
        for (const QByteArray& image : images)
            whole.add(image);
        for (const int seam : {0, 1, 19, 20, 39, 40}) {
            UnpaidTotals earlier, later;
            for (int i = 0; i < int(images.size()); ++i)
                (i < seam ? earlier : later).add(images[std::size_t(i)]);
            earlier.addLater(later);
            QCOMPARE(described(earlier), described(whole));
        }
    }

    // The monthly summary of an archive large enough to be read in two halves at once lists and
    // sums what the summary read receipt by receipt does, across the halves' seam.
    void summaryOfALargeArchive() {
        QList<Receipt> year;
        for (int i = 0; i < 2000; ++i) // 4.6 MB
            year.append(receipt(QString::number(i + 1), i % 3 ? u"10/03/2024"_s : u"10/04/2024"_s,
                                u"Rossi"_s, u"%1,%2"_s.arg(i % 700).arg(i % 100)));
        writeArchive(archive(), year);
        ReceiptSummary whole(SummaryPeriod::Month, u"2024"_s, u"MARZO"_s);
        QStringList expected;
        {
            RecordFile file(dir_->path(), u"2024.ric"_s, ReceiptRecord::kSize);
            file.scan([&](QByteArrayView image, qint64 index) {
                if (whole.accept(image))
                    expected.append(QString::number(index + 1));
                return true;
            });
        }
        QCOMPARE(expected.size(), 1333);
        openFrom(u"cmdRiepMensile"_s, [&](QWidget* w) {
            w->findChild<QComboBox*>(u"cboSelezione"_s)->setCurrentText(u"MARZO"_s);
            press(w, u"btnVisualizza"_s);
            QCOMPARE(numbers(w), expected);
            QCOMPARE(text(w, u"lblTotale"_s), u"€ "_s + whole.sumText());
            press(w, u"btnEsci"_s);
        });
    }

    // Amounts owed are added up in cents, so that no sum drifts off by a cent.
    void amountCents_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("cents"); // -1: not an amount
        QTest::newRow("whole euros") << QByteArray("650") << qint64(65000);
        QTest::newRow("one decimal") << QByteArray("600,5") << qint64(60050);
        QTest::newRow("cents only") << QByteArray(",05") << qint64(5);
        QTest::newRow("blanks around") << QByteArray(" 1234,56 ") << qint64(123456);
        QTest::newRow("half a cent up") << QByteArray("12,345") << qint64(1235);
        QTest::newRow("less than half") << QByteArray("12,3449") << qint64(1234);
        QTest::newRow("negative") << QByteArray("-0,05") << qint64(-5);
        QTest::newRow("thousands separator") << QByteArray("1.234,56") << qint64(-1);
        QTest::newRow("two commas") << QByteArray("1,2,3") << qint64(-1);
        QTest::newRow("empty") << QByteArray("") << qint64(-1);
        QTest::newRow("letters") << QByteArray("6OO,50") << qint64(-1);
    }
    void amountCents() {
        QFETCH(QByteArray, text);
        QFETCH(qint64, cents);
        QCOMPARE(AmountCents(text).value_or(-1), cents);
    }

    void italianAmount() {
        QCOMPARE(ItalianAmount(0), u"0,00"_s);
        QCOMPARE(ItalianAmount(5), u"0,05"_s);
        QCOMPARE(ItalianAmount(99999), u"999,99"_s);
        QCOMPARE(ItalianAmount(123456), u"1.234,56"_s);
        QCOMPARE(ItalianAmount(100000000), u"1.000.000,00"_s);
        QCOMPARE(ItalianAmount(-123456), u"-1.234,56"_s);
    }

    // The unpaid list says what each tenant owes and what all of them owe, on screen and on
    // paper. A tenant is known by the tax code, or by the name without one; 0,10 + 0,20 comes to
    // 0,30 exactly, and paid receipts count for nothing.
    void unpaidTotals() {
        const Receipt rossi{{u"txtNomeCon01"_s, u"Mario"_s},
                            {u"txtCodFiscCon01"_s, u"RSSMRA70A01H501S"_s}};
        const Receipt bianchi{{u"txtNomeCon01"_s, u"Anna"_s},
                              {u"txtCodFiscCon01"_s, u"BNCNNA80A41F205X"_s}};
        writeArchive(archive(),
                     {receipt(u"1"_s, u"01/01/2024"_s, u"Rossi"_s, u"650,10"_s, false, rossi),
                      receipt(u"2"_s, u"01/01/2024"_s, u"Bianchi"_s, u"0,10"_s, false, bianchi),
                      receipt(u"3"_s, u"01/01/2024"_s, u"Verdi Srl"_s, u"1234,56"_s),
                      receipt(u"4"_s, u"01/02/2024"_s, u"Rossi"_s, u"600,20"_s, false, rossi),
                      receipt(u"5"_s, u"01/02/2024"_s, u"Bianchi"_s, u"0,20"_s, false, bianchi),
                      receipt(u"6"_s, u"01/02/2024"_s, u"VERDI SRL"_s, u"999,99"_s),
                      receipt(u"7"_s, u"01/03/2024"_s, u"Verdi Srl"_s, u"100,00"_s, true),
                      receipt(u"8"_s, u"01/03/2024"_s, u"Rossi"_s, u"75,00"_s, true, rossi)});
        const QString pdf = QDir(dir_->path()).filePath(u"sospese.pdf"_s);
        dialogs_->acceptPrint = true;
        dialogs_->printFile = pdf;
        openFrom(u"cmdSospese"_s, [&](QWidget* w) {
            QCOMPARE(numbers(w), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s}));
            QCOMPARE(text(w, u"lblTotale"_s), u"€ 3.485,15"_s);
            auto* tenants = w->findChild<QTreeWidget*>(u"lstConduttori"_s);
            QVERIFY(tenants);
            QStringList shown;
            for (int row = 0; row < tenants->topLevelItemCount(); ++row) {
                const QTreeWidgetItem* item = tenants->topLevelItem(row);
                shown << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}
                             .join(u" | "_s);
            }
            QCOMPARE(shown, (QStringList{u"Bianchi Anna | BNCNNA80A41F205X | 2 | € 0,30"_s,
                                         u"Rossi Mario | RSSMRA70A01H501S | 2 | € 1.250,30"_s,
                                         u"Verdi Srl |  | 2 | € 2.234,55"_s}));
            press(w, u"btnStampa"_s);
        });
        QCOMPARE(dialogs_->printDialogs, 1);
        QString error;
        const QString printed = RunPoppler(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}, &error);
        QVERIFY2(!printed.isEmpty(), qPrintable(error));
        QStringList end;
        bool rowsOver = false;
        for (const QString& line : printed.split(u'\n')) {
            const QString trimmed = line.trimmed();
            rowsOver = rowsOver || trimmed.startsWith(u"-----"_s);
            if (rowsOver && !trimmed.isEmpty() && !trimmed.startsWith(u"Stampa eseguita"_s))
                end << trimmed.simplified();
        }
        QCOMPARE(end, (QStringList{
                          QString(26, u'-'),
                          u"Dovuto per conduttore:"_s,
                          u"Bianchi Anna C.F. BNCNNA80A41F205X 2 ricevute € 0,30"_s,
                          u"Rossi Mario C.F. RSSMRA70A01H501S 2 ricevute € 1.250,30"_s,
                          u"Verdi Srl C.F. 2 ricevute € 2.234,55"_s,
                          QString(26, u'-'),
                          u"TOTALE DOVUTO: € 3.485,15"_s,
                      }));
    }

    void unpaidTotalsOfNothing() {
        writeArchive(archive(), {kYear[0]});
        openFrom(u"cmdSospese"_s, [&](QWidget* w) {
            QCOMPARE(text(w, u"lblTotale"_s), u"€ 0,00"_s);
            QCOMPARE(w->findChild<QTreeWidget*>(u"lstConduttori"_s)->topLevelItemCount(), 0);
        });
    }

    // With the longest tenant, reason and total, the total column stays in view without
    // scrolling sideways: in a summary maximised on a 1366 x 768 screen and at 125 % of it
    // (1093 x 614), and in the unpaid window, which keeps one size for both.
    void listsKeepTheTotalInView_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QSize>("size");
        QTest::newRow("annual, 1366 x 768") << u"cmdRiepAnnuale"_s << QSize(1366, 768);
        QTest::newRow("annual, 1093 x 614") << u"cmdRiepAnnuale"_s << QSize(1093, 614);
        QTest::newRow("monthly, 1093 x 614") << u"cmdRiepMensile"_s << QSize(1093, 614);
        QTest::newRow("unpaid") << u"cmdSospese"_s << QSize();
    }
    void listsKeepTheTotalInView() {
        QFETCH(QString, command);
        QFETCH(QSize, size);
        const Receipt longest{{u"txtNomeCon01"_s, u"Società a responsabilità limitata"_s},
                              {u"txtCodFiscCon01"_s, u"01234567890"_s},
                              {u"txtCausale01"_s, u"Canone di locazione del mese di gennaio "
                                                  u"2024, rata anticipata"_s}};
        writeArchive(archive(),
                     {receipt(u"1234567890"_s, u"31/01/2024"_s, u"Immobiliare Grandi Costruzioni"_s,
                              u"1234567,89"_s, false, longest),
                      receipt(u"2"_s, u"15/01/2024"_s, u"Rossi"_s, u"650,00"_s)});
        openFrom(command, [&](QWidget* w) {
            if (size.isValid()) {
                w->setWindowState(Qt::WindowNoState);
                w->resize(size);
            } else {
                // Its title bar and frame leave it room on the smaller screen.
                QVERIFY(w->width() <= 1093 - 16 && w->height() <= 614 - 40);
            }
            if (command == u"cmdRiepMensile"_s)
                press(w, u"btnVisualizza"_s);
            QApplication::processEvents();
            auto* hits = w->findChild<HitsList*>();
            QAbstractItemView* list = hits->list();
            QCOMPARE(list->model()->rowCount(), 2);
            QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
            const QRect viewport = list->viewport()->rect();
            const QFontMetrics metrics(list->font());
            for (int row = 0; row < 2; ++row) {
                const QString rowText = list->model()->index(row, 0).data().toString();
                const QString total = rowText.mid(rowText.indexOf(u"  Tot. €"_s)).trimmed();
                const QRect tenant = hits->columnRect(row, 1);
                const QRect shown = hits->columnRect(row, 4);
                QVERIFY2(viewport.contains(shown),
                         qPrintable(u"%1 outside %2"_s.arg(shown.right()).arg(viewport.right())));
                QVERIFY(shown.width() >= metrics.horizontalAdvance(u"  "_s + total));
                QVERIFY(tenant.right() < shown.left() && tenant.width() > 0);
            }
        });
    }

    void unpaidEmptyListFindIsPlain() {
        writeArchive(archive(), {kYear[0]});
        openFrom(u"cmdSospese"_s, [&](QWidget* w) {
            QVERIFY(rows(w).isEmpty());
            press(w, u"btnTrova"_s);
        });
        QCOMPARE(dialogs_->texts(),
                 QStringList{u"Ricerca non applicabile: la lista non contiene nessuna voce."_s});
        QCOMPARE(dialogs_->last().kind, MessageKind::Plain);
    }
};

QTEST_MAIN(TestReceiptLists)
#include "tst_receiptlists.moc"
