#include "platform/appcontext.h"
#include "platform/exportdialog.h"
#include "platform/launcher.h"
#include "platform/picturebutton.h"
#include "receipts/receiptcard.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"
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

#include <memory>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {

using Receipt = QList<std::pair<QString, QString>>;

// Every field filled, eight payment lines (the total includes all of them), paid.
const Receipt kFull = {
    {u"txtNumRic"_s, u"1"_s},
    {u"txtData"_s, u"15/03/2024"_s},
    {u"txtUfficioTer"_s, u"Roma 2"_s},
    {u"txtDataStipula"_s, u"01/01/2020"_s},
    {u"txtDataReg"_s, u"10/01/2020"_s},
    {u"txtCodContratto"_s, u"T5K20T000123000AB"_s},
    {u"txtDurataCon"_s, u"4+4 anni"_s},
    {u"txtCognomeLoc01"_s, u"Verdi"_s},
    {u"txtNomeLoc01"_s, u"Anna"_s},
    {u"txtCodFiscLoc01"_s, u"VRDNNA60A41H501U"_s},
    {u"txtCognomeCon01"_s, u"Rossi"_s},
    {u"txtNomeCon01"_s, u"Mario"_s},
    {u"txtCodFiscCon01"_s, u"04123450407"_s},
    {u"txtImmobile"_s, u"Via Roma 3 <int. 2> & box → Forlì"_s},
    {u"txtNote"_s, u"Nota"_s},
    {u"txtCausale01"_s, u"Canone di marzo"_s},
    {u"txtImporto01"_s, u"650,00"_s},
    {u"txtPercIstat"_s, u"1,00"_s},
    {u"txtIstat"_s, u"6,50"_s},
    {u"txtCausale02"_s, u"Acqua"_s},
    {u"txtImporto02"_s, u"10,00"_s},
    {u"txtCausale03"_s, u"Luce"_s},
    {u"txtImporto03"_s, u"20,00"_s},
    {u"txtCausale04"_s, u"Gas"_s},
    {u"txtImporto04"_s, u"30,00"_s},
    {u"txtCausale05"_s, u"Pulizie"_s},
    {u"txtImporto05"_s, u"1040,00"_s},
    {u"txtCausale06"_s, u"Ascensore"_s},
    {u"txtImporto06"_s, u"50,00"_s},
    {u"txtCausale07"_s, u"Portiere"_s},
    {u"txtImporto07"_s, u"60,00"_s},
    {u"txtCausale08"_s, u"Giardino"_s},
    {u"txtImporto08"_s, u"70,00"_s},
    {u"txtTotRicevuta"_s, u"1936,50"_s},
    {u"txtBollo"_s, u"Esente"_s},
};
// The least a saved receipt holds, not paid.
const Receipt kShort = {
    {u"txtNumRic"_s, u"2"_s},           {u"txtData"_s, u"20/03/2024"_s},
    {u"txtCognomeLoc01"_s, u"Verdi"_s}, {u"txtCognomeCon01"_s, u"Bianchi"_s},
    {u"txtImporto01"_s, u"600,50"_s},   {u"txtTotRicevuta"_s, u"600,50"_s},
};

QByteArray image(const Receipt& fields, bool paid) {
    ReceiptRecord record;
    for (const auto& [name, value] : fields)
        record.setText(name, value);
    record.setYesNo(u"chkSaldata", paid);
    return record.image();
}

struct Column {
    QString title;
    int width;
    bool amount;
};
const QList<Column> kFileColumns = {
    {u"Ricevuta n."_s, 160, false},
    {u"Data emissione"_s, 120, false},
    {u"Ufficio territoriale"_s, 250, false},
    {u"Data stipula contratto"_s, 180, false},
    {u"Data registrazione"_s, 180, false},
    {u"Codice ID contratto"_s, 250, false},
    {u"Durata contratto"_s, 250, false},
    {u"Cognome e nome Locatore"_s, 250, false},
    {u"Codice Fiscale Locatore"_s, 250, false},
    {u"Cognome e nome Conduttore"_s, 250, false},
    {u"Codice Fiscale Conduttore"_s, 250, false},
    {u"Descrizione unità immobiliare"_s, 350, false},
    {u"Note"_s, 350, false},
    {u"Causale 1"_s, 250, false},
    {u"Importo 1"_s, 150, true},
    {u"Causale 2"_s, 250, false},
    {u"Importo 2"_s, 150, true},
    {u"Causale 3"_s, 250, false},
    {u"Importo 3"_s, 150, true},
    {u"Causale 4"_s, 250, false},
    {u"Importo 4"_s, 150, true},
    {u"Causale 5"_s, 250, false},
    {u"Importo 5"_s, 150, true},
    {u"TOTALE RICEVUTA"_s, 200, true},
    {u"Saldata"_s, 100, false},
};

