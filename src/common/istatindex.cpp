#include "common/istatindex.h"

#include "common/filereplace.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

#include <csv.h>

#include <array>
#include <cstdlib>

namespace tavoredo::istat {

using namespace Qt::StringLiterals;

namespace {

// The largest index (9999,9) and coefficient (9,9999) a file may hold, and the most base changes
// a variation crosses: within these the arithmetic below cannot overflow.
constexpr qint64 kMostTenths = 99999;
constexpr qint64 kMostTenThousandths = 99999;
constexpr int kMostLinks = 3;
__extension__ using Wide = __int128;

constexpr std::array<const char16_t*, 12> kMonthNames = {
    u"gennaio", u"febbraio", u"marzo",     u"aprile",  u"maggio",   u"giugno",
    u"luglio",  u"agosto",   u"settembre", u"ottobre", u"novembre", u"dicembre"};

Wide RoundedQuotient(Wide numerator, Wide denominator) {
    // Half away from zero.
    const bool negative = (numerator < 0) != (denominator < 0);
    const Wide n = numerator < 0 ? -numerator : numerator;
    const Wide d = denominator < 0 ? -denominator : denominator;
    const Wide q = (2 * n + d) / (2 * d);
    return negative ? -q : q;
}

QString Sources(const QStringList& fields, int from) {
    return fields.size() > from ? fields.mid(from).join(u';').trimmed() : QString();
}

// A CSV file as rows of fields, each row with the line it starts on, read by libcsv.
struct CsvRows {
    struct Row {
        int line = 0;
        QStringList fields;
    };
    QList<Row> rows;
    QString error;
    int errorLine = 0;
};

struct CsvState {
    CsvRows* out = nullptr;
    QStringList fields;
    int line = 1;
    int rowLine = 0;
};

void CsvField(void* text, size_t size, void* data) {
    auto* state = static_cast<CsvState*>(data);
    if (state->fields.isEmpty())
        state->rowLine = state->line;
    state->fields << QString::fromUtf8(static_cast<const char*>(text), qsizetype(size)).trimmed();
}

void CsvRowEnd(int, void* data) {
    auto* state = static_cast<CsvState*>(data);
    state->out->rows.append({state->rowLine ? state->rowLine : state->line, state->fields});
    state->fields.clear();
    state->rowLine = 0;
}

// Lines starting with '#' are comments when skipComments is set: never fed to the parser.
CsvRows ReadCsv(const QByteArray& bytes, char separator, bool skipComments = false) {
    CsvRows rows;
    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL) != 0) {
        rows.error = u"memoria insufficiente per leggere il file"_s;
        return rows;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    CsvState state;
    state.out = &rows;
    // Fed a line at a time, so every field knows the line it is on.
    qsizetype at = 0;
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        at = 3;
    while (at < view.size()) {
        qsizetype end = view.indexOf('\n', at);
        end = end < 0 ? view.size() : end + 1;
        const QByteArrayView piece = view.sliced(at, end - at);
        if (skipComments && piece.startsWith('#')) {
            at = end;
            ++state.line;
            continue;
        }
        if (csv_parse(&parser, piece.data(), size_t(piece.size()), CsvField, CsvRowEnd, &state) !=
            size_t(piece.size())) {
            rows.error = QString::fromUtf8(csv_strerror(csv_error(&parser)));
            rows.errorLine = state.line;
            csv_free(&parser);
            return rows;
        }
        at = end;
        ++state.line;
    }
    if (csv_fini(&parser, CsvField, CsvRowEnd, &state) != 0) {
        rows.error = u"virgolette non chiuse"_s;
        rows.errorLine = state.rowLine ? state.rowLine : state.line - 1;
    }
    csv_free(&parser);
    return rows;
}

QString Lower(const QString& text) {
    return text.trimmed().toLower();
}

// "2024-01", "2024-M01", "2024M01", "01/2024", "gen-2024", "gennaio 2024", "Gen 2024"
std::optional<Month> ReadPeriod(const QString& text) {
    const QString t = Lower(text);
    static const QRegularExpression numeric(u"^(\\d{4})-?m?(\\d{1,2})$"_s);
    static const QRegularExpression monthYear(u"^(\\d{1,2})[/.-](\\d{4})$"_s);
    static const QRegularExpression named(u"^([a-z]+)[ .\\-/]*(\\d{4})$"_s);
    Month m;
    if (const auto match = numeric.match(t); match.hasMatch()) {
        m = {match.captured(1).toInt(), match.captured(2).toInt()};
    } else if (const auto match2 = monthYear.match(t); match2.hasMatch()) {
        m = {match2.captured(2).toInt(), match2.captured(1).toInt()};
    } else if (const auto match3 = named.match(t); match3.hasMatch()) {
        const QString name = match3.captured(1);
        for (int i = 0; i < 12; ++i) {
            const QString full = QString::fromUtf16(kMonthNames[size_t(i)]);
            if (name.size() >= 3 && full.startsWith(name))
                m = {match3.captured(2).toInt(), i + 1};
        }
    }
    if (!m.valid())
        return std::nullopt;
    return m;
}

std::optional<int> ReadBase(const QString& text) {
    // "2015", "2015=100", "base 2015=100"
    static const QRegularExpression year(u"(\\d{4})"_s);
    const auto match = year.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int base = match.captured(1).toInt();
    if (base < 1900)
        return std::nullopt; // "0015" is no year a base was set in
    return base;
}

ReadResult Fail(int line, const QString& message) {
    ReadResult r;
    r.errorLine = line;
    r.error = message;
    return r;
}

int FindColumn(const QStringList& heading, std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names) {
        for (int i = 0; i < heading.size(); ++i)
            if (Lower(heading.at(i)) == QStringView(name))
                return i;
    }
    return -1;
}

} // namespace

