#include "common/clock.h"
#include "platform/appcontext.h"
#include "receipts/incomechart.h"
#include "receipts/incometotals.h"
#include "receipts/statistics.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"
#include "support/files.h"
#include "support/modalwindow.h"
#include "support/pdfwords.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
struct Receipt {
    Receipt(const QString& dateText = {}, const QString& totalText = {}, bool isPaid = true)
        : date(dateText), total(totalText), paid(isPaid) {}
    QString date;
    QString total;
    bool paid;
};

QByteArray receiptImage(const Receipt& receipt) {
    ReceiptRecord record;
    record.setText(u"txtNumRic", u"1"_s);
    record.setText(u"txtData", receipt.date);
    record.setText(u"txtCognomeCon01", u"Bianchi"_s);
    record.setText(u"txtTotRicevuta", receipt.total);
    record.setYesNo(u"chkSaldata", receipt.paid);
    return record.image();
}

// The print dialog as the tests' script answers it, recording the copies it was opened with and
// showing the copies a user might set there (0: left as opened).
class CopiesDialogs final : public DialogProvider {
public:
    ScriptedDialogs script;
    QList<int> presetCopies;
    int userCopies = 0;

    CopiesDialogs() { Dialogs::setProvider(this); }
    ~CopiesDialogs() override { Dialogs::setProvider(nullptr); }

    bool message(QWidget* parent, MessageKind kind, const QString& text) override {
        return script.message(parent, kind, text);
    }
    std::optional<QString> input(QWidget* parent, const QString& caption, const QString& prompt,
                                 const QString& value) override {
        captions << caption;
        presets << value;
        return script.input(parent, caption, prompt, value);
    }
    QString openFileName(QWidget* p, const QString& c, const QString& f,
                         const QString& x) override {
        return script.openFileName(p, c, f, x);
    }
    QString saveFileName(QWidget* p, const QString& c, const QString& f,
                         const QString& x) override {
        return script.saveFileName(p, c, f, x);
    }
    bool printDialog(QWidget* parent, QPrinter* printer) override {
        presetCopies << printer->copyCount();
        orientations << printer->pageLayout().orientation();
        if (userCopies > 0)
            printer->setCopyCount(userCopies);
        return script.printDialog(parent, printer);
    }
    QStringList captions;
    QStringList presets;
    QList<QPageLayout::Orientation> orientations;
};
} // namespace

// The income statistics screen: month totals from the year's archive, the two chart kinds, the
// information bar and the print.
class TestStatistics : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void monthTotals_data();
    void monthTotals();
    void missingYearShowsTwelveZerosAndCreatesTheArchive();
    void yearOfWrongLengthIsRefused();
    void yearBoxTakesDigitsAndEnterMovesToApri();
    void totalThatIsNotANumberKeepsTheYearPage();
    void unreadableArchiveIsSaid();
    void pointsKeepTheirOrderNamesAndColours();
    void kindPersistsAndShowingAgainStartsOnTheYearPage();
    void hintsInTheInformationBar();
    void helpOpensOnItsTopic();

    void printCopies_data();
    void printCopies();
    void printDeclinedPrintsNothing_data();
    void printDeclinedPrintsNothing();
    void printedPageHoldsTheChart_data();
    void printedPageHoldsTheChart();

    void marksStayApartAndUnderTheTitle_data();
    void marksStayApartAndUnderTheTitle();

    void titleAndFootInTheirColours();

    void renderScreenshots();

