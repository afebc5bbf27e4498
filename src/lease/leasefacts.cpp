#include "lease/leasefacts.h"

#include "common/helpers.h"
#include "storage/fixedtext.h"
#include "storage/propertyrecord.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace tavoredo::lease {

namespace {

constexpr std::array kMonths = {u"gennaio",   u"febbraio", u"marzo",    u"aprile",
                                u"maggio",    u"giugno",   u"luglio",   u"agosto",
                                u"settembre", u"ottobre",  u"novembre", u"dicembre"};

// 1 to 12 for a month's name or its first three letters or more ("mar", "sett."); 0 otherwise.
int MonthOfName(QStringView word) {
    if (word.size() < 3)
        return 0;
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (QStringView(kMonths[i]).startsWith(word))
            return static_cast<int>(i) + 1;
    return 0;
}

DateReading Reading(DateReading::Kind kind, const QString& text, QDate date = {}) {
    return {kind, date, text};
}

// A day of the given numbers, Unreadable when it does not exist.
DateReading DayReading(const QString& text, int year, int month, int day) {
    const QDate date(year, month, day);
    return date.isValid() ? Reading(DateReading::Kind::Day, text, date)
                          : Reading(DateReading::Kind::Unreadable, text);
}

// Year, month, day of the digits, checking the year is written in full.
DateReading NumbersReading(const QString& text, const QString& year, int month, int day) {
    if (year.size() == 2)
        return Reading(DateReading::Kind::ShortYear, text);
    if (year.size() != 4)
        return Reading(DateReading::Kind::Unreadable, text);
    return DayReading(text, year.toInt(), month, day);
}

DateReading MonthReading(const QString& text, const QString& year, int month) {
    if (month < 1 || month > 12)
        return Reading(DateReading::Kind::Unreadable, text);
    if (year.size() == 2)
        return Reading(DateReading::Kind::ShortYear, text);
    if (year.size() != 4)
        return Reading(DateReading::Kind::Unreadable, text);
    return Reading(DateReading::Kind::MonthOnly, text, QDate(year.toInt(), month, 1));
}

QString Trimmed(const QString& text) {
    // The program trims characters of code 32 and below, as QString::trimmed does not quite.
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from].unicode() <= 32)
        ++from;
    while (to > from && text[to - 1].unicode() <= 32)
        --to;
    return text.mid(from, to - from);
}

bool AllDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The number of the ASCII digits text[from, to).
int NumberOf(const QString& text, qsizetype from, qsizetype to) {
    int value = 0;
    for (qsizetype i = from; i < to; ++i)
        value = value * 10 + (text[i].unicode() - u'0');
    return value;
}

// The end of the run of ASCII digits from from.
qsizetype DigitsEnd(const QString& text, qsizetype from) {
    while (from < text.size() && IsDigit(text[from]))
        ++from;
    return from;
}

// In an ASCII text, the number of the first run of at most maxDigits digits followed, after any
// blanks, by word: what the pattern (\d{1,maxDigits})\s*word finds first.
std::optional<int> NumberBefore(const QString& text, qsizetype maxDigits, QStringView word) {
    for (qsizetype from = 0; from < text.size(); ++from) {
        if (!IsDigit(text[from]))
            continue;
        const qsizetype end = DigitsEnd(text, from);
        if (end - from > maxDigits)
            continue; // a shorter run from here is followed by a digit, not by the word
        qsizetype at = end;
        while (at < text.size() && (text[at] == u' ' || (text[at] >= u'\t' && text[at] <= u'\r')))
            ++at;
        if (QStringView(text).sliced(at).startsWith(word))
            return NumberOf(text, from, end);
    }
    return std::nullopt;
}

