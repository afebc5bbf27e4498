// The Qt side of the dialog seam: the real message windows, input window and print dialog.
#include "common/taxcodes.h"
#include "platform/dialogs.h"
#include "support/modalwindow.h"
#include "support/screen.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
// An action's or button's text as the user reads it: without its mnemonic and shortcut.
QString shown(QString text) {
    text = text.section(u'\t', 0, 0);
    return text.remove(u'&');
}

QStringList shownTexts(const QList<QAction*>& actions) {
    QStringList out;
    for (const QAction* action : actions)
        if (!action->isSeparator())
            out << shown(action->text());
    return out;
}

QStringList shownTexts(const QList<QAbstractButton*>& buttons) {
    QStringList out;
    for (const QAbstractButton* button : buttons)
        out << shown(button->text());
    return out;
}
} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        Dialogs::setUp(folder_.path());
    }

    // What Qt builds by itself speaks Italian: a text box's context menu and the buttons of the
    // input window, which the program does not name.
    void qtOwnTextsAreItalian() {
        QLineEdit box(u"testo"_s);
        std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        const QStringList menuTexts = shownTexts(menu->actions());
        for (const QString& text : {u"Annulla"_s, u"Taglia"_s, u"Copia"_s, u"Incolla"_s,
                                    u"Elimina"_s, u"Seleziona tutto"_s})
            QVERIFY2(menuTexts.contains(text), qPrintable(menuTexts.join(u", ")));

        QStringList buttonTexts;
        const QString kind =
            RunModal([] { Dialogs::provider().input(nullptr, u"Tavoredo"_s, u"Anno:"_s, u""_s); },
                     [&](QWidget* window) {
                         auto* buttons = window->findChild<QDialogButtonBox*>();
                         if (buttons)
                             buttonTexts = shownTexts(buttons->buttons());
                     });
        QCOMPARE(kind, u"QInputDialog"_s);
        QVERIFY2(buttonTexts.contains(u"Annulla"_s), qPrintable(buttonTexts.join(u", ")));
    }

    // The file dialogs are Qt's own, which speak Italian whatever the desktop's language.
    void fileDialogsAreItalian_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }
    void fileDialogsAreItalian() {
        QFETCH(bool, save);
        bool ownDialog = false;
        QStringList buttonTexts;
        const QString kind = RunModal(
            [&] {
                if (save)
                    Dialogs::provider().saveFileName(nullptr, u"Salva"_s, folder_.path(), {});
                else
                    Dialogs::provider().openFileName(nullptr, u"Apri"_s, folder_.path(), {});
            },
            [&](QWidget* window) {
                if (auto* dialog = qobject_cast<QFileDialog*>(window))
                    ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
                if (auto* buttons = window->findChild<QDialogButtonBox*>())
                    buttonTexts = shownTexts(buttons->buttons());
            });
        QCOMPARE(kind, u"QFileDialog"_s);
        QVERIFY(ownDialog);
        QVERIFY2(buttonTexts.contains(u"Annulla"_s), qPrintable(buttonTexts.join(u", ")));
        QVERIFY2(buttonTexts.contains(save ? u"Salva"_s : u"Apri"_s),
                 qPrintable(buttonTexts.join(u", ")));
    }

    // The print-to-file name is proposed in the program folder, while the dialog still opens on
    // the printer Qt would choose (on a machine without printers, printing to a file).
    void printDialogProposesFileInProgramFolder() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(u"Tavoredo"_s);
        const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
        const QString expected = QDir(folder_.path()).filePath(u"Tavoredo.pdf"_s);
        QString proposed;
        QString openedOn;
        QString fileEntry;
        bool accepted = false;
        const QString kind =
            RunModal([&] { accepted = Dialogs::provider().printDialog(nullptr, &printer); },
                     [&](QWidget* window) {
                         auto* name = window->findChild<QLineEdit*>(u"filename"_s);
                         auto* list = window->findChild<QComboBox*>(u"printers"_s);
                         auto* buttons = window->findChild<QDialogButtonBox*>();
                         if (!name || !list || !buttons)
                             return;
                         proposed = name->text();
                         openedOn = list->currentText();
                         list->setCurrentIndex(list->count() - 1); // printing to a file comes last
                         fileEntry = list->currentText();
                         // Accepting any other name could stop on Qt's own question about that
                         // file.
                         if (proposed == expected)
                             buttons->button(QDialogButtonBox::Ok)->click();
                     });
        QCOMPARE(kind, u"QPrintDialog"_s);
        QCOMPARE(proposed, expected);
        QCOMPARE(fileEntry, u"Stampa su file (PDF)"_s);
        QCOMPARE(openedOn, defaultPrinter.isEmpty() ? fileEntry : defaultPrinter);
        // Printing to a file as proposed, the document goes to that file.
        QVERIFY(accepted);
        QCOMPARE(printer.outputFileName(), expected);
    }

    void printDialogKeepsAFileAlreadyChosen() {
        QPrinter printer(QPrinter::HighResolution);
        const QString chosen = QDir(folder_.path()).filePath(u"altro/Scelto.pdf"_s);
        printer.setOutputFileName(chosen);
        RunModal([&] { Dialogs::provider().printDialog(nullptr, &printer); },
                 [](QWidget* window) { window->close(); });
        QCOMPARE(printer.outputFileName(), chosen);
    }

    // A message keeps its own lines while it fits in four fifths of the screen's width, and
    // wraps only beyond that. The line ends written as "\r\n" or "\n\r" make one break each.
    void messageKeepsItsOwnLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines"); // 0: wider than the limit, so wrapped
        QTest::newRow("one long line") << CfLengthMessage() << 1;
        QTest::newRow("own line feed") << (CfLengthMessage() + u"\nSeconda riga."_s) << 2;
        QTest::newRow("paragraphs, CR LF") << u"Esportato.\r\n\r\nSi vuole aprire il file?"_s << 3;
        QTest::newRow("paragraphs, LF CR")
            << u"Data errata.\n\r\n\rIndicare una data valida."_s << 3;
        QTest::newRow("short") << u"Salvato."_s << 1;
        QTest::newRow("wider than the screen allows") << CfLengthMessage().repeated(3) << 0;
    }
    void messageKeepsItsOwnLines() {
        QFETCH(QString, text);
        QFETCH(int, lines);
        int windowWidth = 0;
        int labelWidth = 0;
        int labelHeight = 0;
        int lineSpacing = 0;
        int widest = 0;
        QString shownText;
        RunModal([&] { ShowWarning(nullptr, text); },
                 [&](QWidget* window) {
                     windowWidth = window->width();
                     auto* label = window->findChild<QLabel*>(u"qt_msgbox_label"_s);
                     if (!label)
                         return;
                     labelWidth = label->width();
                     labelHeight = label->height();
                     shownText = label->text();
                     const QFontMetrics metrics = label->fontMetrics();
                     lineSpacing = metrics.lineSpacing();
                     for (const QString& line : QString(text).remove(u'\r').split(u'\n'))
                         widest = std::max(widest, metrics.horizontalAdvance(line));
                 });
        QVERIFY(labelHeight > 0);
        // Qt paints a carriage return one way in a wrapped label and another in an unwrapped one
        // (a "\r\n\r\n" loses its empty line), so none reaches the label.
        QVERIFY(!shownText.contains(u'\r'));
        const int limit = QGuiApplication::primaryScreen()->availableGeometry().width() * 4 / 5;
        QVERIFY2(windowWidth <= limit, qPrintable(u"%1 > %2"_s.arg(windowWidth).arg(limit)));
        if (lines == 0) {
            QVERIFY(labelHeight >= 2 * lineSpacing);
            return;
        }
        QVERIFY2(labelWidth >= widest, qPrintable(u"%1 < %2"_s.arg(labelWidth).arg(widest)));
        const QString shown =
            u"height %1 for %2 lines of %3"_s.arg(labelHeight).arg(lines).arg(lineSpacing);
        QVERIFY2(labelHeight >= lines * lineSpacing - 2, qPrintable(shown));
        QVERIFY2(labelHeight < (lines + 1) * lineSpacing, qPrintable(shown));
    }

    // A message opens centred on its opener once it has its final size, and wholly within the
    // screen's available area: an opener near an edge leaves it as near its middle as the screen
    // allows, and a text too wide for the screen wraps.
    void messageCentredOnItsOpenerAndOnScreen_data() {
        QTest::addColumn<QRect>("opener"); // empty: no opener, the screen is its opener
        QTest::addColumn<QString>("text");
        const QString restored =
            u"Ripristino completato.\n\r\n\rGli archivi presenti prima del ripristino sono "
            u"conservati nella cartella \"%1\" all'interno della cartella del programma."_s.arg(
                u"/home/amministrazione/Documenti/Gestione affitti/Tavoredo 5.0/Archivi prima "
                u"del ripristino del 14-05-2026 alle 18.30.12"_s);
        const QString wide = CfLengthMessage().repeated(4);
        QTest::newRow("middle of the screen") << QRect(183, 80, 1000, 600) << restored;
        QTest::newRow("small opener") << QRect(583, 300, 200, 150) << restored;
        QTest::newRow("left edge") << QRect(0, 200, 300, 300) << restored;
        QTest::newRow("right edge") << QRect(1066, 200, 300, 300) << restored;
        QTest::newRow("top left corner") << QRect(0, 0, 200, 100) << restored;
        QTest::newRow("bottom right corner") << QRect(1166, 668, 200, 100) << restored;
        QTest::newRow("wider than the screen") << QRect(100, 100, 400, 300) << wide;
        QTest::newRow("no opener") << QRect() << restored;
    }
    void messageCentredOnItsOpenerAndOnScreen() {
        QFETCH(QRect, opener);
        QFETCH(QString, text);
        QWidget window;
        QWidget* parent = nullptr;
        if (!opener.isEmpty()) {
            window.setGeometry(opener);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            parent = &window;
        }
        QRect box;
        QRect inner;
        QRect label;
        QRect area;
        RunModal([&] { ShowInformation(parent, text); },
                 [&](QWidget* shown) {
                     box = shown->frameGeometry();
                     inner = shown->rect();
                     area = shown->screen()->availableGeometry();
                     if (auto* l = shown->findChild<QLabel*>(u"qt_msgbox_label"_s))
                         label = QRect(l->mapTo(shown, QPoint(0, 0)), l->size());
                 });
        QVERIFY(!box.isEmpty());
        QVERIFY2(
            area.contains(box),
            qPrintable(
                u"%1,%2 %3x%4"_s.arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
        // The text is not cut by the window.
        QVERIFY(inner.contains(label));
        // Centred on the opener (or the screen), then moved in by as little as it takes.
        const QPoint centre = parent ? window.frameGeometry().center() : area.center();
        const int x =
            std::clamp(centre.x() - box.width() / 2, area.left(), area.right() + 1 - box.width());
        const int y =
            std::clamp(centre.y() - box.height() / 2, area.top(), area.bottom() + 1 - box.height());
        const QString where = u"at %1,%2, expected %3,%4"_s.arg(box.x()).arg(box.y()).arg(x).arg(y);
        QVERIFY2(qAbs(box.x() - x) <= 2 && qAbs(box.y() - y) <= 2, qPrintable(where));
    }

private:
    static QString CfLengthMessage() { return kCodiceFiscaleLengthWarning; }
};

TAVOREDO_TEST_MAIN_ON_SCREEN(TestDialogs, 1366, 768)
#include "tst_dialogs.moc"
