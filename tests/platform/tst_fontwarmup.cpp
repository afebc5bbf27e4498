#include "platform/fontwarmup.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QTest>

using namespace tavoredo;

class TestFontWarmUp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A program that ends before its application is made (a second copy already running, say)
    // must not wait for a filling that never comes.
    void endsWithoutFilling() {
        FontWarmUp fonts;
        fonts.wait();
        FontWarmUp dropped; // its destructor alone
    }

    // Filled on its thread while the main thread measures text: both see the same fonts.
    void fillsWhileTheMainThreadUsesFonts() {
        FontWarmUp fonts;
        fonts.fill();
        const int height = QFontMetrics(QApplication::font()).height();
        fonts.wait();
        QVERIFY(height > 0);
        QVERIFY(!QFontDatabase::families().isEmpty());
        QCOMPARE(QFontMetrics(QApplication::font()).height(), height);
    }
};

QTEST_MAIN(TestFontWarmUp)
#include "tst_fontwarmup.moc"
