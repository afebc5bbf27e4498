#include "f24/f24printwindows.h"

#include "f24/f24formtemplate.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/report.h"
#include "platform/theme.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace tavoredo {

namespace {

const QString kPdfTitle = QStringLiteral("Modello F24 ELIDE");

// The pictures of the windows, drawn here rather than shipped as files.
enum class Picture { Form, Printer, Preview, Pdf };

void PaintFormThumbnail(QPainter& p, const QSizeF& size) {
    const QRectF sheet(2, 1, size.width() - 5, size.height() - 4);
    p.fillRect(sheet.translated(2, 2), QColor(0, 0, 0, 40));
    p.fillRect(sheet, Qt::white);
    p.setPen(QPen(QColor(0x9A, 0xA5, 0xB1), 1));
    p.drawRect(sheet);
    const QColor tint(0xDB, 0xF1, 0xF6), half(0xAA, 0xDF, 0xEC), full(0x41, 0xC4, 0xDC);
    const QRectF body = sheet.adjusted(3, 12, -3, -6);
    p.fillRect(body, tint);
    p.fillRect(QRectF(sheet.left() + 3, sheet.top() + 3, 12, 6), QColor(0x8B, 0x8D, 0x90));
    p.fillRect(QRectF(sheet.right() - 20, sheet.top() + 3, 17, 6), tint);
    const double x0 = body.left(), w = body.width();
    p.fillRect(QRectF(x0, body.top(), w, 3), half);
    for (int row = 0; row < 4; ++row)
        p.fillRect(QRectF(x0 + 10, body.top() + 5 + row * 4.5, w - 12, 3), Qt::white);
    p.fillRect(QRectF(x0, body.top() + 24, w, 3), half);
    p.setPen(QPen(full, 0.6));
    for (int line = 0; line < 9; ++line) {
        const double y = body.top() + 31 + line * 3.6;
        p.fillRect(QRectF(x0 + 2, y, w - 4, 2.6), Qt::white);
        p.drawLine(QPointF(x0 + 2, y + 2.9), QPointF(body.right() - 2, y + 2.9));
    }
    p.fillRect(QRectF(x0, body.bottom() - 6, w, 6), half);
}

void PaintPrinter(QPainter& p, const QSizeF& size) {
    const double w = size.width(), h = size.height();
    // The paper coming out, with the form's blue bars on it.
    const QRectF paper(w * 0.25, h * 0.04, w * 0.5, h * 0.42);
    p.setPen(QPen(QColor(0x9A, 0xA5, 0xB1), 1));
    p.setBrush(Qt::white);
    p.drawRect(paper);
    p.fillRect(QRectF(paper.left() + 4, paper.top() + 5, paper.width() - 8, 3),
               QColor(0x41, 0xC4, 0xDC));
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRectF(paper.left() + 4, paper.top() + 11 + i * 5, paper.width() - 8, 2),
                   QColor(0xAA, 0xDF, 0xEC));
    // The body.
    QLinearGradient body(0, h * 0.36, 0, h * 0.8);
    body.setColorAt(0, QColor(0x8C, 0x95, 0xA0));
    body.setColorAt(1, QColor(0x4E, 0x56, 0x60));
    p.setPen(QPen(QColor(0x3A, 0x40, 0x48), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(w * 0.05, h * 0.36, w * 0.9, h * 0.42), 5, 5);
    p.setBrush(QColor(0x2E, 0x33, 0x39));
    p.drawRect(QRectF(w * 0.2, h * 0.44, w * 0.6, h * 0.05));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6B, 0xD1, 0x5A));
    p.drawEllipse(QPointF(w * 0.84, h * 0.6), 2.5, 2.5);
    // The printed sheet in the tray.
    p.setPen(QPen(QColor(0x9A, 0xA5, 0xB1), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(w * 0.22, h * 0.7, w * 0.56, h * 0.26));
    p.fillRect(QRectF(w * 0.28, h * 0.76, w * 0.44, 2.5), QColor(0x41, 0xC4, 0xDC));
    p.fillRect(QRectF(w * 0.28, h * 0.83, w * 0.3, 2), QColor(0xAA, 0xDF, 0xEC));
}