// The cells of kFull and kShort as the grid shows them after the row number.
const QStringList kFullCells = {
    u"1"_s,
    u"15/03/2024"_s,
    u"Roma 2"_s,
    u"01/01/2020"_s,
    u"10/01/2020"_s,
    u"T5K20T000123000AB"_s,
    u"4+4 anni"_s,
    u"Verdi Anna"_s,
    u"VRDNNA60A41H501U"_s,
    u"Rossi Mario"_s,
    u"04123450407"_s,
    u"Via Roma 3 <int. 2> & box ? Forlì"_s,
    u"Nota"_s,
    u"Canone di marzo"_s,
    u"650,00"_s,
    u"Acqua"_s,
    u"10,00"_s,
    u"Luce"_s,
    u"20,00"_s,
    u"Gas"_s,
    u"30,00"_s,
    u"Pulizie"_s,
    u"1040,00"_s,
    u"1936,50"_s,
    u"Sì"_s,
};
const QStringList kShortCells = {
    u"2"_s,      u"20/03/2024"_s,
    {},          {},
    {},          {},
    {},          u"Verdi "_s,
    {},          u"Bianchi "_s,
    {},          {},
    {},          {},
    u"600,50"_s, {},
    {},          {},
    {},          {},
    {},          {},
    {},          u"600,50"_s,
    u"No"_s,
};

QByteArray titleRow() {
    QByteArray row = "<tr>";
    for (const Column& column : kFileColumns)
        row += "<td style=\"text-align: left; font-weight: bold;\" width=" +
               QByteArray::number(column.width) + ">" + Windows1252::encode(column.title) + "</td>";
    return row + "</tr>";
}

QByteArray dataRow(const QStringList& cells) {
    QByteArray row = "<tr>";
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QString text = cells[i].trimmed();
        text.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
        row += kFileColumns[i].amount
                   ? "<td sdnum=\"1040;1040;#.##0,00\" style=\"text-align: right;\">"
                   : "<td sdnum=\"1040;0;@\" style=\"text-align: left;\">";
        row += Windows1252::encode(text) + "</td>";
    }
    return row + "</tr>";
}

QByteArray earlierFile() {
    return QByteArray("earlier export") + QByteArray(20000, 'x');
}

} // namespace

