#pragma once

#include "common/istatindex.h"
#include "lease/leasefacts.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tavoredo::lease {

// What the ISTAT update of a lease's rent starts from, proposed from the property card: the two
// months compared, the share of the variation the law allows for the kind of lease, and whether
// the update is suspended. Every proposal can be changed by the user.
struct IstatProposal {
    istat::Month from;          // the same month a year before `to`
    istat::Month to;            // the month before the anniversary
    QDate appliesFrom;          // the anniversary; null without a start date
    bool fromStartDate = false; // false: the months are the latest of the table
    int sharePercent = 100;     // 100 or 75
    QString shareReason;        // why that share, for the window and the letter
    bool suspended = false;     // flat-rate tax (cedolare secca) chosen
    std::optional<Cents> rent;
};

// The anniversary used is the latest on or before `reference` (the first one when the lease
// is not a year old); without a readable start date the months are the latest month of the
// table and the same month a year earlier. Share: 75 % for agreed-rent, transitory and student
// leases and for every lease of a property not for dwelling (art. 32 L. 392/1978 and the
// agreed-rent standard contracts), 100 % otherwise; under the flat-rate tax the update is
// suspended (art. 3 c. 11 D.Lgs. 23/2011).
IstatProposal ProposeIstatUpdate(const LeaseFacts& facts, const QDate& reference,
                                 std::optional<istat::Month> latestInTable);

// The calculator's request for a property card: the proposal, the instalment as the rent (the
// yearly rent when the card has no instalment), and landlord, tenant and property by name.
istat::UpdateRequest IstatRequestFor(const PropertyRecord& card, const QDate& reference,
                                     std::optional<istat::Month> latestInTable);

} // namespace tavoredo::lease
