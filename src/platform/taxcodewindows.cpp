#include "platform/taxcodewindows.h"

#include "common/helpers.h"
#include "common/taxcodes.h"
#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "storage/windows1252.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace tavoredo {

namespace {

struct CheckWindowControls {
    QLabel* lblTitolo = nullptr;
    QLineEdit* box = nullptr;
    QPushButton* btnControlla = nullptr;
    QPushButton* btnChiudi = nullptr;
};

// The layout both check windows share: a prompt, one large code box and the two buttons.
CheckWindowControls BuildCheckWindow(QDialog* window, const QString& caption, const QString& title,
                                     const QString& boxName, int maxLength) {
    window->setWindowTitle(caption);
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    CheckWindowControls c;
    c.lblTitolo = new QLabel(title, window);
    c.lblTitolo->setObjectName(QStringLiteral("lblTitolo"));

    c.box = new QLineEdit(window);
    c.box->setObjectName(boxName);
    c.box->setMaxLength(maxLength);
    QFont boxFont(QStringLiteral("Liberation Mono"), 16);
    boxFont.setStyleHint(QFont::Monospace);
    boxFont.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    c.box->setFont(boxFont);
    c.box->setAlignment(Qt::AlignCenter);
    // Room for the longest code with some air on both sides.
    const QFontMetrics metrics(boxFont);
    c.box->setMinimumWidth(metrics.horizontalAdvance(QString(maxLength + 4, u'W')));
    c.box->setMinimumHeight(metrics.height() + 18);
    c.lblTitolo->setBuddy(c.box);

    c.btnControlla = new QPushButton(QStringLiteral("Controlla"), window);
    c.btnControlla->setObjectName(QStringLiteral("btnControlla"));
    c.btnControlla->setDefault(true);
    c.btnChiudi = new QPushButton(QStringLiteral("Chiudi"), window);
    c.btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    for (QPushButton* button : {c.btnControlla, c.btnChiudi})
        button->setMinimumWidth(std::max(button->sizeHint().width(), 104));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    buttons->addWidget(c.btnControlla);
    buttons->addWidget(c.btnChiudi);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(22, 20, 22, 18);
    layout->setSpacing(10);
    layout->addWidget(c.lblTitolo);
    layout->addWidget(c.box);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    // The window takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->activate();

    // Centred on the screen, not over the opener: moving it now keeps QDialog from placing it.
    const QWidget* parent = window->parentWidget();
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - window->rect().center());
    }

    QObject::connect(c.btnChiudi, &QPushButton::clicked, window, &QDialog::reject);
    return c;
}

} // namespace

struct CodiceFiscaleWindow::Private final : QObject {
    explicit Private(CodiceFiscaleWindow* owner)
        : QObject(owner), window(owner),
          c(BuildCheckWindow(
              owner, QStringLiteral(" Controllo codice fiscale"),
              QStringLiteral("Immettere il codice fiscale e premere il pulsante di controllo."),
              QStringLiteral("txtCodFisc"), 16)) {
        window->installEventFilter(this);
        c.box->installEventFilter(this);
        OnEnter(c.box, [this] { c.btnControlla->setFocus(); });
        connect(c.btnControlla, &QPushButton::clicked, this, &Private::checkTaxCode);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::Show) {
            c.box->setFocus();
        } else if (watched == c.box && event->type() == QEvent::KeyRelease) {
            TidyUpperCase(c.box); // after every key
        }
        return QObject::eventFilter(watched, event);
    }

    void checkTaxCode() {
        const QString code = UpperAsciiLetters(c.box->text());
        if (code.size() != 16) {
            ShowWarning(window, kCodiceFiscaleLengthWarning);
            c.box->setFocus();
            return;
        }
        if (CheckCF(code))
            ShowInformation(window, kCodiceFiscaleValidMessage);
        else
            ShowWarning(window, kCodiceFiscaleInvalidMessage);
        window->accept();
    }

    CodiceFiscaleWindow* window;
    CheckWindowControls c;
};

CodiceFiscaleWindow::CodiceFiscaleWindow(QWidget* parent) : QDialog(parent), d(new Private(this)) {
    setObjectName(QStringLiteral("TfrmCodFisc"));
}

void CodiceFiscaleWindow::setCode(const QString& code) {
    d->c.box->setText(code);
}

struct PartitaIvaWindow::Private final : QObject {
    explicit Private(PartitaIvaWindow* owner)
        : QObject(owner), window(owner),
          c(BuildCheckWindow(
              owner, QStringLiteral(" Controllo partita IVA"),
              QStringLiteral(
                  "Immettere il numero di partita IVA e premere il pulsante di controllo."),
              QStringLiteral("txtPartitaIva"), 11)) {
        window->installEventFilter(this);
        AllowDigitsOnly(c.box);
        OnEnter(c.box, [this] { c.btnControlla->setFocus(); });
        connect(c.btnControlla, &QPushButton::clicked, this, &Private::checkTaxCode);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window && event->type() == QEvent::Show)
            c.box->setFocus();
        return QObject::eventFilter(watched, event);
    }

    void checkTaxCode() {
        const QString number = UpperAsciiLetters(c.box->text());
        if (number.size() != 11) {
            ShowWarning(window, kPartitaIvaLengthWarning);
            c.box->setFocus();
            return;
        }
        // A pasted or preset number may hold letters: CheckPIVA reports it as wrong.
        if (CheckPIVA(number))
            ShowInformation(window, PartitaIvaResultMessage(number, true));
        else
            ShowWarning(window, PartitaIvaResultMessage(number, false));
        window->accept();
    }

    PartitaIvaWindow* window;
    CheckWindowControls c;
};

PartitaIvaWindow::PartitaIvaWindow(QWidget* parent) : QDialog(parent), d(new Private(this)) {
    setObjectName(QStringLiteral("TfrmPartitaIva"));
}

void PartitaIvaWindow::setNumber(const QString& number) {
    d->c.box->setText(number);
}

void OpenTaxCodeCheck(QWidget* parent, const QString& boxText) {
    const QString text = TrimControl(boxText);
    // A company's tax code is its VAT number.
    if (!text.isEmpty() && IsStrANumber(text)) {
        OpenPartitaIvaCheck(parent, text);
        return;
    }
    CodiceFiscaleWindow window(parent);
    window.setCode(text);
    window.exec();
}

void OpenPartitaIvaCheck(QWidget* parent, const QString& boxText) {
    PartitaIvaWindow window(parent);
    window.setNumber(TrimControl(boxText));
    window.exec();
}

} // namespace tavoredo