private:
    void writeArchive(const QString& year, const QList<Receipt>& receipts) {
        QByteArray bytes;
        for (const Receipt& r : receipts)
            bytes += receiptImage(r);
        WriteFile(QDir(dir_->path()).filePath(ReceiptArchiveName(year)), bytes);
    }
    void open(const QString& year) {
        auto* box = screen_->findChild<QLineEdit*>(u"txtAnno"_s);
        box->setText(year);
        QTest::mouseClick(button("btnApri"), Qt::LeftButton);
    }
    QPushButton* button(const char* name) const {
        return screen_->findChild<QPushButton*>(QLatin1StringView(name));
    }
    QString label(const QString& name) const {
        auto* l = screen_->findChild<QLabel*>(name);
        return l ? l->text() : u"<missing>"_s;
    }
    bool onChartPage() const {
        return screen_->findChild<QWidget*>(u"panContainer"_s)->isVisible() &&
               !screen_->findChild<QWidget*>(u"panAvvio"_s)->isVisible();
    }
    QList<double> values() const {
        QList<double> out;
        for (const ChartPoint& p : screen_->chart()->points())
            out << p.value;
        return out;
    }
    QString pdfPath() const { return QDir(dir_->path()).filePath(u"grafico.pdf"_s); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<CopiesDialogs> dialogs_;
    std::unique_ptr<StatisticsScreen> screen_;
};

