#include "platform/helpwindows.h"

#include "platform/helpforms.h"
#include "platform/launcher.h"
#include "platform/linklabel.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadialGradient>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSvgRenderer>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
constexpr Qt::WindowFlags kWindowFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

const QColor kCrimson{0xDC, 0x14, 0x3C};
const QColor kNavy{0x14, 0x3A, 0x66};
const QColor kBlue{0x2F, 0x6D, 0xB5};
const QColor kAmber{0xF2, 0xA9, 0x00};

const QString kMailSubject = u"Software Tavoredo 5.0"_s;
const QString kMailBody =
    u"Salve, desidererei avere le seguenti informazioni sul software in oggetto:"_s;

QString encoded(const QString& text) {
    // Percent-encodes everything outside the unreserved set, so a blank becomes %20.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

void centreOn(QWidget* window, const QRect& area) {
    window->move(area.center() - window->rect().center());
}

void centreOnScreen(QWidget* window) {
    QScreen* screen = window->parentWidget() ? window->parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        centreOn(window, screen->availableGeometry());
}

// Pictures drawn in code, used when a picture resource is not in the build.

void paintHeader(QPainter& painter, const QRectF& box, const QString& glyph, const QString& title) {
    QLinearGradient band(box.topLeft(), box.topRight());
    band.setColorAt(0.0, kNavy);
    band.setColorAt(1.0, kBlue);
    painter.fillRect(box, band);
    painter.fillRect(QRectF(box.left(), box.bottom() - 3, box.width(), 3), kAmber);

    const qreal diameter = box.height() * 0.6;
    const QRectF circle(box.left() + 24, box.center().y() - diameter / 2 - 1, diameter, diameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(circle);
    QFont glyphFont(u"DejaVu Sans"_s);
    glyphFont.setBold(true);
    glyphFont.setPixelSize(qRound(diameter * 0.66));
    painter.setFont(glyphFont);
    painter.setPen(kNavy);
    painter.drawText(circle, Qt::AlignCenter, glyph);

    QFont titleFont(u"DejaVu Sans"_s);
    titleFont.setBold(true);
    titleFont.setPixelSize(qRound(box.height() * 0.28));
    painter.setFont(titleFont);
    painter.setPen(Qt::white);
    const QRectF text(circle.right() + 20, box.top(), box.right() - circle.right() - 36,
                      box.height() - 3);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, title);
}

void paintPdf(QPainter& painter, const QRectF& box) {
    const qreal side = qMin(box.width(), box.height());
    const QRectF page(box.center().x() - side * 0.38, box.center().y() - side * 0.48, side * 0.76,
                      side * 0.96);
    const qreal fold = side * 0.24;
    QPainterPath sheet;
    sheet.moveTo(page.topLeft());
    sheet.lineTo(page.right() - fold, page.top());
    sheet.lineTo(page.right(), page.top() + fold);
    sheet.lineTo(page.bottomRight());
    sheet.lineTo(page.bottomLeft());
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(0x9A, 0x9A, 0x9A), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(page.right() - fold, page.top());
    corner.lineTo(page.right() - fold, page.top() + fold);
    corner.lineTo(page.right(), page.top() + fold);
    painter.setBrush(QColor(0xE0, 0xE0, 0xE0));
    painter.drawPath(corner);
    const QRectF label(box.center().x() - side * 0.5, page.top() + side * 0.5, side, side * 0.34);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD3, 0x2F, 0x2F));
    painter.drawRoundedRect(label, 2, 2);
    QFont font(u"DejaVu Sans"_s);
    font.setBold(true);
    font.setPixelSize(qMax(6, qRound(side * 0.26)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, u"PDF"_s);
}

void paintEnvelope(QPainter& painter, const QRectF& box) {
    const qreal side = qMin(box.width(), box.height());
    const QRectF body(box.center().x() - side * 0.48, box.center().y() - side * 0.32, side * 0.96,
                      side * 0.64);
    painter.setPen(QPen(kNavy, qMax(1.0, side / 20)));
    painter.setBrush(QColor(0xFF, 0xF4, 0xD6));
    painter.drawRoundedRect(body, side * 0.06, side * 0.06);
    QPainterPath flap;
    flap.moveTo(body.topLeft());
    flap.lineTo(body.center().x(), body.top() + body.height() * 0.58);
    flap.lineTo(body.topRight());
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(flap);
}

