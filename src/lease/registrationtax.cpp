#include "lease/registrationtax.h"

#include "lease/exactratio.h"
#include "lease/taxcalendar.h"

using namespace Qt::StringLiterals;

namespace tavoredo::lease {

namespace {

// No lease runs past thirty years (art. 1573 codice civile).
constexpr int kLongestTermYears = 30;

struct Period {
    QDate from;
    QDate to;
};

// What every way of paying the tax needs from the card, checked once.
struct TaxBasis {
    Outcome outcome;
    TaxedLease lease = TaxedLease::Residential;
    bool agreedRent = false;
    QDate firstDeadlineFrom; // the signing or the start, whichever is earlier
    QList<Period> periods;
};

// The last day of the term: the end on the card, or the term the duration gives.
std::optional<QDate> TermEnd(const LeaseFacts& lease, QDate start) {
    if (lease.end.exact())
        return lease.end.date;
    if (lease.firstTermYears > 0)
        return start.addYears(lease.firstTermYears).addDays(-1);
    if (lease.termMonths > 0)
        return start.addMonths(lease.termMonths).addDays(-1);
    return std::nullopt;
}

TaxBasis BasisOf(const LeaseFacts& lease) {
    TaxBasis basis;
    if (lease.flatRateBothWays) {
        basis.outcome = NotComputedOutcome(
            u"cedolare secca indicata sia con Sì sia con No: indicare una sola scelta"_s);
        return basis;
    }
    if (lease.flatRateTax) {
        basis.outcome = NotDueOutcome(u"cedolare secca: imposta non dovuta"_s);
        return basis;
    }

    QStringList missing;
    if (!lease.start.exact())
        missing << MissingDay(lease.start, u"inizio"_s);
    if (!lease.yearlyRent)
        missing << (lease.rentText.isEmpty()
                        ? u"canone annuo"_s
                        : u"canone annuo in cifre (\"%1\" non è un importo)"_s.arg(lease.rentText));
    std::optional<QDate> end;
    if (lease.start.exact()) {
        end = TermEnd(lease, lease.start.date);
        if (!end)
            missing << (lease.end.kind == DateReading::Kind::Empty
                            ? u"data di fine o durata del contratto"_s
                            : MissingDay(lease.end, u"fine"_s));
        else if (*end < lease.start.date)
            missing << u"data di fine successiva a quella di inizio"_s;
    }
    if (lease.use == PropertyUse::Unknown)
        missing << u"tipologia contratto (L1, L2, S1, S2, T1...) o categoria catastale"_s;
    if (!missing.isEmpty()) {
        basis.outcome = MissingDataOutcome(missing);
        return basis;
    }

    if (lease.use == PropertyUse::OtherLand) {
        basis.outcome = NotComputedOutcome(
            u"affitto di terreni non agricoli (tipologia %1): imposta non calcolata"_s.arg(
                lease.typeCode));
        return basis;
    }
    if (lease.use == PropertyUse::Residential && lease.vatContract) {
        basis.outcome = NotComputedOutcome(
            u"locazione abitativa soggetta ad IVA: imposta fissa di 67 euro se il canone è "
            "imponibile IVA, 2 % se ne è esente; non calcolata"_s);
        return basis;
    }
    switch (lease.use) {
    case PropertyUse::Residential:
        basis.lease = TaxedLease::Residential;
        break;
    case PropertyUse::Instrumental:
        basis.lease =
            lease.vatContract ? TaxedLease::InstrumentalVat : TaxedLease::InstrumentalOther;
        break;
    default:
        basis.lease = TaxedLease::RuralLand;
        break;
    }

    // An end written as an anniversary of the start ("dal 1/3/2024 al 1/3/2028") closes the year
    // before it, not a year of one day.
    const QDate start = lease.start.date;
    QDate last = *end;
    // Only the anniversary in the end's own year can be the end (a 29 February start has its
    // anniversaries on the 28th in other years, still in the year added).
    if (const int years = last.year() - start.year();
        years >= 1 && years <= kLongestTermYears + 1 && start.addYears(years) == last)
        last = last.addDays(-1);
    for (int year = 0; year < kLongestTermYears; ++year) {
        const QDate from = start.addYears(year);
        if (from > last)
            break;
        basis.periods.append({from, std::min(start.addYears(year + 1).addDays(-1), last)});
    }
    if (start.addYears(kLongestTermYears) <= last) {
        basis.outcome =
            NotComputedOutcome(u"durata oltre %1 anni (fine locazione %2)"_s.arg(kLongestTermYears)
                                   .arg(DayText(last)));
        return basis;
    }

    basis.agreedRent = lease.agreedRentBase && basis.lease == TaxedLease::Residential;
    if (basis.agreedRent)
        basis.outcome.notes << u"canone concordato (tipologia L2): base imponibile ridotta"_s;
    else if (lease.scheme == LeaseScheme::AgreedRent && basis.lease == TaxedLease::Residential)
        basis.outcome.notes
            << u"contratto 3+2: la base ridotta al 70 % spetta nei comuni ad alta tensione "
               "abitativa; se spetta, indicare L2 in Tipologia contratto"_s;
    basis.outcome.notes << u"imposta calcolata sul canone attuale per ogni annualità: aggiungere "
                           "gli aggiornamenti ISTAT del canone"_s;

    basis.firstDeadlineFrom = start;
    if (lease.signedOn.exact()) {
        basis.firstDeadlineFrom = std::min(start, lease.signedOn.date);
    } else {
        basis.outcome.notes << u"data di stipula mancante: il termine della prima registrazione è "
                               "contato dall'inizio della locazione (30 giorni dalla stipula, se "
                               "anteriore)"_s;
    }
    return basis;
}

// The rent of a period in cents, as a fraction of the yearly rent: whole for a full year of the
// lease, otherwise by whole months (a twelfth each) and the days left over (a 365th each).
ExactRatio PeriodRent(Cents yearlyRent, const Period& period) {
    if (period.to == period.from.addYears(1).addDays(-1))
        return {yearlyRent, 1};
    int months = 0;
    while (months < 12 && period.from.addMonths(months + 1).addDays(-1) <= period.to)
        ++months;
    const qint64 days = period.from.addMonths(months).daysTo(period.to) + 1;
    return ExactRatio{yearlyRent, 1}.times(qint64(months) * 365 + days * 12).over(12 * 365);
}

// rent x rate x base share, in cents.
ExactRatio TaxOf(const ExactRatio& rent, int rateBasisPoints, int basePercent) {
    return rent.times(rateBasisPoints).times(basePercent).over(10000 * 100);
}

} // namespace

RegistrationTaxSchedule RegistrationTax(const LeaseFacts& lease) {
    RegistrationTaxSchedule schedule;
    TaxBasis basis = BasisOf(lease);
    schedule.outcome = basis.outcome;
    schedule.lease = basis.lease;
    if (!schedule.outcome.computed())
        return schedule;

    bool outsideTables = false;
    for (qsizetype i = 0; i < basis.periods.size(); ++i) {
        const Period& period = basis.periods[i];
        const bool first = i == 0;
        TaxPayment payment;
        payment.annuality = static_cast<int>(i) + 1;
        payment.periodFrom = period.from;
        payment.periodTo = period.to;
        payment.dueDate = TaxDeadline((first ? basis.firstDeadlineFrom : period.from).addDays(30));
        // The first year of a renewal on the card (its end past the first term) pays the tax of
        // the extension (proroga), the later years of the renewal as any later year.
        const int termYears = lease.firstTermYears;
        const int renewalYears = lease.renewalYears > 0 ? lease.renewalYears : termYears;
        const bool renewalStart =
            !first && termYears > 0 && i >= termYears && (i - termYears) % renewalYears == 0;
        payment.code = first          ? F24Code::FirstRegistration
                       : renewalStart ? F24Code::Extension
                                      : F24Code::LaterYear;
        payment.referenceYear = first ? basis.firstDeadlineFrom.year() : payment.dueDate.year();
        const ExactRatio rent = PeriodRent(*lease.yearlyRent, period);
        payment.rent = RoundHalfUp(rent);

        const std::optional<int> rate = RegistrationRateOn(basis.lease, period.from);
        const std::optional<int> share =
            basis.agreedRent ? AgreedRentBaseOn(period.from) : std::optional<int>(100);
        const std::optional<Cents> minimum = MinimumRegistrationTaxOn(period.from);
        if (!rate || !share || (first && !minimum)) {
            payment.reason = u"annualità anteriore alle tabelle dell'imposta (%1)"_s.arg(
                DayText(kTablesStart.date()));
            outsideTables = true;
            schedule.payments.append(payment);
            continue;
        }
        payment.rateBasisPoints = *rate;
        payment.basePercent = *share;
        const ExactRatio tax = TaxOf(rent, *rate, *share);
        // The minimum applies before the rounding to the euro, and it is a whole euro itself.
        if (first && tax.below({*minimum, 1})) {
            payment.amount = *minimum;
            payment.minimumApplied = true;
        } else {
            payment.amount = RoundToEuro(tax);
        }
        schedule.payments.append(payment);
    }
    if (outsideTables)
        schedule.outcome.notes << u"annualità anteriori al %1 non calcolate"_s.arg(
            DayText(kTablesStart.date()));
    return schedule;
}

WholeTermTax WholeTermRegistrationTax(const LeaseFacts& lease, QDate paidOn) {
    WholeTermTax whole;
    TaxBasis basis = BasisOf(lease);
    whole.outcome = basis.outcome;
    if (!whole.outcome.computed())
        return whole;

    const QDate start = basis.periods.front().from;
    whole.dueDate = TaxDeadline(basis.firstDeadlineFrom.addDays(30));
    if (!paidOn.isValid())
        paidOn = whole.dueDate;
    whole.annualities = static_cast<int>(basis.periods.size());
    ExactRatio rent{0, 1};
    for (const Period& period : basis.periods)
        rent = rent.plus(PeriodRent(*lease.yearlyRent, period));
    whole.rent = RoundHalfUp(rent);

    const std::optional<int> rate = RegistrationRateOn(basis.lease, start);
    const std::optional<int> share =
        basis.agreedRent ? AgreedRentBaseOn(start) : std::optional<int>(100);
    const std::optional<Cents> minimum = MinimumRegistrationTaxOn(start);
    const std::optional<LegalRateInForce> legal = LegalInterestRateOn(paidOn);
    const std::optional<WholeTermDiscount> discount = WholeTermDiscountOn(paidOn);
    if (!rate || !share || !minimum || !legal || !discount) {
        whole.outcome =
            NotComputedOutcome(u"pagamento anteriore alle tabelle dell'imposta (%1)"_s.arg(
                DayText(kTablesStart.date())));
        return whole;
    }
    if (legal->carriedOver)
        whole.outcome.notes << u"tasso legale del %1 non in tabella: applicato quello in vigore "
                               "dal %2 (%3)"_s.arg(paidOn.year())
                                   .arg(DayText(legal->from.date()), RateText(legal->basisPoints));

    whole.legalRateBasisPoints = legal->basisPoints;
    // Discount in ten-thousandths of a percent: share x legal rate x years.
    const qint64 discountRate = qint64(legal->basisPoints) * 100 * whole.annualities *
                                discount->legalRateShareNumerator /
                                discount->legalRateShareDenominator;
    whole.discountRate = PercentText(discountRate);
    const ExactRatio gross = TaxOf(rent, *rate, *share);
    whole.grossTax = RoundHalfUp(gross);
    const WideInt fullShare = WideInt(1000000) * discount->legalRateShareDenominator;
    const WideInt discountShare =
        WideInt(legal->basisPoints) * 100 * whole.annualities * discount->legalRateShareNumerator;
    const WideInt keptShare = fullShare > discountShare ? fullShare - discountShare : 0;
    whole.discount = RoundHalfUp(gross.times(fullShare - keptShare).over(fullShare));
    const ExactRatio net = gross.times(keptShare).over(fullShare);
    if (net.below({*minimum, 1})) {
        whole.amount = *minimum;
        whole.minimumApplied = true;
    } else {
        whole.amount = RoundToEuro(net);
    }
    return whole;
}

} // namespace tavoredo::lease