void TestStatistics::init() {
    Clock::setFixed(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    dir_ = std::make_unique<QTemporaryDir>();
    context_ = std::make_unique<AppContext>(AppContext{dir_->path(), {}, {}, {}, {}});
    dialogs_ = std::make_unique<CopiesDialogs>();
    screen_ = std::make_unique<StatisticsScreen>(*context_);
    screen_->showScreen();
    QVERIFY(QTest::qWaitForWindowActive(screen_.get()));
}

void TestStatistics::cleanup() {
    screen_.reset();
    dialogs_.reset();
    context_.reset();
    dir_.reset();
    Clock::reset();
}

void TestStatistics::monthTotals_data() {
    QTest::addColumn<QList<Receipt>>("receipts");
    QTest::addColumn<QList<double>>("expected"); // January to December
    const QList<double> zeros(12, 0.0);
    auto with = [&](std::initializer_list<std::pair<int, double>> months) {
        QList<double> out = zeros;
        for (auto [month, value] : months)
            out[month - 1] = value;
        return out;
    };
    QTest::newRow("1234,5 rounds up, 0,49 down")
        << QList<Receipt>{{u"15/03/2025"_s, u"1234,50"_s}, {u"01/04/2025"_s, u"0,49"_s}}
        << with({{3, 1235}, {4, 0}});
    QTest::newRow("a month sums before rounding")
        << QList<Receipt>{{u"01/05/2025"_s, u"100,25"_s},
                          {u"31/05/2025"_s, u"100,25"_s},
                          {u"10/05/2025"_s, u"0,50"_s, false}}
        << with({{5, 201}});
    QTest::newRow("paid or not, each month its own")
        << QList<Receipt>{{u"05/01/2025"_s, u"650,00"_s, false},
                          {u"05/12/2025"_s, u"700,00"_s, true},
                          {u"05/02/2025"_s, u"-30,50"_s}}
        << with({{1, 650}, {12, 700}, {2, -30}});
    QTest::newRow("other years and short dates count nowhere")
        << QList<Receipt>{{u"15/03/2024"_s, u"500,00"_s},   {u"5/3/2025"_s, u"500,00"_s},
                          {u"15/3/2025"_s, u"500,00"_s},    {u"15/13/2025"_s, u"500,00"_s},
                          {u"15/00/2025"_s, u"500,00"_s},   {u""_s, u"500,00"_s},
                          {u"  15/07/2025  "_s, u"80,00"_s}}
        << with({{7, 80}});
    QTest::newRow("totals as the amount rules read them")
        << QList<Receipt>{{u"01/10/2025"_s, u",5"_s},
                          {u"02/10/2025"_s, u"5,"_s},
                          {u"03/10/2025"_s, u"-0,40"_s},
                          {u"04/11/2025"_s, u"-0,5"_s}}
        << with({{10, 5}, {11, 0}});
    QTest::newRow("blanks inside the parts are trimmed away")
        << QList<Receipt>{{u"01/08/ 2025"_s, u"10,00"_s}} << zeros;
}

void TestStatistics::monthTotals() {
    QFETCH(QList<Receipt>, receipts);
    QFETCH(QList<double>, expected);
    writeArchive(u"2025"_s, receipts);
    open(u"2025"_s);
    QVERIFY(onChartPage());
    QCOMPARE(values(), expected);
    for (std::size_t m = 0; m < kIncomeMonths.size(); ++m) {
        const double v = expected[qsizetype(m)];
        QCOMPARE(label(QString::fromUtf16(kIncomeMonths[m].memo)), QString::number(qint64(v)));
    }
    QCOMPARE(label(u"lblTitolo"_s),
             u"Rappresentazione grafica delle ricevute emesse nell'anno 2025."_s);
    QCOMPARE(label(u"lblFile"_s), QDir(dir_->path()).filePath(u"2025.ric"_s));
    QVERIFY(dialogs_->script.shown.isEmpty());
}

void TestStatistics::missingYearShowsTwelveZerosAndCreatesTheArchive() {
    const QString path = QDir(dir_->path()).filePath(u"2031.ric"_s);
    QVERIFY(!QFile::exists(path));
    open(u"2031"_s);
    QVERIFY(onChartPage());
    QCOMPARE(values(), QList<double>(12, 0.0));
    QVERIFY(QFile::exists(path));
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestStatistics::yearOfWrongLengthIsRefused() {
    auto* box = screen_->findChild<QLineEdit*>(u"txtAnno"_s);
    QCOMPARE(box->text(), u"2025"_s); // today's year when shown
    open(u"202"_s);
    QCOMPARE(dialogs_->script.texts(MessageKind::Warning),
             QStringList{u"Attenzione: indicare l'anno solare utilizzando quattro cifre."_s});
    QVERIFY(!onChartPage());
    QVERIFY(box->hasFocus());
    QVERIFY(!QFile::exists(QDir(dir_->path()).filePath(u"202.ric"_s)));
}

void TestStatistics::yearBoxTakesDigitsAndEnterMovesToApri() {
    auto* box = screen_->findChild<QLineEdit*>(u"txtAnno"_s);
    box->clear();
    box->setFocus();
    QTest::keyClicks(box, u"2a0-2 4,9"_s);
    QCOMPARE(box->text(), u"2024"_s); // four at most
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(button("btnApri")->hasFocus());
    QVERIFY(!onChartPage());
    QTest::keyClick(button("btnApri"), Qt::Key_Return);
    QVERIFY(onChartPage());
    QCOMPARE(label(u"lblTitolo"_s),
             u"Rappresentazione grafica delle ricevute emesse nell'anno 2024."_s);
}

void TestStatistics::totalThatIsNotANumberKeepsTheYearPage() {
    // A receipt of another year with a bad total is never read; one of the year stops the chart.
    writeArchive(u"2025"_s, {{u"01/01/2024"_s, u"abc"_s}, {u"01/02/2025"_s, u"100,00"_s}});
    open(u"2025"_s);
    QVERIFY(onChartPage());
    QCOMPARE(values().value(1), 100.0);
    for (const QString& bad : {u""_s, u"1.000,00"_s, u"12,5,0"_s, u"1-2"_s, u"€ 12"_s}) {
        screen_->close();
        screen_->showScreen();
        writeArchive(u"2025"_s, {{u"01/02/2025"_s, u"100,00"_s}, {u"01/03/2025"_s, bad}});
        open(u"2025"_s);
        QVERIFY2(!onChartPage(), qPrintable(bad));
        QVERIFY(dialogs_->script.shown.isEmpty());
        QVERIFY(screen_->chart()->points().isEmpty());
    }
}

void TestStatistics::unreadableArchiveIsSaid() {
    QVERIFY(QDir(dir_->path()).mkdir(u"2025.ric"_s)); // a folder where the archive should be
    open(u"2025"_s);
    QVERIFY(!onChartPage());
    QCOMPARE(dialogs_->script.texts(), QStringList{kArchiveAccessMessage});
}

void TestStatistics::pointsKeepTheirOrderNamesAndColours() {
    writeArchive(u"2025"_s, {{u"01/09/2025"_s, u"900,00"_s}});
    open(u"2025"_s);
    auto check = [&] {
        const QList<ChartPoint>& points = screen_->chart()->points();
        QCOMPARE(points.size(), 12);
        const QStringList names = {u"Gennaio"_s,   u"Febbraio"_s, u"Marzo"_s,    u"Aprile"_s,
                                   u"Maggio"_s,    u"Giugno"_s,   u"Luglio"_s,   u"Agosto"_s,
                                   u"Settembre"_s, u"Ottobre"_s,  u"Novembre"_s, u"Dicembre"_s};
        const QList<QRgb> colours = {0xFFFF0000, 0xFF0000FF, 0xFFFFE4C4, 0xFFFF00FF,
                                     0xFFC0DCC0, 0xFFFFFF00, 0xFF00FF00, 0xFFC0C0C0,
                                     0xFFF0FBFF, 0xFF87CEEB, 0xFF800000, 0xFF008000};
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(points[i].label, names[i]);
            QCOMPARE(points[i].color.rgba(), colours[i]);
            QCOMPARE(points[i].value, i == 8 ? 900.0 : 0.0);
        }
    };
    QCOMPARE(screen_->chart()->kind(), ChartKind::Bars);
    check();
    QTest::mouseClick(button("btnTorta"), Qt::LeftButton);
    QCOMPARE(screen_->chart()->kind(), ChartKind::Pie);
    check();
    QTest::mouseClick(button("btnBarre"), Qt::LeftButton);
    QCOMPARE(screen_->chart()->kind(), ChartKind::Bars);
    check();
}

void TestStatistics::kindPersistsAndShowingAgainStartsOnTheYearPage() {
    open(u"2025"_s);
    QTest::mouseClick(button("btnTorta"), Qt::LeftButton);
    QTest::mouseClick(button("btnEsci"), Qt::LeftButton);
    QVERIFY(!screen_->isVisible());

    Clock::setFixed(QDateTime(QDate(2026, 1, 2), QTime(9, 0)));
    screen_->showScreen();
    QVERIFY(QTest::qWaitForWindowActive(screen_.get()));
    QVERIFY(!onChartPage());
    auto* box = screen_->findChild<QLineEdit*>(u"txtAnno"_s);
    QCOMPARE(box->text(), u"2026"_s);
    QVERIFY(box->hasFocus());
    QVERIFY(screen_->chart()->points().isEmpty());
    open(u"2026"_s);
    QCOMPARE(screen_->chart()->kind(), ChartKind::Pie); // kept while the program runs
}

void TestStatistics::hintsInTheInformationBar() {
    open(u"2025"_s);
    auto* info = screen_->findChild<QLabel*>(u"panInfo"_s);
    QCOMPARE(info->text(), u"Grafico statistico degli incassi annuali."_s);
    const QList<std::pair<const char*, QString>> hints = {
        {"btnBarre", u"Visualizza le statistiche degli affitti percepiti sotto forma di grafico a "
                     u"barre tridimensionali."_s},
        {"btnTorta", u"Visualizza le statistiche degli affitti percepiti sotto forma di grafico a "
                     u"torta tridimensionale."_s},
        {"btnStampa", u"Stampa il grafico corrente."_s},
        {"btnEsci", u"Esci da questo ambiente di lavoro."_s},
        {"cmdGuida", u"Visualizza la pagina della guida sensibile al contesto."_s},
    };
    for (QWidget* surface : {screen_->findChild<QWidget*>(u"panContainer"_s),
                             static_cast<QWidget*>(screen_->chart())}) {
        for (const auto& [name, hint] : hints) {
            auto* control = screen_->findChild<QWidget*>(QLatin1StringView(name));
            QVERIFY2(control, name);
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(control, &enter);
            QCOMPARE(info->text(), hint);
            QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), surface->mapToGlobal(QPointF(3, 3)),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(surface, &move);
            QCOMPARE(info->text(), QString());
        }
    }
}

