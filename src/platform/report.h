#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <variant>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QWidget;

namespace tavoredo {

// A small report engine: templates of pages holding named objects at fixed positions, filled by
// name, laid out by prepare() and painted by one renderer onto a printer, the print preview or a
// PDF file. Positions and sizes are pixels at 96 per inch; page sizes and margins are millimetres.
// Objects lying directly on a page are measured from the page's printable area (the page corner
// when the margins are zero); objects in a band are measured from the band.

namespace ReportUnits {
inline constexpr qreal kPixelsPerInch = 96.0;
inline constexpr qreal kMmPerInch = 25.4;
inline constexpr qreal mmToPx(qreal mm) {
    return mm * kPixelsPerInch / kMmPerInch;
}
inline constexpr qreal ptToPx(qreal pt) {
    return pt * kPixelsPerInch / 72.0;
}
} // namespace ReportUnits

// A text box. Its text prints as written, but for what the template itself asks for: "[DATE]"
// prints as today's date in a text the template set with setTemplateText, and <b>...</b> and
// <i>...</i> are honoured where allowMarkup is set (every other tag prints as written). A value
// filled in by name (setText, addLine) never brings a date in, so a street typed as
// "VIA [DATE] 7" prints so; a value placed among markup goes through literal().
struct ReportMemo {
    QString name;
    QRectF rect;
    QString text;
    QString fontFamily = QStringLiteral("Arial");
    qreal fontPx = 13.33; // font height in pixels at 96 per inch (9 pt = 12 px)
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    QColor fill;  // invalid: no fill
    QColor frame; // invalid: no frame
    qreal frameWidth = 1.0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool allowMarkup = false;
    // The text is the template's own, and its "[DATE]" prints as today's date.
    bool hasFields = false;
    // Space between the box and its text, so text never touches a filled edge.
    qreal paddingX = 2.0;
    qreal paddingY = 1.0;
    // Distance between baselines; 0 takes the font's own line spacing.
    qreal lineHeight = 0.0;

    // The template's own text, fields and all.
    void setTemplateText(const QString& value) {
        text = value;
        hasFields = true;
    }
    // A value, printed as given: it replaces the template's text and its fields.
    void setText(const QString& value) {
        text = value;
        hasFields = false;
    }
    void setFontPt(qreal pt) { fontPx = ReportUnits::ptToPx(pt); }
    void setHeight(qreal height) { rect.setHeight(height); }
    // Line by line filling with values: clear, then add lines in order. Each added line ends with
    // a line break, so an added empty line still counts as a line.
    void clear() {
        text.clear();
        hasFields = false;
    }
    void addLine(const QString& line) {
        text += line + QLatin1Char('\n');
        hasFields = false;
    }
    QStringList lines() const;

    // A value as it is written into the text of a memo that allows markup, so that it prints as
    // given among the template's tags: "&" and "<" become "&amp;" and "&lt;", which such a memo
    // prints as "&" and "<". A receipt number typed as "</b>" then prints as typed.
    static QString literal(const QString& value);
};

enum class PictureFit {
    Stretch,    // fills the box
    KeepAspect, // as large as fits, centred, proportions kept
};

struct ReportPicture {
    QString name;
    QRectF rect;
    QImage image; // a null image prints nothing
    PictureFit fit = PictureFit::Stretch;

    void setImage(const QImage& value) { image = value; }
};

// A straight line from the rectangle's top-left corner to its bottom-right corner; a width or
// height of 0 gives a horizontal or vertical line.
struct ReportLine {
    QString name;
    QRectF rect;
    QColor color = Qt::black;
    qreal width = 1.0;
};

struct ReportBox {
    QString name;
    QRectF rect;
    QColor fill;              // invalid: no fill
    QColor frame = Qt::black; // invalid: no frame
    qreal frameWidth = 1.0;
};

using ReportItem = std::variant<ReportMemo, ReportPicture, ReportLine, ReportBox>;

enum class BandKind {
    Title,      // once, at the top of the first page
    MasterData, // one after the other; may continue on the next page
    Footer,     // after the page's content, on every page
};

struct ReportBand {
    QString name;
    BandKind kind = BandKind::MasterData;
    qreal top = 0.0; // where the template drew it; bands stack in order when laid out
    qreal height = 0.0;
    qreal width = 0.0;
    std::deque<ReportItem> items; // a deque, so references to objects survive later additions

