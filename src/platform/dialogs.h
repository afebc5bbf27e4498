#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

namespace tavoredo {

// Every message window, input window, file dialog and print dialog of the program goes
// through this seam, so tests can answer them in advance and read what was shown.
enum class MessageKind {
    Warning,     // OK and Cancel
    Error,       // OK and Cancel
    Information, // OK and Cancel
    Question,    // Yes and No
    Plain,       // OK
};

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // Returns true for OK or Yes, false for Cancel or No (or the window closed).
    virtual bool message(QWidget* parent, MessageKind kind, const QString& text) = 0;
    // The input window: a prompt and a text box; no value when cancelled.
    virtual std::optional<QString> input(QWidget* parent, const QString& caption,
                                         const QString& prompt, const QString& value) = 0;
    // Empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
                                 const QString& filter) = 0;
    // A folder, starting at folder; empty when cancelled. The default answers empty, for the
    // providers of tests that never ask for one.
    virtual QString folderName(QWidget* /*parent*/, const QString& /*caption*/,
                               const QString& /*folder*/) {
        return {};
    }
    // The print dialog: printer and copies. False when cancelled.
    virtual bool printDialog(QWidget* parent, QPrinter* printer) = 0;
};

namespace Dialogs {
// The provider in use: the Qt one unless a test set another.
DialogProvider& provider();
// Replaces the provider (nullptr restores the Qt one). The caller keeps ownership.
void setProvider(DialogProvider* provider);

// Start-up for Qt's own windows and menus: their buttons, labels and context menus speak
// Italian (when Qt's translations are installed), and the print dialog proposes its
// print-to-file name in the program folder rather than in the working or home folder.
void setUp(const QString& programFolder);
// The PDF file the print dialog proposes for a document: in the program folder given to
// setUp (the executable's folder until then), named after the document.
QString printFileFor(const QString& docName);
// Where a file dialog for the user's own files (an attachment, a logo) opens: the folder of the
// file chosen last in this run while it still exists, else the user's home, never the folder
// the program happened to be started from.
QString folderToBrowse();
// Remembers the folder of a file the user chose; an empty name (a cancelled dialog) changes
// nothing.
void rememberChosenFile(const QString& file);
} // namespace Dialogs

// Short forms used by the screens.
bool ShowWarning(QWidget* parent, const QString& text);
bool ShowError(QWidget* parent, const QString& text);
bool ShowInformation(QWidget* parent, const QString& text);
bool AskQuestion(QWidget* parent, const QString& text);
void ShowMessage(QWidget* parent, const QString& text);

} // namespace tavoredo