Month Month::plusMonths(int months) const {
    const int index = year * 12 + (month - 1) + months;
    return {index / 12, index % 12 + 1};
}

QString Month::key() const {
    return u"%1-%2"_s.arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

QString Month::text() const {
    return MonthName(month) + u' ' + QString::number(year);
}

std::optional<Month> Month::fromKey(QStringView key) {
    static const QRegularExpression form(u"^(\\d{4})-(\\d{2})$"_s);
    const auto match = form.match(key.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const Month m{match.captured(1).toInt(), match.captured(2).toInt()};
    if (!m.valid())
        return std::nullopt;
    return m;
}

QString MonthName(int month) {
    if (month < 1 || month > 12)
        return {};
    return QString::fromUtf16(kMonthNames[size_t(month - 1)]);
}

std::optional<qint64> ParseDecimal(QStringView text, int decimals) {
    QString t = text.trimmed().toString();
    t.replace(u',', u'.');
    static const QRegularExpression form(u"^(-?)(\\d+)(?:\\.(\\d+))?$"_s);
    const auto match = form.match(t);
    if (!match.hasMatch() || match.captured(3).size() > decimals || match.captured(2).size() > 9)
        return std::nullopt;
    QString fraction = match.captured(3);
    fraction = fraction.leftJustified(decimals, u'0');
    qint64 value = match.captured(2).toLongLong();
    for (int i = 0; i < decimals; ++i)
        value *= 10;
    value += fraction.isEmpty() ? 0 : fraction.toLongLong();
    return match.captured(1).isEmpty() ? value : -value;
}

int BaseForMonth(Month month) {
    if (month < Month{2016, 1})
        return 2010;
    if (month < Month{2026, 1})
        return 2015;
    return 2025;
}

ReadResult ReadIndexFile(const QByteArray& bytes) {
    const CsvRows csv = ReadCsv(bytes, ';', true);
    if (!csv.error.isEmpty())
        return Fail(csv.errorLine, csv.error);
    ReadResult result;
    for (const CsvRows::Row& row : csv.rows) {
        const QStringList& f = row.fields;
        if (f.isEmpty() || f.first().isEmpty() || f.first().startsWith(u'#'))
            continue;
        const auto field = [&f](int i) { return i < f.size() ? f.at(i) : QString(); };
        if (f.first() == u"raccordo") {
            LinkCoefficient c;
            const std::optional<int> base = ReadBase(field(1));
            const std::optional<int> previous = ReadBase(field(2));
            const std::optional<qint64> value = ParseDecimal(field(3), 4);
            if (!base || !previous || !value || *value <= 0 || *value > kMostTenThousandths ||
                *previous >= *base)
                return Fail(row.line, u"coefficiente di raccordo non valido"_s);
            c = {*base, *previous, int(*value), Sources(f, 4)};
            result.file.coefficients.append(c);
            continue;
        }
        const std::optional<Month> month = Month::fromKey(f.first());
        if (!month)
            return Fail(row.line, u"mese non valido \"%1\" (atteso aaaa-mm)"_s.arg(f.first()));
        const std::optional<int> base = ReadBase(field(1));
        const std::optional<qint64> value = ParseDecimal(field(2), 1);
        if (!base)
            return Fail(row.line, u"base dell'indice mancante"_s);
        if (!value || *value <= 0 || *value > kMostTenths)
            return Fail(row.line, u"valore dell'indice non valido"_s);
        result.file.values.append({*month, *base, int(*value), Sources(f, 3)});
    }
    return result;
}

namespace {
// A free text as one CSV field: quoted, its quotes doubled, when it holds what would end or split
// the field, or a '#' that would start a comment.
QString QuotedField(const QString& text) {
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r') && !text.startsWith(u'#') && text == text.trimmed())
        return text;
    QString quoted = text;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}
} // namespace

QByteArray WriteIndexFile(const IndexFile& file) {
    QString out = u"# Indici FOI senza tabacchi inseriti o importati dall'utente (mese;base;indice;"
                  u"fonte), coefficienti di raccordo (raccordo;base;base precedente;coefficiente;"
                  u"fonte).\n"_s;
    for (const IndexValue& v : file.values)
        out += u"%1;%2;%3;%4\n"_s.arg(v.month.key())
                   .arg(v.base)
                   .arg(IndexText(v.tenths), QuotedField(v.sources));
    for (const LinkCoefficient& c : file.coefficients)
        out += u"raccordo;%1;%2;%3;%4\n"_s.arg(c.base)
                   .arg(c.previousBase)
                   .arg(CoefficientText(c.tenThousandths), QuotedField(c.sources));
    return out.toUtf8();
}

ReadResult ReadIstatExport(const QByteArray& bytes) {
    // The separator is the one of the heading row: the first line naming a period column.
    const QList<QByteArray> lines = bytes.split('\n');
    char separator = 0;
    for (const QByteArray& raw : lines) {
        const QByteArray l = raw.toLower();
        if (l.contains("time") || l.contains("periodo")) {
            separator = l.count(';') >= l.count(',') ? ';' : ',';
            if (l.count(separator) > 0)
                break;
            separator = 0;
        }
    }
    if (!separator)
        return Fail(0, u"il file non contiene la riga di intestazione con le colonne del periodo "
                       u"e del valore"_s);
    const CsvRows csv = ReadCsv(bytes, separator);
    if (!csv.error.isEmpty())
        return Fail(csv.errorLine, csv.error);

    int timeColumn = -1;
    int valueColumn = -1;
    int baseColumn = -1;
    ReadResult result;
    QMap<Month, CsvRows::Row> seen;
    for (const CsvRows::Row& row : csv.rows) {
        const QStringList& f = row.fields;
        if (timeColumn < 0) {
            timeColumn =
                FindColumn(f, {u"time_period", u"time", u"periodo", u"seleziona periodo", u"mese"});
            valueColumn = FindColumn(f, {u"obs_value", u"value", u"valore", u"indice"});
            baseColumn = FindColumn(f, {u"base_per", u"base"});
            if (timeColumn < 0 || valueColumn < 0)
                timeColumn = valueColumn = baseColumn = -1;
            continue; // lines before the heading, and the heading itself
        }
        if (f.size() == 1)
            continue; // a blank line, or a note under the data ("Fonte: Istat")
        if (f.size() <= std::max(timeColumn, valueColumn))
            return Fail(row.line,
                        u"la riga ha %1 colonne, ne servono almeno %2"_s.arg(f.size()).arg(
                            std::max(timeColumn, valueColumn) + 1));
        const std::optional<Month> month = ReadPeriod(f.at(timeColumn));
        if (!month)
            return Fail(row.line, u"periodo non riconosciuto \"%1\""_s.arg(f.at(timeColumn)));
        const std::optional<qint64> value = ParseDecimal(f.at(valueColumn), 1);
        if (!value || *value <= 0 || *value > kMostTenths)
            return Fail(row.line, u"valore dell'indice non valido \"%1\""_s.arg(f.at(valueColumn)));
        int base = BaseForMonth(*month);
        if (baseColumn >= 0 && baseColumn < f.size() && !f.at(baseColumn).isEmpty()) {
            const std::optional<int> b = ReadBase(f.at(baseColumn));
            if (!b)
                return Fail(row.line, u"base non riconosciuta \"%1\""_s.arg(f.at(baseColumn)));
            base = *b;
        }
        if (const auto earlier = seen.constFind(*month); earlier != seen.cend()) {
            if (earlier->fields.at(valueColumn) != f.at(valueColumn))
                return Fail(row.line, u"%1 compare già alla riga %2 con un altro valore: il file "
                                      u"contiene più di una serie"_s.arg(month->text())
                                          .arg(earlier->line));
            continue;
        }
        seen.insert(*month, row);
        result.file.values.append({*month, base, int(*value), u"importato da file ISTAT"_s});
    }
    if (timeColumn < 0)
        return Fail(0, u"il file non contiene la riga di intestazione con le colonne del periodo "
                       u"e del valore"_s);
    if (result.file.values.isEmpty())
        return Fail(0, u"il file non contiene alcun valore mensile"_s);
    return result;
}

IndexTable::IndexTable(const IndexFile& shipped, const IndexFile& user)
    : shipped_(shipped), user_(user) {}

std::optional<IndexValue> IndexTable::value(Month month) const {
    for (const IndexFile* file : {&user_, &shipped_})
        for (const IndexValue& v : file->values)
            if (v.month == month)
                return v;
    return std::nullopt;
}

bool IndexTable::fromUser(Month month) const {
    for (const IndexValue& v : user_.values)
        if (v.month == month)
            return true;
    return false;
}

std::optional<LinkCoefficient> IndexTable::coefficient(int base, int previousBase) const {
    for (const IndexFile* file : {&user_, &shipped_})
        for (const LinkCoefficient& c : file->coefficients)
            if (c.base == base && c.previousBase == previousBase)
                return c;
    return std::nullopt;
}

std::optional<IndexTable::Ratio> IndexTable::link(int base, int previousBase) const {
    Ratio ratio;
    int at = base;
    for (int links = 0; at != previousBase; ++links) {
        if (links == kMostLinks)
            return std::nullopt;
        // The link from `at` to the nearest earlier base the table knows.
        std::optional<LinkCoefficient> step;
        for (const IndexFile* file : {&user_, &shipped_})
            for (const LinkCoefficient& c : file->coefficients)
                if (c.base == at && c.previousBase >= previousBase &&
                    (!step || c.previousBase > step->previousBase))
                    step = coefficient(c.base, c.previousBase); // the user's, where there is one
        if (!step)
            return std::nullopt;
        ratio.numerator *= step->tenThousandths;
        ratio.denominator *= 10000;
        at = step->previousBase;
    }
    return ratio;
}

std::optional<Month> IndexTable::latestMonth() const {
    std::optional<Month> latest;
    for (const IndexFile* file : {&user_, &shipped_})
        for (const IndexValue& v : file->values)
            if (!latest || v.month > *latest)
                latest = v.month;
    return latest;
}

IndexFile ShippedIndexFile() {
    QFile file(u":/istat/IndiciFOI.csv"_s);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const ReadResult read = ReadIndexFile(file.readAll());
    Q_ASSERT(read.ok());
    return read.file;
}

namespace {
QString UserFilePath(const QString& programFolder) {
    return QDir(programFolder).filePath(QString(kUserIndexFileName));
}

std::optional<IndexFile> ReadUserFile(const QString& programFolder, QString* error) {
    QFile file(UserFilePath(programFolder));
    if (!file.exists())
        return IndexFile{};
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"impossibile leggere %1: %2"_s.arg(file.fileName(), file.errorString());
        return std::nullopt;
    }
    const ReadResult read = ReadIndexFile(file.readAll());
    if (!read.ok()) {
        if (error)
            *error = u"%1, riga %2: %3"_s.arg(QString(kUserIndexFileName))
                         .arg(read.errorLine)
                         .arg(read.error);
        return std::nullopt;
    }
    return read.file;
}
} // namespace

IndexTable LoadIndexTable(const QString& programFolder, QString* error) {
    const std::optional<IndexFile> user = ReadUserFile(programFolder, error);
    return IndexTable(ShippedIndexFile(), user.value_or(IndexFile{}));
}

bool MergeIntoUserFile(const QString& programFolder, const IndexFile& additions, QString* error) {
    std::optional<IndexFile> user = ReadUserFile(programFolder, error);
    if (!user)
        return false;
    QMap<Month, IndexValue> values;
    for (const IndexValue& v : user->values)
        values.insert(v.month, v);
    for (const IndexValue& v : additions.values)
        values.insert(v.month, v);
    QMap<std::pair<int, int>, LinkCoefficient> coefficients;
    for (const IndexFile* file : {static_cast<const IndexFile*>(&*user), &additions})
        for (const LinkCoefficient& c : file->coefficients)
            coefficients.insert({c.base, c.previousBase}, c);
    IndexFile merged;
    merged.values = values.values();
    merged.coefficients = coefficients.values();
    // Only what reads back whole is written: a value the reader refuses would lose the file.
    const QByteArray bytes = WriteIndexFile(merged);
    if (const ReadResult check = ReadIndexFile(bytes); !check.ok()) {
        if (error)
            *error = check.error;
        return false;
    }
    return ReplaceFile(UserFilePath(programFolder), bytes, std::nullopt, error);
}

Variation ComputeVariation(const IndexTable& table, Month from, Month to) {
    Variation v;
    if (!(from < to))
        return v;
    const std::optional<IndexValue> a = table.value(from);
    const std::optional<IndexValue> b = table.value(to);
    if (!a || !b) {
        v.status = Variation::Status::MissingMonth;
        v.missing = a ? to : from;
        return v;
    }
    v.from = *a;
    v.to = *b;
    IndexTable::Ratio ratio;
    if (b->base != a->base) {
        const std::optional<IndexTable::Ratio> link = table.link(b->base, a->base);
        if (!link) {
            v.status = Variation::Status::MissingCoefficient;
            v.missingBase = b->base;
            v.missingPreviousBase = a->base;
            return v;
        }
        ratio = *link;
        v.link = link;
    }
    // (to * link / from - 1) * 1000, in tenths of a percent.
    const Wide later = Wide(b->tenths) * ratio.numerator;
    const Wide earlier = Wide(a->tenths) * ratio.denominator;
    v.tenths = int(RoundedQuotient((later - earlier) * 1000, earlier));
    v.status = Variation::Status::Computed;
    return v;
}

qint64 UpdatedRent(qint64 rentCents, int percentThousandths) {
    return rentCents + qint64(RoundedQuotient(Wide(rentCents) * percentThousandths, 100000));
}

QString PercentText(int thousandths) {
    const QString sign = thousandths < 0 ? u"-"_s : QString();
    const int a = std::abs(thousandths);
    QString decimals = u"%1"_s.arg(a % 1000, 3, 10, QLatin1Char('0'));
    while (decimals.size() > 1 && decimals.endsWith(u'0'))
        decimals.chop(1);
    return sign + QString::number(a / 1000) + u',' + decimals;
}

QString IndexText(int tenths) {
    const QString sign = tenths < 0 ? u"-"_s : QString();
    const int a = std::abs(tenths);
    return sign + QString::number(a / 10) + u',' + QString::number(a % 10);
}

QString CoefficientText(int tenThousandths) {
    return QString::number(tenThousandths / 10000) + u',' +
           u"%1"_s.arg(tenThousandths % 10000, 4, 10, QLatin1Char('0'));
}

} // namespace tavoredo::istat
