#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <compare>
#include <optional>

namespace tavoredo::istat {

// The index of consumer prices for households of blue- and white-collar workers, without
// tobacco (FOI), national, one value a month, as ISTAT publishes it for updating rents: the
// table the program ships (:/istat/IndiciFOI.csv, read-only), and the user's own values in
// IndiciFOI.csv in the program folder, which win over the shipped ones month by month. Values
// are whole tenths of an index point (120,1 is 1201); a value says the base year it is on
// (2015 for 2015=100), and a linking coefficient carries a base onto the one before it.

struct Month {
    int year = 0;
    int month = 0; // 1 to 12

    bool valid() const { return year >= 1900 && year <= 9999 && month >= 1 && month <= 12; }
    Month plusMonths(int months) const;
    // "2026-02"
    QString key() const;
    // "febbraio 2026"
    QString text() const;
    static std::optional<Month> fromKey(QStringView key);
    auto operator<=>(const Month&) const = default;
};

// "gennaio" ... "dicembre"
QString MonthName(int month);

struct IndexValue {
    Month month;
    int base = 0;   // 2015 for 2015=100
    int tenths = 0; // 120,1 -> 1201
    QString sources;
};

// The coefficient that carries values on `base` onto `previousBase` (1,0710 from 2015=100 to
// 2010=100 is 10710): a variation across the change multiplies the later index by it.
struct LinkCoefficient {
    int base = 0;
    int previousBase = 0;
    int tenThousandths = 0;
    QString sources;
};

struct IndexFile {
    QList<IndexValue> values;
    QList<LinkCoefficient> coefficients;
};

// What a file read gives: its contents, or the first fault with the line it is on (from 1).
struct ReadResult {
    IndexFile file;
    int errorLine = 0;
    QString error; // empty when the file was read whole
    bool ok() const { return error.isEmpty(); }
};

// Our own file: UTF-8, ';' between fields, '#' starts a comment line, one row a month
// ("2021-01;2015;102,9;sources") or a coefficient ("raccordo;2015;2010;1,0710;sources").
ReadResult ReadIndexFile(const QByteArray& bytes);
QByteArray WriteIndexFile(const IndexFile& file);

// The CSV that ISTAT's data browser exports for the series: any lines before the heading row
// are skipped; the heading names the period column (TIME_PERIOD, TIME, Periodo, ...) and the
// value column (OBS_VALUE, Value, Valore, ...), and the base column when there is one
// (BASE_PER, Base); ';' or ',' between fields, quoted fields as CSV has them, a decimal point or
// comma. Without a base column a month takes the base ISTAT published it on (BaseForMonth).
// Any row that cannot be read stops the import, naming its line; so does a second, different
// value for a month (a file holding more than one series).
ReadResult ReadIstatExport(const QByteArray& bytes);

// The base ISTAT published a month on: 2010=100 up to December 2015, 2015=100 from January 2016
// to December 2025, 2025=100 from January 2026.
int BaseForMonth(Month month);

class IndexTable {
public:
    IndexTable() = default;
    // The shipped values under the user's (the user's win for the same month or coefficient).
    IndexTable(const IndexFile& shipped, const IndexFile& user);

    std::optional<IndexValue> value(Month month) const;
    // The coefficient carrying `base` onto `previousBase`, chained over the bases between;
    // as a ratio numerator / denominator, nothing when a link is missing.
    struct Ratio {
        qint64 numerator = 1;
        qint64 denominator = 1;
    };
    std::optional<Ratio> link(int base, int previousBase) const;
    std::optional<LinkCoefficient> coefficient(int base, int previousBase) const;
    std::optional<Month> latestMonth() const;
    bool fromUser(Month month) const;
    const IndexFile& user() const { return user_; }

private:
    IndexFile shipped_;
    IndexFile user_;
};

// The shipped file, as the program carries it.
IndexFile ShippedIndexFile();
inline constexpr QLatin1StringView kUserIndexFileName("IndiciFOI.csv");

// The table of the program folder: the shipped values and the user's file (missing: none).
// A user's file that cannot be read is left out, with the reason in *error.
IndexTable LoadIndexTable(const QString& programFolder, QString* error = nullptr);

// Puts values and coefficients into the user's file of the program folder, month by month over
// what it held, and writes it whole (never the shipped file). False, with the reason, when the
// file cannot be read or written; then nothing changed.
bool MergeIntoUserFile(const QString& programFolder, const IndexFile& additions,
                       QString* error = nullptr);

// The variation between two months as ISTAT computes it: from the two indices as published, the
// later one carried onto the earlier one's base by the linking coefficients when a base changed
// in between, in percent rounded to one decimal (half away from zero).
struct Variation {
    enum class Status { Computed, MissingMonth, MissingCoefficient, WrongOrder };
    Status status = Status::WrongOrder;
    Month missing;               // MissingMonth: the month not in the table
    int missingBase = 0;         // MissingCoefficient: the bases without a link
    int missingPreviousBase = 0; //
    IndexValue from;
    IndexValue to;
    std::optional<IndexTable::Ratio> link;
    int tenths = 0; // +1,7 % -> 17
};
Variation ComputeVariation(const IndexTable& table, Month from, Month to);

// The share of the variation applied, in whole percent, and the result in thousandths of a
// percent (1,7 % at 75 % is 1,275 %: 1275).
inline int SharedPercentThousandths(int variationTenths, int sharePercent) {
    return variationTenths * sharePercent;
}
// The rent updated by that percentage, in cents, rounded half away from zero.
qint64 UpdatedRent(qint64 rentCents, int percentThousandths);

// "1,7", "1,275", "-0,3": thousandths of a percent with the decimals they need (at least one).
QString PercentText(int thousandths);
// "120,1"
QString IndexText(int tenths);
// "1,0710"
QString CoefficientText(int tenThousandths);
// A decimal as typed or exported ("120,1", "120.1", "1,071"), in units of 10^-decimals;
// nothing for anything else, or for more decimals than that.
std::optional<qint64> ParseDecimal(QStringView text, int decimals);

// What a card opening the ISTAT calculator proposes: the months, the share and why, whether the
// update is suspended, the rent and the parties for the letter. Every proposal can be changed.
struct UpdateRequest {
    Month from;
    Month to;
    QDate appliesFrom;
    int sharePercent = 100;
    QString shareReason;
    bool suspended = false; // flat-rate tax: the update is suspended, 0 proposed
    std::optional<qint64> rentCents;
    QString rentLabel = QStringLiteral("Canone");
    QString landlord;
    QString tenant;
    QString property;
    bool offerApply = false; // "Applica" writes the percentage into the receipt card
};

} // namespace tavoredo::istat
