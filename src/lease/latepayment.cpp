#include "lease/latepayment.h"

#include "lease/exactratio.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tavoredo::lease {

namespace {

const PenaltyReduction* ReductionFor(const PenaltyRegime& regime, int daysLate, QDate dueDate,
                                     QDate paidOn) {
    for (const PenaltyReduction& reduction : regime.reductions) {
        if (reduction.divisor == 0)
            continue;
        switch (reduction.limit) {
        case ReductionLimit::Days:
            if (daysLate <= reduction.within)
                return &reduction;
            break;
        case ReductionLimit::Years:
            if (paidOn <= dueDate.addYears(reduction.within))
                return &reduction;
            break;
        case ReductionLimit::Anytime:
            return &reduction;
        }
    }
    return nullptr;
}

// The day before the next legal rate after the one in force from `from`, if any.
std::optional<QDate> LastDayOfRate(LawDate from) {
    for (const LegalInterestRate& row : kLegalInterestRates)
        if (from < row.from)
            return row.from.date().addDays(-1);
    return std::nullopt;
}

LatePayment Correct(Cents tax, QDate dueDate, QDate paidOn, LateDuty duty, int referenceYear,
                    InterestDays interestDays) {
    LatePayment late;
    late.tax = tax;
    QStringList missing;
    if (!dueDate.isValid())
        missing << u"data di scadenza"_s;
    if (!paidOn.isValid())
        missing << u"data del versamento"_s;
    if (!missing.isEmpty()) {
        late.outcome = MissingDataOutcome(missing);
        return late;
    }
    if (tax <= 0) {
        late.outcome = NotDueOutcome(u"nessuna imposta da versare"_s);
        return late;
    }
    late.daysLate = static_cast<int>(dueDate.daysTo(paidOn));
    if (late.daysLate <= 0) {
        late.outcome = NotDueOutcome(u"versamento nei termini: nessuna sanzione né interessi"_s);
        return late;
    }

    // Interest, stretch by stretch: a calendar year, cut again where the legal rate changes.
    constexpr WideInt kCommonYear = 365 * 366;
    ExactRatio interest{0, WideInt(10000) * kCommonYear};
    for (QDate from = dueDate.addDays(1); from <= paidOn;) {
        const std::optional<LegalRateInForce> rate = LegalInterestRateOn(from);
        if (!rate) {
            late.outcome = NotComputedOutcome(
                u"interessi su giorni anteriori alla tabella del tasso legale (%1)"_s.arg(
                    DayText(kLegalInterestRates.front().from.date())));
            return late;
        }
        QDate to = std::min(paidOn, QDate(from.year(), 12, 31));
        if (const std::optional<QDate> rateEnds = LastDayOfRate(rate->from))
            to = std::min(to, *rateEnds);
        InterestStretch stretch;
        stretch.from = from;
        stretch.to = to;
        stretch.days = static_cast<int>(from.daysTo(to)) + 1;
        stretch.basisPoints = rate->basisPoints;
        stretch.yearDays = interestDays == InterestDays::Always365 ? 365 : from.daysInYear();
        late.interestStretches.append(stretch);
        interest.num +=
            WideInt(tax) * stretch.basisPoints * stretch.days * (kCommonYear / stretch.yearDays);
        if (rate->carriedOver)
            late.outcome.notes << u"tasso legale del %1 non in tabella: applicato quello in "
                                  "vigore dal %2 (%3)"_s.arg(from.year())
                                      .arg(DayText(rate->from.date()), RateText(rate->basisPoints));
        from = to.addDays(1);
    }
    late.interest = RoundHalfUp(interest);

    const bool first = duty == LateDuty::FirstRegistration;
    late.lines.append(
        {first ? F24Code::FirstRegistration : F24Code::LaterYear, referenceYear, tax});
    if (first) {
        late.outcome = NotComputedOutcome(
            u"versamento tardivo della prima registrazione: la sanzione per tardiva registrazione "
            "(art. 69 DPR 131/1986) non è calcolata"_s);
        late.lines.append({F24Code::FirstRegistrationInterest, referenceYear, late.interest});
        late.total = tax + late.interest;
        return late;
    }

    const PenaltyRegime* regime = PenaltyRegimeOn(dueDate);
    if (!regime) {
        late.outcome =
            NotComputedOutcome(u"scadenza anteriore al %1: sanzioni non in tabella"_s.arg(
                DayText(kPenaltyRegimes.front().from.date())));
        return late;
    }
    const bool halved = late.daysLate <= regime->halvedWithinDays;
    const bool perDay = late.daysLate <= regime->perDayWithinDays;
    const PenaltyReduction* reduction = ReductionFor(*regime, late.daysLate, dueDate, paidOn);
    ExactRatio penalty{WideInt(tax) * regime->basisPoints, 10000};
    if (halved)
        penalty = penalty.over(2);
    if (perDay)
        penalty = penalty.times(late.daysLate).over(regime->perDayDivisor);
    penalty = penalty.over(reduction->divisor);
    late.penalty = RoundHalfUp(penalty);
    late.penaltyRule = PercentText(qint64(regime->basisPoints) * (halved ? 50 : 100));
    if (perDay)
        late.penaltyRule += u" × %1/%2"_s.arg(late.daysLate).arg(regime->perDayDivisor);
    late.penaltyRule +=
        u", ridotta a 1/%1 (%2)"_s.arg(reduction->divisor)
            .arg(QString::fromUtf8(reduction->label.data(),
                                   static_cast<qsizetype>(reduction->label.size())));

    late.lines.append({F24Code::LaterYearPenalty, referenceYear, *late.penalty});
    late.lines.append({F24Code::LaterYearInterest, referenceYear, late.interest});
    late.total = tax + *late.penalty + late.interest;
    return late;
}

} // namespace

LatePayment LatePaymentCorrection(Cents tax, QDate dueDate, QDate paidOn, LateDuty duty,
                                  InterestDays interestDays) {
    return Correct(tax, dueDate, paidOn, duty, dueDate.isValid() ? dueDate.year() : 0,
                   interestDays);
}

LatePayment LatePaymentCorrection(const TaxPayment& payment, QDate paidOn,
                                  InterestDays interestDays) {
    if (!payment.amount) {
        LatePayment late;
        late.outcome = NotComputedOutcome(payment.reason);
        return late;
    }
    return Correct(*payment.amount, payment.dueDate, paidOn,
                   payment.code == F24Code::FirstRegistration ? LateDuty::FirstRegistration
                                                              : LateDuty::LaterYear,
                   payment.referenceYear, interestDays);
}

} // namespace tavoredo::lease
