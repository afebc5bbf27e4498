#include "platform/appcontext.h"
#include "receipts/expenseitems.h"
#include "receipts/logo.h"
#include "receipts/receiptcard.h"
#include "support/files.h"
#include "support/modalwindow.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

using namespace tavoredo;

using namespace Qt::StringLiterals;

// The two small windows of the receipt card: the expense items table and the logo window.
class TestReceiptWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void itemsAreTheSortedThirtyFour();
    void pickWritesOnlyItsReasonBox_data();
    void pickWritesOnlyItsReasonBox();
    void trovaWalksTheMatchesAndWraps();
    void logoStoredAsBitmap_data();
    void logoStoredAsBitmap();
    void logoCancelKeepsTheFile();
    void logoThatCannotBeStoredIsReported_data();
    void logoThatCannotBeStoredIsReported();

private:
    static void doubleClick(QListWidget* list, int row) {
        QListWidgetItem* item = list->item(row);
        list->scrollToItem(item);
        const QPoint centre = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }
    static void press(QWidget* window, const char* name) {
        auto* button = window->findChild<QAbstractButton*>(QLatin1StringView(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Opens the window behind the card's button and hands it to act.
    QString openFrom(const char* button, const std::function<void(QWidget*)>& act) {
        return RunModal(
            [&] {
                QTest::mouseClick(card_->findChild<QWidget*>(QLatin1StringView(button)),
                                  Qt::LeftButton);
            },
            act);
    }
    QString logoPath() const { return QDir(dir_->path()).filePath(u"Logo.bmp"_s); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<ReceiptCard> card_;
};

void TestReceiptWindows::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    context_ = std::make_unique<AppContext>(AppContext{dir_->path(), {}, {}, {}, {}});
    dialogs_ = std::make_unique<ScriptedDialogs>();
    card_ = std::make_unique<ReceiptCard>(*context_);
    card_->openYear(dir_->path(), u"2026"_s);
    card_->showScreen();
    QVERIFY(QTest::qWaitForWindowActive(card_.get()));
}

void TestReceiptWindows::cleanup() {
    card_.reset();
    dialogs_.reset();
    context_.reset();
    dir_.reset();
}

void TestReceiptWindows::itemsAreTheSortedThirtyFour() {
    const QStringList items = ExpenseItems();
    QCOMPARE(items.size(), 34);
    QStringList sorted = items;
    sorted.sort();
    QCOMPARE(items, sorted);
    QCOMPARE(items.indexOf(u"Marca da bollo"_s), 16);

    QStringList shown;
    QCOMPARE(openFrom("impMag01",
                      [&](QWidget* window) {
                          QCOMPARE(window->windowTitle(),
                                   u"Tabella delle spese a carico del Conduttore"_s);
                          auto* list = window->findChild<QListWidget*>(u"lstRecords"_s);
                          for (int row = 0; row < list->count(); ++row)
                              shown << list->item(row)->text();
                          QVERIFY(window->findChild<QLineEdit*>(u"txtTrova"_s)->hasFocus());
                          press(window, "btnChiudi");
                      }),
             u"TfrmVoci"_s);
    QCOMPARE(shown, items);
}

void TestReceiptWindows::pickWritesOnlyItsReasonBox_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row"); // -1: double click with nothing selected
    QTest::addColumn<QString>("box");
    QTest::newRow("line 3 takes Marca da bollo") << "impMag03" << 16 << "txtCausale03";
    QTest::newRow("line 8 replaces its text") << "impMag08" << 0 << "txtCausale08";
    QTest::newRow("nothing selected writes nothing") << "impMag05" << -1 << "";
}

void TestReceiptWindows::pickWritesOnlyItsReasonBox() {
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(QString, box);
    card_->box(u"txtCausale08")->setText(u"Vecchia causale"_s);
    card_->box(u"txtImporto03")->setText(u"16,00"_s);
    QHash<QString, QString> expected = card_->cardTexts();
    if (row >= 0)
        expected[box] = ExpenseItems().at(row);

    openFrom(button.toLatin1().constData(), [&](QWidget* window) {
        auto* list = window->findChild<QListWidget*>(u"lstRecords"_s);
        if (row >= 0) {
            doubleClick(list, row);
        } else {
            const QPoint below(10, list->viewport()->height() - 3);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
        }
        QVERIFY(!window->isVisible());
    });
    QCOMPARE(card_->cardTexts(), expected);
}

void TestReceiptWindows::trovaWalksTheMatchesAndWraps() {
    QList<int> found;
    openFrom("impMag02", [&](QWidget* window) {
        auto* list = window->findChild<QListWidget*>(u"lstRecords"_s);
        auto* text = window->findChild<QLineEdit*>(u"txtTrova"_s);
        QTest::keyClicks(text, u"manutenzione"_s);
        QTest::keyClick(text, Qt::Key_Return); // on to "Trova"
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            found << list->currentRow() + 1;
        }
        press(window, "btnChiudi");
    });
    QCOMPARE(found, (QList<int>{8, 9, 10, 11, 12, 13, 14, 15, 16, 8}));
    QCOMPARE(card_->box(u"txtCausale02")->text(), QString());
}

