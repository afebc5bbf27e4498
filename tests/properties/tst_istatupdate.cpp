#include "common/clock.h"
#include "common/istatindex.h"
#include "platform/istatletter.h"
#include "platform/istatwindow.h"
#include "properties/propertycard.h"
#include "support/cardfixture.h"
#include "support/modalwindow.h"
#include "support/pdfwords.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>

using namespace Qt::StringLiterals;

// The calculator opened from the property card: the flat-rate tax suspends the update, a month
// missing from the table is named and imported from ISTAT's CSV (a malformed file refused,
// naming its line, with nothing changed), a new base's coefficient typed in, and the letter to
// the tenant read back from its PDF.
class TestIstatUpdate : public QObject, CardFixture<PropertyCard> {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void fromThePropertyCardToTheLetter();
    void letterTexts();
    void everyControlHasItsOwnKey();

private:
    template <typename T> static T* child(QWidget* window, const char* name) {
        T* widget = window->findChild<T*>(QLatin1StringView(name));
        if (!widget)
            qFatal("missing %s", name);
        return widget;
    }
    static QString label(QWidget* window, const char* name) {
        return child<QLabel>(window, name)->text();
    }
    static void press(QWidget* window, const char* name) {
        QTest::mouseClick(child<QPushButton>(window, name), Qt::LeftButton);
    }
    static QString fixture(const char* name) {
        return QStringLiteral(TAVOREDO_FIXTURES "/") + QString::fromLatin1(name);
    }
    static QString pdfText(const QString& path) {
        return RunPoppler(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s}).simplified();
    }
};

void TestIstatUpdate::init() {
    Clock::setFixed(QDateTime(QDate(2026, 2, 20), QTime(10, 0)));
    openCard();
}

void TestIstatUpdate::cleanup() {
    closeCard();
    Clock::reset();
}

