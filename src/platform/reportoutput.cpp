// The report's three outputs: printer, print preview and PDF file, all through one renderer.
#include "platform/report.h"

#include "common/clock.h"
#include "platform/dialogs.h"
#include "platform/reportpdf.h"
#include "platform/reportrenderer.h"

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSaveFile>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <vector>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
constexpr int kPdfResolution = 300;
// On a screen smaller than this a page shown at a readable size needs all of it, so the preview
// opens maximised; on a larger one it opens as a large window.
constexpr QSize kRoomyScreen(1600, 1000);

QString creatorName() {
    return QStringLiteral("Tavoredo");
}

// The zoom of the last preview closed, which the next one of this run opens at: the width of
// the page until the user chooses another.
struct PreviewZoom {
    QPrintPreviewWidget::ZoomMode mode = QPrintPreviewWidget::FitToWidth;
    qreal factor = 1.0;
};

PreviewZoom& sessionZoom() {
    static PreviewZoom zoom;
    return zoom;
}

// Sets the zoom through the dialog's own fit buttons, so that the button shown pressed is the
// one in force (the dialog opens on "fit page" pressed); a chosen factor releases both, as
// typing a factor does.
void applyZoom(QPrintPreviewDialog& dialog, QPrintPreviewWidget& view, const PreviewZoom& zoom) {
    auto* fitWidth = dialog.findChild<QAction*>(u"fitWidthAction"_s);
    auto* fitPage = dialog.findChild<QAction*>(u"fitPageAction"_s);
    if (!fitWidth || !fitPage || !fitWidth->actionGroup()) { // not the dialog we know
        if (zoom.mode == QPrintPreviewWidget::CustomZoom)
            view.setZoomFactor(zoom.factor);
        else
            view.setZoomMode(zoom.mode);
        return;
    }
    switch (zoom.mode) {
    case QPrintPreviewWidget::FitToWidth:
        fitWidth->trigger();
        break;
    case QPrintPreviewWidget::FitInView:
        fitPage->trigger();
        break;
    case QPrintPreviewWidget::CustomZoom:
        fitWidth->actionGroup()->setExclusive(false);
        fitWidth->setChecked(false);
        fitPage->setChecked(false);
        view.setZoomFactor(zoom.factor);
        break;
    }
}

// Maximised on a small screen, else a large window in the middle of the screen.
void sizePreview(QPrintPreviewDialog& dialog, const QWidget* parent) {
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (area.width() < kRoomyScreen.width() || area.height() < kRoomyScreen.height()) {
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        return;
    }
    QRect frame(QPoint(0, 0), area.size() * 4 / 5);
    frame.moveCenter(area.center());
    dialog.resize(frame.size());
    dialog.move(frame.topLeft());
}
// Of reports of one page each, alike in their page and their list of items, which items every
// one of them paints the same and may be painted first, under all the others: none of the
// items painted before it that differ reaches where it paints. All false when the reports are
// not alike so.
std::vector<bool> sharedItems(size_t count,
                              const std::function<const PreparedPage&(size_t)>& pageOf) {
    const PreparedPage& first = pageOf(0);
    std::vector<bool> shared(first.items.size(), true);
    if (first.background)
        return std::vector<bool>(first.items.size(), false);
    for (size_t r = 1; r < count; ++r) {
        const PreparedPage& page = pageOf(r);
        if (page.items.size() != first.items.size() || page.background ||
            page.paperMm != first.paperMm || page.orientation != first.orientation)
            return std::vector<bool>(first.items.size(), false);
        for (size_t i = 0; i < shared.size(); ++i)
            shared[i] = shared[i] && ReportRenderer::sameItem(first.items[i], page.items[i]);
    }
    std::vector<QRectF> differing;
    for (size_t i = 0; i < shared.size(); ++i) {
        const QRectF reach = ReportRenderer::itemReach(first.items[i]);
        if (shared[i])
            for (const QRectF& earlier : differing)
                if (earlier.intersects(reach)) {
                    shared[i] = false;
                    break;
                }
        if (!shared[i]) {
            // Its reach in every report, which may differ from the first's.
            for (size_t r = 0; r < count; ++r)
                differing.push_back(ReportRenderer::itemReach(pageOf(r).items[i]));
        }
    }
    return shared;
}

} // namespace

void Report::render(QPagedPaintDevice& device, QPainter& painter) {
    ensurePrepared();
    for (size_t i = 0; i < m_preparedPages.size(); ++i) {
        const PreparedPage& page = m_preparedPages[i];
        if (i > 0) {
            // A page may turn: the layout set before newPage() is the next page's.
            if (!device.pageLayout().isEquivalentTo(page.pageLayout()))
                device.setPageLayout(page.pageLayout());
            device.newPage();
        }
        painter.save();
        ReportRenderer::useReportUnits(painter, device);
        ReportRenderer::paintPage(painter, page);
        painter.restore();
    }
}

bool Report::printTo(QPrinter& printer) {
    ensurePrepared();
    if (m_preparedPages.empty())
        return true;
    printer.setFullPage(true);
    printer.setPageLayout(m_preparedPages.front().pageLayout());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    render(printer, painter);
    if (!painter.end())
        return false;
    // Printed to a PDF file, the document is what the PDF export writes, and its blanks need the
    // same repair to copy as blanks. The pages are out already: a file that cannot be rewritten
    // keeps its tabs rather than failing the print.
    FixPrintedPdfBlanks(printer);
    return true;
}

