#pragma once

#include "lease/leasetypes.h"

#include <QByteArrayView>

#include <optional>

namespace tavoredo {
class PropertyRecord;
}

namespace tavoredo::lease {

// What a free-text date of the card says. Dates on the card are typed as the user likes; a rule
// that needs a day takes only an exact one and otherwise names what is missing.
struct DateReading {
    enum class Kind {
        Empty,
        Day,        // "1/3/2024", "01-03-2024", "01.03.2024", "1 marzo 2024", "2024-03-01"
        MonthOnly,  // "marzo 2024", "03/2024": no day
        NoYear,     // "1/3", "1 marzo"
        ShortYear,  // "1/3/24": a two-digit year is not read as any century
        Unreadable, // anything else, and days that do not exist ("31/02/2024")
    };
    Kind kind = Kind::Empty;
    QDate date;   // the day; for MonthOnly the first of the month
    QString text; // as written, trimmed

    bool exact() const { return kind == Kind::Day; }
};
DateReading ReadDate(const QString& text);

// What the card lacks for a day-exact date, named after the date ("inizio" gives "giorno di
// inizio" for "marzo 2024", "data di inizio" for an empty box); empty when the day is there.
QString MissingDay(const DateReading& reading, const QString& what);

// An amount kept as whole euros and cents in two boxes (digits only, as the card shows them
// "euros,cents": an empty cents box is 0, a single digit is tenths). Nothing when the euros are
// empty or either box holds anything but digits: an amount that is not a number is missing, not 0.
std::optional<Cents> ReadAmount(const QString& euros, const QString& cents);

// The kind of lease, read from "Durata contratto" ("4+4", "3+2", "6+6", "9+9", "transitorio",
// "studenti universitari").
enum class LeaseScheme {
    Unknown,
    FreeRent,   // residential at free rent, 4+4 (art. 2 c.1 L. 431/1998)
    AgreedRent, // residential at agreed rent, 3+2 (art. 2 c.3)
    Transitory, // residential, up to 18 months, no renewal (art. 5 c.1)
    Students,   // university students, 6 months to 3 years (art. 5 c.2)
    Commercial, // 6+6 (L. 392/1978 art. 27-28)
    Hotel,      // hotels and theatres, 9+9
};

// What the property is, for the registration-tax rate: from the cadastral category when there
// is one (it decides whether a building is instrumental by nature), otherwise from the lease's
// type code as registered (L1-L4 dwellings, S1-S3 other buildings, T1-T2 farm land, T3-T4 other
// land).
enum class PropertyUse { Unknown, Residential, Instrumental, RuralLand, OtherLand };

// The card's lease data, read once and kept with what it was read from.
struct LeaseFacts {
    DateReading start;               // txtDurataDAL
    DateReading end;                 // txtDurataAL
    DateReading signedOn;            // txtDataStipula
    DateReading registeredOn;        // txtDataReg
    std::optional<Cents> yearlyRent; // txtImpCanone, txtCentCanone
    QString rentText;                // as written, for messages
    QString durationText;            // txtDurataCon
    LeaseScheme scheme = LeaseScheme::Unknown;
    int firstTermYears = 0; // "4+4": 4, and 4 renewal years
    int renewalYears = 0;
    int termMonths = 0;        // a term written in months or years ("18 mesi", "4 anni")
    QString typeCode;          // txtTipoContratto, upper-case ("L1", "S2")
    QString cadastralCategory; // txtCategoria01
    PropertyUse use = PropertyUse::Unknown;
    bool agreedRentBase = false;   // type L2: registered with the reduced agreed-rent base
    bool vatContract = false;      // chkContrIva, or a type registered as bearing VAT (L3, S2)
    bool flatRateTax = false;      // chkCedSi01
    bool flatRateBothWays = false; // chkCedSi01 and chkCedNo01 both ticked
    QString contractCode;          // txtCodContratto
    QString office;                // txtCodUff
    QString year;                  // txtAnnoAdemp
    QString series;                // txtSerieAdemp
    QString number;                // txtNumAdemp
    QString subNumber;             // txtSottonumAdemp
};

LeaseFacts ReadLease(const PropertyRecord& card);
// What of the card to read: everything, or what the yearly duties are worked out from (the
// registration's day and its details, for the contract code, left empty).
enum class LeaseParts { All, Duties };
// The same from a card's record image as the archive holds it (a scan reads no copy of it).
LeaseFacts ReadLease(QByteArrayView image, LeaseParts parts = LeaseParts::All);

// The pieces of ReadLease, for facts put together elsewhere.
void ReadDuration(const QString& text, LeaseFacts& facts);
PropertyUse UseOf(const QString& typeCode, const QString& cadastralCategory);

} // namespace tavoredo::lease
