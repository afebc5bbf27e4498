#include "properties/attachments.h"

#include "platform/dialogs.h"
#include "platform/highlightframe.h"
#include "platform/launcher.h"
#include "properties/propertycard.h"
#include "storage/propertyrecord.h"
#include "storage/windows1252.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
const QString kOrdinals[] = {u"1°"_s, u"2°"_s, u"3°"_s};

// Why the card cannot keep a chosen path whole, or nothing when it can. The record holds it in
// Windows-1252 in a field of fixed size: a longer path would be stored cut, and a character
// the code page lacks as "?", and neither could be opened again.
std::optional<QString> pathRefusal(const QString& path) {
    QStringList missing;
    for (const char32_t c : path.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (Windows1252::decode(Windows1252::encode(character)) != character &&
            !missing.contains(character))
            missing << character;
    }
    if (!missing.isEmpty())
        return u"Attenzione: il percorso del file scelto contiene caratteri che la scheda non "
               u"può conservare (%1):\n\n%2\n\nRinominare il file, o la cartella che li "
               u"contiene, e sceglierlo di nuovo."_s.arg(missing.join(u' '), path);
    const int capacity = PropertyLayout().field(PropertyField("lblFile01").index()).capacity;
    if (Windows1252::encode(path).size() > capacity)
        return u"Attenzione: il percorso del file scelto è troppo lungo per essere conservato "
               u"nella scheda (al massimo %1 caratteri):\n\n%2\n\nSpostare il file in una "
               u"cartella dal percorso più breve, o dargli un nome più corto, e sceglierlo di "
               u"nuovo."_s.arg(capacity)
                   .arg(path);
    return std::nullopt;
}

} // namespace

AttachmentsWindow::AttachmentsWindow(PropertyCard* card) : QDialog(card), card_(card) {
    setObjectName(u"TfrmAllegaCartella"_s);
    setWindowTitle(u" Allega file"_s);
    setModal(true);

    lblMemory_ = new QLabel(this);
    lblMemory_->setObjectName(u"lblMemory"_s);
    lblMemory_->hide();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(18, 14, 18, 14);
    for (const QString& line :
         {u"Selezionare i file da allegare alla scheda corrente servendosi del pulsante "
          u"Sfoglia."_s,
          u"Quindi fare clic su Applica e chiudi e poi sul pulsante Salva per salvare le "
          u"modifiche."_s,
          u"Per aprire un file è sufficiente premere il pulsante Apri."_s})
        root->addWidget(new QLabel(line, this));
    root->addSpacing(8);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    for (int i = 0; i < 3; ++i) {
        const QString n = u"0"_s + QString::number(i + 1);
        Row& row = rows_[i];

        auto* fileLabel = new QLabel(u"Percorso "_s + kOrdinals[i] + u" file allegato:"_s, this);
        row.file = new QLineEdit(this);
        row.file->setObjectName(u"txtFile"_s + n);
        row.file->setReadOnly(true);
        row.file->setMinimumWidth(420);
        fileLabel->setBuddy(row.file);
        auto* browse = new QPushButton(u"Sfoglia..."_s, this);
        browse->setObjectName(u"btnSfoglia"_s + n);
        row.open = new QPushButton(u"Apri"_s, this);
        row.open->setObjectName(u"btnApri"_s + n);
        row.open->setEnabled(false);
        auto* remove = new QToolButton(this);
        remove->setObjectName(u"imgCancella"_s + n);
        remove->setIcon(QIcon(u":/pictures/cancella.svg"_s));
        remove->setIconSize(QSize(18, 18));
        remove->setAutoRaise(true);
        remove->setToolTip(u"Rimuovi il file allegato"_s);

        auto* descLabel = new QLabel(u"Descrizione "_s + kOrdinals[i] + u" file allegato:"_s, this);
        row.description = new QLineEdit(this);
        row.description->setObjectName(u"txtDesc"_s + n);
        descLabel->setBuddy(row.description);
        AttachHighlightFrame(row.description, u"effDesc"_s + n);

        const int r = i * 5;
        grid->addWidget(fileLabel, r, 0, 1, 4);
        grid->addWidget(row.file, r + 1, 0);
        grid->addWidget(browse, r + 1, 1);
        grid->addWidget(row.open, r + 1, 2);
        grid->addWidget(remove, r + 1, 3);
        grid->addWidget(descLabel, r + 2, 0, 1, 4);
        grid->addWidget(row.description, r + 3, 0, 1, 3);
        grid->setRowMinimumHeight(r + 4, 10);

        QLineEdit* file = row.file;
        QPushButton* open = row.open;
        connect(file, &QLineEdit::textChanged, this,
                [open](const QString& text) { open->setEnabled(!TrimControl(text).isEmpty()); });
        connect(browse, &QPushButton::clicked, this, [this, i] { this->browse(i); });
        connect(open, &QPushButton::clicked, this,
                [file] { TMisc::Open(TrimControl(file->text())); });
        connect(remove, &QToolButton::clicked, file, &QLineEdit::clear);

        file->setText(TrimControl(card_->text(u"lblFile"_s + n)));
        row.description->setText(TrimControl(card_->text(u"lblDesc"_s + n)));
    }
    root->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* applyButton = new QPushButton(u"Applica e chiudi"_s, this);
    applyButton->setObjectName(u"btnApplica"_s);
    auto* cancel = new QPushButton(u"Annulla"_s, this);
    cancel->setObjectName(u"btnAnnulla"_s);
    buttons->addWidget(applyButton);
    buttons->addWidget(cancel);
    root->addLayout(buttons);
    connect(applyButton, &QPushButton::clicked, this, &AttachmentsWindow::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A dialog's push buttons are auto-default: Enter in a description box would press the
    // first of them and choose a file for another row. Here Enter presses nothing.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    rows_[0].description->setFocus();
}

void AttachmentsWindow::setCallerTag(const QString& tag) {
    lblMemory_->setText(tag);
}

void AttachmentsWindow::browse(int row) {
    const QString chosen =
        Dialogs::provider().openFileName(this, u"Selezionare il file da allegare:"_s,
                                         Dialogs::folderToBrowse(), u"Tutti i file (*.*)"_s);
    if (chosen.isEmpty())
        return;
    Dialogs::rememberChosenFile(chosen);
    if (const std::optional<QString> refusal = pathRefusal(chosen)) {
        ShowWarning(this, *refusal);
        return;
    }
    rows_[row].file->setText(chosen);
}

void AttachmentsWindow::apply() {
    if (lblMemory_->text() != u"immobili")
        return;
    for (int i = 0; i < 3; ++i) {
        const QString n = u"0"_s + QString::number(i + 1);
        card_->setText(u"lblFile"_s + n, TrimControl(rows_[i].file->text()));
        card_->setText(u"lblDesc"_s + n, TrimControl(rows_[i].description->text()));
    }
    accept();
}

} // namespace tavoredo