void PaintPreview(QPainter& p, const QSizeF& size) {
    const double w = size.width(), h = size.height();
    const QRectF page(w * 0.06, h * 0.03, w * 0.62, h * 0.8);
    p.setPen(QPen(QColor(0x9A, 0xA5, 0xB1), 1));
    p.setBrush(Qt::white);
    p.drawRect(page);
    for (int i = 0; i < 7; ++i) {
        p.fillRect(QRectF(page.left() + 5, page.top() + 6 + i * 7, page.width() - 10, 3),
                   i % 3 ? QColor(0xDB, 0xF1, 0xF6) : QColor(0xAA, 0xDF, 0xEC));
    }
    // The magnifying glass.
    const QPointF centre(w * 0.6, h * 0.55);
    const double r = w * 0.22;
    p.setPen(QPen(QColor(0x5A, 0x3A, 0x1E), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(r * 0.72, r * 0.72), QPointF(w * 0.94, h * 0.94));
    p.setPen(QPen(QColor(0x4E, 0x56, 0x60), 3));
    p.setBrush(QColor(0xD6, 0xEE, 0xFA, 170));
    p.drawEllipse(centre, r, r);
}

void PaintPdf(QPainter& p, const QSizeF& size) {
    const double w = size.width(), h = size.height();
    QPainterPath sheet;
    sheet.moveTo(w * 0.2, h * 0.05);
    sheet.lineTo(w * 0.62, h * 0.05);
    sheet.lineTo(w * 0.82, h * 0.25);
    sheet.lineTo(w * 0.82, h * 0.95);
    sheet.lineTo(w * 0.2, h * 0.95);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x9A, 0xA5, 0xB1), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(w * 0.62, h * 0.05);
    fold.lineTo(w * 0.62, h * 0.25);
    fold.lineTo(w * 0.82, h * 0.25);
    p.setBrush(QColor(0xDC, 0xE2, 0xEA));
    p.drawPath(fold);
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRectF(w * 0.28, h * (0.14 + i * 0.06), w * (0.28 - i * 0.04), 2.5),
                   QColor(0xC8, 0xD0, 0xDB));
    p.fillRect(QRectF(w * 0.28, h * 0.8, w * 0.46, 2.5), QColor(0xC8, 0xD0, 0xDB));
    const QRectF band(w * 0.08, h * 0.42, w * 0.66, h * 0.28);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD8, 0x38, 0x2A));
    p.drawRoundedRect(band, 4, 4);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(int(h * 0.2));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, QStringLiteral("PDF"));
}

QLabel* PictureLabel(Picture picture, QSize size, const QString& name, QWidget* parent) {
    const qreal ratio = parent->devicePixelRatioF();
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const QSizeF s(size);
        switch (picture) {
        case Picture::Form:
            PaintFormThumbnail(p, s);
            break;
        case Picture::Printer:
            PaintPrinter(p, s);
            break;
        case Picture::Preview:
            PaintPreview(p, s);
            break;
        case Picture::Pdf:
            PaintPdf(p, s);
            break;
        }
    }
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(pixmap);
    label->setFixedSize(size);
    return label;
}

Picture PictureFor(QSize size) {
    if (size == QSize(66, 69))
        return Picture::Preview;
    if (size == QSize(88, 87))
        return Picture::Pdf;
    return Picture::Printer;
}

} // namespace