void paintGlobe(QPainter& painter, const QRectF& box) {
    const qreal side = qMin(box.width(), box.height()) * 0.92;
    const QRectF globe(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    QRadialGradient sea(globe.center() - QPointF(side * 0.2, side * 0.2), side * 0.7);
    sea.setColorAt(0.0, QColor(0x7F, 0xC4, 0xFF));
    sea.setColorAt(1.0, kBlue);
    painter.setPen(QPen(kNavy, qMax(1.0, side / 22)));
    painter.setBrush(sea);
    painter.drawEllipse(globe);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, qMax(1.0, side / 28)));
    painter.drawEllipse(globe.adjusted(side * 0.28, 0, -side * 0.28, 0));
    painter.drawLine(QPointF(globe.center().x(), globe.top()),
                     QPointF(globe.center().x(), globe.bottom()));
    painter.drawLine(QPointF(globe.left(), globe.center().y()),
                     QPointF(globe.right(), globe.center().y()));
    painter.drawLine(QPointF(globe.left() + side * 0.1, globe.top() + side * 0.27),
                     QPointF(globe.right() - side * 0.1, globe.top() + side * 0.27));
    painter.drawLine(QPointF(globe.left() + side * 0.1, globe.bottom() - side * 0.27),
                     QPointF(globe.right() - side * 0.1, globe.bottom() - side * 0.27));
}

void paintSplash(QPainter& painter, const QRectF& box) {
    QLinearGradient sky(box.topLeft(), box.bottomRight());
    sky.setColorAt(0.0, kNavy);
    sky.setColorAt(1.0, kBlue);
    painter.fillRect(box, sky);
    // A row of houses along the bottom edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 40));
    const qreal base = box.bottom() - box.height() * 0.12;
    for (int i = 0; i < 6; ++i) {
        const qreal width = box.width() / 7.5;
        const qreal left = box.left() + box.width() * 0.05 + i * width * 1.12;
        const qreal height = box.height() * (0.16 + 0.05 * ((i * 7) % 3));
        painter.drawRect(QRectF(left, base - height, width, height));
        QPainterPath roof;
        roof.moveTo(left - width * 0.08, base - height);
        roof.lineTo(left + width / 2, base - height - width * 0.45);
        roof.lineTo(left + width * 1.08, base - height);
        roof.closeSubpath();
        painter.drawPath(roof);
    }
    painter.fillRect(QRectF(box.left(), base, box.width(), box.bottom() - base), kAmber);

    QFont title(u"DejaVu Sans"_s);
    title.setBold(true);
    title.setPixelSize(qRound(box.height() * 0.17));
    painter.setFont(title);
    painter.setPen(Qt::white);
    const QRectF top(box.left(), box.top() + box.height() * 0.12, box.width(), box.height() * 0.24);
    painter.drawText(top, Qt::AlignCenter, u"Tavoredo 5.0"_s);
    QFont subtitle(u"DejaVu Sans"_s);
    subtitle.setPixelSize(qRound(box.height() * 0.05));
    painter.setFont(subtitle);
    painter.drawText(QRectF(box.left(), top.bottom(), box.width(), box.height() * 0.1),
                     Qt::AlignCenter, u"Immobili, ricevute d'affitto e Modello F24 ELIDE"_s);
}
} // namespace

// A picture from the resources, or the fallback painter's drawing while the resource is
// missing; either way it fills a fixed box.
class HelpPicture : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;

    enum class Height { Fixed, FromPicture };

    HelpPicture(const QString& resource, Painter fallback, const QSize& size, QWidget* parent,
                Height height = Height::Fixed)
        : QWidget(parent), m_fallback(std::move(fallback)) {
        QSize box = size;
        if (QFile::exists(resource)) {
            m_svg = new QSvgRenderer(resource, this);
            if (m_svg->isValid()) {
                m_svg->setAspectRatioMode(Qt::KeepAspectRatio);
                // A banner spans the window's width; its height follows the picture.
                const QSize picture = m_svg->defaultSize();
                if (height == Height::FromPicture && picture.width() > 0)
                    box.setHeight(qRound(qreal(box.width()) * picture.height() / picture.width()));
            } else {
                delete m_svg;
                m_svg = nullptr;
            }
        }
        setFixedSize(box);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (m_svg)
            m_svg->render(&painter, QRectF(rect()));
        else if (m_fallback)
            m_fallback(painter, QRectF(rect()));
    }

private:
    Painter m_fallback;
    QSvgRenderer* m_svg = nullptr;
};

