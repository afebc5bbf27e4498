#include "common/spreadsheetexport.h"

#include "storage/windows1252.h"

#include <QFileDevice>
#include <QIODevice>

namespace {
// Output is gathered in blocks of this size before it reaches the device.
constexpr qsizetype kFlushBytes = 64 * 1024;

constexpr QByteArrayView kHead =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\">"
    "<head>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
    "<!--[if gte mso 9]><xml>"
    "<x:ExcelWorkbook>"
    "<x:ExcelWorksheets>"
    "<x:ExcelWorksheet>"
    "<x:Name>";

constexpr QByteArrayView kAfterName = "</x:Name>"
                                      "<x:WorksheetOptions>"
                                      "<x:Selected/>"
                                      "<x:Panes>"
                                      "<x:Pane>"
                                      "<x:Number>1</x:Number>"
                                      "<x:ActiveRow>3</x:ActiveRow>"
                                      "</x:Pane>"
                                      "</x:Panes>"
                                      "<x:ProtectContents>False</x:ProtectContents>"
                                      "<x:ProtectObjects>False</x:ProtectObjects>"
                                      "<x:ProtectScenarios>False</x:ProtectScenarios>"
                                      "</x:WorksheetOptions>"
                                      "</x:ExcelWorksheet>"
                                      "</x:ExcelWorksheets>"
                                      "</x:ExcelWorkbook>"
                                      "</xml><![endif]-->"
                                      "</head>"
                                      "<body>"
                                      "<table x:str>";

constexpr QByteArrayView kTail = "</table></body></html>";

// "@" is the text format of the sheet, 1040 the Italian locale.
constexpr QByteArrayView kCellLeft = "<td sdnum=\"1040;0;@\" style=\"text-align: left;\">";
constexpr QByteArrayView kCellRight = "<td sdnum=\"1040;0;@\" style=\"text-align: right;\">";
constexpr QByteArrayView kTitleCell = "<td style=\"text-align: left; font-weight: bold;\" width=";

// The entity of a character that would break the markup, or nothing.
QByteArrayView entityOf(char16_t c) {
    switch (c) {
    case u'&':
        return "&amp;";
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    case u'"':
        return "&quot;";
    default:
        return {};
    }
}

QStringView trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin);
}

QByteArrayView trimmed(QByteArrayView bytes) {
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && static_cast<unsigned char>(bytes[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(bytes[end - 1]) <= 32)
        --end;
    return bytes.sliced(begin, end - begin);
}
} // namespace

SpreadsheetWriter::SpreadsheetWriter(QIODevice* device) : device_(device) {
    buffer_.reserve(kFlushBytes + 1024);
}

SpreadsheetWriter::~SpreadsheetWriter() = default;

void SpreadsheetWriter::appendEscaped(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            const QByteArrayView entity = entityOf(c);
            if (entity.isEmpty())
                buffer_.append(static_cast<char>(c));
            else
                buffer_.append(entity);
        } else if (c >= 0xA0 && c <= 0xFF) {
            buffer_.append(static_cast<char>(c));
        } else {
            // A surrogate pair is one character and becomes one "?".
            const qsizetype length =
                (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                    ? 2
                    : 1;
            buffer_.append(Windows1252::encode(text.sliced(i, length)));
            i += length - 1;
        }
    }
}

void SpreadsheetWriter::appendEscapedBytes(QByteArrayView bytes) {
    for (const char b : bytes) {
        const QByteArrayView entity = entityOf(static_cast<unsigned char>(b));
        if (entity.isEmpty())
            buffer_.append(b);
        else
            buffer_.append(entity);
    }
}

bool SpreadsheetWriter::flush() {
    if (!ok_)
        return false;
    if (!buffer_.isEmpty()) {
        if (!device_ || device_->write(buffer_) != buffer_.size())
            ok_ = false;
        buffer_.clear();
    }
    return ok_;
}

bool SpreadsheetWriter::flushIfFull() {
    return buffer_.size() < kFlushBytes ? ok_ : flush();
}

bool SpreadsheetWriter::begin(const QString& worksheetName,
                              const QList<SpreadsheetColumn>& columns) {
    columns_ = columns;
    buffer_.append(kHead);
    appendEscaped(worksheetName);
    buffer_.append(kAfterName);
    buffer_.append("<tr>");
    for (const SpreadsheetColumn& column : columns_) {
        buffer_.append(kTitleCell);
        buffer_.append(QByteArray::number(column.width));
        buffer_.append('>');
        appendEscaped(column.title);
        buffer_.append("</td>");
    }
    buffer_.append("</tr>");
    return flushIfFull();
}

void SpreadsheetWriter::beginRow() {
    column_ = 0;
    if (ok_)
        buffer_.append("<tr>");
}

void SpreadsheetWriter::openCell() {
    const bool right =
        column_ < columns_.size() && columns_.at(column_).alignment == CellAlignment::Right;
    buffer_.append(right ? kCellRight : kCellLeft);
}

void SpreadsheetWriter::closeCell() {
    buffer_.append("</td>");
    ++column_;
}

void SpreadsheetWriter::addCell(QStringView text) {
    if (!ok_)
        return;
    openCell();
    appendEscaped(trimmed(text));
    closeCell();
}

void SpreadsheetWriter::addCellWindows1252(QByteArrayView bytes) {
    if (!ok_)
        return;
    openCell();
    appendEscapedBytes(trimmed(bytes));
    closeCell();
}

bool SpreadsheetWriter::endRow() {
    if (!ok_)
        return false;
    buffer_.append("</tr>");
    return flushIfFull();
}

bool SpreadsheetWriter::finish() {
    if (!ok_)
        return false;
    buffer_.append(kTail);
    if (!flush())
        return false;
    if (auto* file = qobject_cast<QFileDevice*>(device_); file && !file->flush())
        ok_ = false;
    return ok_;
}
