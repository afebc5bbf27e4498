#pragma once

#include "lease/leasefacts.h"

#include <optional>

namespace tavoredo::lease {

// The next end of a lease on or after a given day, following its renewals, and the days within
// which notice must reach the other party to stop the renewal (or, for a transitory lease, to
// confirm its reason). The expiry is the last day of a term: a lease from 1/3/2024 for four years
// expires on 28/2/2028. "At least N months before" is the expiry moved back N calendar months.
struct NoticeDeadline {
    Outcome outcome;
    QDate expiry;
    int term = 0; // 1 for the first term, 2 for the first renewal, ...
    bool renewsWithoutNotice = false;
    std::optional<QDate> renewedUntil;   // the next expiry, when it renews
    std::optional<QDate> firstNoticeDay; // not earlier than this (students)
    std::optional<QDate> lastNoticeDay;  // the notice must arrive by this day
    int noticeMonths = 0;
    QString rule; // who may give notice, for what, and how
};

// Needs the start day and the kind of lease ("Durata contratto"); for a transitory or students'
// lease the end day (or a term in months). A lease already over on that day is NotDue.
NoticeDeadline NextNoticeDeadline(const LeaseFacts& lease, QDate onOrAfter);

} // namespace tavoredo::lease
