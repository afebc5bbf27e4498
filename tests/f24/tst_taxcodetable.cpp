#include "f24/f24card.h"
#include "f24/taxcodetable.h"
#include "platform/appcontext.h"
#include "support/modalwindow.h"
#include "support/scripteddialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tavoredo;

class TestTaxCodeTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void opensFilled();
    void search_data();
    void search();
    void pickFromTheCard_data();
    void pickFromTheCard();
    void doubleClickBelowTheRows_data();
    void doubleClickBelowTheRows();
    void enterPressesTrova();
    void closeControl();
    void eachOpeningStartsAfresh();
    void printsTheList();

private:
    // Opens the table from one of the card's two buttons and hands it to act while it is up.
    QString openFromCard(const char* button, const std::function<void(QWidget*)>& act) {
        auto* control = card_->findChild<QWidget*>(QLatin1StringView(button));
        return RunModal([&] { QTest::mouseClick(control, Qt::LeftButton); }, act);
    }
    static QListWidget* list(QWidget* window) {
        return window->findChild<QListWidget*>(QStringLiteral("lstRecords"));
    }
    // A real double click: press and release, then the double click and its release.
    static void doubleClick(QListWidget* list, int row) {
        QListWidgetItem* item = list->item(row);
        list->scrollToItem(item);
        const QPoint centre = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<F24Card> card_;
};

void TestTaxCodeTable::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    context_ = std::make_unique<AppContext>(AppContext{dir_->path(), {}, {}, {}, {}});
    dialogs_ = std::make_unique<ScriptedDialogs>();
    card_ = std::make_unique<F24Card>(*context_);
    card_->showScreen();
    QVERIFY(QTest::qWaitForWindowActive(card_.get()));
}

void TestTaxCodeTable::cleanup() {
    card_.reset();
    dialogs_.reset();
    context_.reset();
    dir_.reset();
}

void TestTaxCodeTable::opensFilled() {
    TaxCodeTable window(card_.get());
    QCOMPARE(window.windowTitle(),
             QStringLiteral("Tabella Codici Tributo per versamenti con Modello F24 ELIDE"));
    window.show();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
    QListWidget* rows = list(&window);
    QCOMPARE(rows->count(), 15);
    QCOMPARE(rows->item(0)->text(),
             QStringLiteral("1500  -  Imposta di Registro per prima registrazione"));
    QCOMPARE(rows->item(9)->text(),
             QStringLiteral("1509  -  Sanzioni da ravvedimento per tardivo versamento di "
                            "annualità e adempimenti successivi"));
    QCOMPARE(rows->item(14)->text(),
             QStringLiteral("A138  -  Interessi - Avviso di Liquidazione dell'Imposta-Irrogazione "
                            "delle Sanzioni"));
    const QStringList codes =
        QStringLiteral("1500 1501 1502 1503 1504 1505 1506 1507 1508 1509 1510 A135 A136 A137 A138")
            .split(u' ');
    for (int row = 0; row < rows->count(); ++row)
        QCOMPARE(rows->item(row)->text().left(9), codes[row] + QStringLiteral("  -  "));
    QCOMPARE(rows->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(window.findChild<QLineEdit*>(QStringLiteral("txtTrova"))->hasFocus());
    QVERIFY(!window.findChild<QLabel*>(QStringLiteral("lblMemory"))->isVisible());
}

void TestTaxCodeTable::search_data() {
    QTest::addColumn<QStringList>("texts"); // typed before each press of Trova
    QTest::addColumn<QList<int>>("rows");   // selected after each press
    const QString registro = QStringLiteral("registro");
    QTest::newRow("registro walks round")
        << QStringList(7, registro) << QList<int>{0, 1, 2, 3, 4, 11, 0};
    QTest::newRow("capitals find the same rows")
        << QStringList(3, QStringLiteral("REGISTRO")) << QList<int>{0, 1, 2};
    QTest::newRow("A13") << QStringList(5, QStringLiteral("A13")) << QList<int>{11, 12, 13, 14, 11};
    QTest::newRow("a new text starts from the top")
        << QStringList{registro, registro, QStringLiteral("bollo"), registro}
        << QList<int>{0, 1, 5, 0};
    QTest::newRow("nothing found keeps the selection")
        << QStringList{QStringLiteral("bollo"), QStringLiteral("affitto")} << QList<int>{5, 5};
}

void TestTaxCodeTable::search() {
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, rows);
    TaxCodeTable window(card_.get());
    window.show();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
    auto* text = window.findChild<QLineEdit*>(QStringLiteral("txtTrova"));
    auto* trova = window.findChild<QPushButton*>(QStringLiteral("btnTrova"));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        text->setText(texts[i]);
        QTest::mouseClick(trova, Qt::LeftButton);
        QCOMPARE(list(&window)->currentRow(), rows[i]);
    }
    QVERIFY(dialogs_->shown.isEmpty());

    // Enter in the search box only moves to Trova.
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Return);
    QVERIFY(trova->hasFocus());
    QCOMPARE(list(&window)->currentRow(), rows.last());
}

void TestTaxCodeTable::pickFromTheCard_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("row"); // -1: closed with Chiudi
    QTest::addColumn<int>("key"); // 0: a double click on the row, else the key pressed on it
    QTest::addColumn<QString>("codice01");
    QTest::addColumn<QString>("codice02");
    QTest::newRow("A137 on the second line") << "impCodice02" << 13 << 0 << ""
                                             << "A137";
    QTest::newRow("1500 on the first line") << "impCodice01" << 0 << 0 << "1500"
                                            << "";
    QTest::newRow("Return on a row") << "impCodice02" << 13 << int(Qt::Key_Return) << ""
                                     << "A137";
    QTest::newRow("keypad Enter on a row") << "impCodice01" << 6 << int(Qt::Key_Enter) << "1506"
                                           << "";
    QTest::newRow("closed without a pick") << "impCodice01" << -1 << 0 << ""
                                           << "";
}

