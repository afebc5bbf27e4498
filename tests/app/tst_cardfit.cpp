#include "f24/f24card.h"
#include "platform/appcontext.h"
#include "properties/propertycard.h"
#include "receipts/receiptcard.h"
#include "support/geometry.h"
#include "support/scripteddialogs.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tavoredo;

using namespace Qt::StringLiterals;

// The cards on a small screen: 1366 x 768 at 125 % leaves 1093 x 614 logical pixels, and a title
// bar and a panel take some of the height. The form may scroll down, never sideways, and every
// command shows its whole caption (the bar takes a second row before it cuts one).
class TestCardFit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void cardsFitASmallScreen_data();
    void cardsFitASmallScreen();
    void barKeepsOneRowWhereItFits();

private:
    std::unique_ptr<CardScreen> make(const QString& name) const;

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
};

void TestCardFit::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    context_ = std::make_unique<AppContext>(AppContext{dir_->path(), {}, [] {}, {}, {}});
    dialogs_ = std::make_unique<ScriptedDialogs>();
}

void TestCardFit::cleanup() {
    dialogs_.reset();
    context_.reset();
    dir_.reset();
}

std::unique_ptr<CardScreen> TestCardFit::make(const QString& name) const {
    if (name == u"TfrmImmobili")
        return std::make_unique<PropertyCard>(*context_);
    if (name == u"TfrmRicevute")
        return std::make_unique<ReceiptCard>(*context_);
    return std::make_unique<F24Card>(*context_);
}

void TestCardFit::cardsFitASmallScreen_data() {
    QTest::addColumn<QString>("card");
    QTest::addColumn<QSize>("size");
    for (const char* card : {"TfrmImmobili", "TfrmRicevute", "TfrmModello_F24_Elide"}) {
        QTest::addRow("%s, 1093 x 614", card) << QString::fromLatin1(card) << QSize(1093, 614);
        QTest::addRow("%s, 1093 x 540", card) << QString::fromLatin1(card) << QSize(1093, 540);
    }
}

void TestCardFit::cardsFitASmallScreen() {
    QFETCH(QString, card);
    QFETCH(QSize, size);
    std::unique_ptr<CardScreen> screen = make(card);
    screen->show();
    screen->resize(size);
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    QCOMPARE(screen->size(), size);

    const int sections = card == u"TfrmImmobili" ? 4 : 1;
    for (int section = 0; section < sections; ++section) {
        if (auto* property = dynamic_cast<PropertyCard*>(screen.get()))
            property->selectSection(section);
        QApplication::processEvents();
        for (const QAbstractScrollArea* area : screen->findChildren<QAbstractScrollArea*>()) {
            if (area->isVisible())
                QVERIFY2(!area->horizontalScrollBar()->isVisible(),
                         qPrintable(u"section %1: %2 scrolls sideways by %3"_s.arg(section)
                                        .arg(area->objectName())
                                        .arg(area->horizontalScrollBar()->maximum())));
        }
        int commands = 0;
        const auto bar = screen->findChild<QWidget*>(u"panComandi"_s);
        for (const QToolButton* button : bar->findChildren<QToolButton*>()) {
            QVERIFY(button->isVisible());
            QVERIFY2(button->width() >= button->sizeHint().width() && WhollyShown(button),
                     qPrintable(u"%1: %2 wide, asks %3"_s.arg(button->objectName())
                                    .arg(button->width())
                                    .arg(button->sizeHint().width())));
            ++commands;
        }
        QVERIFY(commands >= 14);
    }
}

// On a wide screen the receipt card's twenty-one commands share one row; at 1366 and at 1093
// pixels they take two, and back on the wide screen one again.
void TestCardFit::barKeepsOneRowWhereItFits() {
    std::unique_ptr<CardScreen> screen = make(u"TfrmRicevute"_s);
    screen->show();
    const auto rows = [&screen] {
        QApplication::processEvents();
        QSet<int> tops;
        for (const QToolButton* button : screen->findChildren<QToolButton*>())
            if (button->objectName().startsWith(u"cmd"))
                tops.insert(button->y());
        return tops.size();
    };
    for (const auto& [size, expected] : {std::pair{QSize(1920, 1040), 1},
                                         {QSize(1366, 740), 2},
                                         {QSize(1093, 614), 2},
                                         {QSize(1920, 1040), 1}}) {
        screen->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        QCOMPARE(rows(), expected);
    }
}

QTEST_MAIN(TestCardFit)
#include "tst_cardfit.moc"
