#include "receipts/stampduty.h"

#include <QLocale>

#include <array>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {

// The duty on receipts and quittances (art. 13, n. 1, of the first part of the tariff annexed
// to DPR 26 October 1972, n. 642), not due for sums up to 77,47 euro (the former 150.000 lire):
// 1,81 euro from 1 June 2005 (DM 24 May 2005), 2,00 euro from 26 June 2013 (art. 7-bis, c. 3,
// DL 26 April 2013, n. 43, converted by L. 24 June 2013, n. 71).
constexpr qint64 kThresholdCents = 7747;
const std::array<StampDutyRate, 2> kRates = {{
    {QDate(2005, 6, 1), kThresholdCents, 181},
    {QDate(2013, 6, 26), kThresholdCents, 200},
}};

// The first text of the card's list (receiptcardfields.h keeps the same words).
const QString kDueText = u"Documento soggetto a imposta di bollo in base alle normative vigenti."_s;
const QString kNotDueText =
    u"Documento non soggetto a imposta di bollo: importo non superiore a %1 euro."_s;
const QString kVatText = u"Operazione soggetta a IVA: esente da imposta di bollo ai sensi "
                         u"dell'art. 6 della Tabella B del DPR 26/10/1972, n. 642."_s;

QString euros(qint64 cents) {
    return QLocale(QLocale::Italian, QLocale::Italy).toString(double(cents) / 100.0, 'f', 2);
}

} // namespace

std::span<const StampDutyRate> StampDutyRates() {
    return kRates;
}

const StampDutyRate& StampDutyRateOn(const QDate& date) {
    const StampDutyRate* found = &kRates.front();
    for (const StampDutyRate& rate : kRates) {
        if (date.isValid() && date >= rate.from)
            found = &rate;
    }
    return *found;
}

StampDutyProposal ProposeStampDuty(qint64 totalCents, bool subjectToVat, const QDate& date) {
    const StampDutyRate& rate = StampDutyRateOn(date);
    if (subjectToVat) {
        return {false, kVatText,
                u"Contratto soggetto ad IVA: la ricevuta è esente dall'imposta di bollo."_s};
    }
    if (totalCents > rate.thresholdCents) {
        return {true, kDueText,
                u"Importo superiore a %1 euro: imposta di bollo di %2 euro dovuta, con la marca "
                u"da bollo sull'originale o in modo virtuale se autorizzati."_s.arg(
                    euros(rate.thresholdCents), euros(rate.dutyCents))};
    }
    return {false, kNotDueText.arg(euros(rate.thresholdCents)),
            u"Importo non superiore a %1 euro: l'imposta di bollo non è dovuta."_s.arg(
                euros(rate.thresholdCents))};
}

} // namespace tavoredo
