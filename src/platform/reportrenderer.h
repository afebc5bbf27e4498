#pragma once

#include "platform/report.h"

#include <QFont>
#include <QList>

#include <vector>

class QPaintDevice;

namespace tavoredo {

// Paints prepared report pages with QPainter in pixels at 96 per inch, scaled to the device, so
// the printer, the preview and the PDF file show the same page.
namespace ReportRenderer {

// Text at an exact size. Qt loads a font at a whole number of pixels of the painter's units
// (QFont::setPixelSize takes an int, and a point size is rounded to whole pixels when the font is
// loaded), so 8 pt in report units (10.67 px) would print at 11 px, 8.25 pt. Text is therefore
// shaped in a font kTextPixels high and drawn with the painter scaled by size / kTextPixels.
inline constexpr int kTextPixels = 1000;

// The font, kTextPixels high, ready for that: hinting off, so that sizes scale exactly, and
// without ligatures, so that the text of a PDF copies and searches as it was written.
QFont textFont(QFont font);

// Sets the painter's units to pixels at 96 per inch from the device's origin.
void useReportUnits(QPainter& painter, const QPaintDevice& device);

// Paints one page; the painter is already in report units from the page corner. With shown,
// only the items i with shown[i] (and the background only with all of them).
void paintPage(QPainter& painter, const PreparedPage& page,
               const std::vector<bool>* shown = nullptr);

// Where an item can put ink: its box and what its frame, its line's width and its text's
// accents and descenders may reach beyond it (a memo's text is cut at its box's sides).
QRectF itemReach(const ReportItem& item);

// Whether two items paint the same.
bool sameItem(const ReportItem& a, const ReportItem& b);

// A template's text as it prints: "[DATE]" replaced by today's date.
QString expandFields(const QString& text);

// While one lives on a thread, the memos painted on that thread keep their laid-out text, so a
// text painted again in the same font and box (the fixed labels of a form drawn for many
// records in one go) is shaped once. What is painted is the same with or without it. It holds
// a bounded number of texts and lets them go when it ends.
class LayoutCache {
public:
    LayoutCache();
    ~LayoutCache();
    LayoutCache(const LayoutCache&) = delete;
    LayoutCache& operator=(const LayoutCache&) = delete;

private:
    LayoutCache* outer_;
};

// Distance between baselines and the baseline's depth below a line's top, in pixels.
struct LineMetrics {
    qreal pitch = 0.0;
    qreal ascent = 0.0;
};
LineMetrics lineMetrics(const ReportMemo& memo);

// Where each printed line of the memo starts in its text, in order; empty for an empty text.
// A word-wrapped memo without markup breaks where its box makes it break. With a limit, only
// the first `limit` lines are looked at, so splitting a long memo page by page stays linear.
QList<int> lineStarts(const ReportMemo& memo, qsizetype limit = -1);

} // namespace ReportRenderer

} // namespace tavoredo