F24PrintWindow::F24PrintWindow(const AppContext& context, const Texts& texts, QWidget* parent)
    : QDialog(parent), context_(context) {
    setWindowTitle(texts.caption);
    // Fixed size, no buttons on the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* lblTitolo = new QLabel(texts.title, this);
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));
    QFont titleFont = lblTitolo->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    lblTitolo->setFont(titleFont);
    ApplyTheme(lblTitolo);

    auto* lblDescrizione = new QLabel(texts.explanation.join(u'\n'), this);
    lblDescrizione->setObjectName(QStringLiteral("lblDescrizione"));
    auto* lblIstruzioni = new QLabel(texts.instructions.join(u'\n'), this);
    lblIstruzioni->setObjectName(QStringLiteral("lblIstruzioni"));

    lblAttendere = new QLabel(QStringLiteral("Elaborazione in corso. Attendere..."), this);
    lblAttendere->setObjectName(QStringLiteral("lblAttendere"));
    QFont waitFont = lblAttendere->font();
    waitFont.setItalic(true);
    lblAttendere->setFont(waitFont);
    ApplyTheme(lblAttendere);
    // Keeps its place while hidden, so the window does not change size.
    QSizePolicy keepPlace = lblAttendere->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    lblAttendere->setSizePolicy(keepPlace);
    lblAttendere->hide();

    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnStampa = new QPushButton(texts.button, this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnStampa->setDefault(true);
    for (QPushButton* button : {btnAnnulla, btnStampa})
        button->setMinimumWidth(std::max(button->sizeHint().width() + 16, 110));

    auto* heading = new QGridLayout;
    heading->setHorizontalSpacing(12);
    heading->addWidget(lblTitolo, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    heading->addWidget(lblDescrizione, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    heading->addWidget(
        PictureLabel(Picture::Form, QSize(51, 81), QStringLiteral("imgModello"), this), 0, 1, 2, 1,
        Qt::AlignRight | Qt::AlignTop);
    heading->setColumnStretch(0, 1);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto* instructions = new QHBoxLayout;
    instructions->setSpacing(14);
    instructions->addWidget(PictureLabel(PictureFor(texts.picture), texts.picture,
                                         QStringLiteral("imgIstruzioni"), this),
                            0, Qt::AlignTop);
    instructions->addWidget(lblIstruzioni, 1, Qt::AlignVCenter);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAnnulla);
    buttons->addStretch();
    buttons->addWidget(btnStampa);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addLayout(heading);
    layout->addWidget(rule);
    layout->addLayout(instructions);
    layout->addWidget(lblAttendere, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->activate();

    // Centred on the card that opens it (on the screen when there is none); moving it now
    // keeps QDialog from placing it.
    if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
        move(owner->frameGeometry().center() - rect().center());
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::pressed, lblAttendere, &QWidget::show);
    connect(btnStampa, &QPushButton::clicked, this, &F24PrintWindow::printForms);
}

void F24PrintWindow::printForms() {
    lblAttendere->show();
    lblAttendere->repaint(); // the work below keeps the event loop busy
    run();
}

void F24PrintWindow::hideWait() {
    lblAttendere->hide();
}

F24PaperPrintWindow::F24PaperPrintWindow(const AppContext& context, QWidget* parent)
    : F24PrintWindow(context,
                     {QStringLiteral("Stampa Modello F24 ELIDE"),
                      QStringLiteral("Stampa Modello F24 ELIDE"),
                      {QStringLiteral("Questa operazione provvederà a"),
                       QStringLiteral("stampare su carta il documento con"),
                       QStringLiteral("i dati immessi nei campi di testo.")},
                      {QStringLiteral("Premere il pulsante Stampa per"),
                       QStringLiteral("dare avvio alla stampa su carta"),
                       QStringLiteral("oppure premere Annulla per"),
                       QStringLiteral("annullare l'operazione.")},
                      QStringLiteral("Stampa"),
                      QSize(73, 71)},
                     parent) {
    setObjectName(QStringLiteral("TfrmStampaElide"));
}

void F24PaperPrintWindow::run() {
    Report report = F24Report(false);
    FillF24Report(report, card_, false);
    report.prepare();
    hideWait();
    if (report.print(this))
        accept(); // a failed print leaves the window open
}

F24PreviewWindow::F24PreviewWindow(const AppContext& context, QWidget* parent)
    : F24PrintWindow(context,
                     {QStringLiteral("Anteprima di stampa"),
                      QStringLiteral("Anteprima di stampa"),
                      {QStringLiteral("Questa operazione consente di"),
                       QStringLiteral("visualizzare in anteprima i dati che"),
                       QStringLiteral("appariranno in stampa.")},
                      {QStringLiteral("Fare clic su Mostra anteprima"),
                       QStringLiteral("per visualizzare il documento"),
                       QStringLiteral("sullo schermo prima di eseguire"),
                       QStringLiteral("la stampa su carta.")},
                      QStringLiteral("Mostra anteprima"),
                      QSize(66, 69)},
                     parent) {
    setObjectName(QStringLiteral("TfrmAnteprimaF24"));
}

void F24PreviewWindow::run() {
    Report report = F24Report(false);
    FillF24Report(report, card_, false);
    report.prepare();
    hideWait();
    report.preview(this);
    accept();
}

F24PdfWindow::F24PdfWindow(const AppContext& context, QWidget* parent)
    : F24PrintWindow(
          context,
          {QStringLiteral("Esporta in PDF"),
           QStringLiteral("Esporta in PDF"),
           {QStringLiteral("Questa operazione provvederà a"),
            QStringLiteral("esportare in formato PDF il documento"),
            QStringLiteral("con i dati immessi nei campi di testo.")},
           {QStringLiteral("Premere il pulsante Crea PDF"),
            QStringLiteral("per esportare il documento in"),
            QStringLiteral("un file PDF oppure fare clic su"),
            QStringLiteral("Annulla se si desidera annullare"), QStringLiteral("l'operazione.")},
           QStringLiteral("Crea PDF"),
           QSize(88, 87)},
          parent) {
    setObjectName(QStringLiteral("TfrmCrea_PDF_F24"));
}

void F24PdfWindow::run() {
    const QString path = context_.filePath(QLatin1StringView(kFileName));
    Report report = F24Report(true);
    FillF24Report(report, card_, true);
    report.prepare();
    const bool written = report.exportPdf(path, kPdfTitle, kPdfTitle, this);
    hideWait();
    if (!written)
        return; // the engine has told the user; the window stays open
    if (AskQuestion(this, QStringLiteral("L'esportazione della scheda in PDF è terminata con "
                                         "successo.\r\n\r\nSi vuole aprire il file?"))) {
        TMisc::Open(path);
        accept();
    }
}

namespace {

template <typename Window>
void OpenWindow(QWidget* parent, const AppContext& context, const QHash<QString, QString>& card) {
    Window window(context, parent);
    window.setCard(card);
    window.exec();
}

} // namespace

void OpenF24Print(QWidget* parent, const AppContext& context, const QHash<QString, QString>& card) {
    OpenWindow<F24PaperPrintWindow>(parent, context, card);
}

void OpenF24Preview(QWidget* parent, const AppContext& context,
                    const QHash<QString, QString>& card) {
    OpenWindow<F24PreviewWindow>(parent, context, card);
}

void OpenF24Pdf(QWidget* parent, const AppContext& context, const QHash<QString, QString>& card) {
    OpenWindow<F24PdfWindow>(parent, context, card);
}

} // namespace tavoredo