// The form nearly every card has, "1/3/2024", "01-03-2024", "01.03.2024" with no blanks, read
// without the patterns: the same reading the first pattern of ReadDate gives. Nothing for any
// other text, which the patterns read.
std::optional<DateReading> PlainNumbersReading(const QString& text) {
    const qsizetype dayEnd = DigitsEnd(text, 0);
    if (dayEnd < 1 || dayEnd > 2 || dayEnd >= text.size())
        return std::nullopt;
    const QChar separator = text[dayEnd];
    if (separator != u'/' && separator != u'.' && separator != u'-')
        return std::nullopt;
    const qsizetype monthEnd = DigitsEnd(text, dayEnd + 1);
    if (monthEnd - dayEnd - 1 < 1 || monthEnd - dayEnd - 1 > 2 || monthEnd >= text.size() ||
        text[monthEnd] != separator)
        return std::nullopt;
    const qsizetype yearEnd = DigitsEnd(text, monthEnd + 1);
    if (yearEnd == monthEnd + 1 || yearEnd != text.size())
        return std::nullopt;
    const qsizetype yearDigits = yearEnd - monthEnd - 1;
    if (yearDigits == 2)
        return Reading(DateReading::Kind::ShortYear, text);
    if (yearDigits != 4)
        return Reading(DateReading::Kind::Unreadable, text);
    return DayReading(text, NumberOf(text, monthEnd + 1, yearEnd),
                      NumberOf(text, dayEnd + 1, monthEnd), NumberOf(text, 0, dayEnd));
}

} // namespace

DateReading ReadDate(const QString& written) {
    const QString text = Trimmed(written);
    if (text.isEmpty())
        return Reading(DateReading::Kind::Empty, text);
    if (std::optional<DateReading> plain = PlainNumbersReading(text))
        return *std::move(plain);
    const QString lower = LowerAsciiLetters(text);

    // 1/3/2024, 01-03-2024, 01.03.2024: one kind of separator throughout.
    static thread_local const QRegularExpression numbers(
        uR"(^(\d{1,2})\s*([/.\-])\s*(\d{1,2})\s*\2\s*(\d+)$)"_s);
    if (const auto m = numbers.match(lower); m.hasMatch())
        return NumbersReading(text, m.captured(4), m.captured(3).toInt(), m.captured(1).toInt());
    static thread_local const QRegularExpression iso(uR"(^(\d{4})-(\d{1,2})-(\d{1,2})$)"_s);
    if (const auto m = iso.match(lower); m.hasMatch())
        return DayReading(text, m.captured(1).toInt(), m.captured(2).toInt(),
                          m.captured(3).toInt());
    // 1 marzo 2024, 1° marzo 2024, 1 mar. 2024, 1 marzo.
    static thread_local const QRegularExpression named(
        uR"(^(\d{1,2})(?:\s*[°º]\s*|\s+)([a-z]+)\.?(?:\s+(\d+))?$)"_s);
    if (const auto m = named.match(lower); m.hasMatch()) {
        const int month = MonthOfName(m.capturedView(2));
        if (month == 0)
            return Reading(DateReading::Kind::Unreadable, text);
        if (!m.hasCaptured(3))
            return Reading(DateReading::Kind::NoYear, text);
        return NumbersReading(text, m.captured(3), month, m.captured(1).toInt());
    }
    // marzo 2024, mar. 2024.
    static thread_local const QRegularExpression monthName(uR"(^([a-z]+)\.?\s+(\d+)$)"_s);
    if (const auto m = monthName.match(lower); m.hasMatch()) {
        const int month = MonthOfName(m.capturedView(1));
        return month == 0 ? Reading(DateReading::Kind::Unreadable, text)
                          : MonthReading(text, m.captured(2), month);
    }
    // 03/2024.
    static thread_local const QRegularExpression monthNumber(
        uR"(^(\d{1,2})\s*[/.\-]\s*(\d{4})$)"_s);
    if (const auto m = monthNumber.match(lower); m.hasMatch())
        return MonthReading(text, m.captured(2), m.captured(1).toInt());
    // 1/3.
    static thread_local const QRegularExpression dayMonth(uR"(^(\d{1,2})\s*[/.\-]\s*(\d{1,2})$)"_s);
    if (dayMonth.match(lower).hasMatch())
        return Reading(DateReading::Kind::NoYear, text);
    return Reading(DateReading::Kind::Unreadable, text);
}

QString MissingDay(const DateReading& reading, const QString& what) {
    switch (reading.kind) {
    case DateReading::Kind::Day:
        return {};
    case DateReading::Kind::Empty:
        return u"data di "_s + what;
    case DateReading::Kind::MonthOnly:
        return u"giorno di "_s + what;
    case DateReading::Kind::NoYear:
        return u"anno di "_s + what;
    case DateReading::Kind::ShortYear:
        return u"anno di %1 a quattro cifre (\"%2\")"_s.arg(what, reading.text);
    case DateReading::Kind::Unreadable:
        break;
    }
    return u"data di %1 leggibile (\"%2\" non è una data)"_s.arg(what, reading.text);
}