void TestStatistics::helpOpensOnItsTopic() {
    for (const char* name : {"imgGuida", "cmdGuida"}) {
        if (QByteArrayView(name) == "cmdGuida")
            open(u"2025"_s);
        auto* help = screen_->findChild<QWidget*>(QLatin1StringView(name));
        QVERIFY(help->isVisible());
        QString title;
        const QString window = RunModal([&] { QTest::mouseClick(help, Qt::LeftButton); },
                                        [&](QWidget* w) {
                                            for (auto* l : w->findChildren<QLabel*>())
                                                title += l->text() + u'\n';
                                            w->close();
                                        });
        QCOMPARE(window, u"TfrmGuida"_s);
        QVERIFY2(title.contains(u"Grafici statistici affitti mensili."_s), qPrintable(title));
    }
}

void TestStatistics::printCopies_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("userCopies"); // what the user sets in the print dialog; 0: nothing
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("pages");
    QTest::newRow("2") << u"2"_s << 0 << 2 << 2;
    QTest::newRow("blank then 2") << u" 2"_s << 0 << 1 << 1;
    QTest::newRow("2 then blank") << u"2 "_s << 0 << 1 << 1;
    QTest::newRow("blank") << u"   "_s << 0 << 1 << 1;
    QTest::newRow("empty") << u""_s << 0 << 1 << 1;
    QTest::newRow("letters") << u"due"_s << 0 << 1 << 1;
    QTest::newRow("too large for an integer") << u"99999999999"_s << 0 << 1 << 1;
    QTest::newRow("0: the dialog's choice") << u"0"_s << 3 << 1 << 3;
    QTest::newRow("changed in the dialog") << u"2"_s << 4 << 2 << 4;
}

