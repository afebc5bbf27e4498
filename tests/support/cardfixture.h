#pragma once

#include "platform/appcontext.h"
#include "platform/cardscreen.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace tavoredo;

// A card screen on a fresh program folder of its own, with the message windows answered by a
// script: what every card test sets up, and the few ways it drives the card. Card is any class
// derived from CardScreen with a constructor taking the AppContext.
template <typename Card> class CardFixture {
protected:
    // Makes the folder, the context (adjusted by adjust), the dialogue script and the card, runs
    // prepare on the card, then shows it and waits until it is active.
    void openCard(const std::function<void(AppContext&)>& adjust = {},
                  const std::function<void(Card&)>& prepare = {}) {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        context_ = std::make_unique<AppContext>(AppContext{dir_->path(), {}, [] {}, {}, {}});
        if (adjust)
            adjust(*context_);
        dialogs_ = std::make_unique<ScriptedDialogs>();
        card_ = std::make_unique<Card>(*context_);
        if (prepare)
            prepare(*card_);
        card_->showScreen();
        QVERIFY(QTest::qWaitForWindowActive(card_.get()));
    }

    // Destroys the card before what it uses.
    void closeCard() {
        card_.reset();
        dialogs_.reset();
        context_.reset();
        dir_.reset();
    }

    // The card's own text box: a search window open over the card has boxes of the same names.
    QLineEdit* box(const char* name) const {
        QLineEdit* edit = card_->lineEdit(QString::fromLatin1(name));
        if (!edit)
            qFatal("missing box %s", name);
        return edit;
    }
    QString position() const { return card_->lblPosizione()->text(); }
    void click(const char* name) {
        auto* button = card_->template findChild<QWidget*>(QLatin1StringView(name));
        if (!button)
            qFatal("missing button %s", name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void type(const char* name, const QString& text) {
        QLineEdit* edit = box(name);
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    // A file in the program folder.
    QString path(const QString& name) const { return QDir(dir_->path()).filePath(name); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<Card> card_;
};