std::optional<Cents> ReadAmount(const QString& eurosText, const QString& centsText) {
    const QString euros = Trimmed(eurosText);
    const QString cents = Trimmed(centsText);
    // Twelve digits is past any rent, and keeps every product of the rules far from overflow.
    if (euros.isEmpty() || euros.size() > 12 || !AllDigits(euros) || cents.size() > 2 ||
        !AllDigits(cents))
        return std::nullopt;
    const Cents part =
        cents.isEmpty() ? 0 : (cents.size() == 1 ? cents.toInt() * 10 : cents.toInt());
    return euros.toLongLong() * 100 + part;
}

void ReadDuration(const QString& text, LeaseFacts& facts) {
    facts.durationText = Trimmed(text);
    const QString lower = LowerAsciiLetters(facts.durationText);
    // "4+4" as the whole text is read without the pattern, which gives it the same numbers.
    std::optional<std::pair<int, int>> terms;
    if (const qsizetype plusAt = DigitsEnd(lower, 0);
        plusAt >= 1 && plusAt <= 2 && plusAt < lower.size() && lower[plusAt] == u'+' &&
        DigitsEnd(lower, plusAt + 1) == lower.size() && lower.size() - plusAt - 1 >= 1 &&
        lower.size() - plusAt - 1 <= 2) {
        terms = std::pair(NumberOf(lower, 0, plusAt), NumberOf(lower, plusAt + 1, lower.size()));
    } else {
        static thread_local const QRegularExpression plus(uR"((\d{1,2})\s*\+\s*(\d{1,2}))"_s);
        if (const auto m = plus.match(lower); m.hasMatch())
            terms = std::pair(m.captured(1).toInt(), m.captured(2).toInt());
    }
    if (terms) {
        const auto [first, renewal] = *terms;
        facts.firstTermYears = first;
        facts.renewalYears = renewal;
        if (renewal == 4 && first >= 4)
            facts.scheme = LeaseScheme::FreeRent;
        else if (renewal == 2 && first >= 3)
            facts.scheme = LeaseScheme::AgreedRent;
        else if (renewal == 6 && first >= 6)
            facts.scheme = LeaseScheme::Commercial;
        else if (renewal == 9 && first >= 9)
            facts.scheme = LeaseScheme::Hotel;
        return;
    }
    if (lower.contains(u"transitor"_s))
        facts.scheme = LeaseScheme::Transitory;
    else if (lower.contains(u"student"_s) || lower.contains(u"universit"_s))
        facts.scheme = LeaseScheme::Students;
    if (std::all_of(lower.begin(), lower.end(), [](QChar c) { return c.unicode() < 128; })) {
        if (const std::optional<int> months = NumberBefore(lower, 3, u"mes"))
            facts.termMonths = *months;
        else if (const std::optional<int> years = NumberBefore(lower, 2, u"ann"))
            facts.termMonths = 12 * *years;
        return;
    }
    static thread_local const QRegularExpression months(uR"((\d{1,3})\s*mes)"_s);
    static thread_local const QRegularExpression years(uR"((\d{1,2})\s*ann)"_s);
    if (const auto m = months.match(lower); m.hasMatch())
        facts.termMonths = m.captured(1).toInt();
    else if (const auto y = years.match(lower); y.hasMatch())
        facts.termMonths = 12 * y.captured(1).toInt();
}

