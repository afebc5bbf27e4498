#pragma once

#include "lease/leasefacts.h"
#include "lease/leasetypes.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace tavoredo::lease {

// The figures of the law behind a lease's yearly duties, each row with the day from which it
// holds. The rules look rows up by the day that matters (a payment's due date, a violation's day,
// a day of interest) and hold no figure of their own, so a change of law is a new dated row here.
//
// The tables start on 1 January 2014, when these taxes began to be paid with the F24 ELIDE form;
// most rows held before that too. A duty on a day before a table's first row is reported as not
// computed, never worked out with a figure that may not have held.

inline constexpr LawDate kTablesStart{2014, 1, 1};

// Rows are looked up by the last one in force, so each table lists them oldest first.
template <typename Row, std::size_t N>
constexpr bool RowsInDateOrder(const std::array<Row, N>& rows) {
    for (std::size_t i = 1; i < N; ++i)
        if (rows[i].from < rows[i - 1].from)
            return false;
    return true;
}

// --- Legal interest rate (art. 1284 codice civile) -------------------------------------------
// Set each year by a decree of the Ministry of Economy, in force from 1 January. Without a new
// decree by 15 December the rate stays as it was, so a day past the last row takes the last rate
// (and the result says so: the row for that year may simply not be here yet).
struct LegalInterestRate {
    LawDate from;
    int basisPoints;
};
inline constexpr auto kLegalInterestRates = std::to_array<LegalInterestRate>({
    {{2014, 1, 1}, 100}, // DM 12/12/2013
    {{2015, 1, 1}, 50},  // DM 11/12/2014, GU n. 290 of 15/12/2014
    {{2016, 1, 1}, 20},  // DM 11/12/2015, GU n. 291 of 15/12/2015
    {{2017, 1, 1}, 10},  // DM 7/12/2016, GU n. 291 of 14/12/2016
    {{2018, 1, 1}, 30},  // DM 13/12/2017, GU n. 292 of 15/12/2017
    {{2019, 1, 1}, 80},  // DM 12/12/2018, GU n. 291 of 15/12/2018
    {{2020, 1, 1}, 5},   // DM 12/12/2019, GU n. 293 of 14/12/2019
    {{2021, 1, 1}, 1},   // DM 11/12/2020, GU n. 310 of 15/12/2020
    {{2022, 1, 1}, 125}, // DM 13/12/2021, GU n. 297 of 15/12/2021
    {{2023, 1, 1}, 500}, // DM 13/12/2022, GU n. 292 of 15/12/2022
    {{2024, 1, 1}, 250}, // DM 29/11/2023, GU n. 288 of 11/12/2023
    {{2025, 1, 1}, 200}, // DM 10/12/2024, GU n. 294 of 16/12/2024
    {{2026, 1, 1}, 160}, // DM 10/12/2025, GU n. 289 of 13/12/2025
});

struct LegalRateInForce {
    int basisPoints = 0;
    LawDate from;             // the row that gave it
    bool carriedOver = false; // the day's year has no row: the last rate goes on
};
// Nothing for a day before the first row.
std::optional<LegalRateInForce> LegalInterestRateOn(QDate day);

// --- Registration tax on a lease (DPR 131/1986, Tariffa parte I, art. 5) ---------------------
enum class TaxedLease {
    Residential,       // a dwelling (cadastral group A but A/10), lessor outside VAT or exempt
    InstrumentalVat,   // a building instrumental by nature (B, C, D, E, A/10), lessor in VAT
    InstrumentalOther, // the same let by a lessor outside VAT
    RuralLand,         // fondi rustici
};
struct RegistrationRate {
    LawDate from;
    TaxedLease lease;
    int basisPoints;
};
inline constexpr auto kRegistrationRates = std::to_array<RegistrationRate>({
    {kTablesStart, TaxedLease::Residential, 200},
    {kTablesStart, TaxedLease::InstrumentalVat, 100}, // whether the rent bears VAT or is exempt
    {kTablesStart, TaxedLease::InstrumentalOther, 200},
    {kTablesStart, TaxedLease::RuralLand, 50},
});
std::optional<int> RegistrationRateOn(TaxedLease lease, QDate day);

