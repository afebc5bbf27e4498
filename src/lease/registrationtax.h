#pragma once

#include "lease/lawtables.h"
#include "lease/leasefacts.h"

#include <QList>

#include <optional>

namespace tavoredo::lease {

// One yearly payment of a lease's registration tax.
struct TaxPayment {
    int annuality = 0; // 1 for the first year of the lease
    QDate periodFrom;  // the year of the lease it pays for
    QDate periodTo;
    // The last day to pay: 30 days from the start of the year (for the first, from the signing
    // when that is earlier), moved past Saturdays, Sundays and national holidays.
    QDate dueDate;
    // 1500 for the first year, 1504 for the first year of a renewal the card's dates reach past
    // the first term (the extension, "proroga"), 1501 for the others.
    F24Code code = F24Code::LaterYear;
    // "Anno di riferimento" of the F24 line: for the first registration the year of signing (or of
    // the start when earlier), for later years the year the payment falls due.
    int referenceYear = 0;
    Cents rent = 0; // the rent of the period, to the cent, before any agreed-rent share
    int rateBasisPoints = 0;
    int basePercent = 100;       // 70 for an agreed-rent lease
    std::optional<Cents> amount; // whole euro; nothing when the tables do not reach the period
    bool minimumApplied = false;
    QString reason; // why there is no amount
};

// The registration tax of a lease paid year by year, one row a year of its term: from the start
// to the end on the card, or to the end of the first term the duration gives ("4+4": 4 years).
// Not due under the cedolare secca; not computed for a dwelling let under VAT (a fixed tax when
// the rent bears VAT, the percentage when it is exempt: the card does not say which) nor for land
// other than farm land; missing data when the card lacks the start day, the rent, the end or
// what the property is. Each year's rent is the card's present rent: increases for the cost of
// living (ISTAT) are not on the card and are said in a note.
struct RegistrationTaxSchedule {
    Outcome outcome;
    TaxedLease lease = TaxedLease::Residential;
    QList<TaxPayment> payments;
};
RegistrationTaxSchedule RegistrationTax(const LeaseFacts& lease);

// The whole term paid at once, at the first registration: the percentage of the whole term's
// rent less half the legal rate in force on the day of payment for each year, rounded to the
// euro, and never below the minimum.
struct WholeTermTax {
    Outcome outcome;
    int annualities = 0;
    Cents rent = 0;     // the rent of the whole term, to the cent
    Cents grossTax = 0; // before the discount, to the cent
    int legalRateBasisPoints = 0;
    QString discountRate; // "3,2 %"
    Cents discount = 0;   // to the cent
    Cents amount = 0;     // whole euro
    bool minimumApplied = false;
    QDate dueDate; // the first registration's deadline
    F24Code code = F24Code::FirstRegistration;
};
// A paidOn that is not a valid date stands for the first registration's deadline.
WholeTermTax WholeTermRegistrationTax(const LeaseFacts& lease, QDate paidOn);

} // namespace tavoredo::lease