void TestStatistics::printCopies() {
    QFETCH(QString, answer);
    QFETCH(int, userCopies);
    QFETCH(int, preset);
    QFETCH(int, pages);
    writeArchive(u"2025"_s, {{u"15/03/2025"_s, u"1234,50"_s}});
    open(u"2025"_s);
    dialogs_->script.inputs.enqueue(answer);
    dialogs_->script.acceptPrint = true;
    dialogs_->script.printFile = pdfPath();
    dialogs_->userCopies = userCopies;
    QTest::mouseClick(button("btnStampa"), Qt::LeftButton);

    QCOMPARE(dialogs_->script.texts(MessageKind::Question),
             QStringList{u"Si vuole stampare il presente grafico statistico?"_s});
    QCOMPARE(dialogs_->captions, QStringList{u"Numero copie da stampare"_s});
    QCOMPARE(dialogs_->script.inputPrompts, QStringList{u"Copie:"_s});
    QCOMPARE(dialogs_->presets, QStringList{u"1"_s});
    QCOMPARE(dialogs_->presetCopies, QList<int>{preset});
    QCOMPARE(dialogs_->orientations, QList<QPageLayout::Orientation>{QPageLayout::Landscape});
    const QMap<QString, QString> info = ReadPdfInfo(pdfPath());
    QCOMPARE(info.value(u"Pages"_s), QString::number(pages));
    const PdfText text = ReadPdfWords(pdfPath());
    QVERIFY2(text.ok, qPrintable(text.error));
    for (int page = 0; page < pages; ++page)
        QVERIFY(text.wordsOn(page).contains(u"1235"_s));
    // Printed to a file, blanks copy as blanks.
    QCOMPARE(PlainTextFault(pdfPath()), QString());
}

void TestStatistics::printDeclinedPrintsNothing_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("input");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("No") << false << true << true << 0;
    QTest::newRow("copies cancelled") << true << false << true << 0;
    QTest::newRow("print dialog cancelled") << true << true << false << 1;
}

void TestStatistics::printDeclinedPrintsNothing() {
    QFETCH(bool, yes);
    QFETCH(bool, input);
    QFETCH(bool, dialog);
    QFETCH(int, dialogs);
    open(u"2025"_s);
    dialogs_->script.answers.enqueue(yes);
    dialogs_->script.inputs.enqueue(input ? std::optional<QString>(u"1"_s) : std::nullopt);
    dialogs_->script.acceptPrint = dialog;
    dialogs_->script.printFile = pdfPath();
    QTest::mouseClick(button("btnStampa"), Qt::LeftButton);
    QCOMPARE(dialogs_->script.inputPrompts.size(), yes ? 1 : 0);
    QCOMPARE(dialogs_->script.printDialogs, dialogs);
    QVERIFY(!QFile::exists(pdfPath()));
}

