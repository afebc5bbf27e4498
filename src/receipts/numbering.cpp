#include "receipts/numbering.h"

#include "common/helpers.h"
#include "common/inifile.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/keyfilters.h"
#include "storage/windows1252.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QtNumeric>

#include <cmath>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
const QString kTag = u"ricevute"_s;
// The window has no message of its own for a settings file it cannot write; it says so in the
// words of the archive message and stays open, so the user can try again or cancel.
const QString kCannotWrite =
    u"Attenzione: il sistema non permette di salvare il numero iniziale delle ricevute.\n\r\n\r"
    u"Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
    u"programma."_s;
} // namespace

std::optional<qint64> ProposedReceiptNumber(QStringView start, qint64 stored) {
    const QStringView trimmed = TrimControlView(start);
    qint64 first = 1;
    if (!trimmed.isEmpty()) {
        bool whole = false;
        first = trimmed.toLongLong(&whole);
        if (!whole)
            return std::nullopt;
    }
    qint64 number = 0;
    if (qAddOverflow(first, stored, &number))
        return std::nullopt;
    return number;
}

ReceiptNumberingWindow::ReceiptNumberingWindow(const AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(u"TfrmNumerazioneRic"_s);
    setWindowTitle(u"Impostazione inizio numerazione ricevute"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lblMemory_ = new QLabel(this);
    lblMemory_->setObjectName(u"lblMemory"_s);
    lblMemory_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(2);
    const char* const lines[] = {"Utilizzare la presente funzione se si vuole",
                                 "far partire la numerazione automatica delle",
                                 "ricevute da un numero superiore a 1.",
                                 "",
                                 "Attenzione: per sfruttare la numerazione",
                                 "automatica bisogna premere il pulsante",
                                 "Nuovo prima di compilare il documento."};
    int index = 1;
    for (const char* line : lines) {
        auto* label = new QLabel(QString::fromUtf8(line), this);
        label->setObjectName(u"lblRigo%1"_s.arg(index++, 2, 10, QLatin1Char('0')));
        layout->addWidget(label);
    }
    layout->addSpacing(8);

    auto* frame = new QGroupBox(u" Inizia numerazione da: "_s, this);
    frame->setObjectName(u"grpInizio"_s);
    auto* frameRow = new QHBoxLayout(frame);
    txtInizio_ = new QLineEdit(frame);
    txtInizio_->setObjectName(u"txtInizio"_s);
    txtInizio_->setMaxLength(5);
    txtInizio_->setAlignment(Qt::AlignCenter);
    txtInizio_->setFixedWidth(90);
    frameRow->addStretch(1);
    frameRow->addWidget(txtInizio_);
    frameRow->addStretch(1);
    layout->addWidget(frame);
    layout->addSpacing(8);

    btnApplica_ = new QPushButton(u"Applica e chiudi"_s, this);
    btnApplica_->setObjectName(u"btnApplica"_s);
    btnAnnulla_ = new QPushButton(u"Annulla"_s, this);
    btnAnnulla_->setObjectName(u"btnAnnulla"_s);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnApplica_);
    buttons->addWidget(btnAnnulla_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    KeepTitleWhole(this); // the help lines alone would leave it narrower than its title

    AllowDigitsOnly(txtInizio_);
    SetTextRule(txtInizio_, TextRule::Digits);
    OnEnter(txtInizio_, [this] { btnApplica_->setFocus(Qt::OtherFocusReason); });
    PressOnEnter(btnApplica_);
    PressOnEnter(btnAnnulla_);
    txtInizio_->installEventFilter(this);
    connect(btnApplica_, &QPushButton::clicked, this, &ReceiptNumberingWindow::applyNumbering);
    connect(btnAnnulla_, &QPushButton::clicked, this, &QDialog::reject);
}

void ReceiptNumberingWindow::setCallerTag(const QString& tag) {
    lblMemory_->setText(tag);
}

QString ReceiptNumberingWindow::settingsPath() const {
    return context_.filePath(QString::fromLatin1(kNumberingFile));
}

void ReceiptNumberingWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (parentWidget()) // centred on the card
        move(parentWidget()->window()->geometry().center() - rect().center());
    QString start;
    if (TrimControl(lblMemory_->text()) == kTag) {
        try {
            start = IniFile::load(settingsPath()).value(kNumberingSection, kNumberingKey);
        } catch (const IniFileError&) {
            // An unreadable file proposes the default, as a missing one does.
        }
    }
    txtInizio_->setText(TrimControl(start).isEmpty() ? u"1"_s : start);
    txtInizio_->setFocus(Qt::OtherFocusReason);
}

bool ReceiptNumberingWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtInizio_ && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        tidyStart();
    return QDialog::eventFilter(watched, event);
}

// A blank box or one that is not a number becomes "1"; a number is kept as a whole number.
void ReceiptNumberingWindow::tidyStart() {
    const QString text = TrimControl(txtInizio_->text());
    const std::optional<double> value = text.isEmpty() ? std::nullopt : ParseAmount(text);
    const QString tidy = value ? QString::number(static_cast<qint64>(Rounder(*value, 0))) : u"1"_s;
    if (tidy != txtInizio_->text())
        txtInizio_->setText(tidy);
}

void ReceiptNumberingWindow::applyNumbering() {
    tidyStart();
    if (TrimControl(lblMemory_->text()) == kTag) {
        try {
            IniFile settings = IniFile::load(settingsPath());
            settings.setValue(kNumberingSection, kNumberingKey, TrimControl(txtInizio_->text()));
            settings.save(settingsPath());
        } catch (const IniFileError&) {
            ShowWarning(this, kCannotWrite);
            return;
        }
    }
    accept();
}

} // namespace tavoredo
