#include "platform/istatletter.h"

#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/report.h"

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kLeft = 56.0;
constexpr qreal kWidth = 642.0;
const QString kTitle = u"Comunicazione di aggiornamento ISTAT del canone"_s;

QString LongDate(const QDate& date) {
    static const char16_t* const kNames[] = {u"gennaio",   u"febbraio", u"marzo",    u"aprile",
                                             u"maggio",    u"giugno",   u"luglio",   u"agosto",
                                             u"settembre", u"ottobre",  u"novembre", u"dicembre"};
    if (!date.isValid())
        return {};
    const QString day = date.day() == 1 ? u"1°"_s : QString::number(date.day());
    return day + u' ' + QString::fromUtf16(kNames[date.month() - 1]) + u' ' +
           QString::number(date.year());
}

} // namespace

QStringList IstatLetterLines(const IstatLetter& l) {
    QStringList lines;
    lines << u"Egregio/Gentile %1"_s.arg(l.tenant);
    if (!l.property.isEmpty())
        lines << u"Oggetto: aggiornamento ISTAT del canone di locazione dell'immobile %1"_s.arg(
            l.property);
    else
        lines << u"Oggetto: aggiornamento ISTAT del canone di locazione"_s;
    lines << u"Come previsto dal contratto di locazione, Le comunico l'aggiornamento del canone "
             u"in base alla variazione dell'indice ISTAT dei prezzi al consumo per le famiglie "
             u"di operai e impiegati (FOI) senza tabacchi:"_s;
    lines << u"Indice di %1: %2"_s.arg(l.fromMonth, l.fromIndex);
    lines << u"Indice di %1: %2"_s.arg(l.toMonth, l.toIndex);
    if (!l.link.isEmpty())
        lines << l.link;
    lines << u"Variazione dell'indice: %1"_s.arg(l.variation);
    lines << u"Quota della variazione applicata: %1"_s.arg(l.share);
    lines << u"Aggiornamento del canone: %1"_s.arg(l.percent);
    lines << u"%1 attuale: %2"_s.arg(l.rentLabel, l.oldRent);
    lines << u"%1 aggiornato: %2"_s.arg(l.rentLabel, l.newRent);
    if (l.appliesFrom.isValid())
        lines << u"Il nuovo importo è dovuto a decorrere dal %1."_s.arg(LongDate(l.appliesFrom));
    lines << u"Distinti saluti."_s;
    lines << l.landlord;
    if (l.signatureLine)
        lines << u"Firma del locatore ______________________________"_s;
    return lines;
}

Report IstatLetterReport(const IstatLetter& l) {
    Report report;
    ReportPage& page = report.addPage(ReportPage::a4(QPageLayout::Portrait, 10.0));
    page.name = u"Page1"_s;

    qreal top = 40.0;
    ReportMemo& sender = page.addMemo(u"txtMittente"_s, QRectF(kLeft, top, kWidth, 22));
    sender.setFontPt(11);
    sender.bold = true;
    sender.setText(l.landlord);
    top += 60;
    ReportMemo& date = page.addMemo(u"txtData"_s, QRectF(kLeft, top, kWidth, 22));
    date.setFontPt(11);
    date.alignment = Qt::AlignRight | Qt::AlignTop;
    date.setText(u"Data: %1"_s.arg(l.writtenOn.toString(u"dd/MM/yyyy"_s)));
    top += 50;
    ReportMemo& title = page.addMemo(u"txtTitolo"_s, QRectF(kLeft, top, kWidth, 30));
    title.setFontPt(14);
    title.bold = true;
    title.alignment = Qt::AlignCenter;
    title.setText(kTitle);
    top += 60;

    const QStringList lines = IstatLetterLines(l);
    int n = 0;
    for (const QString& line : lines) {
        ++n;
        const bool figures = line.startsWith(u"Indice ") || line.startsWith(u"Coefficiente") ||
                             line.startsWith(u"Variazione") || line.startsWith(u"Quota") ||
                             line.startsWith(u"Aggiornamento del") ||
                             line.contains(u" attuale: ") || line.contains(u" aggiornato: ");
        const bool longText = line.size() > 90;
        const qreal height = longText ? 66.0 : 24.0;
        ReportMemo& memo = page.addMemo(
            u"txtRiga%1"_s.arg(n, 2, 10, QLatin1Char('0')),
            QRectF(figures ? kLeft + 30 : kLeft, top, figures ? kWidth - 30 : kWidth, height));
        memo.setFontPt(11);
        memo.wordWrap = true;
        memo.bold = line.contains(u" aggiornato: ");
        memo.setText(line);
        top += height + (figures ? 4.0 : 18.0);
        if (line.startsWith(u"Distinti"))
            top += 10.0;
    }
    report.prepare();
    return report;
}

void PreviewIstatLetter(QWidget* parent, const IstatLetter& letter) {
    Report report = IstatLetterReport(letter);
    report.preview(parent);
}

void PrintIstatLetter(QWidget* parent, const IstatLetter& letter) {
    Report report = IstatLetterReport(letter);
    report.print(parent); // a failure is told by the engine
}

bool ExportIstatLetterPdf(QWidget* parent, const AppContext& context, const IstatLetter& letter) {
    const QString path = context.filePath(kIstatLetterPdfName);
    Report report = IstatLetterReport(letter);
    if (!report.exportPdf(path, kTitle, kTitle, parent))
        return false; // the engine has told the user; there is no file to open
    if (AskQuestion(parent, u"L'esportazione della lettera in PDF è terminata con successo.\r\n\r\n"
                            u"Si vuole aprire il file?"_s))
        TMisc::Open(path);
    return true;
}

} // namespace tavoredo
