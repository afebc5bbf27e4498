#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QPrinter;
class QWidget;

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
    // The print dialog: printer and copies. False when cancelled.
    virtual bool printDialog(QWidget* parent, QPrinter* printer) = 0;
};

namespace Dialogs {
// The provider in use: the Qt one unless a test set another.
DialogProvider& provider();
// Replaces the provider (nullptr restores the Qt one). The caller keeps ownership.
void setProvider(DialogProvider* provider);
} // namespace Dialogs

// Short forms used by the screens.
bool ShowWarning(QWidget* parent, const QString& text);
bool ShowError(QWidget* parent, const QString& text);
bool ShowInformation(QWidget* parent, const QString& text);
bool AskQuestion(QWidget* parent, const QString& text);
void ShowMessage(QWidget* parent, const QString& text);
