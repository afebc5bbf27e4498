#pragma once

#include "common/archivegridmodel.h"
#include "common/archivesource.h"
#include "common/fixedwidthrow.h"
#include "common/searchcriterion.h"
#include "common/spreadsheetexport.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace tavoredo {

// The QtCore part of the receipt lists: the archive of a year, the list row every receipt list
// shows, the period summaries, the unpaid test and the export's columns and grid.

class PackedRows;

// The year's archive at its full path (the card's lblFile).
ArchiveSource ReceiptArchive(const QString& archivePath);

// "Ric. n. " number " del " date, tenant, tax code, first reason and total in fixed-width
// columns.
const FixedWidthRow& ReceiptListRow();
QString ReceiptListLine(QByteArrayView image);
// The row's columns as a list shows them: number and date, tenant, tax code, first reason and
// total. In a narrow window the reason, then the tenant, give up room so that the total stays in
// view.
const QList<RowColumn>& ReceiptListColumns();

// Texts in Latin-1 ("\xe0" is "à"). In tab order; Enter moves to the next one and from the last
// back to the first. The frames are numbered as the criteria were first laid out, not in tab order.
inline constexpr std::array<SearchCriterion, 10> kReceiptSearchCriteria = {{
    {QLatin1StringView("txtNumRic"), QLatin1StringView("RICEVUTA N."),
     QLatin1StringView("effCampo01")},
    {QLatin1StringView("txtData"), QLatin1StringView("Data emissione (gg/mm/aaaa):"),
     QLatin1StringView("effCampo02")},
    {QLatin1StringView("txtImmobile"),
     QLatin1StringView("Descrizione unit\xe0 immobiliare locata:"),
     QLatin1StringView("effCampo09")},
    {QLatin1StringView("txtNote"), QLatin1StringView("Note:"), QLatin1StringView("effCampo10")},
    {QLatin1StringView("txtCognomeLoc01"), QLatin1StringView("Cognome Locatore:"),
     QLatin1StringView("effCampo05")},
    {QLatin1StringView("txtCodFiscLoc01"), QLatin1StringView("Codice fiscale Locatore:"),
     QLatin1StringView("effCampo06")},
    {QLatin1StringView("txtCognomeCon01"), QLatin1StringView("Cognome Conduttore:"),
     QLatin1StringView("effCampo07")},
    {QLatin1StringView("txtCodFiscCon01"), QLatin1StringView("Codice fiscale Conduttore:"),
     QLatin1StringView("effCampo08")},
    {QLatin1StringView("txtDataStipula"), QLatin1StringView("Data stipula contratto (gg/mm/aaaa):"),
     QLatin1StringView("effCampo03")},
    {QLatin1StringView("txtCodContratto"), QLatin1StringView("Codice identificativo contratto:"),
     QLatin1StringView("effCampo04")},
}};

enum class SummaryPeriod { Year, Month, Quarter };

// The choices of the monthly and quarterly summaries, in order.
QStringList SummaryChoices(SummaryPeriod period);

// Which receipts a period summary lists, and the sum of their totals. A receipt is listed when
// its date, padded with blanks, has the year in characters 7 to 10 (trimmed) and, for a month or
// a quarter, the chosen period's name for the month in characters 4 and 5. Only the date and the
// total of each receipt are looked at.
class ReceiptSummary {
public:
    // choice: the month ("MARZO") or quarter ("GENNAIO, FEBBRAIO, MARZO") chosen; none for the
    // year.
    ReceiptSummary(SummaryPeriod period, const QString& year, const QString& choice = {});

    // Whether the receipt is listed; adds its total to the sum. A total that is not a number
    // ends the summary there: that receipt is still listed, no later one is.
    bool accept(QByteArrayView image);

    // For a summary of the later part of the archive, read while another reads the part before
    // it: keeps the total of each receipt listed, so that takeLater adds them in their order.
    void keepTotals() { keepTotals_ = true; }
    // Goes on with the receipts that later (keeping its totals) looked at after the last one this
    // summary did, as if this one had looked at them: exactly the sum and the stop the summary
    // of both parts in one would come to. Whether later's receipts are listed: not after a stop.
    bool takeLater(const ReceiptSummary& later);

    // A receipt with a date was seen: the title shows the period.
    bool sawDate() const { return sawDate_; }
    // A stored total was not a number.
    bool stopped() const { return stopped_; }
    double sum() const { return sum_; }
    // The sum as the summary shows it: rounded to four decimals, formatted and padded ("1250,50").
    QString sumText() const;

private:
    SummaryPeriod period_;
    QByteArray year_;
    QByteArray choice_; // lower-cased, trimmed
    // By month, 1 to 12: whether a receipt of that month is in the chosen month or quarter; 0,
    // a date without a month, never is.
    std::array<bool, 13> chosen_{};
    bool sawDate_ = false;
    bool stopped_ = false;
    double sum_ = 0;
    bool keepTotals_ = false;
    std::vector<double> totals_;
};

// The summary title: "Ricevute emesse nell'anno 2024", "... nel mese di marzo 2024", ...
QString SummaryTitle(SummaryPeriod period, const QString& year, const QString& choice);

// A receipt whose paid flag, trimmed, reads exactly "No".
bool IsUnpaidReceipt(QByteArrayView image);

// An amount text in cents, counted in whole numbers so that any number of amounts add up to the
// cent: optional blanks, an optional "-", digits with at most one ",", at least one digit
// ("650", "600,5", ",05"). Decimals past the cents round half up. Nothing for any other text or
// for more than 15 digits.
std::optional<qint64> AmountCents(QByteArrayView text);
// Cents written with "." between thousands and "," before the cents: "1.234,56", "-0,05".
QString ItalianAmount(qint64 cents);

