#include "app/passwordwindows.h"

#include "app/accesspassword.h"
#include "platform/dialogs.h"
#include "platform/highlightframe.h"
#include "storage/windows1252.h"

#include <QCloseEvent>
#include <QFile>
#include <QFormLayout>
#include <QFuture>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPromise>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QVBoxLayout>

#include <memory>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
constexpr int kPictureSize = 64;

// A drawn picture from the resources, or an empty one while it is missing.
QPixmap picture(const QString& path) {
    if (!QFile::exists(path))
        return {};
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QPixmap pixmap(kPictureSize, kPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter);
    return pixmap;
}

QLabel* pictureLabel(QWidget* parent, const QString& objectName, const QString& path) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFixedSize(kPictureSize, kPictureSize);
    label->setPixmap(picture(path));
    return label;
}

QLabel* textLabel(QWidget* parent, const QString& objectName, const QString& text,
                  bool crimson = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    if (crimson) {
        // A palette colour, not a style sheet: the login window is the first one painted, and
        // a style sheet would bring the style-sheet machinery into the start-up.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0xDC, 0x14, 0x3C));
        label->setPalette(palette);
    }
    return label;
}

// The two lines beside the picture read as one sentence: kept together, centred on the picture.
QVBoxLayout* headerLines(QLabel* first, QLabel* second) {
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addStretch(1);
    lines->addWidget(first);
    lines->addWidget(second);
    lines->addStretch(1);
    return lines;
}

QLineEdit* passwordBox(QWidget* parent, const QString& objectName) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(objectName);
    box->setEchoMode(QLineEdit::Password);
    box->setMinimumWidth(220);
    return box;
}

QPushButton* button(QWidget* parent, const QString& objectName, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    // Enter in a box has its own meaning on these windows, never "press the default button".
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

bool hasText(const QLineEdit* box) {
    return !TrimControl(box->text()).isEmpty();
}

// Fixed size, no title-bar buttons.
void makeWindow(QDialog* window, const QString& caption) {
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setWindowTitle(caption);
    window->layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void centre(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}
} // namespace

// --- Login window -------------------------------------------------------------------------

struct LoginWindow::Private : QObject {
    LoginWindow* q;
    AppContext context;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdEsci = nullptr;
    QPushButton* btnCambiaPassword = nullptr;
    QLabel* lblRigo03 = nullptr;
    QLabel* lblRigo04 = nullptr;
    int linesRequest = 0; // the latest look at the password file; older answers are stale

    Private(LoginWindow* window, const AppContext& ctx)
        : QObject(window), q(window), context(ctx) {}

    void showFirstAccessLines(bool shown) {
        if (lblRigo03->isVisibleTo(q) == shown)
            return;
        lblRigo03->setVisible(shown);
        lblRigo04->setVisible(shown);
        if (q->isVisible()) {
            q->adjustSize();
            centre(q);
        }
    }

    // The lines name the initial password only while it still opens the program: once changed,
    // they would send the user to a password that no longer works. Telling the two apart takes
    // a hash, slow on purpose, so it runs beside the window instead of before its first paint,
    // and the lines stay hidden until it has answered.
    void checkFirstAccessLines() {
        showFirstAccessLines(false);
        const int request = ++linesRequest;
        auto promise = std::make_shared<QPromise<bool>>();
        QFuture<bool> inUse = promise->future();
        QThreadPool::globalInstance()->start(
            [promise, folder = context.programFolder, initial = context.settings.initialPassword] {
                promise->start();
                promise->addResult(InitialPasswordInUse(folder, initial));
                promise->finish();
            });
        // A watcher owned by the window, not then(this, ...): the window may close before the
        // answer comes, and the watcher goes with it, so nothing runs for a window gone.
        auto* watcher = new QFutureWatcher<bool>(this);
        connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher, request] {
            watcher->deleteLater();
            if (request != linesRequest || watcher->future().resultCount() == 0)
                return;
            const bool shown = watcher->future().result();
            showFirstAccessLines(shown);
            Q_EMIT q->firstAccessLinesChecked(shown);
        });
        watcher->setFuture(inUse);
    }

    void passwordEdited() { cmdOK->setEnabled(hasText(txtPassword)); }

    void passwordEntered() {
        if (hasText(txtPassword))
            checkPassword();
    }

    void checkPassword() {
        switch (CheckAccessPassword(context.programFolder, txtPassword->text())) {
        case PasswordCheck::Match:
            Q_EMIT q->passed();
            return;
        case PasswordCheck::NoMatch:
            ShowWarning(q, QStringLiteral("Attenzione: password errata."));
            txtPassword->clear();
            txtPassword->setFocus();
            return;
        case PasswordCheck::ReadingFailure:
            ShowMessage(q, QStringLiteral("Attenzione: si è verificato un errore durante la "
                                          "procedura di lettura della password. Si consiglia di "
                                          "reinstallare il software."));
            return;
        }
    }
};

