#include "receipts/receiptpdf.h"

#include "common/filereplace.h"
#include "common/helpers.h"
#include "platform/report.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kLongestNameBytes = 255;

// What went wrong, in Italian, from the system's error code (0 when unknown) and the reason the
// file replacement gave.
QString explain(int code, const QString& reason) {
    switch (code) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return u"Lo spazio sul disco non è sufficiente."_s;
    case EACCES:
    case EPERM:
    case EROFS:
        return u"La cartella non consente di scrivere file."_s;
    default:
        return u"Errore del sistema: %1"_s.arg(reason.section(u": "_s, -1));
    }
}

// Writes all of bytes, going on after a short write so that the one that fails says why (a
// short write itself sets no error). The system's error code when it fails, else 0.
int writeAll(QIODevice& device, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return errno != 0 ? errno : EIO;
        done += written;
    }
    return 0;
}

// A part with no control character, none of the forbidden ones and no two blanks together is
// only trimmed: the pack names tens of thousands of files.
bool plainPart(QStringView part) {
    static constexpr QStringView kForbidden = u"/\\:*?\"<>|";
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char16_t c = part[i].unicode();
        if (c < 0x20 || c == 0x7f || kForbidden.contains(QChar(c)) ||
            (c == u' ' && i > 0 && part[i - 1] == u' '))
            return false;
    }
    return true;
}

QString cleanPart(QString part) {
    if (plainPart(part))
        return part.trimmed();
    static const QRegularExpression blanks(u"\\s+"_s);
    static const QRegularExpression forbidden(uR"([/\\:*?"<>|\x00-\x1f\x7f])"_s);
    part.replace(blanks, u" "_s);
    part.replace(forbidden, u"_"_s);
    return part.trimmed();
}

QString pdfTitle(const ReceiptCardTexts& card) {
    const QString number = card.value(u"txtNumRic"_s).trimmed();
    return number.isEmpty() ? u"Ricevuta d'affitto"_s : u"Ricevuta d'affitto n. %1"_s.arg(number);
}

} // namespace

QByteArray ReceiptPdfData(const ReceiptCardTexts& card, ReceiptFormat format, const QImage& logo) {
    Report report = ReceiptReport(format);
    FillReceiptReport(report, format, card, logo);
    report.prepare();
    return report.pdfData(pdfTitle(card), u"Ricevuta d'affitto"_s);
}

QList<QByteArray> ReceiptPdfBatch(const QList<ReceiptCardTexts>& cards, ReceiptFormat format,
                                  const QImage& logo) {
    std::vector<Report> reports;
    reports.reserve(size_t(cards.size()));
    QStringList titles;
    for (const ReceiptCardTexts& card : cards) {
        reports.push_back(ReceiptReport(format));
        FillReceiptReport(reports.back(), format, card, logo);
        reports.back().prepare();
        titles.append(pdfTitle(card));
    }
    return Report::pdfDocuments(reports, titles, u"Ricevuta d'affitto"_s);
}

bool WriteReceiptPdf(const ReceiptCardTexts& card, ReceiptFormat format, const QImage& logo,
                     const QString& path, QString* error) {
    const QString shown = QDir::toNativeSeparators(path);
    auto fail = [&](const QString& why) {
        if (error)
            *error = u"Impossibile scrivere il file PDF:\n%1\n\n%2"_s.arg(shown, why);
        return false;
    };
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        return fail(u"Impossibile creare la cartella %1."_s.arg(QDir::toNativeSeparators(folder)));
    if (info.isDir())
        return fail(u"Esiste già una cartella con questo nome."_s);
    const QByteArray pdf = ReceiptPdfData(card, format, logo);
    FileReplacement replacement(path);
    errno = 0;
    if (!replacement.open())
        return fail(explain(errno, replacement.errorString()));
    if (const int code = writeAll(*replacement.device(), pdf); code != 0) {
        const QString reason = replacement.device()->errorString();
        return fail(explain(code, reason)); // the replacement removes its temporary file
    }
    errno = 0;
    if (!replacement.commit())
        return fail(explain(errno, replacement.errorString()));
    return true;
}

QString ReceiptPdfFileName(const QString& number, const QString& year, const QString& tenant) {
    const QString cleanNumber = cleanPart(number);
    const QString cleanYear = cleanPart(year);
    QString head = u"Ricevuta"_s;
    if (!cleanNumber.isEmpty() && !cleanYear.isEmpty())
        head += u' ' + cleanNumber + u'-' + cleanYear;
    else if (!cleanNumber.isEmpty() || !cleanYear.isEmpty())
        head += u' ' + cleanNumber + cleanYear;
    QString name = cleanPart(tenant);
    const QString suffix = u".pdf"_s;
    // Cut the tenant, never the number, a character at a time and never inside a pair.
    auto bytes = [&] { return (head + u' ' + name + suffix).toUtf8().size(); };
    while (!name.isEmpty() && bytes() > kLongestNameBytes) {
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    return name.isEmpty() ? head + suffix : head + u' ' + name + suffix;
}

QString ReceiptPdfFileName(const ReceiptCardTexts& card, int fallbackYear) {
    static const QRegularExpression dateYear(u"^\\s*\\d{1,2}/\\d{1,2}/(\\d{4})\\s*$"_s);
    const auto match = dateYear.match(card.value(u"txtData"_s));
    const QString year = match.hasMatch()   ? match.captured(1)
                         : fallbackYear > 0 ? QString::number(fallbackYear)
                                            : QString();
    const QString tenant =
        JoinedWords(card.value(u"txtCognomeCon01"_s), card.value(u"txtNomeCon01"_s));
    return ReceiptPdfFileName(card.value(u"txtNumRic"_s), year, tenant);
}

} // namespace tavoredo
