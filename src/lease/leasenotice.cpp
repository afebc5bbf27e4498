#include "lease/leasenotice.h"

#include "lease/lawtables.h"

using namespace Qt::StringLiterals;

namespace tavoredo::lease {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool FixedTerms(LeaseScheme scheme) {
    return scheme == LeaseScheme::FreeRent || scheme == LeaseScheme::AgreedRent ||
           scheme == LeaseScheme::Commercial || scheme == LeaseScheme::Hotel;
}

// The first expiry of a lease whose term is on the card rather than in the law.
std::optional<QDate> FirstExpiry(const LeaseFacts& lease) {
    if (lease.end.exact())
        return lease.end.date;
    if (lease.termMonths > 0)
        return lease.start.date.addMonths(lease.termMonths).addDays(-1);
    return std::nullopt;
}

// The end of a renewal as long as the first term: by whole months when the term is (so that a
// leap day does not move it), otherwise by days.
QDate RenewedOnce(QDate start, QDate firstExpiry) {
    for (int months = 1; months <= 36; ++months)
        if (start.addMonths(months) == firstExpiry.addDays(1))
            return start.addMonths(2 * months).addDays(-1);
    return firstExpiry.addDays(start.daysTo(firstExpiry) + 1);
}

NoticeDeadline Finished(QDate expiry) {
    NoticeDeadline deadline;
    deadline.outcome = NotDueOutcome(u"locazione terminata il %1"_s.arg(DayText(expiry)));
    deadline.expiry = expiry;
    return deadline;
}

void SetNotice(NoticeDeadline& deadline, const LeaseSchemeRule& rule) {
    deadline.noticeMonths = rule.noticeMonths;
    if (rule.noticeMonths > 0)
        deadline.lastNoticeDay = deadline.expiry.addMonths(-rule.noticeMonths);
    if (rule.earliestNoticeMonths > 0)
        deadline.firstNoticeDay = deadline.expiry.addMonths(-rule.earliestNoticeMonths);
}

} // namespace

NoticeDeadline NextNoticeDeadline(const LeaseFacts& lease, QDate day) {
    NoticeDeadline deadline;
    QStringList missing;
    if (!lease.start.exact())
        missing << MissingDay(lease.start, u"inizio"_s);
    if (lease.scheme == LeaseScheme::Unknown)
        missing << u"durata del contratto (4+4, 3+2, 6+6, 9+9, transitorio o studenti)"_s;
    std::optional<QDate> firstExpiry;
    if (lease.start.exact() && !FixedTerms(lease.scheme) && lease.scheme != LeaseScheme::Unknown) {
        firstExpiry = FirstExpiry(lease);
        if (!firstExpiry)
            missing << (lease.end.kind == DateReading::Kind::Empty
                            ? u"data di fine"_s
                            : MissingDay(lease.end, u"fine"_s));
        else if (*firstExpiry < lease.start.date)
            missing << u"data di fine successiva a quella di inizio"_s;
    }
    if (!missing.isEmpty()) {
        deadline.outcome = MissingDataOutcome(missing);
        return deadline;
    }
    const QDate start = lease.start.date;

    if (lease.scheme == LeaseScheme::Transitory) {
        if (*firstExpiry < day)
            return Finished(*firstExpiry);
        deadline.expiry = *firstExpiry;
        deadline.term = 1;
        deadline.lastNoticeDay = firstExpiry->addDays(-1);
    } else if (lease.scheme == LeaseScheme::Students) {
        const QDate second = RenewedOnce(start, *firstExpiry);
        if (second < day)
            return Finished(second);
        deadline.term = *firstExpiry < day ? 2 : 1;
        deadline.expiry = deadline.term == 1 ? *firstExpiry : second;
        if (deadline.term == 1) {
            deadline.renewsWithoutNotice = true;
            deadline.renewedUntil = second;
        }
    } else {
        // Terms of whole years, counted from the start so that 29 February does not drift.
        int years = lease.firstTermYears;
        deadline.term = 1;
        const LeaseSchemeRule* rule = LeaseSchemeRuleOn(lease.scheme, day);
        if (!rule) {
            deadline.outcome = NotComputedOutcome(u"regole di rinnovo non in tabella"_s);
            return deadline;
        }
        while (start.addYears(years).addDays(-1) < day) {
            years += deadline.term == 1 ? rule->renewalYears : rule->laterRenewalYears;
            ++deadline.term;
        }
        deadline.expiry = start.addYears(years).addDays(-1);
        deadline.renewsWithoutNotice = true;
        const int next = deadline.term == 1 ? rule->renewalYears : rule->laterRenewalYears;
        deadline.renewedUntil = start.addYears(years + next).addDays(-1);
    }

    const LeaseSchemeRule* rule = LeaseSchemeRuleOn(lease.scheme, deadline.expiry);
    if (!rule) {
        deadline.outcome = NotComputedOutcome(u"regole di rinnovo non in tabella"_s);
        return deadline;
    }
    deadline.rule = Text(deadline.term == 1 ? rule->firstExpiry : rule->laterExpiry);
    if (lease.scheme != LeaseScheme::Transitory && deadline.renewsWithoutNotice)
        SetNotice(deadline, *rule);
    if (deadline.lastNoticeDay)
        deadline.outcome.notes
            << u"conta il giorno in cui la comunicazione arriva all'altra parte"_s;
    return deadline;
}

} // namespace tavoredo::lease
