#pragma once

#include "lease/lawtables.h"
#include "lease/registrationtax.h"

#include <QList>

#include <optional>

namespace tavoredo::lease {

enum class LateDuty {
    FirstRegistration, // the tax of the first registration (codes 1500, 1507, 1508)
    LaterYear,         // a later year's tax (codes 1501, 1509, 1510)
};

// How a year's days of interest are divided. The usual practice is 365 days even in leap years;
// no rule fixes it, so it can be chosen.
enum class InterestDays { Always365, ActualYear };

// Days of interest at one legal rate, within one calendar year.
struct InterestStretch {
    QDate from;
    QDate to;
    int days = 0;
    int basisPoints = 0;
    int yearDays = 365;
};

// One line of the F24 ELIDE form.
struct F24Line {
    F24Code code;
    int referenceYear = 0;
    Cents amount = 0;
};

// The spontaneous correction (ravvedimento operoso) of a tax paid after its deadline: the tax, the
// reduced penalty and the interest, each rounded to the cent and each a line of the form, to be
// paid together.
//
// The penalty follows the regime in force on the deadline (the violation's day): the late-payment
// penalty, halved within 90 days and cut to 1/15 a day within 15 days, then reduced by the share
// the delay earns (1/10 within 30 days, 1/9 within 90, 1/8 within a year, then 1/7; 1/7 within two
// years and 1/6 beyond for deadlines before 1 September 2024); "within a year" is measured by date.
// The interest runs from the day after the deadline to the payment day, both included, at each
// calendar year's legal rate on the tax alone, and is rounded once after adding the years.
//
// A first registration paid late is a late registration, whose penalty (art. 69 DPR 131/1986, on
// the first year's tax) is not worked out here: the result is then NotComputed with the reason,
// and still carries the tax and the interest lines.
struct LatePayment {
    Outcome outcome;
    int daysLate = 0;
    Cents tax = 0;
    std::optional<Cents> penalty;
    QString penaltyRule; // "12,5 % x 10/15, ridotta a 1/10 (entro 30 giorni)"
    Cents interest = 0;
    QList<InterestStretch> interestStretches;
    QList<F24Line> lines; // tax, penalty, interest, in the order they go on the form
    Cents total = 0;
};

// dueDate is the deadline as it really fell (after moving past holidays); the payment day is
// taken as it is.
LatePayment LatePaymentCorrection(Cents tax, QDate dueDate, QDate paidOn, LateDuty duty,
                                  InterestDays interestDays = InterestDays::Always365);
// The same for a row of the yearly schedule.
LatePayment LatePaymentCorrection(const TaxPayment& payment, QDate paidOn,
                                  InterestDays interestDays = InterestDays::Always365);

} // namespace tavoredo::lease
