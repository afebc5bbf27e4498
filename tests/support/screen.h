#pragma once

// A test run on an offscreen screen of a chosen size, for the checks of how windows fit and where
// they go on a small display: the offscreen platform's own screen is 800 x 600. The platform
// reads its screens from a file named when the application is made, so a test that needs one
// uses TAVOREDO_TEST_MAIN_ON_SCREEN in place of QTEST_MAIN.
#include <QApplication>
#include <QByteArray>
#include <QTemporaryFile>
#include <QTest>

// Under the offscreen platform (as the tests run), gives it one screen of width x height at
// 96 dpi; under any other platform the screen stays the display's own.
inline void UseOffscreenScreen(int width, int height) {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    static QTemporaryFile file; // read when the application is made, so kept until the end
    if (!file.open())
        return;
    file.write(QByteArrayLiteral(R"({"screens": [{"name": "Schermo", "x": 0, "y": 0, "width": )") +
               QByteArray::number(width) + QByteArrayLiteral(R"(, "height": )") +
               QByteArray::number(height) +
               QByteArrayLiteral(R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})"));
    file.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toLocal8Bit());
}

// QTEST_MAIN for widget tests, on a screen of width x height (see above).
#define TAVOREDO_TEST_MAIN_ON_SCREEN(TestObject, width, height)                                    \
    int main(int argc, char* argv[]) {                                                             \
        UseOffscreenScreen(width, height);                                                         \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