void TestIstatUpdate::fromThePropertyCardToTheLetter() {
    box("txtCognomeLoc01")->setText(u"Rossi"_s);
    box("txtNomeLoc01")->setText(u"Maria"_s);
    box("txtCognomeCon01")->setText(u"Bianchi"_s);
    box("txtNomeCon01")->setText(u"Luca"_s);
    box("txtImmobile")->setText(u"Appartamento in Via Garibaldi 12, Bologna"_s);
    box("txtDurataDAL")->setText(u"01/02/2021"_s);
    box("txtDurataCon")->setText(u"4+4"_s);
    box("txtImpRata")->setText(u"800"_s);
    box("txtCentRata")->setText(u"00"_s);
    card_->checkBox(u"chkCedSi01")->setChecked(true);

    const QString userFile = path(QString(istat::kUserIndexFileName));
    const QString name = RunModal(
        [this] { click("cmdIstat"); },
        [&](QWidget* w) {
            // Anniversary 1 February 2026: gennaio 2025 -> gennaio 2026, shipped on 2025=100
            // with ISTAT's coefficient 1,214 (G.U. n. 50 del 2/3/2026: +0,8 %).
            QCOMPARE(child<QComboBox>(w, "cboMeseA")->currentText(), u"gennaio"_s);
            QCOMPARE(child<QSpinBox>(w, "spnAnnoA")->value(), 2026);
            QCOMPARE(label(w, "lblIndiceA"), u"100,4 (base 2025=100)"_s);
            QVERIFY(label(w, "lblRaccordo").contains(u"1,2140"_s));
            QCOMPARE(label(w, "lblVariazione"), u"+0,8 %"_s);
            // febbraio 2026 is not shipped: the window names it.
            child<QComboBox>(w, "cboMeseA")->setCurrentIndex(1);
            QVERIFY2(label(w, "lblMancante").contains(u"L'indice di febbraio 2026 non è nella "_s),
                     qPrintable(label(w, "lblMancante")));
            QVERIFY(!child<QPushButton>(w, "cmdApplica")->isVisible());
            child<QComboBox>(w, "cboMeseA")->setCurrentIndex(0);

            // A malformed export is refused at its line and the table stays as it was.
            dialogs_->fileNames.enqueue(fixture("istat_foi_malformed.csv"));
            press(w, "cmdImporta");
            QCOMPARE(dialogs_->shown.size(), 1);
            QVERIFY2(dialogs_->shown.last().text.contains(u"alla riga 5"_s),
                     qPrintable(dialogs_->shown.last().text));
            QVERIFY(dialogs_->shown.last().text.contains(u"non è stata modificata"_s));
            QVERIFY(!QFile::exists(userFile));

            // An export (made-up values) brings gennaio 2026 on 2025=100, no coefficient: the
            // user's month wins over the shipped one and the shipped 1,214 links it.
            dialogs_->fileNames.enqueue(fixture("istat_foi_sdmx.csv"));
            press(w, "cmdImporta");
            QVERIFY(dialogs_->shown.last().text.contains(u"Importati 2 valori mensili"_s));
            QCOMPARE(label(w, "lblIndiceA"), u"100,8 (base 2025=100), inserito dall'utente"_s);
            QCOMPARE(label(w, "lblVariazione"), u"+1,2 %"_s);

            // The month typed again with a coefficient of the user's (a made-up 1,2100), which
            // wins over the shipped one.
            RunModal([w] { press(w, "cmdInserisci"); },
                     [](QWidget* entry) {
                         QCOMPARE(entry->objectName(), u"frmIndiceIstat"_s);
                         QCOMPARE(child<QComboBox>(entry, "cboBase")->currentIndex(), 1);
                         child<QLineEdit>(entry, "txtIndice")->setText(u"100,8"_s);
                         child<QLineEdit>(entry, "txtRaccordo")->setText(u"1,2100"_s);
                         press(entry, "cmdSalva");
                     });
            QVERIFY(label(w, "lblRaccordo").contains(u"1,2100"_s));
            QCOMPARE(label(w, "lblVariazione"), u"+0,9 %"_s);

            // Flat-rate tax: suspended, 0 proposed; the user goes on anyway.
            QVERIFY(child<QCheckBox>(w, "chkSospeso")->isChecked());
            QVERIFY(label(w, "lblSospeso").contains(u"sospeso per legge"_s));
            QCOMPARE(label(w, "lblPercentuale"), u"0,0 %"_s);
            QCOMPARE(label(w, "lblNuovoCanone"), u"€ 800,00"_s);
            child<QCheckBox>(w, "chkSospeso")->setChecked(false);
            QCOMPARE(label(w, "lblPercentuale"), u"0,9 %"_s);
            QCOMPARE(label(w, "lblNuovoCanone"), u"€ 807,20"_s);

            child<QCheckBox>(w, "chkFirma")->setChecked(true);
            dialogs_->answers.enqueue(false); // do not open the PDF
            press(w, "cmdPDF");
            press(w, "cmdChiudi");
        });
    QCOMPARE(name, u"frmAggiornamentoIstat"_s);

    const QString text = pdfText(path(QString(kIstatLetterPdfName)));
    for (const QString& expected :
         {u"Comunicazione di aggiornamento ISTAT del canone"_s, u"Egregio/Gentile Bianchi Luca"_s,
          u"Indice di gennaio 2025: 120,9 (base 2015=100)"_s,
          u"Indice di gennaio 2026: 100,8 (base 2025=100)"_s,
          u"Coefficiente di raccordo base 2025 → base 2015: 1,2100"_s,
          u"Variazione dell'indice: +0,9 %"_s, u"Quota della variazione applicata: 100 %"_s,
          u"Importo della rata attuale: € 800,00"_s, u"Importo della rata aggiornato: € 807,20"_s,
          u"dovuto a decorrere dal 1° febbraio 2026."_s, u"Rossi Maria"_s, u"Firma del locatore"_s,
          u"Data: 20/02/2026"_s})
        QVERIFY2(text.contains(expected), qPrintable(expected + u" in: "_s + text));
    // The user's file holds what was imported and typed; the shipped table is untouched.
    QVERIFY(QFile::exists(userFile));
    QCOMPARE(istat::IndexTable(istat::ShippedIndexFile(), {}).value({2026, 1})->tenths, 1004);
}

// The letter without a start date nor a signature line leaves both lines out.
void TestIstatUpdate::letterTexts() {
    IstatLetter letter;
    letter.tenant = u"Verdi Anna"_s;
    letter.landlord = u"Neri Paolo"_s;
    letter.fromMonth = u"settembre 2024"_s;
    letter.toMonth = u"settembre 2025"_s;
    letter.variation = u"+1,4 %"_s;
    letter.share = u"75 %"_s;
    letter.percent = u"1,05 %"_s;
    letter.rentLabel = u"Canone annuo"_s;
    const QStringList lines = IstatLetterLines(letter);
    QVERIFY(lines.contains(u"Aggiornamento del canone: 1,05 %"_s));
    QVERIFY(lines.contains(u"Oggetto: aggiornamento ISTAT del canone di locazione"_s));
    for (const QString& line : lines) {
        QVERIFY(!line.startsWith(u"Firma"_s));
        QVERIFY(!line.contains(u"decorrere"_s));
    }
}

// Alt and a letter reach every control of the window, each letter once.
void TestIstatUpdate::everyControlHasItsOwnKey() {
    IstatUpdateRequest request;
    request.suspended = true;
    request.offerApply = true;
    IstatUpdateWindow window(*context_, request);
    QStringList keys;
    const auto mnemonic = [&keys](const QString& text) {
        const qsizetype at = text.indexOf(u'&');
        if (at >= 0 && at + 1 < text.size())
            keys << text.at(at + 1).toLower();
    };
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>())
        mnemonic(b->text());
    for (const QLabel* l : window.findChildren<QLabel*>())
        if (l->buddy())
            mnemonic(l->text());
    QCOMPARE(keys.size(), 14);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
}

QTEST_MAIN(TestIstatUpdate)
#include "tst_istatupdate.moc"
