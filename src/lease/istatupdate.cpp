#include "lease/istatupdate.h"

#include "common/clock.h"
#include "common/helpers.h"
#include "storage/propertyrecord.h"

namespace tavoredo::lease {

using namespace Qt::StringLiterals;

IstatProposal ProposeIstatUpdate(const LeaseFacts& facts, const QDate& reference,
                                 std::optional<istat::Month> latestInTable) {
    IstatProposal p;
    if (facts.start.kind == DateReading::Kind::Day && reference.isValid()) {
        const QDate start = facts.start.date;
        int years = reference.year() - start.year();
        QDate anniversary = start.addYears(years);
        if (anniversary > reference)
            anniversary = start.addYears(--years);
        if (years < 1)
            anniversary = start.addYears(1);
        p.appliesFrom = anniversary;
        p.to = istat::Month{anniversary.year(), anniversary.month()}.plusMonths(-1);
        p.fromStartDate = true;
    } else {
        const QDate today = reference.isValid() ? reference : Clock::today();
        p.to = latestInTable.value_or(istat::Month{today.year(), today.month()}.plusMonths(-1));
    }
    p.from = p.to.plusMonths(-12);

    const bool notDwelling =
        facts.scheme == LeaseScheme::Commercial || facts.scheme == LeaseScheme::Hotel ||
        facts.use == PropertyUse::Instrumental || facts.typeCode.startsWith(u'S');
    const bool agreed = facts.scheme == LeaseScheme::AgreedRent ||
                        facts.scheme == LeaseScheme::Transitory ||
                        facts.scheme == LeaseScheme::Students || facts.agreedRentBase;
    if (notDwelling) {
        p.sharePercent = 75;
        p.shareReason = u"locazione a uso diverso dall'abitativo: al massimo il 75 % della "
                        u"variazione (art. 32 L. 392/1978)"_s;
    } else if (agreed) {
        p.sharePercent = 75;
        p.shareReason = u"locazione a canone concordato: il 75 % della variazione, come nei "
                        u"contratti tipo degli accordi territoriali"_s;
    } else {
        p.sharePercent = 100;
        p.shareReason = u"locazione a canone libero: la variazione per intero, se il contratto "
                        u"non dice altrimenti"_s;
    }
    p.suspended = facts.flatRateTax;
    p.rent = facts.yearlyRent;
    return p;
}

namespace {
QString Joined(const PropertyRecord& card, PropertyField a, PropertyField b) {
    return JoinedWords(card.text(a.index()), card.text(b.index()));
}
} // namespace

istat::UpdateRequest IstatRequestFor(const PropertyRecord& card, const QDate& reference,
                                     std::optional<istat::Month> latestInTable) {
    const LeaseFacts facts = ReadLease(card);
    const IstatProposal p = ProposeIstatUpdate(facts, reference, latestInTable);
    istat::UpdateRequest r;
    r.from = p.from;
    r.to = p.to;
    r.appliesFrom = p.appliesFrom;
    r.sharePercent = p.sharePercent;
    r.shareReason = p.shareReason;
    r.suspended = p.suspended;
    const std::optional<Cents> instalment =
        ReadAmount(card.text(PropertyField("txtImpRata").index()),
                   card.text(PropertyField("txtCentRata").index()));
    if (instalment) {
        r.rentCents = *instalment;
        r.rentLabel = u"Importo della rata"_s;
    } else {
        r.rentCents = p.rent;
        r.rentLabel = u"Canone annuo"_s;
    }
    r.landlord = Joined(card, PropertyField("txtCognomeLoc01"), PropertyField("txtNomeLoc01"));
    r.tenant = Joined(card, PropertyField("txtCognomeCon01"), PropertyField("txtNomeCon01"));
    r.property = card.text(PropertyField("txtImmobile").index()).trimmed();
    return r;
}

} // namespace tavoredo::lease