void TestStatistics::printedPageHoldsTheChart_data() {
    QTest::addColumn<bool>("pie");
    QTest::newRow("bars") << false;
    QTest::newRow("pie") << true;
}

void TestStatistics::printedPageHoldsTheChart() {
    QFETCH(bool, pie);
    writeArchive(u"2025"_s, {{u"15/01/2025"_s, u"650,00"_s},
                             {u"15/03/2025"_s, u"1234,50"_s},
                             {u"15/04/2025"_s, u"0,49"_s},
                             {u"15/06/2025"_s, u"820,00"_s},
                             {u"15/11/2025"_s, u"700,00"_s}});
    open(u"2025"_s);
    if (pie)
        QTest::mouseClick(button("btnTorta"), Qt::LeftButton);
    dialogs_->script.inputs.enqueue(u"1"_s);
    dialogs_->script.acceptPrint = true;
    dialogs_->script.printFile = pdfPath();
    QTest::mouseClick(button("btnStampa"), Qt::LeftButton);

    const PdfText text = ReadPdfWords(pdfPath());
    QVERIFY2(text.ok, qPrintable(text.error));
    QCOMPARE(text.pages.size(), 1);
    const QSizeF page = text.pages.first();
    QVERIFY2(page.width() > page.height(), "landscape");
    QVERIFY(qAbs(page.width() - 841.9) < 2 && qAbs(page.height() - 595.3) < 2); // A4
    const QStringList words = text.allWords();
    for (const QString& word :
         {u"Statistiche"_s, u"incassi"_s, u"annuali"_s, u"Incassi:"_s, u"Gennaio"_s, u"Dicembre"_s,
          u"arrotondati"_s, u"1235"_s, u"650"_s, u"820"_s, u"700"_s})
        QVERIFY2(words.contains(word), qPrintable(word));
    QVERIFY(!words.contains(u"1234,5"_s));
    // The chart fills the page inside its margins: the title near the top, the foot near the
    // bottom, both centred.
    const PdfWord* title = text.find(u"Statistiche"_s);
    const PdfWord* foot = text.find(u"arrotondati"_s);
    // A page taken from the printer says which year it charts: the year closes the title line.
    const PdfWord* year = text.find(u"2025"_s);
    QVERIFY(year);
    QVERIFY(qAbs(year->yMin - title->yMin) < 2 && year->xMin > title->xMax);
    QVERIFY(title->yMin > 28 && title->yMin < 80);
    QVERIFY(foot->yMax < page.height() - 28 && foot->yMax > page.height() - 80);
    // A zero month has a mark in the bars only: no slice, no mark in the pie.
    QCOMPARE(words.count(u"0"_s) > 0, !pie);
}

void TestStatistics::marksStayApartAndUnderTheTitle_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<double>>("values");
    const QList<double> tall(12, 987654.0);
    const QList<double> mixed = {123456, 0, 5, 987654, 987650, 12, 0, 400000, 1, 2, 3, 999999};
    const QList<double> smallSlices = {1000000, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    const QList<double> sevenDigits = {9876543, 9876540, 9876500, 9870000, 9800000, 9000000,
                                       9876543, 9876540, 9876500, 9870000, 9800000, 9000000};
    QTest::newRow("seven digits, 480x300") << QSize(480, 300) << sevenDigits;
    for (const QSize size : {QSize(1330, 470), QSize(1060, 380), QSize(600, 340)}) {
        const QByteArray at =
            QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
        QTest::newRow("all tall, " + at) << size << tall;
        QTest::newRow("mixed, " + at) << size << mixed;
        QTest::newRow("one large slice, " + at) << size << smallSlices;
    }
}

