#include "common/clock.h"
#include "common/helpers.h"
#include "platform/istatwindow.h"
#include "receipts/receiptcard.h"
#include "storage/propertyrecord.h"
#include "support/cardfixture.h"
#include "support/files.h"
#include "support/modalwindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace Qt::StringLiterals;

// The ISTAT calculator opened from the receipt card: the lease found in Immobili.pro by the
// receipt's contract code, the months from its start date, and "Applica" writing the
// percentage that "Calcola >>" then works on, as when it is typed.
class TestIstatCalculator : public QObject, CardFixture<ReceiptCard> {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void applyWritesThePercentage();
    void withoutAPropertyTheReceiptDecides();

private:
    void writeProperty(const QString& code, const QString& start, const QString& duration) {
        PropertyRecord record;
        record.setText(u"txtCodContratto", code);
        record.setText(u"txtDurataDAL", start);
        record.setText(u"txtDurataCon", duration);
        record.setText(u"txtCognomeLoc01", u"Rossi"_s);
        record.setText(u"txtCognomeCon01", u"Bianchi"_s);
        WriteFile(path(u"Immobili.pro"_s), record.image());
    }
    template <typename T> static T* child(QWidget* window, const char* name) {
        T* widget = window->findChild<T*>(QLatin1StringView(name));
        if (!widget)
            qFatal("missing %s", name);
        return widget;
    }
    static QString label(QWidget* window, const char* name) {
        return child<QLabel>(window, name)->text();
    }
};

void TestIstatCalculator::init() {
    Clock::setFixed(QDateTime(QDate(2025, 10, 20), QTime(9, 30)));
    openCard({}, [this](ReceiptCard& card) { card.openYear(dir_->path(), u"2025"_s); });
}

void TestIstatCalculator::cleanup() {
    closeCard();
    Clock::reset();
}

// A lease from 1 October 2019 (4+4): the anniversary on or before the receipt's 15/10/2025 is
// 1 October 2025, so settembre 2024 -> settembre 2025, +1,4 % (gdc.ancidigitale.it). The user
// takes 75 %: 1,05 %, and "Applica" writes it; the card works txtIstat out as "Calcola >>" does.
void TestIstatCalculator::applyWritesThePercentage() {
    writeProperty(u"TNU19T000123000AB"_s, u"01/10/2019"_s, u"4+4"_s);
    box("txtCodContratto")->setText(u"TNU19T000123000AB"_s);
    box("txtData")->setText(u"15/10/2025"_s);
    box("txtImporto01")->setText(u"650,00"_s);
    box("txtIstat")->setText(u"99,99"_s);
    QWidget* button = card_->findChild<QWidget*>(u"btnCalcoloIstat"_s);
    QVERIFY(button->isVisible());
    QVERIFY2(button->width() >= 20, qPrintable(QString::number(button->width())));

    const QString name = RunModal(
        [this] { click("btnCalcoloIstat"); },
        [](QWidget* w) {
            QCOMPARE(child<QComboBox>(w, "cboMeseDa")->currentText(), u"settembre"_s);
            QCOMPARE(child<QSpinBox>(w, "spnAnnoDa")->value(), 2024);
            QCOMPARE(child<QComboBox>(w, "cboMeseA")->currentText(), u"settembre"_s);
            QCOMPARE(child<QSpinBox>(w, "spnAnnoA")->value(), 2025);
            QCOMPARE(label(w, "lblIndiceDa"), u"120,0 (base 2015=100)"_s);
            QCOMPARE(label(w, "lblIndiceA"), u"121,7 (base 2015=100)"_s);
            QCOMPARE(label(w, "lblVariazione"), u"+1,4 %"_s);
            QCOMPARE(child<QComboBox>(w, "cboQuota")->currentIndex(), 0); // free rent: 100 %
            QCOMPARE(label(w, "lblPercentuale"), u"1,4 %"_s);
            QCOMPARE(child<QLineEdit>(w, "txtCanone")->text(), u"650,00"_s);
            QCOMPARE(label(w, "lblNuovoCanone"), u"€ 659,10"_s);
            QCOMPARE(child<QLineEdit>(w, "txtDecorrenza")->text(), u"01/10/2025"_s);
            QVERIFY(child<QPushButton>(w, "cmdApplica")->isVisible());
            child<QComboBox>(w, "cboQuota")->setCurrentIndex(1);
            QCOMPARE(label(w, "lblPercentuale"), u"1,05 %"_s);
            QCOMPARE(label(w, "lblNuovoCanone"), u"€ 656,83"_s);
            QTest::mouseClick(child<QPushButton>(w, "cmdApplica"), Qt::LeftButton);
        });
    QCOMPARE(name, u"frmAggiornamentoIstat"_s);
    QCOMPARE(box("txtPercIstat")->text(), u"1,05"_s);
    QCOMPARE(box("txtIstat")->text(), FormatAmount(650.0 * 1.05 / 100.0));
    QVERIFY(dialogs_->shown.isEmpty());
}

// No card in Immobili.pro for this receipt: the months are the latest of the table, the lease
// kind comes from the receipt's duration (3+2, agreed rent: 75 %), and closing writes nothing.
void TestIstatCalculator::withoutAPropertyTheReceiptDecides() {
    box("txtDurataCon")->setText(u"3+2"_s);
    box("txtImporto01")->setText(u"500,00"_s);
    box("txtPercIstat")->setText(u"2,00"_s);
    RunModal([this] { click("btnCalcoloIstat"); },
             [](QWidget* w) {
                 // gennaio 2025 -> gennaio 2026 across the base change: +0,8 %, 0,6 % at 75 %.
                 QCOMPARE(child<QComboBox>(w, "cboMeseA")->currentText(), u"gennaio"_s);
                 QCOMPARE(child<QSpinBox>(w, "spnAnnoA")->value(), 2026);
                 QCOMPARE(child<QComboBox>(w, "cboQuota")->currentIndex(), 1);
                 QVERIFY(label(w, "lblNotaQuota").contains(u"canone concordato"_s));
                 QCOMPARE(label(w, "lblPercentuale"), u"0,6 %"_s);
                 QTest::mouseClick(child<QPushButton>(w, "cmdChiudi"), Qt::LeftButton);
             });
    QCOMPARE(box("txtPercIstat")->text(), u"2,00"_s);

    // Applied at 100 %, the percentage takes the amount form: 0,80.
    RunModal([this] { click("btnCalcoloIstat"); },
             [](QWidget* w) {
                 child<QComboBox>(w, "cboQuota")->setCurrentIndex(0);
                 QTest::mouseClick(child<QPushButton>(w, "cmdApplica"), Qt::LeftButton);
             });
    QCOMPARE(box("txtPercIstat")->text(), u"0,80"_s);
    QCOMPARE(box("txtIstat")->text(), u"4,00"_s);
}

QTEST_MAIN(TestIstatCalculator)
#include "tst_istatcalculator.moc"
