// The Qt side of the dialog seam: the real input window and print dialog.
#include "platform/dialogs.h"
#include "support/modalwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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

    void printDialogProposesFileInProgramFolder() {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(u"Tavoredo"_s);
        const QString expected = QDir(folder_.path()).filePath(u"Tavoredo.pdf"_s);
        QString proposed;
        QString printers;
        bool accepted = false;
        const QString kind =
            RunModal([&] { accepted = Dialogs::provider().printDialog(nullptr, &printer); },
                     [&](QWidget* window) {
                         if (auto* name = window->findChild<QLineEdit*>(u"filename"_s))
                             proposed = name->text();
                         if (auto* list = window->findChild<QComboBox*>(u"printers"_s))
                             printers = list->currentText();
                         // Accepting any other name could stop on Qt's own question about that
                         // file.
                         auto* buttons = window->findChild<QDialogButtonBox*>();
                         if (buttons && proposed == expected)
                             buttons->button(QDialogButtonBox::Ok)->click();
                     });
        QCOMPARE(kind, u"QPrintDialog"_s);
        QCOMPARE(proposed, expected);
        QCOMPARE(printers, u"Stampa su file (PDF)"_s); // no printer here: only the file
        // Accepted as proposed, the document goes to that file.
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
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