// The receipt export window, opened from the receipt card of 2024.
class TestReceiptExport : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<ReceiptCard> card_;
    QStringList opened_;

    QString path(const QString& name) const { return QDir(dir_->path()).filePath(name); }
    QByteArray exported() const { return ReadFile(path(u"Ricevute.xls"_s)); }

    void openExport(const std::function<void(QWidget*)>& act) {
        const QString name = RunModal(
            [&] { QTest::mouseClick(card_->findChild<QWidget*>(u"cmdEsporta"_s), Qt::LeftButton); },
            act);
        QCOMPARE(name, u"frmExpRicevute"_s);
    }
    static void click(QWidget* window, const QString& button) {
        QTest::mouseClick(window->findChild<PictureButton*>(button), Qt::LeftButton);
    }
    static QTableView* grid(QWidget* window) {
        return window->findChild<QTableView*>(u"grdRecords"_s);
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
        TMisc::setOpener([this](const QString& target) { opened_ << target; });
    }
    void cleanup() {
        TMisc::setOpener({});
        opened_.clear();
        card_.reset();
        dialogs_.reset();
        context_.reset();
        dir_.reset();
    }

    // Only the first five payment lines are shown; the total includes all eight.
    void gridShowsEveryReceipt() {
        WriteFile(path(u"2024.ric"_s), image(kFull, true) + image(kShort, false));
        openExport([&](QWidget* window) {
            QCOMPARE(window->windowTitle(),
                     u" Esporta archivio ricevute d'affitto in Microsoft Excel"_s);
            QCOMPARE(window->findChild<QLabel*>(u"panInfo"_s)->text(),
                     u"Esportazione archivio in Microsoft Excel."_s);
            QTableView* view = grid(window);
            const QAbstractItemModel* model = view->model();
            QCOMPARE(model->columnCount(), 26);
            QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), u"N."_s);
            QCOMPARE(view->columnWidth(0), 60);
            const QList<int> gridWidths = {160, 120, 250, 150, 150, 250, 250, 250, 250,
                                           250, 250, 350, 350, 250, 180, 250, 180, 250,
                                           180, 250, 180, 250, 180, 180, 100};
            for (int c = 1; c < 26; ++c) {
                QCOMPARE(model->headerData(c, Qt::Horizontal).toString(),
                         kFileColumns[c - 1].title);
                QCOMPARE(view->columnWidth(c), gridWidths[c - 1]);
            }
            QCOMPARE(model->rowCount(), 2);
            for (int row = 0; row < 2; ++row) {
                QCOMPARE(model->index(row, 0).data().toString(), QString::number(row + 1));
                const QStringList& cells = row == 0 ? kFullCells : kShortCells;
                for (int c = 1; c < 26; ++c)
                    QCOMPARE(model->index(row, c).data().toString(), cells[c - 1]);
            }
            // The amounts stand on the right.
            QCOMPARE(model->index(0, 15).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
                     int(Qt::AlignRight));
            QVERIFY(!(model->index(0, 14).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight));
        });
    }

    void exportWritesTheGrid_data() {
        QTest::addColumn<bool>("withReceipts");
        QTest::newRow("two receipts") << true;
        QTest::newRow("empty archive, title row only") << false;
    }

    void exportWritesTheGrid() {
        QFETCH(bool, withReceipts);
        if (withReceipts)
            WriteFile(path(u"2024.ric"_s), image(kFull, true) + image(kShort, false));
        WriteFile(path(u"Ricevute.xls"_s), earlierFile());
        dialogs_->answers << true << true;
        openExport([&](QWidget* window) { click(window, u"cmdEsporta"_s); });

        QCOMPARE(dialogs_->texts(), (QStringList{kExportAskMessage, kExportDoneMessage}));
        const QByteArray file = exported();
        QVERIFY(file.startsWith("<html xmlns:o="));
        QVERIFY(file.contains("<x:Name>Riepilogo annuale ricevute</x:Name>"));
        QVERIFY(!file.contains('\n'));
        const qsizetype table = file.indexOf("<table x:str>") + 13;
        QByteArray expected = titleRow();
        if (withReceipts)
            expected += dataRow(kFullCells) + dataRow(kShortCells);
        expected += "</table></body></html>";
        QCOMPARE(file.mid(table), expected);
        QCOMPARE(opened_, QStringList{QFileInfo(path(u"Ricevute.xls"_s)).absoluteFilePath()});
    }

    // An archive that cannot be read is said, and Esporta keeps the earlier file instead of
    // replacing it with titles only.
    void unreadableArchiveIsSaidAndNotExported() {
        QVERIFY(QDir(dir_->path()).mkdir(u"2024.ric"_s));
        WriteFile(path(u"Ricevute.xls"_s), earlierFile());
        openExport([&](QWidget* window) {
            QCOMPARE(grid(window)->model()->rowCount(), 0);
            QCOMPARE(dialogs_->texts(), QStringList{kArchiveAccessMessage});
            click(window, u"cmdEsporta"_s);
            QVERIFY(window->isVisible());
        });
        QCOMPARE(dialogs_->texts(), (QStringList{kArchiveAccessMessage, kArchiveAccessMessage}));
        QCOMPARE(exported(), earlierFile());
    }

    // Reopening the card on another year exports that year over the same file.
    void anotherYearWritesOverTheSameFile() {
        WriteFile(path(u"2024.ric"_s), image(kFull, true));
        WriteFile(path(u"2025.ric"_s), image(kShort, false));
        dialogs_->answers << true << false << true << false;
        openExport([&](QWidget* window) { click(window, u"cmdEsporta"_s); });
        card_->openYear(dir_->path(), u"2025"_s);
        openExport([&](QWidget* window) { click(window, u"cmdEsporta"_s); });
        QVERIFY(exported().endsWith(titleRow() + dataRow(kShortCells) + "</table></body></html>"));
        QVERIFY(opened_.isEmpty());
    }

    void hintsAndHelp() {
        openExport([&](QWidget* window) {
            auto* info = window->findChild<QLabel*>(u"panInfo"_s);
            const QList<std::pair<QString, QString>> hints = {
                {u"cmdEsporta"_s, u"Esporta l'archivio in formato Microsoft Excel."_s},
                {u"cmdGuida"_s, u"Visualizza la pagina della guida sensibile al contesto."_s},
                {u"cmdEsci"_s, u"Esci da questo ambiente di lavoro."_s},
            };
            for (const auto& [name, hint] : hints) {
                auto* button = window->findChild<PictureButton*>(name);
                QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
                QApplication::sendEvent(button, &enter);
                QCOMPARE(info->text(), hint);
                QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton,
                                 Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(grid(window)->viewport(), &move);
                QVERIFY(info->text().isEmpty());
            }
            QString title;
            QTimer::singleShot(0, [&title] {
                QWidget* help = QApplication::activeModalWidget();
                if (auto* label = help ? help->findChild<QLabel*>(u"lblTitolo"_s) : nullptr)
                    title = label->text();
                if (help)
                    help->close();
            });
            click(window, u"cmdGuida"_s);
            QCOMPARE(title, u"Esportazione archivio ricevute d'affitto in Microsoft Excel."_s);
            click(window, u"cmdEsci"_s);
            QVERIFY(!window->isVisible());
        });
    }

    // LibreOffice reads every cell back in its place: codes and dates as text, the five amounts
    // and the total as numbers.
    void spreadsheetReadsEveryCell() {
        const QString soffice = QStandardPaths::findExecutable(u"soffice"_s);
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        WriteFile(path(u"2024.ric"_s), image(kFull, true) + image(kShort, false));
        dialogs_->answers << true << false;
        openExport([&](QWidget* window) { click(window, u"cmdEsporta"_s); });

        // The CSV quotes every text cell and writes numbers bare, as shown.
        QTemporaryDir profile;
        QProcess convert;
        convert.start(soffice, {u"-env:UserInstallation=file://"_s + profile.path(),
                                u"--headless"_s, u"--convert-to"_s,
                                u"csv:Text - txt - csv (StarCalc):9,34,76,1,,0,true,false"_s,
                                u"--outdir"_s, dir_->path(), path(u"Ricevute.xls"_s)});
        QVERIFY(convert.waitForFinished(120000));
        const QString csv = QString::fromUtf8(ReadFile(path(u"Ricevute.csv"_s)));
        QStringList lines = csv.split(u'\n');
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        QCOMPARE(lines.size(), 3);

        const auto expectedLine = [](const QStringList& cells) {
            QStringList out;
            for (qsizetype i = 0; i < cells.size(); ++i) {
                const QString text = cells[i].trimmed();
                if (!kFileColumns[i].amount)
                    out << (text.isEmpty() ? QString() : u'"' + text + u'"');
                else if (text.isEmpty())
                    out << QString();
                else // shown with the thousands separator of the number format
                    out << (text == u"1040,00"_s   ? u"1.040,00"_s
                            : text == u"1936,50"_s ? u"1.936,50"_s
                                                   : text);
            }
            return out.join(u'\t');
        };
        QStringList titles;
        for (const Column& column : kFileColumns)
            titles << u'"' + column.title + u'"';
        QCOMPARE(lines[0].trimmed(), titles.join(u'\t'));
        QCOMPARE(lines[1].trimmed(), expectedLine(kFullCells));
        QCOMPARE(lines[2].trimmed(), expectedLine(kShortCells));
    }
};

QTEST_MAIN(TestReceiptExport)
#include "tst_receiptexport.moc"
