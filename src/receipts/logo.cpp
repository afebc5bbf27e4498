#include "receipts/logo.h"

#include "common/filereplace.h"
#include "platform/dialogs.h"
#include "platform/picturebutton.h"
#include "platform/theme.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
const QString kLogoNotStored =
    u"Attenzione: il sistema non permette di salvare il logo della Ditta.\n\r\n\r"
    u"Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del "
    u"programma e che il disco non sia pieno."_s;
} // namespace

QImage DefaultLogo() {
    QImage logo(kLogoSize, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(150);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x1F, 0x5F, 0xBF));
    painter.drawText(logo.rect(), Qt::AlignCenter, u"€"_s);
    return logo;
}

QImage ClearedLogo() {
    QImage logo(2, 2, QImage::Format_RGB32);
    logo.fill(Qt::white);
    return logo;
}

QImage LoadLogo(const QString& programFolder) {
    QImage logo(QDir(programFolder).filePath(QString::fromLatin1(kLogoFile)));
    return logo.isNull() ? DefaultLogo() : logo;
}

LogoWindow::LogoWindow(const AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName(u"TfrmLogo"_s);
    setWindowTitle(u"Impostazione logo Ditta"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* title = new PictureButton(u"imgTitolo"_s, u":/pictures/logo_titolo.svg"_s, this);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    title->setFixedSize(330, 40);
    auto* lblRigo01 = new QLabel(u"Caricare il logo della Ditta in formato Jpeg o Bitmap"_s, this);
    lblRigo01->setObjectName(u"lblRigo01"_s);
    auto* lblRigo02 = new QLabel(u"con dimensioni uguali a 297x184 pixel."_s, this);
    lblRigo02->setObjectName(u"lblRigo02"_s);

    imgLogo_ = new QLabel(this);
    imgLogo_->setObjectName(u"imgLogo"_s);
    imgLogo_->setFixedSize(kLogoSize);
    imgLogo_->setAlignment(Qt::AlignCenter);
    ApplyTheme(imgLogo_);

    const auto smallButton = [this](const QString& name, const QString& icon) {
        auto* button = new QToolButton(this);
        button->setObjectName(name);
        button->setIcon(QIcon(u":/pictures/"_s + icon));
        button->setIconSize(QSize(22, 22));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    QToolButton* btnCancLogo = smallButton(u"btnCancLogo"_s, u"cancella.svg"_s);
    QToolButton* imgEuro = smallButton(u"imgEuro"_s, u"euro.svg"_s);

    auto* btnSfoglia = new QPushButton(u"Sfoglia..."_s, this);
    btnSfoglia->setObjectName(u"btnSfoglia"_s);
    auto* btnApplica = new QPushButton(u"Applica e chiudi"_s, this);
    btnApplica->setObjectName(u"btnApplica"_s);
    auto* btnAnnulla = new QPushButton(u"Annulla"_s, this);
    btnAnnulla->setObjectName(u"btnAnnulla"_s);

    auto* tools = new QVBoxLayout;
    tools->addWidget(btnCancLogo);
    tools->addWidget(imgEuro);
    tools->addStretch(1);
    auto* preview = new QHBoxLayout;
    preview->addWidget(imgLogo_);
    preview->addLayout(tools);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSfoglia);
    buttons->addStretch(1);
    buttons->addWidget(btnApplica);
    buttons->addWidget(btnAnnulla);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 14);
    layout->addWidget(title);
    layout->addWidget(lblRigo01);
    layout->addWidget(lblRigo02);
    layout->addLayout(preview);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnCancLogo, &QToolButton::clicked, this, [this] { setPicture(ClearedLogo()); });
    connect(imgEuro, &QToolButton::clicked, this, [this] { setPicture(DefaultLogo()); });
    connect(btnSfoglia, &QPushButton::clicked, this, &LogoWindow::browseForLogo);
    connect(btnApplica, &QPushButton::clicked, this, &LogoWindow::storeLogo);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

void LogoWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (parentWidget()) // centred on the card
        move(parentWidget()->window()->geometry().center() - rect().center());
    setPicture(LoadLogo(context_.programFolder));
}

void LogoWindow::setPicture(const QImage& picture) {
    picture_ = picture;
    imgLogo_->setPixmap(QPixmap::fromImage(
        picture.scaled(kLogoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void LogoWindow::browseForLogo() {
    const QString chosen = Dialogs::provider().openFileName(
        this, u"Selezionare il logo della Ditta in formato Jpeg o Bitmap."_s,
        Dialogs::folderToBrowse(), u"Immagine JPEG (*.jpg *.jpeg);;Immagine Bitmap (*.bmp)"_s);
    if (chosen.isEmpty())
        return;
    Dialogs::rememberChosenFile(chosen);
    const QImage picked(chosen);
    setPicture(picked.isNull() ? DefaultLogo() : picked);
}

void LogoWindow::storeLogo() {
    // The new bitmap is written beside the old one and takes its place only once whole: a
    // bitmap cut short by a full disk would still print, as half a picture. When it cannot be
    // stored the old logo stays in force and the window stays open, so the user can free some
    // room and apply again, or cancel.
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    if (!buffer.open(QIODevice::WriteOnly) || !picture_.save(&buffer, "BMP") ||
        !ReplaceFile(context_.filePath(QString::fromLatin1(kLogoFile)), bitmap)) {
        ShowWarning(this, kLogoNotStored);
        return;
    }
    accept();
}

} // namespace tavoredo
