#include "common/spreadsheetexport.h"

#include "common/filereplace.h"
#include "storage/windows1252.h"

#include <QFileDevice>
#include <QIODevice>

#include <cstring>

namespace tavoredo {

namespace {
// Output reaches the device in blocks of this size.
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
// An amount: the number format with thousands and two decimals; the cell text stays as written.
constexpr QByteArrayView kAmountLeft =
    "<td sdnum=\"1040;1040;#.##0,00\" style=\"text-align: left;\">";
constexpr QByteArrayView kAmountRight =
    "<td sdnum=\"1040;1040;#.##0,00\" style=\"text-align: right;\">";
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

} // namespace

SpreadsheetWriter::SpreadsheetWriter(QIODevice* device)
    : device_(device), buffer_(std::size_t(kFlushBytes)) {}

SpreadsheetWriter::~SpreadsheetWriter() = default;

void SpreadsheetWriter::put(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    if (used_ + bytes.size() > qsizetype(buffer_.size())) {
        flush();
        if (bytes.size() > qsizetype(buffer_.size())) {
            if (ok_ && (!device_ || device_->write(bytes.data(), bytes.size()) != bytes.size()))
                ok_ = false;
            return;
        }
    }
    if (!ok_)
        return;
    std::memcpy(buffer_.data() + used_, bytes.data(), std::size_t(bytes.size()));
    used_ += bytes.size();
}

void SpreadsheetWriter::putChar(char c) {
    if (used_ == qsizetype(buffer_.size()))
        flush();
    if (ok_)
        buffer_[std::size_t(used_++)] = c;
}

void SpreadsheetWriter::appendEscaped(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            const QByteArrayView entity = entityOf(c);
            if (entity.isEmpty())
                putChar(static_cast<char>(c));
            else
                put(entity);
        } else if (c >= 0xA0 && c <= 0xFF) {
            putChar(static_cast<char>(c));
        } else {
            // A surrogate pair is one character and becomes one "?".
            const qsizetype length =
                (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                    ? 2
                    : 1;
            put(Windows1252::encode(text.sliced(i, length)));
            i += length - 1;
        }
    }
}

void SpreadsheetWriter::appendEscapedBytes(QByteArrayView bytes) {
    // Runs of plain bytes go out in one copy.
    qsizetype run = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const QByteArrayView entity = entityOf(static_cast<unsigned char>(bytes[i]));
        if (entity.isEmpty())
            continue;
        put(bytes.sliced(run, i - run));
        put(entity);
        run = i + 1;
    }
    put(bytes.sliced(run));
}

bool SpreadsheetWriter::flush() {
    if (!ok_)
        return false;
    if (used_ > 0) {
        if (!device_ || device_->write(buffer_.data(), used_) != used_)
            ok_ = false;
        used_ = 0;
    }
    return ok_;
}

bool SpreadsheetWriter::begin(const QString& worksheetName,
                              const QList<SpreadsheetColumn>& columns) {
    columns_ = columns;
    put(kHead);
    appendEscaped(worksheetName);
    put(kAfterName);
    put("<tr>");
    for (const SpreadsheetColumn& column : columns_) {
        put(kTitleCell);
        put(QByteArray::number(column.width));
        putChar('>');
        appendEscaped(column.title);
        put("</td>");
    }
    put("</tr>");
    return ok_;
}

void SpreadsheetWriter::beginRow() {
    column_ = 0;
    put("<tr>");
}

void SpreadsheetWriter::openCell() {
    const bool known = column_ < columns_.size();
    const bool right = known && columns_.at(column_).alignment == CellAlignment::Right;
    const bool amount = known && columns_.at(column_).kind == CellKind::Amount;
    if (amount)
        put(right ? kAmountRight : kAmountLeft);
    else
        put(right ? kCellRight : kCellLeft);
}

void SpreadsheetWriter::closeCell() {
    put("</td>");
    ++column_;
}

void SpreadsheetWriter::addCell(QStringView text) {
    if (!ok_)
        return;
    openCell();
    appendEscaped(TrimControlView(text));
    closeCell();
}

void SpreadsheetWriter::addCellWindows1252(QByteArrayView bytes) {
    if (!ok_)
        return;
    openCell();
    appendEscapedBytes(TrimControlBytes(bytes));
    closeCell();
}

bool SpreadsheetWriter::endRow() {
    put("</tr>");
    return ok_;
}

bool SpreadsheetWriter::finish() {
    put(kTail);
    if (!flush())
        return false;
    if (auto* file = qobject_cast<QFileDevice*>(device_); file && !file->flush())
        ok_ = false;
    return ok_;
}

bool WriteSpreadsheetFile(const QString& path, const QString& worksheetName,
                          const QList<SpreadsheetColumn>& columns,
                          const std::function<bool(SpreadsheetWriter&)>& writeRows) {
    // The earlier export of the same name stays whole until this one is: a full disk or an
    // archive failure half-way leaves it as it was.
    FileReplacement file(path);
    if (!file.open())
        return false;
    SpreadsheetWriter writer(file.device());
    const bool written = writer.begin(worksheetName, columns) &&
                         (!writeRows || writeRows(writer)) && writer.finish();
    return written && file.commit();
}

} // namespace tavoredo