// What the unpaid receipts come to, in all and for each tenant. A receipt belongs to the tenant
// of its tax code, or, without one, of its name (the letters A to Z without regard to case); a
// total that is not an amount counts the receipt but adds nothing.
class UnpaidTotals {
public:
    struct Tenant {
        QString name; // surname and first name, as on the first receipt seen
        QString taxCode;
        int receipts = 0;
        qint64 cents = 0;
    };

    void add(QByteArrayView image);
    // Adds what later came to over the receipts after the last one added here, as if they had
    // been added here: a tenant first seen there keeps the name it had there.
    void addLater(const UnpaidTotals& later);
    qint64 cents() const { return cents_; }
    // By name, A to Z without regard to case, then by tax code.
    QList<Tenant> tenants() const;
    // The end of the printed list: a rule, one line for each tenant, a rule and the total.
    QStringList reportLines() const;

private:
    QHash<QByteArray, qsizetype> byKey_; // tax code, or "\n" and the lower-cased name
    QList<Tenant> tenants_;
    qint64 cents_ = 0;
};

// One column of the receipt export: the grid column and its cell in Ricevute.xls.
struct ReceiptExportColumn {
    QLatin1StringView name;
    QLatin1StringView header; // of the grid and of the file
    int gridWidth;
    int fileWidth;            // 0 for the row number, which the file leaves out
    QLatin1StringView field;  // record field; empty for the row number
    QLatin1StringView joined; // a second field joined to the first by one blank, or empty
    bool amount;              // right-aligned, a number cell
};

namespace receiptexport {
constexpr ReceiptExportColumn Text(const char* name, const char* header, int grid, int file,
                                   const char* field, const char* joined = nullptr) {
    return {QLatin1StringView(name),
            QLatin1StringView(header),
            grid,
            file,
            QLatin1StringView(field),
            joined ? QLatin1StringView(joined) : QLatin1StringView(),
            false};
}
constexpr ReceiptExportColumn Amount(const char* name, const char* header, int file,
                                     const char* field) {
    return {QLatin1StringView(name),  QLatin1StringView(header), 180, file,
            QLatin1StringView(field), QLatin1StringView(),       true};
}
} // namespace receiptexport

// The grid's 26 columns, texts in Latin-1; the file takes all but the first.
inline constexpr std::array<ReceiptExportColumn, 26> kReceiptExportColumns = [] {
    using namespace receiptexport;
    return std::array<ReceiptExportColumn, 26>{{
        Text("colNum", "N.", 60, 0, ""),
        Text("colNumRic", "Ricevuta n.", 160, 160, "txtNumRic"),
        Text("colData", "Data emissione", 120, 120, "txtData"),
        Text("colUfficioTer", "Ufficio territoriale", 250, 250, "txtUfficioTer"),
        Text("colDataStipula", "Data stipula contratto", 150, 180, "txtDataStipula"),
        Text("colDataReg", "Data registrazione", 150, 180, "txtDataReg"),
        Text("colCodContratto", "Codice ID contratto", 250, 250, "txtCodContratto"),
        Text("colDurataCon", "Durata contratto", 250, 250, "txtDurataCon"),
        Text("colLocatore", "Cognome e nome Locatore", 250, 250, "txtCognomeLoc01", "txtNomeLoc01"),
        Text("colCodFiscLoc", "Codice Fiscale Locatore", 250, 250, "txtCodFiscLoc01"),
        Text("colConduttore", "Cognome e nome Conduttore", 250, 250, "txtCognomeCon01",
             "txtNomeCon01"),
        Text("colCodFiscCon", "Codice Fiscale Conduttore", 250, 250, "txtCodFiscCon01"),
        Text("colImmobile", "Descrizione unit\xe0 immobiliare", 350, 350, "txtImmobile"),
        Text("colNote", "Note", 350, 350, "txtNote"),
        Text("colCausale01", "Causale 1", 250, 250, "txtCausale01"),
        Amount("colImporto01", "Importo 1", 150, "txtImporto01"),
        Text("colCausale02", "Causale 2", 250, 250, "txtCausale02"),
        Amount("colImporto02", "Importo 2", 150, "txtImporto02"),
        Text("colCausale03", "Causale 3", 250, 250, "txtCausale03"),
        Amount("colImporto03", "Importo 3", 150, "txtImporto03"),
        Text("colCausale04", "Causale 4", 250, 250, "txtCausale04"),
        Amount("colImporto04", "Importo 4", 150, "txtImporto04"),
        Text("colCausale05", "Causale 5", 250, 250, "txtCausale05"),
        Amount("colImporto05", "Importo 5", 150, "txtImporto05"),
        Amount("colTotRicevuta", "TOTALE RICEVUTA", 200, "txtTotRicevuta"),
        Text("colSaldata", "Saldata", 100, 100, "chkSaldata"),
    }};
}();

inline constexpr QLatin1StringView kReceiptExportFileName("Ricevute.xls");
inline constexpr QLatin1StringView kReceiptExportWorksheet("Riepilogo annuale ricevute");

// The file's 25 columns, "Ricevuta n." to "Saldata": the five amounts and the total
// right-aligned number cells, the rest left-aligned text.
QList<SpreadsheetColumn> ReceiptExportFileColumns();

// Adds the 25 exported cells of one receipt (the grid row without its number) to rows: each field
// trimmed, still in Windows-1252.
void AppendReceiptExportRow(PackedRows& rows, QByteArrayView image);

// The export window's grid over a year's archive, read from the archive as the view shows it;
// the amounts stand on the right.
class ReceiptExportModel final : public ArchiveGridModel {
public:
    explicit ReceiptExportModel(const QString& archivePath, QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace tavoredo