// Agreed-rent leases (art. 2 c.3 L. 431/1998) in the listed high housing-pressure towns: the
// yearly rent is taken at this share of itself (art. 8 c.1 L. 431/1998).
struct AgreedRentBase {
    LawDate from;
    int percent;
};
inline constexpr auto kAgreedRentBases = std::to_array<AgreedRentBase>({
    {kTablesStart, 70},
});
std::optional<int> AgreedRentBaseOn(QDate day);

// The least tax of the first payment (the first year, or the whole term paid at once); the later
// years pay their percentage even below it.
struct MinimumRegistrationTax {
    LawDate from;
    Cents amount;
};
inline constexpr auto kMinimumRegistrationTaxes = std::to_array<MinimumRegistrationTax>({
    {kTablesStart, 6700},
});
std::optional<Cents> MinimumRegistrationTaxOn(QDate day);

// Paying the whole term at once takes off this share of the legal rate (in force on the day of
// payment) for each year of the term (Tariffa parte I art. 5, nota I: half the legal rate times
// the number of years).
struct WholeTermDiscount {
    LawDate from;
    int legalRateShareNumerator;
    int legalRateShareDenominator;
};
inline constexpr auto kWholeTermDiscounts = std::to_array<WholeTermDiscount>({
    {kTablesStart, 1, 2},
});
std::optional<WholeTermDiscount> WholeTermDiscountOn(QDate day);

// --- Late payment of a later year's tax and its spontaneous correction ----------------------
// The penalty for paying late (art. 13 c.1 D.Lgs. 471/1997), halved when paid within
// halvedWithinDays and cut to 1/perDayDivisor for each day of delay within perDayWithinDays;
// then reduced, when the taxpayer corrects it before any notice (ravvedimento operoso, art. 13
// D.Lgs. 472/1997), by the first reduction whose limit the payment meets.
enum class ReductionLimit {
    Days,    // paid at most `within` days after the deadline
    Years,   // paid no later than the deadline moved on by `within` years
    Anytime, // any later payment
};
struct PenaltyReduction {
    ReductionLimit limit = ReductionLimit::Anytime;
    int within = 0;
    int divisor = 0; // 0: an unused slot
    std::string_view label;
};
struct PenaltyRegime {
    LawDate from; // for violations committed (deadlines missed) from this day
    int basisPoints;
    int halvedWithinDays;
    int perDayWithinDays;
    int perDayDivisor;
    std::array<PenaltyReduction, 5> reductions;
    std::string_view law;
};
inline constexpr auto kPenaltyRegimes = std::to_array<PenaltyRegime>({
    // D.Lgs. 158/2015 brought in the halving within 90 days and the 1/15 per day; the scale of
    // reductions is the one of L. 190/2014.
    {{2016, 1, 1},
     3000,
     90,
     15,
     15,
     {{{ReductionLimit::Days, 30, 10, "entro 30 giorni"},
       {ReductionLimit::Days, 90, 9, "entro 90 giorni"},
       {ReductionLimit::Years, 1, 8, "entro un anno"},
       {ReductionLimit::Years, 2, 7, "entro due anni"},
       {ReductionLimit::Anytime, 0, 6, "oltre due anni"}}},
     "art. 13 D.Lgs. 471/1997 e art. 13 D.Lgs. 472/1997"},
    // D.Lgs. 87/2024 (art. 5: violations from 1 September 2024): 25 % in place of 30 %, and any
    // spontaneous correction after a year gets 1/7.
    {{2024, 9, 1},
     2500,
     90,
     15,
     15,
     {{{ReductionLimit::Days, 30, 10, "entro 30 giorni"},
       {ReductionLimit::Days, 90, 9, "entro 90 giorni"},
       {ReductionLimit::Years, 1, 8, "entro un anno"},
       {ReductionLimit::Anytime, 0, 7, "oltre un anno"},
       {}}},
     "art. 13 D.Lgs. 471/1997 e art. 13 D.Lgs. 472/1997, come modificati dal D.Lgs. 87/2024"},
});
// Nothing for a violation before the first row.
const PenaltyRegime* PenaltyRegimeOn(QDate violation);