LoginWindow::LoginWindow(const AppContext& context, QWidget* parent)
    : QDialog(parent), d(new Private(this, context)) {
    setObjectName(QStringLiteral("TfrmPassword"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(pictureLabel(this, QStringLiteral("imgLucchetto"),
                                   QStringLiteral(":/pictures/lucchetto.svg")));
    header->addLayout(
        headerLines(textLabel(this, QStringLiteral("lblRigo01"),
                              QStringLiteral("E' possibile proteggere l'accesso al programma")),
                    textLabel(this, QStringLiteral("lblRigo02"),
                              QStringLiteral("con una password di propria scelta."))));
    header->addStretch();
    layout->addLayout(header);
    layout->addSpacing(6);

    auto* firstAccess = new QVBoxLayout;
    firstAccess->setSpacing(2);
    firstAccess->setContentsMargins(0, 0, 0, 10);
    d->lblRigo03 = textLabel(this, u"lblRigo03"_s,
                             u"Per il primo accesso dopo ogni installazione del software,"_s, true);
    d->lblRigo04 = textLabel(
        this, u"lblRigo04"_s,
        u"usare la password \"%1\" (senza le virgolette)."_s.arg(context.settings.initialPassword),
        true);
    firstAccess->addWidget(d->lblRigo03);
    firstAccess->addWidget(d->lblRigo04);
    d->lblRigo03->hide();
    d->lblRigo04->hide();
    layout->addLayout(firstAccess);
    layout->addWidget(textLabel(this, QStringLiteral("lblRigo05"),
                                QStringLiteral("Immettere la password e premere OK.")));
    d->txtPassword = passwordBox(this, QStringLiteral("txtPassword"));
    layout->addWidget(d->txtPassword);
    AttachHighlightFrame(d->txtPassword, QStringLiteral("effPassword"));

    auto* buttons = new QHBoxLayout;
    d->cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    d->cmdEsci = button(this, QStringLiteral("cmdEsci"), QStringLiteral("Esci"));
    d->btnCambiaPassword =
        button(this, QStringLiteral("btnCambiaPassword"), QStringLiteral("Cambia Password"));
    buttons->addWidget(d->cmdOK);
    buttons->addWidget(d->cmdEsci);
    buttons->addStretch();
    buttons->addWidget(d->btnCambiaPassword);
    layout->addLayout(buttons);

    makeWindow(this, QStringLiteral(" Tavoredo 5.0 - Autenticazione"));
    d->cmdOK->setEnabled(false);

    connect(d->txtPassword, &QLineEdit::textChanged, d, &Private::passwordEdited);
    connect(d->txtPassword, &QLineEdit::returnPressed, d, &Private::passwordEntered);
    connect(d->cmdOK, &QPushButton::clicked, d, &Private::checkPassword);
    connect(d->cmdEsci, &QPushButton::clicked, this, &QWidget::close);
    connect(d->btnCambiaPassword, &QPushButton::clicked, this,
            [this] { Q_EMIT changeRequested(); });
}

void LoginWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restored by the window manager: keep what was typed.
    if (event->spontaneous())
        return;
    centre(this);
    d->txtPassword->clear();
    d->txtPassword->setFocus();
    d->checkFirstAccessLines();
}

void LoginWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    Q_EMIT exitRequested();
}

void LoginWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- Change window ------------------------------------------------------------------------

struct PasswordChangeWindow::Private : QObject {
    PasswordChangeWindow* q;
    AppContext context;
    QLineEdit* txtPasswordOld = nullptr;
    QLineEdit* txtPasswordNew = nullptr;
    QLineEdit* txtConferma = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdEsci = nullptr;

    Private(PasswordChangeWindow* window, const AppContext& ctx)
        : QObject(window), q(window), context(ctx) {}

    void boxChange() {
        cmdOK->setEnabled(hasText(txtPasswordOld) && hasText(txtPasswordNew) &&
                          hasText(txtConferma));
    }

    void showFailure() {
        ShowMessage(q, QStringLiteral("Attenzione: si è verificato un errore durante la procedura "
                                      "di modifica della password. Si consiglia di reinstallare il "
                                      "software."));
    }