bool Report::print(QWidget* parent) {
    ensurePrepared();
    if (m_preparedPages.empty())
        return true;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(m_preparedPages.front().pageLayout());
    printer.setDocName(creatorName());
    if (!Dialogs::provider().printDialog(parent, &printer))
        return true;
    if (printTo(printer))
        return true;
    // QPainter only logs a printer it cannot open (no printer, an unwritable print file).
    ShowError(parent, QStringLiteral("Impossibile stampare il documento."));
    return false;
}

void Report::preview(QWidget* parent) {
    ensurePrepared();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    if (!m_preparedPages.empty())
        printer.setPageLayout(m_preparedPages.front().pageLayout());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Anteprima di stampa"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* target) {
                         if (m_preparedPages.empty())
                             return;
                         target->setFullPage(true);
                         target->setPageLayout(m_preparedPages.front().pageLayout());
                         QPainter painter(target);
                         render(*target, painter);
                     });
    auto* view = dialog.findChild<QPrintPreviewWidget*>();
    if (view)
        applyZoom(dialog, *view, sessionZoom());
    sizePreview(dialog, parent);
    dialog.exec();
    if (view)
        sessionZoom() = {view->zoomMode(), view->zoomFactor()};
}

QByteArray Report::pdfData(const QString& title, const QString& subject) {
    ensurePrepared();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setTitle(title);
        writer.setCreator(creatorName());
        if (!m_preparedPages.empty())
            writer.setPageLayout(m_preparedPages.front().pageLayout());
        QPainter painter(&writer);
        render(writer, painter);
    }
    QByteArray pdf = buffer.data();
    FixPdfBlanks(pdf);
    PdfDocumentInfo info;
    info.title = title;
    info.subject = subject;
    info.creator = creatorName();
    info.producer = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    info.created = Clock::now();
    AppendPdfInfo(pdf, info); // without it the file only lacks its subject
    return pdf;
}

QList<QByteArray> Report::pdfDocuments(std::vector<Report>& reports, const QStringList& titles,
                                       const QString& subject) {
    Q_ASSERT(titles.size() == qsizetype(reports.size()));
    const auto oneByOne = [&] {
        QList<QByteArray> documents;
        for (size_t i = 0; i < reports.size(); ++i)
            documents.append(reports[i].pdfData(titles.value(qsizetype(i)), subject));
        return documents;
    };
    QList<int> pagesEach;
    for (Report& report : reports) {
        report.ensurePrepared();
        pagesEach.append(int(report.m_preparedPages.size()));
    }
    if (reports.size() < 2 || pagesEach.contains(0))
        return oneByOne();
    const auto pageOf = [&reports](size_t r) -> const PreparedPage& {
        return reports[r].m_preparedPages.front();
    };
    const bool onePageEach = pagesEach.count(1) == pagesEach.size();
    const std::vector<bool> shared =
        onePageEach ? sharedItems(reports.size(), pageOf) : std::vector<bool>();
    const bool layered = std::find(shared.begin(), shared.end(), true) != shared.end();
    std::vector<bool> own(shared.size());
    for (size_t i = 0; i < shared.size(); ++i)
        own[i] = !shared[i];
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        const ReportRenderer::LayoutCache fixedTexts; // the labels every report repeats
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setTitle(titles.value(0));
        writer.setCreator(creatorName());
        writer.setPageLayout(reports.front().m_preparedPages.front().pageLayout());
        QPainter painter(&writer);
        const auto paint = [&](const PreparedPage& page, const std::vector<bool>* shown) {
            painter.save();
            ReportRenderer::useReportUnits(painter, writer);
            ReportRenderer::paintPage(painter, page, shown);
            painter.restore();
        };
        // What every report draws alike is drawn once, as a first page the split lays under
        // each report's own page: the writer writes it and deflates it once for the run.
        if (layered)
            paint(reports.front().m_preparedPages.front(), &shared);
        for (size_t i = 0; i < reports.size(); ++i) {
            if (i > 0 || layered) {
                const QPageLayout layout = reports[i].m_preparedPages.front().pageLayout();
                if (!writer.pageLayout().isEquivalentTo(layout))
                    writer.setPageLayout(layout);
                writer.newPage();
            }
            if (layered)
                paint(reports[i].m_preparedPages.front(), &own);
            else
                reports[i].render(writer, painter);
        }
    }
    QByteArray pdf = buffer.data();
    FixPdfBlanks(pdf);
    QList<PdfDocumentInfo> infos;
    const QDateTime now = Clock::now();
    for (const QString& title : titles) {
        PdfDocumentInfo info;
        info.title = title;
        info.subject = subject;
        info.creator = creatorName();
        info.producer = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
        info.created = now;
        infos.append(info);
    }
    QList<QByteArray> documents =
        layered ? SplitPdfPagesOver(pdf, infos) : SplitPdfPages(pdf, pagesEach, infos);
    return documents.size() == qsizetype(reports.size()) ? documents : oneByOne();
}

bool Report::exportPdf(const QString& path, const QString& title, const QString& subject,
                       QWidget* parent) {
    const QByteArray pdf = pdfData(title, subject);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
        ShowError(parent, QStringLiteral("Impossibile scrivere il file PDF:\n") +
                              QDir::toNativeSeparators(path));
        return false;
    }
    return true;
}

} // namespace tavoredo