void TestTaxCodeTable::pickFromTheCard() {
    QFETCH(QString, button);
    QFETCH(int, row);
    QFETCH(int, key);
    QFETCH(QString, codice01);
    QFETCH(QString, codice02);
    QString tag;
    const QString opened = openFromCard(button.toLatin1().constData(), [&](QWidget* window) {
        tag = window->findChild<QLabel*>(QStringLiteral("lblMemory"))->text();
        if (row >= 0 && key == 0) {
            doubleClick(list(window), row);
        } else if (row >= 0) {
            // From the search box, Tab to the list and the arrow keys down to the row.
            QListWidget* rows = list(window);
            for (int tabs = 0; tabs < 5 && !rows->hasFocus(); ++tabs)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(rows->hasFocus());
            QTest::keyClick(rows, Qt::Key_Home);
            for (int i = 0; i < row; ++i)
                QTest::keyClick(rows, Qt::Key_Down);
            QVERIFY(rows->item(row)->isSelected());
            QTest::keyClick(rows, Qt::Key(key));
        } else {
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnChiudi")),
                              Qt::LeftButton);
        }
    });
    QCOMPARE(opened, QStringLiteral("TfrmCodici_Tributo"));
    QCOMPARE(tag, button == QLatin1StringView("impCodice01") ? QStringLiteral("f24_codice01")
                                                             : QStringLiteral("f24_codice02"));
    QCOMPARE(card_->box(u"txtCodice01")->text(), codice01);
    QCOMPARE(card_->box(u"txtCodice02")->text(), codice02);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(card_->findChildren<TaxCodeTable*>().isEmpty()); // destroyed on closing
}

void TestTaxCodeTable::doubleClickBelowTheRows_data() {
    QTest::addColumn<int>("selected"); // the row clicked first, -1 for none
    QTest::addColumn<QString>("codice02");
    QTest::newRow("nothing selected: closes and writes nothing") << -1 << "";
    QTest::newRow("the selected row is picked") << 13 << "A137";
}

// A double click on the list below its last row still acts on the selection.
void TestTaxCodeTable::doubleClickBelowTheRows() {
    QFETCH(int, selected);
    QFETCH(QString, codice02);
    bool belowTheRows = false;
    openFromCard("impCodice02", [&](QWidget* window) {
        QListWidget* rows = list(window);
        if (selected >= 0) {
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                              rows->visualItemRect(rows->item(selected)).center());
        }
        const QPoint below(20, rows->visualItemRect(rows->item(rows->count() - 1)).bottom() + 3);
        belowTheRows = rows->viewport()->rect().contains(below) && !rows->indexAt(below).isValid();
        QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, below);
    });
    QVERIFY(belowTheRows);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(card_->box(u"txtCodice01")->text(), QString());
    QCOMPARE(card_->box(u"txtCodice02")->text(), codice02);
}

// Enter in the search box moves to Trova; Enter there presses it.
void TestTaxCodeTable::enterPressesTrova() {
    TaxCodeTable window(card_.get());
    window.show();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&window));
    auto* text = window.findChild<QLineEdit*>(QStringLiteral("txtTrova"));
    QTest::keyClicks(text, QStringLiteral("bollo"));
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(list(&window)->currentRow(), -1);
    auto* trova = window.findChild<QPushButton*>(QStringLiteral("btnTrova"));
    QVERIFY(trova->hasFocus());
    QTest::keyClick(trova, Qt::Key_Return);
    QCOMPARE(list(&window)->currentRow(), 5);
    QTest::keyClick(trova, Qt::Key_Enter);
    QCOMPARE(list(&window)->currentRow(), 12);
    QVERIFY(window.isVisible());
}

void TestTaxCodeTable::closeControl() {
    TaxCodeTable window(card_.get());
    QVERIFY(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    window.show();
    QVERIFY(window.close());
    QCOMPARE(list(&window)->count(), 0);
}

void TestTaxCodeTable::eachOpeningStartsAfresh() {
    openFromCard("impCodice01", [](QWidget* window) {
        window->findChild<QLineEdit*>(QStringLiteral("txtTrova"))->setText(QStringLiteral("bollo"));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnTrova")),
                          Qt::LeftButton);
        window->close();
    });
    QString text = QStringLiteral("unset");
    int current = -2;
    int found = -2;
    openFromCard("impCodice01", [&](QWidget* window) {
        text = window->findChild<QLineEdit*>(QStringLiteral("txtTrova"))->text();
        current = list(window)->currentRow();
        // The same text starts from the top again: the last search was forgotten.
        window->findChild<QLineEdit*>(QStringLiteral("txtTrova"))->setText(QStringLiteral("bollo"));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnTrova")),
                          Qt::LeftButton);
        found = list(window)->currentRow();
        window->close();
    });
    QCOMPARE(text, QString());
    QCOMPARE(current, -1);
    QCOMPARE(found, 5);
    QCOMPARE(card_->box(u"txtCodice01")->text(), QString());
}

void TestTaxCodeTable::printsTheList() {
    TaxCodeTable window(card_.get());
    window.show();
    dialogs_->printAnswers.enqueue(false); // the print dialog, cancelled
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("btnStampa")), Qt::LeftButton);
    QVERIFY(dialogs_->printAnswers.isEmpty());
    QCOMPARE(list(&window)->count(), 15);
}

QTEST_MAIN(TestTaxCodeTable)
#include "tst_taxcodetable.moc"
