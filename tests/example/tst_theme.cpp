#include "example/metercard.h"
#include "platform/theme.h"
#include "support/cardfixture.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <algorithm>

using namespace tavoredo;

using namespace Qt::StringLiterals;

class TestTheme : public QObject, CardFixture<MeterCard> {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { closeCard(); }

    void coloursArePutInByName_data();
    void coloursArePutInByName();
    void programThemeNamesEveryColourOnce();
    void cardWithoutStyleOfItsOwnGetsTheLook();

private:
    static QColor colour(const QString& name);
};

namespace {
ThemeText ProgramTheme() {
    QFile file(u":/theme/theme.qss"_s);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("the theme is not in the resources");
    return ExpandThemeColours(QString::fromUtf8(file.readAll()));
}
} // namespace

QColor TestTheme::colour(const QString& name) {
    for (const auto& [given, value] : ProgramTheme().colours)
        if (given == name)
            return QColor(value);
    qFatal("the theme names no colour %s", qPrintable(name));
    return {};
}

void TestTheme::coloursArePutInByName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QStringList>("errors");

    const QString two = u"@ink: #102030;\n@paper: #F0F0F0; /* behind the text */\n"_s;
    QTest::newRow("put in, naming lines left out")
        << two + u"QLabel#panInfo, QPushButton#cmdCalcola { color: @ink; background: @paper; }"_s
        << u"QLabel#panInfo, QPushButton#cmdCalcola { color: #102030; background: #F0F0F0; }"_s
        << QStringList();
    QTest::newRow("a name never given")
        << two + u"QLabel { color: @ink; background: @paper; border-color: @inkk; }"_s
        << u"QLabel { color: #102030; background: #F0F0F0; border-color: @inkk; }"_s
        << QStringList{u"colour never named: @inkk"_s};
    QTest::newRow("a name given twice")
        << two + u"@ink: #405060;\nQLabel { color: @ink; background: @paper; }"_s
        << u"QLabel { color: #102030; background: #F0F0F0; }"_s
        << QStringList{u"colour named twice: ink"_s};
    QTest::newRow("one value under two names")
        << two + u"@text: #102030;\nQLabel { color: @ink; background: @paper; }\n"
                 u"QLineEdit { color: @text; }"_s
        << u"QLabel { color: #102030; background: #F0F0F0; }\nQLineEdit { color: #102030; }"_s
        << QStringList{u"one colour under two names: ink and text"_s};
    QTest::newRow("a colour written in a rule")
        << two + u"QLabel { color: @ink; background: @paper; border-color: #d3dbe4; }"_s
        << u"QLabel { color: #102030; background: #F0F0F0; border-color: #d3dbe4; }"_s
        << QStringList{u"colour written in a rule instead of named: #d3dbe4"_s};
    QTest::newRow("a name never used")
        << two + u"QLabel { color: @ink; }"_s << u"QLabel { color: #102030; }"_s
        << QStringList{u"colour named but never used: paper"_s};
}

void TestTheme::coloursArePutInByName() {
    QFETCH(QString, text);
    QFETCH(QString, styleSheet);
    QFETCH(QStringList, errors);
    const ThemeText theme = ExpandThemeColours(text);
    QCOMPARE(theme.styleSheet, styleSheet);
    QCOMPARE(theme.errors, errors);
}

// Every colour of the program's theme is named once and used by name, so nothing of the form
// "@name" reaches Qt, which would drop the rule.
void TestTheme::programThemeNamesEveryColourOnce() {
    const ThemeText theme = ProgramTheme();
    QCOMPARE(theme.errors, QStringList());
    QVERIFY(theme.colours.size() > 10);
    QVERIFY(!theme.styleSheet.contains(u'@'));
    QCOMPARE(ThemeStyleSheet(), theme.styleSheet);
}

// The example card sets no style of its own: the card engine gives it the program's look, the
// same command bar, information bar, position and captions as every card.
void TestTheme::cardWithoutStyleOfItsOwnGetsTheLook() {
    openCard();
    auto* bar = card_->findChild<QFrame*>(u"panComandi"_s);
    QCOMPARE(bar->palette().color(QPalette::Window), colour(u"white"_s));
    const QImage barImage = bar->grab().toImage();
    QCOMPARE(barImage.pixelColor(barImage.width() / 2, barImage.height() - 1),
             colour(u"rule"_s)); // the line under the commands
    const auto* save = card_->findChild<QToolButton*>(u"cmdSalva"_s);
    QCOMPARE(save->palette().color(QPalette::ButtonText), colour(u"text"_s));
    const QList<QFrame*> frames = bar->findChildren<QFrame*>();
    const auto separator = std::find_if(frames.cbegin(), frames.cend(), [](const QFrame* frame) {
        return frame->frameShape() == QFrame::VLine;
    });
    QVERIFY(separator != frames.cend()); // between the two groups of commands
    QCOMPARE((*separator)->palette().color(QPalette::WindowText), colour(u"rule"_s));

    QCOMPARE(card_->panInfo()->palette().color(QPalette::Window), colour(u"mist"_s));
    QCOMPARE(card_->panInfo()->palette().color(QPalette::WindowText), colour(u"text"_s));
    QCOMPARE(card_->lblPosizione()->palette().color(QPalette::WindowText), colour(u"ink"_s));
    QCOMPARE(card_->lblPosizione()->font().bold(), true);
    const auto* caption = card_->findChild<QLabel*>(u"lblDescrizione"_s);
    QCOMPARE(caption->palette().color(QPalette::WindowText), colour(u"ink"_s));
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
