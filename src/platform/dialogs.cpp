#include "platform/dialogs.h"

#include "platform/controls.h"
#include "platform/qttranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QScreen>

#include <algorithm>

namespace tavoredo {

namespace {
QString g_programFolder;

// The window a message or input window opens over: its parent's window when that is on screen,
// otherwise the program's active window; none when neither is.
const QWidget* openerOf(const QWidget* window) {
    const QWidget* opener = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (!opener || !opener->isVisible())
        opener = QApplication::activeWindow();
    return opener && opener != window && opener->isVisible() ? opener : nullptr;
}

QScreen* screenFor(const QWidget* window) {
    const QWidget* opener = openerOf(window);
    QScreen* where = opener ? QGuiApplication::screenAt(opener->frameGeometry().center()) : nullptr;
    if (!where)
        where = opener ? opener->screen() : window->screen();
    return where ? where : QGuiApplication::primaryScreen();
}

// The frame around the window, none when it is not known: while the window manager is taking a
// window on, its frame can be reported as a tiny rectangle that does not hold the window.
QMargins frameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    if (!frame.contains(inner))
        return {};
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

// Centres the window, frame and all, on its opener (on the screen when there is none), then
// moves it inside the screen's available area, the top-left corner last, so that a window
// larger than the area keeps its title bar on screen. Qt places a dialog before it is shown,
// so a window that takes its final size while being shown is placed again afterwards. A window
// not shown yet has no frame: it will get the one the window manager gave its opener.
void placeOverOpener(QWidget* window) {
    const QWidget* opener = openerOf(window);
    const QScreen* where = screenFor(window);
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    QMargins margins = frameMargins(window);
    const bool framed = !margins.isNull();
    if (!framed && opener)
        margins = frameMargins(opener);
    QRect frame(QPoint(0, 0), window->size().grownBy(margins));
    frame.moveCenter(opener ? opener->frameGeometry().center() : area.center());
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
    // A window's position is that of its frame; without a frame yet, the window's own corner.
    window->move(framed ? frame.topLeft()
                        : frame.topLeft() + QPoint(margins.left(), margins.top()));
}

// Qt wraps a message wider than about 500 pixels, so a one-line text gains line breaks of its
// own ("... 16 caratteri" / "alfanumerici."). Here a text keeps exactly its own lines as long as
// the window stays within four fifths of the screen's width, and wraps only beyond that; a short
// text still leaves the window wide enough for its title.
class MessageWindow final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // Qt sizes the window again on these, undoing the width set here, so it is set after each.
    bool event(QEvent* e) override {
        // On a layout request Qt would first give the window its own size, and the window would
        // flicker between that and this one: a window manager can take a window shown and then
        // resized so for a new one to place, and move it to a corner of the screen.
        if (e->type() == QEvent::LayoutRequest && isVisible()) {
            const bool result = QDialog::event(e);
            fitText();
            return result;
        }
        const bool result = QMessageBox::event(e);
        if (e->type() == QEvent::LayoutRequest)
            fitText();
        return result;
    }
    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        fitText();
    }
    void changeEvent(QEvent* e) override {
        QMessageBox::changeEvent(e);
        switch (e->type()) {
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::ApplicationFontChange:
        case QEvent::LanguageChange:
            fitText();
            break;
        default:
            break;
        }
    }

private:
    void fitText() {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (fitting_ || !isVisible() || !label || !layout())
            return;
        const QScopedValueRollback guard(fitting_, true);
        const QScreen* where = screenFor(this);
        const int limit = where ? where->availableGeometry().width() * 4 / 5 : 800;

        // Unwrapped, the layout's minimum width is the width of the text's longest line.
        label->setWordWrap(false);
        layout()->activate();
        int width = std::max(layout()->totalMinimumSize().width(), TitleBarWidth(this));
        if (width > limit) {
            label->setWordWrap(true);
            width = limit;
        }
        layout()->activate();
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                         : layout()->totalMinimumSize().height();
        // The label's own changes ask for a layout pass that would run Qt's sizing once more.
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
        // Sized and placed once, and again only when the size it needs changes: a window the
        // user moved stays where it was put. The window system reports the sizes the window
        // went through while being made ready for the screen only after it is shown; answering
        // one of those with the size and place again would move the window to where it was then.
        if (QSize(width, height) == fitted_)
            return;
        fitted_ = QSize(width, height);
        setFixedSize(fitted_);
        placeOverOpener(this);
    }

    bool fitting_ = false;
    QSize fitted_;
};

// The input window, as wide as its title needs and placed over its opener like a message.
class InputWindow final : public QInputDialog {
public:
    using QInputDialog::QInputDialog;

protected:
    void showEvent(QShowEvent* e) override {
        QInputDialog::showEvent(e);
        if (width() < TitleBarWidth(this))
            resize(TitleBarWidth(this), height());
        placeOverOpener(this);
    }
};

