#pragma once

#include <QDate>
#include <QString>

#include <span>

namespace tavoredo {

// The stamp duty on a rent receipt: a receipt releasing a sum of money pays a fixed duty per copy
// when the sum is above a threshold, unless it concerns a transaction subject to VAT (VAT and
// stamp duty exclude each other). A flat-rate (cedolare secca) lease changes nothing here: that
// option replaces the stamp duty on the lease contract, not on its receipts.

// One period of the law, in cents: from `from` on, a receipt above `thresholdCents` pays
// `dutyCents` per copy.
struct StampDutyRate {
    QDate from;
    qint64 thresholdCents = 0;
    qint64 dutyCents = 0;
};

// The rates in force over time, oldest first.
std::span<const StampDutyRate> StampDutyRates();
// The rate in force on date (the oldest one for a date before every row or an invalid date).
const StampDutyRate& StampDutyRateOn(const QDate& date);

// What the card proposes for its stamp-duty text, and the hint that says why.
struct StampDutyProposal {
    bool due = false;
    QString text;
    QString hint;
};

// The proposal for a receipt of totalCents issued on date, under a lease subject to VAT or not.
// Above the threshold and without VAT: the first text of the card's list, the duty due. At or
// below the threshold: a text saying no duty is due. Under VAT: a text citing the exemption for
// receipts of transactions subject to VAT. Never the list's second text (the exemption of
// non-profit and sports bodies), which only those bodies may choose.
StampDutyProposal ProposeStampDuty(qint64 totalCents, bool subjectToVat, const QDate& date);

} // namespace tavoredo