// --- F24 ELIDE tax codes of leases (Ris. 14/E of 24/1/2014; 1511 by Ris. 30/E of 10/3/2017) -----
enum class F24Code {
    FirstRegistration = 1500, // also the whole term paid at registration
    LaterYear = 1501,
    Assignment = 1502,
    Termination = 1503,
    Extension = 1504,
    StampDuty = 1505,
    SpecialFees = 1506,
    FirstRegistrationPenalty = 1507,
    FirstRegistrationInterest = 1508,
    LaterYearPenalty = 1509,
    LaterYearInterest = 1510,
    FlatRateNoticePenalty = 1511,
};
struct F24LeaseCode {
    F24Code code;
    LawDate from;
    std::string_view description; // UTF-8, after kF24LeaseCodePrefix
};
inline constexpr std::string_view kF24LeaseCodePrefix = "LOCAZIONE E AFFITTO DI BENI IMMOBILI – ";
inline constexpr auto kF24LeaseCodes = std::to_array<F24LeaseCode>({
    {F24Code::FirstRegistration, {2014, 2, 1}, "Imposta di registro per prima registrazione"},
    {F24Code::LaterYear, {2014, 2, 1}, "Imposta di registro per annualità successive"},
    {F24Code::Assignment, {2014, 2, 1}, "Imposta di registro per cessioni del contratto"},
    {F24Code::Termination, {2014, 2, 1}, "Imposta di registro per risoluzioni del contratto"},
    {F24Code::Extension, {2014, 2, 1}, "Imposta di registro per proroghe del contratto"},
    {F24Code::StampDuty, {2014, 2, 1}, "Imposta di bollo"},
    {F24Code::SpecialFees, {2014, 2, 1}, "Tributi speciali e compensi"},
    {F24Code::FirstRegistrationPenalty,
     {2014, 2, 1},
     "Sanzioni da ravvedimento per tardiva prima registrazione"},
    {F24Code::FirstRegistrationInterest,
     {2014, 2, 1},
     "Interessi da ravvedimento per tardiva prima registrazione"},
    {F24Code::LaterYearPenalty,
     {2014, 2, 1},
     "Sanzioni da ravvedimento per tardivo versamento di annualità e adempimenti successivi"},
    {F24Code::LaterYearInterest,
     {2014, 2, 1},
     "Interessi da ravvedimento per tardivo versamento di annualità e adempimenti successivi"},
    {F24Code::FlatRateNoticePenalty,
     {2017, 3, 10},
     "Sanzione per mancata comunicazione di proroga o risoluzione del contratto soggetto a "
     "cedolare secca"},
});
// "1501".
QString F24CodeText(F24Code code);
// The full official name, prefix included.
QString F24CodeDescription(F24Code code);

