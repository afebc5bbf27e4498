#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QPrinter>
#include <QQueue>

using namespace tavoredo;

// Answers every message, input and file dialog from a script and records what was shown.
class ScriptedDialogs final : public DialogProvider {
public:
    struct Shown {
        MessageKind kind;
        QString text;
    };

    ScriptedDialogs() { Dialogs::setProvider(this); }
    ~ScriptedDialogs() override { Dialogs::setProvider(nullptr); }

    QList<Shown> shown;
    QQueue<bool> answers; // OK/Yes = true; when empty, OK/Yes
    QQueue<std::optional<QString>> inputs;
    QQueue<QString> fileNames;
    QQueue<QString> folders;   // the folder dialog's answers; when empty, cancelled
    QQueue<bool> printAnswers; // when empty, acceptPrint
    bool acceptPrint = false;
    // When set, the print dialog points the printer at this PDF file instead of paper (set even
    // when cancelling, so that printing anyway would leave a file behind).
    QString printFile;
    int printDialogs = 0;
    QStringList inputPrompts;
    QStringList fileFolders; // the folder (or proposed path) each file dialog opened on

    bool message(QWidget*, MessageKind kind, const QString& text) override {
        shown.append({kind, text});
        return answers.isEmpty() ? true : answers.dequeue();
    }
    std::optional<QString> input(QWidget*, const QString&, const QString& prompt,
                                 const QString&) override {
        inputPrompts << prompt;
        return inputs.isEmpty() ? std::nullopt : inputs.dequeue();
    }
    QString openFileName(QWidget*, const QString&, const QString& folder, const QString&) override {
        fileFolders << folder;
        return fileNames.isEmpty() ? QString() : fileNames.dequeue();
    }
    QString saveFileName(QWidget*, const QString&, const QString& path, const QString&) override {
        fileFolders << path;
        return fileNames.isEmpty() ? QString() : fileNames.dequeue();
    }
    QString folderName(QWidget*, const QString&, const QString& folder) override {
        fileFolders << folder;
        return folders.isEmpty() ? QString() : folders.dequeue();
    }
    bool printDialog(QWidget*, QPrinter* printer) override {
        ++printDialogs;
        if (!printFile.isEmpty()) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printFile);
        }
        return printAnswers.isEmpty() ? acceptPrint : printAnswers.dequeue();
    }

    // The texts shown of one kind, in order.
    QStringList texts(MessageKind kind) const {
        QStringList out;
        for (const auto& s : shown)
            if (s.kind == kind)
                out << s.text;
        return out;
    }

    // The texts shown, in order.
    QStringList texts() const {
        QStringList out;
        for (const auto& s : shown)
            out << s.text;
        return out;
    }
    const Shown& last() const { return shown.last(); }
};