PropertyUse UseOf(const QString& typeCode, const QString& cadastralCategory) {
    const QString type = UpperAsciiLetters(Trimmed(typeCode));
    if (type == u"T1"_s || type == u"T2"_s)
        return PropertyUse::RuralLand;
    if (type == u"T3"_s || type == u"T4"_s)
        return PropertyUse::OtherLand;
    QString category = UpperAsciiLetters(Trimmed(cadastralCategory));
    category.remove(u'/');
    category.remove(u' ');
    // A letter from A to F and its number ("A2", "A02", "C1"): in ASCII read without the pattern,
    // which reads it the same (the leading zeros dropped, one or two digits left).
    std::optional<std::pair<QChar, bool>> groupAndTen; // the letter; whether the number is 10
    if (std::all_of(category.begin(), category.end(), [](QChar c) { return c.unicode() < 128; })) {
        if (category.size() >= 2 && category[0] >= u'A' && category[0] <= u'F' &&
            DigitsEnd(category, 1) == category.size()) {
            qsizetype number = 1;
            while (number < category.size() - 1 && category[number] == u'0')
                ++number;
            if (category.size() - number <= 2)
                groupAndTen = std::pair(category[0], QStringView(category).sliced(number) == u"10");
        }
    } else {
        static thread_local const QRegularExpression cadastral(uR"(^([A-F])0*(\d{1,2})$)"_s);
        if (const auto m = cadastral.match(category); m.hasMatch())
            groupAndTen = std::pair(m.captured(1).at(0), m.captured(2) == u"10"_s);
    }
    if (groupAndTen) {
        const auto [group, ten] = *groupAndTen;
        if (group == u'A')
            return ten ? PropertyUse::Instrumental : PropertyUse::Residential;
        if (group != u'F') // F: units being built or not yet fit for use
            return PropertyUse::Instrumental;
    }
    if (type.size() == 2 && type[0] == u'L' && type[1] >= u'1' && type[1] <= u'4')
        return PropertyUse::Residential;
    if (type.size() == 2 && type[0] == u'S' && type[1] >= u'1' && type[1] <= u'3')
        return PropertyUse::Instrumental;
    return PropertyUse::Unknown;
}

namespace {
// The card's lease from the texts of its fields, however they are read.
template <typename Text, typename Ticked>
LeaseFacts ReadLeaseFields(Text text, Ticked ticked, LeaseParts parts = LeaseParts::All) {
    LeaseFacts facts;
    facts.start = ReadDate(text("txtDurataDAL"));
    facts.end = ReadDate(text("txtDurataAL"));
    facts.signedOn = ReadDate(text("txtDataStipula"));
    if (parts == LeaseParts::All)
        facts.registeredOn = ReadDate(text("txtDataReg"));
    const QString rentEuros = text("txtImpCanone");
    const QString rentCents = text("txtCentCanone");
    facts.yearlyRent = ReadAmount(rentEuros, rentCents);
    facts.rentText = Trimmed(rentEuros);
    if (const QString cents = Trimmed(rentCents); !cents.isEmpty())
        facts.rentText += u',' + cents;
    ReadDuration(text("txtDurataCon"), facts);
    facts.typeCode = UpperAsciiLetters(Trimmed(text("txtTipoContratto")));
    facts.cadastralCategory = Trimmed(text("txtCategoria01"));
    facts.use = UseOf(facts.typeCode, facts.cadastralCategory);
    facts.agreedRentBase = facts.typeCode == u"L2"_s;
    facts.vatContract =
        ticked("chkContrIva") || facts.typeCode == u"L3"_s || facts.typeCode == u"S2"_s;
    const bool flatRateYes = ticked("chkCedSi01");
    const bool flatRateNo = ticked("chkCedNo01");
    facts.flatRateTax = flatRateYes && !flatRateNo;
    facts.flatRateBothWays = flatRateYes && flatRateNo;
    if (parts != LeaseParts::All)
        return facts;
    facts.contractCode = Trimmed(text("txtCodContratto"));
    facts.office = Trimmed(text("txtCodUff"));
    facts.year = Trimmed(text("txtAnnoAdemp"));
    facts.series = Trimmed(text("txtSerieAdemp"));
    facts.number = Trimmed(text("txtNumAdemp"));
    facts.subNumber = Trimmed(text("txtSottonumAdemp"));
    return facts;
}
} // namespace

LeaseFacts ReadLease(const PropertyRecord& card) {
    return ReadLeaseFields(
        [&card](PropertyField field) { return card.text(field.index()); },
        [&card](PropertyField field) { return card.yesNo(field.qname()).value_or(false); });
}

LeaseFacts ReadLease(QByteArrayView image, LeaseParts parts) {
    const RecordLayout& layout = PropertyLayout();
    Q_ASSERT(image.size() == layout.size());
    return ReadLeaseFields([&](PropertyField field) { return layout.decode(image, field.index()); },
                           [&](PropertyField field) {
                               // "Sì" and "No" compared as their bytes, which only those texts
                               // have.
                               const int index = field.index();
                               const QByteArrayView bytes = FixedTextBytes(image.sliced(
                                   layout.offset(index), layout.field(index).capacity + 1));
                               return bytes == QByteArrayView("S\xEC", 2);
                           },
                           parts);
}

} // namespace tavoredo::lease