// --- Expiry, renewal and notice (L. 431/1998 art. 2, 3, 5; L. 392/1978 art. 27-29) ----------
// For a lease whose term runs out on a day from `from`. A notice must reach the other party at
// least noticeMonths calendar months before the expiry (and, for students, not earlier than
// earliestNoticeMonths). renewalYears is the renewal the law gives at the first expiry,
// laterRenewalYears each tacit renewal after it; a renewal of -1 is as long as the first term
// (students, renewed once), 0 none.
struct LeaseSchemeRule {
    LawDate from;
    LeaseScheme scheme;
    int renewalYears;
    int laterRenewalYears;
    int noticeMonths;
    int earliestNoticeMonths;
    std::string_view firstExpiry; // who may stop the first renewal, and how
    std::string_view laterExpiry;
};
inline constexpr auto kLeaseSchemeRules = std::to_array<LeaseSchemeRule>({
    {kTablesStart, LeaseScheme::FreeRent, 4, 4, 6, 0,
     "alla prima scadenza il locatore può negare il rinnovo solo per i motivi dell'art. 3 "
     "L. 431/1998, indicandoli, con preavviso di almeno 6 mesi; senza diniego il contratto si "
     "rinnova per 4 anni",
     "locatore o conduttore possono comunicare la rinuncia al rinnovo o chiedere nuove condizioni "
     "con raccomandata almeno 6 mesi prima; senza comunicazione il contratto si rinnova per 4 anni "
     "alle stesse condizioni"},
    // The tacit renewals of two years each: art. 19-bis DL 34/2019.
    {kTablesStart, LeaseScheme::AgreedRent, 2, 2, 6, 0,
     "alla prima scadenza, senza accordo sul rinnovo, il contratto è prorogato di 2 anni; il "
     "locatore può evitarlo solo per i motivi dell'art. 3 L. 431/1998, con preavviso di almeno 6 "
     "mesi",
     "locatore o conduttore possono comunicare la rinuncia al rinnovo o chiedere nuove condizioni "
     "con raccomandata almeno 6 mesi prima; senza comunicazione il contratto si rinnova per 2 "
     "anni"},
    {kTablesStart, LeaseScheme::Transitory, 0, 0, 0, 0,
     "nessun rinnovo automatico: il locatore conferma con raccomandata, prima della scadenza, la "
     "causa transitoria; altrimenti il contratto diventa di 4 anni più 4 (art. 13 c.3 L. 431/1998)",
     ""},
    {kTablesStart, LeaseScheme::Students, -1, 0, 1, 3,
     "il contratto si rinnova una volta per la stessa durata, salvo disdetta del conduttore da "
     "comunicare non prima di 3 mesi e non dopo 1 mese prima della scadenza; il locatore non può "
     "impedire il rinnovo",
     "alla scadenza del rinnovo il contratto termina"},
    {kTablesStart, LeaseScheme::Commercial, 6, 6, 12, 0,
     "alla prima scadenza il locatore può negare il rinnovo solo per i motivi dell'art. 29 "
     "L. 392/1978, con raccomandata almeno 12 mesi prima; senza disdetta il contratto si rinnova "
     "per 6 anni",
     "disdetta con raccomandata almeno 12 mesi prima; senza disdetta il contratto si rinnova per 6 "
     "anni"},
    {kTablesStart, LeaseScheme::Hotel, 9, 9, 18, 0,
     "alla prima scadenza il locatore può negare il rinnovo solo per i motivi dell'art. 29 "
     "L. 392/1978, con raccomandata almeno 18 mesi prima; senza disdetta il contratto si rinnova "
     "per 9 anni",
     "disdetta con raccomandata almeno 18 mesi prima; senza disdetta il contratto si rinnova per 9 "
     "anni"},
});
const LeaseSchemeRule* LeaseSchemeRuleOn(LeaseScheme scheme, QDate expiry);

// --- National holidays (L. 260/1949 and its amendments) -------------------------------------
// A tax deadline falling on a Saturday, a Sunday or one of these days moves to the next working
// day. Easter Monday moves with Easter and is worked out, not listed. Local patron saints' days
// do not count.
struct NationalHoliday {
    int month;
    int day;
    int fromYear; // 0: before every date the program deals with
    std::string_view name;
};
inline constexpr auto kNationalHolidays = std::to_array<NationalHoliday>({
    {1, 1, 0, "Capodanno"},
    {1, 6, 1986, "Epifania"}, // restored by DPR 792/1985
    {4, 25, 0, "Festa della Liberazione"},
    {5, 1, 0, "Festa del Lavoro"},
    {6, 2, 2001, "Festa della Repubblica"}, // back on 2 June by L. 336/2000
    {8, 15, 0, "Assunzione"},
    {10, 4, 2026, "San Francesco d'Assisi"}, // L. 151/2025, GU n. 236 of 10/10/2025
    {11, 1, 0, "Ognissanti"},
    {12, 8, 0, "Immacolata Concezione"},
    {12, 25, 0, "Natale"},
    {12, 26, 0, "Santo Stefano"},
});

static_assert(RowsInDateOrder(kLegalInterestRates));
static_assert(RowsInDateOrder(kRegistrationRates));
static_assert(RowsInDateOrder(kAgreedRentBases));
static_assert(RowsInDateOrder(kMinimumRegistrationTaxes));
static_assert(RowsInDateOrder(kWholeTermDiscounts));
static_assert(RowsInDateOrder(kPenaltyRegimes));
static_assert(RowsInDateOrder(kLeaseSchemeRules));

} // namespace tavoredo::lease
