#include "app/startscreen.h"

#include "app/backupwindow.h"
#include "platform/helpwindows.h"
#include "platform/keyfilters.h"
#include "platform/launcher.h"
#include "platform/linklabel.h"
#include "platform/picturebutton.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
PictureButton* picture(QWidget* parent, const QString& name, const QString& file, QSize size) {
    auto* button = new PictureButton(name, QStringLiteral(":/pictures/") + file, parent);
    button->setPreferredSize(size);
    button->setMinimumSize(size / 2);
    return button;
}

PictureButton* picture(QWidget* parent, const char* name, const char* file, QSize size) {
    return picture(parent, QLatin1StringView(name), QLatin1StringView(file), size);
}
} // namespace

StartScreen::StartScreen(const AppContext& context, const QList<StartEntry>& entries,
                         QWidget* parent)
    : MainScreen(QStringLiteral("TfrmAvvio"), QStringLiteral(" Tavoredo 5.0"), parent),
      context_(context) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF6, 0xF9));
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(18);

    // Header: information icon on the left, product picture, help icon on the right.
    auto* header = new QHBoxLayout;
    auto* imgInfo = picture(this, "imgInfo", "info.svg", QSize(48, 48));
    auto* headerPicture = new PictureButton(QStringLiteral("imgHeader"),
                                            QStringLiteral(":/pictures/header.svg"), this);
    headerPicture->setDecorative();
    headerPicture->setPreferredSize(QSize(1200, 140));
    headerPicture->setMinimumSize(600, 70);
    auto* imgGuida = picture(this, "imgGuida", "guida.svg", QSize(48, 48));
    // The backup of every archive, beside the help.
    auto* imgCopiaSicurezza = picture(this, "imgCopiaSicurezza", "copia.svg", QSize(48, 48));
    imgCopiaSicurezza->setToolTip(
        QStringLiteral("Copia di sicurezza degli archivi: crea una copia o ripristinala"));
    imgCopiaSicurezza->setAccessibleName(QStringLiteral("Copia di sicurezza degli archivi"));
    header->addWidget(imgInfo, 0, Qt::AlignTop);
    header->addWidget(headerPicture, 1);
    // The deadlines of every card, beside the backup.
    auto* imgScadenzario = picture(this, "imgScadenzario", "calendario.svg", QSize(48, 48));
    imgScadenzario->setAccessibleName(QStringLiteral("Scadenzario"));
    header->addWidget(imgScadenzario, 0, Qt::AlignTop);
    header->addWidget(imgCopiaSicurezza, 0, Qt::AlignTop);
    header->addWidget(imgGuida, 0, Qt::AlignTop);
    layout->addLayout(header);

    // What falls due soon, once it is known (after the first paint): one line that opens the
    // deadlines.
    lblScadenze_ = new LinkLabel(QString(), this);
    lblScadenze_->setObjectName(QStringLiteral("lblScadenze"));
    lblScadenze_->setAlignment(Qt::AlignCenter);
    lblScadenze_->setFocusPolicy(Qt::TabFocus);
    lblScadenze_->hide();
    layout->addWidget(lblScadenze_);

    // The entries: large picture, caption strip and description act alike.
    auto* columns = new QHBoxLayout;
    columns->setSpacing(36);
    PictureButton* firstEntry = nullptr;
    columns->addStretch(1);
    for (int index = 0; index < entries.size(); ++index) {
        const StartEntry& e = entries.at(index);
        auto* img = picture(this, u"img"_s + e.name, e.pictures + u".svg"_s, QSize(300, 220));
        auto* btn =
            picture(this, u"btn"_s + e.name, e.pictures + u"_caption.svg"_s, QSize(300, 50));
        auto* inf = picture(this, u"inf"_s + e.name, e.pictures + u"_info.svg"_s, QSize(300, 160));
        auto* column = new QVBoxLayout;
        column->setSpacing(10);
        for (PictureButton* b : {img, btn, inf}) {
            connect(b, &PictureButton::clicked, this, [this, index] { Q_EMIT entryChosen(index); });
            b->setMaximumSize(b->sizeHint() * 3 / 2);
            column->addWidget(b);
        }
        // One Tab stop per entry: its caption strip; the picture and the description do the
        // same on a click.
        img->setFocusPolicy(Qt::NoFocus);
        inf->setFocusPolicy(Qt::NoFocus);
        // Alt and the entry's number open it from anywhere on the screen.
        if (index < 9) {
            const QKeyCombination key = Qt::ALT | Qt::Key(Qt::Key_1 + index);
            auto* shortcut = new QShortcut(QKeySequence(key), this);
            connect(shortcut, &QShortcut::activated, this,
                    [this, index] { Q_EMIT entryChosen(index); });
            btn->setToolTip(KeyName(key));
        }
        if (!firstEntry)
            firstEntry = btn;
        columns->addLayout(column, 4);
    }
    columns->addStretch(1);
    layout->addStretch(1);
    layout->addLayout(columns, 6);
    layout->addStretch(1);

    // Footer: splash on the left, web banner, exit on the right.
    auto* footer = new QHBoxLayout;
    auto* imgCopyright = picture(this, "imgCopyright", "copyright.svg", QSize(48, 48));
    auto* imgSito = picture(this, "imgSito", "footer.svg", QSize(1200, 60));
    imgSito->setStretch(true);
    imgSito->setMinimumSize(400, 48);
    imgSito->setCaption(QString(context_.settings.webSite)
                            .remove(QStringLiteral("https://"))
                            .remove(QStringLiteral("http://")));
    auto* imgEsci = picture(this, "imgEsci", "esci.svg", QSize(48, 48));
    footer->addWidget(imgCopyright);
    footer->addWidget(imgSito, 1);
    footer->addWidget(imgEsci);
    layout->addLayout(footer);

    connect(imgGuida, &PictureButton::clicked, this, &StartScreen::openHelp);
    connect(imgInfo, &PictureButton::clicked, this, &StartScreen::openInfo);
    connect(imgCopiaSicurezza, &PictureButton::clicked, this, &StartScreen::openBackupWindow);
    connect(imgScadenzario, &PictureButton::clicked, this, &StartScreen::deadlinesRequested);
    connect(lblScadenze_, &LinkLabel::activated, this, &StartScreen::deadlinesRequested);
    const QKeyCombination deadlinesKey = Qt::ALT | Qt::Key_S;
    connect(new QShortcut(QKeySequence(deadlinesKey), this), &QShortcut::activated, this,
            &StartScreen::deadlinesRequested);
    imgScadenzario->setToolTip(QStringLiteral("Scadenzario: le scadenze di tutte le schede (") +
                               KeyName(deadlinesKey) + u')');
    lblScadenze_->setToolTip(imgScadenzario->toolTip());
    connect(imgCopyright, &PictureButton::clicked, this, &StartScreen::openSplash);
    connect(imgSito, &PictureButton::clicked, this, &StartScreen::openWebSite);
    connect(imgEsci, &PictureButton::clicked, this, &StartScreen::exitRequested);
    connect(this, &MainScreen::closed, this, &StartScreen::exitRequested);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            &StartScreen::openHelp);
    imgGuida->setToolTip(KeyName(QKeyCombination(Qt::Key_F1)));
    // The keyboard starts on the first entry.
    if (firstEntry)
        firstEntry->setFocus(Qt::OtherFocusReason);
}

void StartScreen::setDeadlinesLine(const QString& text) {
    lblScadenze_->setText(text);
    lblScadenze_->setVisible(!text.isEmpty());
}

void StartScreen::openHelp() {
    ShowHelp(this, context_, HelpTopic::StartScreen);
}

void StartScreen::openBackupWindow() {
    ShowBackupWindow(this, context_);
}

void StartScreen::openInfo() {
    ShowInfo(this, context_);
}

void StartScreen::openSplash() {
    ShowSplash(this, context_);
}

void StartScreen::openWebSite() {
    if (!context_.settings.webSite.isEmpty())
        TMisc::Open(context_.settings.webSite);
}

} // namespace tavoredo
