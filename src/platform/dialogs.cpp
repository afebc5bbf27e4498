#include "platform/dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>

namespace {
class QtDialogs final : public DialogProvider {
public:
    bool message(QWidget* parent, MessageKind kind, const QString& text) override {
        QMessageBox box(parent);
        box.setText(text);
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
        bool ok = false;
        const QString text =
            QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, value, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    }

    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }

    QString saveFileName(QWidget* parent, const QString& caption, const QString& path,
                         const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, path, filter);
    }

    bool printDialog(QWidget* parent, QPrinter* printer) override {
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