namespace {
QPushButton* makeCloseButton(QDialog* window) {
    auto* button = new QPushButton(u"Chiudi"_s, window);
    button->setObjectName(u"btnChiudi"_s);
    button->setMinimumSize(110, 32);
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, window, &QDialog::accept);
    return button;
}

// The row at the bottom of each window: picture, link, space, Chiudi.
QHBoxLayout* makeLinkRow(HelpPicture* picture, LinkLabel* link, QPushButton* close) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(picture, 0, Qt::AlignVCenter);
    row->addWidget(link, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(close, 0, Qt::AlignVCenter);
    return row;
}
} // namespace

QString PublisherMailLink(const QString& address) {
    return u"mailto:"_s + address + u"?subject="_s + encoded(kMailSubject) + u"&body="_s +
           encoded(kMailBody);
}

QString WebAddressText(const QString& address) {
    QString text = address.trimmed();
    const qsizetype scheme = text.indexOf(u"://"_s);
    if (scheme >= 0)
        text = text.mid(scheme + 3);
    if (text.endsWith(u'/') && text.indexOf(u'/') == text.size() - 1)
        text.chop(1);
    return text;
}

// Help window

HelpWindow::HelpWindow(const AppContext& context, QWidget* parent)
    : QDialog(parent, kWindowFlags), m_guide(context.guidePath()), m_settings(context.settings) {
    setObjectName(u"TfrmGuida"_s);
    setWindowTitle(u" Guida all'utilizzo del software"_s);
    constexpr int kWidth = 640;

    imgHeader = new HelpPicture(
        u":/pictures/guida_header.svg"_s,
        [](QPainter& painter, const QRectF& box) {
            paintHeader(painter, box, u"?"_s, u"Guida all'utilizzo del software"_s);
        },
        QSize(kWidth, 84), this, HelpPicture::Height::FromPicture);
    imgHeader->setObjectName(u"imgHeader"_s);

    lblTitolo = new QLabel(u"Argomento della guida."_s, this);
    lblTitolo->setObjectName(u"lblTitolo"_s);
    QFont titleFont(u"Arial"_s);
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    lblTitolo->setFont(titleFont);
    QPalette titleColours = lblTitolo->palette();
    titleColours.setColor(QPalette::WindowText, kCrimson);
    lblTitolo->setPalette(titleColours);
    lblTitolo->setWordWrap(true);

    txtGuida = new QPlainTextEdit(this);
    txtGuida->setObjectName(u"txtGuida"_s);
    txtGuida->setReadOnly(true);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtGuida->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    txtGuida->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtGuida->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont textFont(u"Verdana"_s);
    textFont.setPointSize(12);
    textFont.setBold(true);
    txtGuida->setFont(textFont);
    txtGuida->document()->setDocumentMargin(10);
    txtGuida->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    imgPDF = new HelpPicture(u":/pictures/pdf.svg"_s, paintPdf, QSize(32, 32), this);
    imgPDF->setObjectName(u"imgPDF"_s);
    lnkWeb = new LinkLabel(u"Visualizza guida in formato PDF"_s, this);
    lnkWeb->setObjectName(u"lnkWeb"_s);
    lnkWeb->addBuddy(imgPDF);
    imgPDF->setToolTip(lnkWeb->text());
    connect(lnkWeb, &LinkLabel::activated, this, &HelpWindow::openWebSite);

    btnChiudi = makeCloseButton(this);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 14, 20, 16);
    body->setSpacing(10);
    body->addWidget(lblTitolo);
    body->addWidget(txtGuida, 1);
    body->addLayout(makeLinkRow(imgPDF, lnkWeb, btnChiudi));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(imgHeader);
    layout->addLayout(body, 1);
    // 560 high: with its title bar it fits 1366 x 768 at 125 % (614 logical pixels); the text
    // scrolls.
    setFixedSize(kWidth, 560);
    btnChiudi->setFocus();
}

void HelpWindow::setTopic(const QString& title, const QString& text) {
    lblTitolo->setText(title);
    txtGuida->setPlainText(text);
    txtGuida->moveCursor(QTextCursor::Start);
    txtGuida->verticalScrollBar()->setValue(0);
}

void HelpWindow::setTopic(HelpTopic topic) {
    setTopic(HelpTitle(topic), HelpText(topic, m_settings));
}

void HelpWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Every opening starts at the first line of the topic.
    txtGuida->moveCursor(QTextCursor::Start);
    txtGuida->verticalScrollBar()->setValue(0);
    if (!event->spontaneous())
        centreOnScreen(this);
}

void HelpWindow::openWebSite() {
    TMisc::Open(m_guide);
}