void TestReceiptWindows::logoStoredAsBitmap_data() {
    QTest::addColumn<QString>("action"); // a file to pick, or the small button to press
    QTest::addColumn<QSize>("stored");
    QTest::newRow("a JPEG of 600 x 400") << "pick.jpg" << QSize(600, 400);
    QTest::newRow("eraser: white 2 x 2") << "btnCancLogo" << QSize(2, 2);
    QTest::newRow("euro sign: the default") << "imgEuro" << QSize(297, 184);
    QTest::newRow("unreadable file: the default") << "broken.jpg" << QSize(297, 184);
}

void TestReceiptWindows::logoStoredAsBitmap() {
    QFETCH(QString, action);
    QFETCH(QSize, stored);
    QImage jpeg(600, 400, QImage::Format_RGB32);
    jpeg.fill(Qt::red);
    QVERIFY(jpeg.save(QDir(dir_->path()).filePath(u"pick.jpg"_s), "JPEG"));
    WriteFile(QDir(dir_->path()).filePath(u"broken.jpg"_s), "not a picture");
    // A logo already stored, which the window shows first.
    QImage previous(40, 30, QImage::Format_RGB32);
    previous.fill(Qt::green);
    QVERIFY(previous.save(logoPath(), "BMP"));

    QSize shownFirst;
    QCOMPARE(openFrom("btnLogo",
                      [&](QWidget* window) {
                          QCOMPARE(window->windowTitle(), u"Impostazione logo Ditta"_s);
                          shownFirst = static_cast<LogoWindow*>(window)->picture().size();
                          if (action.endsWith(u".jpg")) {
                              dialogs_->fileNames.enqueue(QDir(dir_->path()).filePath(action));
                              press(window, "btnSfoglia");
                          } else {
                              press(window, action.toLatin1().constData());
                          }
                          press(window, "btnApplica");
                      }),
             u"TfrmLogo"_s);
    QCOMPARE(shownFirst, QSize(40, 30));
    QCOMPARE(ReadFile(logoPath()).left(2), QByteArray("BM"));
    QCOMPARE(QImage(logoPath()).size(), stored);
    QVERIFY(dialogs_->shown.isEmpty());
}

void TestReceiptWindows::logoCancelKeepsTheFile() {
    // No Logo.bmp: the window shows the default logo.
    QImage picked(50, 50, QImage::Format_RGB32);
    picked.fill(Qt::black);
    QVERIFY(picked.save(QDir(dir_->path()).filePath(u"pick.bmp"_s), "BMP"));
    QSize shownFirst;
    openFrom("btnLogo", [&](QWidget* window) {
        shownFirst = static_cast<LogoWindow*>(window)->picture().size();
        dialogs_->fileNames.enqueue(QDir(dir_->path()).filePath(u"pick.bmp"_s));
        press(window, "btnSfoglia");
        QCOMPARE(static_cast<LogoWindow*>(window)->picture().size(), QSize(50, 50));
        // Browsing again opens beside the picture just chosen; a cancelled dialog keeps it.
        press(window, "btnSfoglia");
        QCOMPARE(static_cast<LogoWindow*>(window)->picture().size(), QSize(50, 50));
        press(window, "btnAnnulla");
    });
    QCOMPARE(shownFirst, QSize(297, 184));
    // Never the folder the program was started from.
    QCOMPARE(dialogs_->fileFolders.size(), 2);
    QVERIFY(dialogs_->fileFolders.first() != QDir::currentPath());
    QCOMPARE(dialogs_->fileFolders.last(), QDir(dir_->path()).absolutePath());
    QVERIFY(!QFile::exists(logoPath()));
}

void TestReceiptWindows::logoThatCannotBeStoredIsReported_data() {
    QTest::addColumn<bool>("diskFull"); // otherwise a folder stands where the file would go
    QTest::newRow("the disk fills up") << true;
    QTest::newRow("a folder in its place") << false;
}

// The old logo stays whole (a bitmap cut short still prints half a picture), the user is told,
// and the window stays open with the new picture to apply again or cancel.
void TestReceiptWindows::logoThatCannotBeStoredIsReported() {
    QFETCH(bool, diskFull);
    QByteArray old;
    if (diskFull) {
        QImage previous(300, 200, QImage::Format_RGB32);
        previous.fill(Qt::green);
        QVERIFY(previous.save(logoPath(), "BMP"));
        old = ReadFile(logoPath());
    } else {
        QVERIFY(QDir(dir_->path()).mkdir(u"Logo.bmp"_s));
    }
    bool stayedOpen = false;
    QSize kept;
    openFrom("btnLogo", [&](QWidget* window) {
        press(window, "imgEuro");
        {
            std::optional<DiskFullAfter> full;
            if (diskFull)
                full.emplace(4096);
            press(window, "btnApplica");
        }
        stayedOpen = window->isVisible();
        kept = static_cast<LogoWindow*>(window)->picture().size();
        press(window, "btnAnnulla");
    });
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->last().kind, MessageKind::Warning);
    QCOMPARE(dialogs_->last().text,
             u"Attenzione: il sistema non permette di salvare il logo della Ditta.\n\r\n\r"
             u"Accertarsi di possedere i privilegi di scrittura nella cartella di installazione "
             u"del programma e che il disco non sia pieno."_s);
    QVERIFY(stayedOpen);
    QCOMPARE(kept, QSize(297, 184));
    if (diskFull)
        QCOMPARE(ReadFile(logoPath()), old);
    else
        QVERIFY(QFileInfo(logoPath()).isDir());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"Logo.bmp"_s});
}

QTEST_MAIN(TestReceiptWindows)
#include "tst_receiptwindows.moc"
