#include "lease/lawtables.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tavoredo::lease {

namespace {

// The last row in force on the day among those the filter keeps, or nothing.
template <typename Rows, typename Keep>
auto RowInForce(const Rows& rows, QDate day, Keep keep) -> decltype(&rows[0]) {
    const LawDate when = LawDate::of(day);
    decltype(&rows[0]) found = nullptr;
    for (const auto& row : rows)
        if (keep(row) && row.from <= when)
            found = &row;
    return found;
}

template <typename Rows> auto RowInForce(const Rows& rows, QDate day) {
    return RowInForce(rows, day, [](const auto&) { return true; });
}

} // namespace

std::optional<LegalRateInForce> LegalInterestRateOn(QDate day) {
    const auto* row = RowInForce(kLegalInterestRates, day);
    if (!row)
        return std::nullopt;
    return LegalRateInForce{row->basisPoints, row->from,
                            day.year() > kLegalInterestRates.back().from.year};
}

std::optional<int> RegistrationRateOn(TaxedLease lease, QDate day) {
    const auto* row =
        RowInForce(kRegistrationRates, day, [lease](const auto& r) { return r.lease == lease; });
    return row ? std::optional<int>(row->basisPoints) : std::nullopt;
}

std::optional<int> AgreedRentBaseOn(QDate day) {
    const auto* row = RowInForce(kAgreedRentBases, day);
    return row ? std::optional<int>(row->percent) : std::nullopt;
}

std::optional<Cents> MinimumRegistrationTaxOn(QDate day) {
    const auto* row = RowInForce(kMinimumRegistrationTaxes, day);
    return row ? std::optional<Cents>(row->amount) : std::nullopt;
}

std::optional<WholeTermDiscount> WholeTermDiscountOn(QDate day) {
    const auto* row = RowInForce(kWholeTermDiscounts, day);
    return row ? std::optional<WholeTermDiscount>(*row) : std::nullopt;
}

const PenaltyRegime* PenaltyRegimeOn(QDate violation) {
    return RowInForce(kPenaltyRegimes, violation);
}

const LeaseSchemeRule* LeaseSchemeRuleOn(LeaseScheme scheme, QDate expiry) {
    return RowInForce(kLeaseSchemeRules, expiry,
                      [scheme](const LeaseSchemeRule& r) { return r.scheme == scheme; });
}

QString F24CodeText(F24Code code) {
    return QString::number(static_cast<int>(code));
}

QString F24CodeDescription(F24Code code) {
    const auto* row = std::find_if(kF24LeaseCodes.begin(), kF24LeaseCodes.end(),
                                   [code](const F24LeaseCode& c) { return c.code == code; });
    if (row == kF24LeaseCodes.end())
        return {};
    return QString::fromUtf8(kF24LeaseCodePrefix.data(),
                             static_cast<qsizetype>(kF24LeaseCodePrefix.size())) +
           QString::fromUtf8(row->description.data(),
                             static_cast<qsizetype>(row->description.size()));
}

} // namespace tavoredo::lease