// Information window

InfoWindow::InfoWindow(const AppContext& context, QWidget* parent)
    : QDialog(parent, kWindowFlags), m_mail(context.settings.mail.trimmed()) {
    setObjectName(u"TfrmInfo"_s);
    setWindowTitle(u" Informazioni su Tavoredo 5.0"_s);
    constexpr int kWidth = 520;

    imgHeader = new HelpPicture(
        u":/pictures/info_header.svg"_s,
        [](QPainter& painter, const QRectF& box) {
            paintHeader(painter, box, u"i"_s, u"Informazioni su Tavoredo 5.0"_s);
        },
        QSize(kWidth, 84), this, HelpPicture::Height::FromPicture);
    imgHeader->setObjectName(u"imgHeader"_s);

    auto* lblContatti = new QLabel(u"Per ricevere informazioni sul software scrivere a:"_s, this);
    lblContatti->setObjectName(u"lblContatti"_s);

    imgEmail = new HelpPicture(u":/pictures/email.svg"_s, paintEnvelope, QSize(36, 36), this);
    imgEmail->setObjectName(u"imgEmail"_s);
    lnkWeb = new LinkLabel(m_mail, this);
    lnkWeb->setObjectName(u"lnkWeb"_s);
    lnkWeb->addBuddy(imgEmail);
    imgEmail->setToolTip(m_mail);
    connect(lnkWeb, &LinkLabel::activated, this, &InfoWindow::openWebSite);

    btnChiudi = makeCloseButton(this);

    auto* mailRow = new QHBoxLayout;
    mailRow->setSpacing(10);
    mailRow->addWidget(imgEmail);
    mailRow->addWidget(lnkWeb);
    mailRow->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnChiudi);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 18, 20, 16);
    body->setSpacing(10);
    body->addWidget(lblContatti);
    body->addLayout(mailRow);
    body->addStretch(1);
    body->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(imgHeader);
    layout->addLayout(body, 1);
    setFixedSize(kWidth, 220);
    btnChiudi->setFocus();
}

void InfoWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        centreOnScreen(this);
}

void InfoWindow::openWebSite() {
    if (!m_mail.isEmpty())
        TMisc::Open(PublisherMailLink(m_mail));
}

// Splash window

SplashWindow::SplashWindow(const AppContext& context, QWidget* parent)
    : QDialog(parent, kWindowFlags), m_webSite(context.settings.webSite.trimmed()) {
    setObjectName(u"TfrmSplash"_s);
    setWindowTitle(u"Tavoredo 5.0 - "_s + context.settings.notice.trimmed());
    constexpr QSize kPicture(625, 380);

    imgSplash = new HelpPicture(u":/pictures/splash.svg"_s, paintSplash, kPicture, this);
    imgSplash->setObjectName(u"imgSplash"_s);

    imgWeb = new HelpPicture(u":/pictures/web.svg"_s, paintGlobe, QSize(32, 32), this);
    imgWeb->setObjectName(u"imgWeb"_s);
    lnkWeb = new LinkLabel(WebAddressText(m_webSite), this);
    lnkWeb->setObjectName(u"lnkWeb"_s);
    lnkWeb->addBuddy(imgWeb);
    imgWeb->setToolTip(m_webSite);
    connect(lnkWeb, &LinkLabel::activated, this, &SplashWindow::openWebSite);

    btnChiudi = makeCloseButton(this);

    auto* bottom = makeLinkRow(imgWeb, lnkWeb, btnChiudi);
    bottom->setContentsMargins(16, 10, 16, 12);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(imgSplash);
    layout->addLayout(bottom);
    setFixedSize(kPicture.width(), kPicture.height() + 58);
    btnChiudi->setFocus();
}

void SplashWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Centred on the start screen that opened it.
    if (QWidget* opener = parentWidget())
        centreOn(this, opener->window()->frameGeometry());
    else
        centreOnScreen(this);
}

void SplashWindow::openWebSite() {
    if (!m_webSite.isEmpty())
        TMisc::Open(m_webSite);
}

// Show functions

void ShowHelp(QWidget* parent, const AppContext& context, HelpTopic topic) {
    HelpWindow window(context, parent);
    window.setTopic(topic);
    window.exec();
}

void ShowInfo(QWidget* parent, const AppContext& context) {
    InfoWindow window(context, parent);
    window.exec();
}

void ShowSplash(QWidget* parent, const AppContext& context) {
    SplashWindow window(context, parent);
    window.exec();
}

} // namespace tavoredo
