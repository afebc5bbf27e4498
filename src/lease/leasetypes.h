#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <compare>

namespace tavoredo::lease {

// Money in whole cents. No amount passes through floating point: rates are whole basis points
// (hundredths of a percent) and each figure is rounded once, where the law rounds it.
using Cents = qint64;

// "100,88", "-3,07": the program's amount text (comma, two decimals, no thousands separator).
QString CentsText(Cents amount);
// "2 %", "0,05 %", "12,5 %": a rate given in basis points, written as the law writes it.
QString RateText(int basisPoints);
// The same for a rate in ten-thousandths of a percent ("3,2 %" for 32000), for the products of
// rates (a discount of half the legal rate for each year).
QString PercentText(qint64 tenThousandths);
// "01/03/2024".
QString DayText(QDate day);

// A day in a table of the law, written as the law writes it (QDate cannot be constexpr).
struct LawDate {
    int year = 0;
    int month = 1;
    int day = 1;

    constexpr auto operator<=>(const LawDate&) const = default;
    QDate date() const { return QDate(year, month, day); }
    static LawDate of(QDate day) { return {day.year(), day.month(), day.day()}; }
};

// What became of a duty worked out from a card.
enum class Status {
    Computed,    // the figures are there (notes may qualify them)
    NotDue,      // nothing is owed; the reason says why
    NotComputed, // a rule applies that the program does not work out; the reason names it
    MissingData, // the card lacks what the duty needs; missing names each item
};

// The verdict every rule returns beside its figures: never an exception, whatever the card holds.
// All texts are Italian, for the user.
struct Outcome {
    Status status = Status::Computed;
    QString reason;      // why it is not computed, or why nothing is due
    QStringList missing; // what the card lacks ("giorno di inizio", "canone annuo")
    QStringList notes;   // assumptions behind a computed figure, made plain

    bool computed() const { return status == Status::Computed; }
};

// Reason "dati mancanti: a, b".
Outcome MissingDataOutcome(QStringList missing);
Outcome NotComputedOutcome(QString reason);
Outcome NotDueOutcome(QString reason);

} // namespace tavoredo::lease