// The messages keep the line ends they were written with ("\r\n\r\n", "\n\r\n\r"), which a
// label would show differently wrapped and unwrapped. Shown, a carriage return and a line feed
// in either order make one line break, as on the desktop the texts were written for, and
// either alone makes one too.
QString shownLines(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            out += c;
            continue;
        }
        out += u'\n';
        const QChar pair = c == u'\r' ? u'\n' : u'\r';
        if (i + 1 < text.size() && text.at(i + 1) == pair)
            ++i;
    }
    return out;
}

// Points the print-to-file choice of the print dialog into the program folder, without making
// it the chosen output: the dialog still opens on the printer it would have chosen.
void proposePrintFile(QPrinter& printer) {
    if (!printer.outputFileName().isEmpty())
        return;
    const QPrinter::OutputFormat format = printer.outputFormat();
    const QString printerName = printer.printerName();
    // A ".pdf" name switches the printer to PDF output; naming the printer again switches it
    // back and keeps the name, which the dialog shows for printing to a file and clears when a
    // printer is chosen.
    printer.setOutputFileName(Dialogs::printFileFor(printer.docName()));
    if (format != QPrinter::NativeFormat)
        return;
    printer.setPrinterName(printerName);
    if (printer.outputFormat() != QPrinter::NativeFormat)
        printer.setOutputFileName(QString()); // the printer is gone: back to Qt's own choice
}

class QtDialogs final : public DialogProvider {
public:
    bool message(QWidget* parent, MessageKind kind, const QString& text) override {
        MessageWindow box(parent);
        box.setText(shownLines(text));
        box.setWindowTitle(QStringLiteral("Tavoredo 5.0"));
        switch (kind) {
        case MessageKind::Warning:
            box.setIcon(QMessageBox::Warning);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MessageKind::Error:
            box.setIcon(QMessageBox::Critical);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MessageKind::Information:
            box.setIcon(QMessageBox::Information);
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MessageKind::Question:
            box.setIcon(QMessageBox::Question);
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MessageKind::Plain:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        }
        if (auto* b = box.button(QMessageBox::Cancel))
            b->setText(QStringLiteral("Annulla"));
        if (auto* b = box.button(QMessageBox::Yes))
            b->setText(QStringLiteral("Sì"));
        if (auto* b = box.button(QMessageBox::No))
            b->setText(QStringLiteral("No"));
        const int answer = box.exec();
        return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
    }

    std::optional<QString> input(QWidget* parent, const QString& caption, const QString& prompt,
                                 const QString& value) override {
        InputWindow window(parent);
        window.setWindowTitle(caption);
        window.setLabelText(prompt);
        window.setTextValue(value);
        if (window.exec() != QDialog::Accepted)
            return std::nullopt;
        return window.textValue();
    }

    // Qt's own file dialog, translated with the rest of Qt: a desktop's native one (GTK's, on
    // GNOME) speaks the desktop's language, which need not be Italian.
    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter, nullptr,
                                            QFileDialog::DontUseNativeDialog);
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
                         const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, path, filter, nullptr,
                                            QFileDialog::DontUseNativeDialog);
    }

    QString folderName(QWidget* parent, const QString& caption, const QString& folder) override {
        return QFileDialog::getExistingDirectory(
            parent, caption, folder, QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    }

    bool printDialog(QWidget* parent, QPrinter* printer) override {
        proposePrintFile(*printer);
        QPrintDialog dialog(printer, parent);
        dialog.setWindowTitle(QStringLiteral("Stampa"));
        return dialog.exec() == QDialog::Accepted;
    }
};

DialogProvider* g_provider = nullptr;
} // namespace

DialogProvider& Dialogs::provider() {
    static QtDialogs qtDialogs;
    return g_provider ? *g_provider : qtDialogs;
}

void Dialogs::setProvider(DialogProvider* provider) {
    g_provider = provider;
}

void Dialogs::setUp(const QString& programFolder) {
    g_programFolder = programFolder;
    InstallQtTranslations();
}

QString Dialogs::printFileFor(const QString& docName) {
    const QString folder =
        g_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : g_programFolder;
    QString name = docName.trimmed();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (name.isEmpty())
        name = QStringLiteral("Stampa");
    return QDir(folder).filePath(name + QStringLiteral(".pdf"));
}

namespace {
QString& lastChosenFolder() {
    static QString folder;
    return folder;
}
} // namespace

QString Dialogs::folderToBrowse() {
    const QString& last = lastChosenFolder();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void Dialogs::rememberChosenFile(const QString& file) {
    if (!file.isEmpty())
        lastChosenFolder() = QFileInfo(file).absolutePath();
}

bool ShowWarning(QWidget* parent, const QString& text) {
    return Dialogs::provider().message(parent, MessageKind::Warning, text);
}
bool ShowError(QWidget* parent, const QString& text) {
    return Dialogs::provider().message(parent, MessageKind::Error, text);
}
bool ShowInformation(QWidget* parent, const QString& text) {
    return Dialogs::provider().message(parent, MessageKind::Information, text);
}
bool AskQuestion(QWidget* parent, const QString& text) {
    return Dialogs::provider().message(parent, MessageKind::Question, text);
}
void ShowMessage(QWidget* parent, const QString& text) {
    Dialogs::provider().message(parent, MessageKind::Plain, text);
}

} // namespace tavoredo