    void checkPassword() {
        switch (CheckAccessPassword(context.programFolder, txtPasswordOld->text())) {
        case PasswordCheck::Match:
            break;
        case PasswordCheck::NoMatch:
            ShowMessage(q, QStringLiteral("Attenzione: vecchia password errata."));
            txtPasswordOld->clear();
            txtPasswordOld->setFocus();
            return;
        case PasswordCheck::ReadingFailure:
            showFailure();
            return;
        }
        // Case counts here although both would log in alike: the user must type the same twice.
        if (TrimControl(txtPasswordNew->text()) != TrimControl(txtConferma->text())) {
            ShowMessage(q, QStringLiteral("Attenzione: la nuova password non è stata confermata "
                                          "correttamente. E' necessario reinserire entrambi i "
                                          "valori."));
            txtPasswordNew->clear();
            txtConferma->clear();
            txtPasswordNew->setFocus();
            return;
        }
        if (!StoreAccessPassword(context.programFolder, txtPasswordNew->text())) {
            showFailure();
            return;
        }
        ShowMessage(q, QStringLiteral("Modifica della password completata con successo."));
        q->close();
    }
};

PasswordChangeWindow::PasswordChangeWindow(const AppContext& context, QWidget* parent)
    : QDialog(parent), d(new Private(this, context)) {
    setObjectName(QStringLiteral("TfrmCambiaPassword"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 16);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    header->addWidget(
        pictureLabel(this, QStringLiteral("imgChiave"), QStringLiteral(":/pictures/chiave.svg")));
    header->addLayout(
        headerLines(textLabel(this, QStringLiteral("lblRigo01"),
                              QStringLiteral("Per cambiare la password, compilare i campi")),
                    textLabel(this, QStringLiteral("lblRigo02"),
                              QStringLiteral("sottostanti e premere il pulsante OK."))));
    header->addStretch();
    layout->addLayout(header);
    layout->addSpacing(6);

    auto* form = new QFormLayout;
    d->txtPasswordOld = passwordBox(this, QStringLiteral("txtPasswordOld"));
    d->txtPasswordNew = passwordBox(this, QStringLiteral("txtPasswordNew"));
    d->txtConferma = passwordBox(this, QStringLiteral("txtConferma"));
    form->addRow(textLabel(this, QStringLiteral("lblPasswordOld"), QStringLiteral("Vecchia PW:")),
                 d->txtPasswordOld);
    form->addRow(textLabel(this, QStringLiteral("lblPasswordNew"), QStringLiteral("Nuova PW:")),
                 d->txtPasswordNew);
    form->addRow(
        textLabel(this, QStringLiteral("lblConferma"), QStringLiteral("Conferma nuova PW:")),
        d->txtConferma);
    layout->addLayout(form);
    AttachHighlightFrame(d->txtPasswordOld, QStringLiteral("effPasswordOld"));
    AttachHighlightFrame(d->txtPasswordNew, QStringLiteral("effPasswordNew"));
    AttachHighlightFrame(d->txtConferma, QStringLiteral("effConferma"));

    auto* buttons = new QHBoxLayout;
    d->cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    d->cmdEsci = button(this, QStringLiteral("cmdEsci"), QStringLiteral("Chiudi"));
    buttons->addStretch();
    buttons->addWidget(d->cmdOK);
    buttons->addWidget(d->cmdEsci);
    layout->addLayout(buttons);

    makeWindow(this, QStringLiteral(" Modifica Password"));
    d->cmdOK->setEnabled(false);

    // Enter walks the three boxes in a ring; it never runs "OK".
    const QList<QLineEdit*> ring{d->txtPasswordOld, d->txtPasswordNew, d->txtConferma};
    for (qsizetype i = 0; i < ring.size(); ++i) {
        QLineEdit* next = ring[(i + 1) % ring.size()];
        connect(ring[i], &QLineEdit::textChanged, d, &Private::boxChange);
        connect(ring[i], &QLineEdit::returnPressed, next, [next] { next->setFocus(); });
    }
    connect(d->cmdOK, &QPushButton::clicked, d, &Private::checkPassword);
    connect(d->cmdEsci, &QPushButton::clicked, this, &QWidget::close);
}

void PasswordChangeWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restored by the window manager: keep what was typed.
    if (event->spontaneous())
        return;
    centre(this);
    d->txtPasswordOld->clear();
    d->txtPasswordNew->clear();
    d->txtConferma->clear();
    d->txtPasswordOld->setFocus();
}

void PasswordChangeWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    Q_EMIT closedWindow();
}

void PasswordChangeWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tavoredo