    void setHeight(qreal value) { height = value; }
    ReportMemo& addMemo(const QString& name, const QRectF& rect);
};

struct ReportPage {
    QString name;
    QSizeF paperMm{210.0, 297.0}; // the paper upright, width before height
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF marginsMm;
    // Painted first, under every object, in pixels from the page corner: for vector artwork
    // such as a printed form.
    std::function<void(QPainter&, const QRectF& pageRectPx)> background;
    std::deque<ReportItem> items;
    std::deque<ReportBand> bands;

    static ReportPage a4(QPageLayout::Orientation orientation, qreal marginMm = 0.0);
    void setOrientation(QPageLayout::Orientation value) { orientation = value; }
    // The page as oriented, in pixels.
    QSizeF sizePx() const;
    QRectF printableRectPx() const;
    QPageLayout pageLayout() const;

    ReportMemo& addMemo(const QString& name, const QRectF& rect);
    ReportPicture& addPicture(const QString& name, const QRectF& rect);
    ReportLine& addLine(const QString& name, const QRectF& rect);
    ReportBox& addBox(const QString& name, const QRectF& rect);
    ReportBand& addBand(const QString& name, BandKind kind, qreal top, qreal height, qreal width);
};

// One page of a prepared report: every object at its final place, in pixels from the page
// corner, texts as they print.
struct PreparedPage {
    QSizeF paperMm;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::function<void(QPainter&, const QRectF&)> background;
    std::vector<ReportItem> items;

    QSizeF sizePx() const;
    QPageLayout pageLayout() const;
};

class Report {
public:
    Report() = default;

    ReportPage& addPage(ReportPage page);
    int pageCount() const { return int(m_pages.size()); }
    ReportPage& page(int index);
    const ReportPage& page(int index) const;

    // Objects by name, searched on every page and in every band. The templates are fixed, so a
    // missing name is a programming error: it asserts in debug builds and otherwise hands out a
    // scratch object whose changes go nowhere. References stay valid while the report lives.
    ReportMemo& memo(const QString& name);
    ReportPicture& picture(const QString& name);
    ReportLine& line(const QString& name);
    ReportBox& box(const QString& name);
    ReportBand& band(const QString& name);
    bool contains(const QString& name) const;

    // Lays out every page with the current contents, replacing an earlier result.
    void prepare();
    bool isPrepared() const { return m_prepared; }
    const std::vector<PreparedPage>& preparedPages() const { return m_preparedPages; }

    // Shows the print dialog (printer and copies) and prints every page; nothing when cancelled.
    // False only when printing failed, after the engine has told the user.
    bool print(QWidget* parent);
    // Prints every page on a printer already set up, without a dialog; false when the printer
    // could not be used.
    bool printTo(QPrinter& printer);
    // Shows the prepared report in a modal print preview; returns when it is closed.
    void preview(QWidget* parent);
    // The report as a PDF document at 300 dpi, with its blanks repaired so its text copies as
    // written and the title and subject in its document information.
    QByteArray pdfData(const QString& title, const QString& subject);
    // Several reports, a PDF document each, the same as pdfData() gives one by one (titles has
    // one entry per report) but drawn in one pass of the PDF writer and then cut apart, so the
    // fonts it subsets and the pictures it encodes are made once for all of them: each document
    // carries fonts holding the glyphs of every report of the call.
    static QList<QByteArray> pdfDocuments(std::vector<Report>& reports, const QStringList& titles,
                                          const QString& subject);
    // Writes the report to a PDF file at 300 dpi without a dialog, replacing an existing file.
    // On failure the engine tells the user and returns false.
    bool exportPdf(const QString& path, const QString& title, const QString& subject,
                   QWidget* parent = nullptr);

    // Paints every prepared page on a paged device whose painter is active.
    void render(QPagedPaintDevice& device, QPainter& painter);

private:
    template <typename T> T* find(const QString& name);
    template <typename T> T& findOrScratch(const QString& name);
    void ensurePrepared();

    std::deque<ReportPage> m_pages;
    std::vector<PreparedPage> m_preparedPages;
    bool m_prepared = false;
    ReportItem m_scratch;
    ReportBand m_scratchBand;
};

} // namespace tavoredo