void TestStatistics::marksStayApartAndUnderTheTitle() {
    QFETCH(QSize, size);
    QFETCH(QList<double>, values);
    QList<ChartPoint> points;
    for (std::size_t m = 0; m < kIncomeMonths.size(); ++m)
        points.append({values[qsizetype(m)], QString::fromUtf16(kIncomeMonths[m].label),
                       QColor::fromRgba(kIncomeMonths[m].argb)});
    for (ChartKind kind : {ChartKind::Bars, ChartKind::Pie}) {
        QImage image(size, QImage::Format_ARGB32);
        QPainter painter(&image);
        const QRectF area(QPointF(0, 0), QSizeF(size));
        const ChartMarks marks = PaintIncomeChart(painter, area, points, kind);
        painter.end();
        int expected = 0;
        for (double v : values)
            expected += kind == ChartKind::Bars || v > 0 ? 1 : 0;
        QCOMPARE(marks.marks.size(), expected);
        for (qsizetype i = 0; i < marks.marks.size(); ++i) {
            const QRectF& box = marks.marks[i];
            QVERIFY2(area.contains(box), qPrintable(QString::number(i)));
            QVERIFY2(box.top() > marks.title.bottom(), qPrintable(QString::number(i)));
            for (qsizetype j = i + 1; j < marks.marks.size(); ++j)
                QVERIFY2(!box.intersects(marks.marks[j]),
                         qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
        }
    }
}

void TestStatistics::titleAndFootInTheirColours() {
    QImage image(QSize(1100, 600), QImage::Format_RGB32);
    QPainter painter(&image);
    const ChartMarks marks = PaintIncomeChart(painter, QRectF(image.rect()), {}, ChartKind::Bars);
    painter.end();
    auto rowsWith = [&](QRgb colour) {
        QList<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == colour) {
                    rows << y;
                    break;
                }
            }
        }
        return rows;
    };
    const QList<int> title = rowsWith(qRgb(0xD0, 0x44, 0x98));
    const QList<int> foot = rowsWith(qRgb(0x72, 0x94, 0xF9));
    QVERIFY(!title.isEmpty() && !foot.isEmpty());
    QVERIFY(title.first() >= marks.title.top() && title.last() <= marks.title.bottom());
    QVERIFY(foot.first() > image.height() * 0.9); // the foot closes the chart, under the legend
}

// Not a check: with STATS_RENDER_DIR set, prints the bars and the pie of a year with three
// leases through the print path into PDF files there, for scripts/render-statistics.sh.
void TestStatistics::renderScreenshots() {
    const QString out = qEnvironmentVariable("STATS_RENDER_DIR");
    if (out.isEmpty())
        QSKIP("STATS_RENDER_DIR not set");
    QList<Receipt> receipts;
    for (int month = 1; month <= 12; ++month) {
        const QString date = u"05/%1/2025"_s.arg(month, 2, 10, QLatin1Char('0'));
        receipts.append(Receipt(date, u"650,00"_s));
        if (month >= 3)
            receipts.append(
                Receipt(date, month == 12 ? u"1240,50"_s : u"820,00"_s, month % 4 != 0));
        if (month != 8)
            receipts.append(Receipt(date, month % 3 == 0 ? u"715,25"_s : u"540,00"_s));
    }
    writeArchive(u"2025"_s, receipts);
    open(u"2025"_s);
    for (const char* kind : {"barre", "torta"}) {
        if (QByteArrayView(kind) == "torta")
            QTest::mouseClick(button("btnTorta"), Qt::LeftButton);
        dialogs_->script.inputs.enqueue(u"1"_s);
        dialogs_->script.acceptPrint = true;
        dialogs_->script.printFile =
            QDir(out).filePath(u"statistiche_stampa_"_s + QLatin1StringView(kind) + u".pdf"_s);
        QTest::mouseClick(button("btnStampa"), Qt::LeftButton);
        QVERIFY(QFile::exists(dialogs_->script.printFile));
    }
}

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
