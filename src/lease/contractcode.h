#pragma once

#include "lease/leasefacts.h"

namespace tavoredo::lease {

// What is wrong with a contract identification code, in Italian; empty when it is fine, and
// for an empty box (a lease not yet registered). The code is 17 upper-case letters and digits, as
// the registration receipt gives it: no published rule breaks it down or gives it a check
// character, so only its length and characters are checked. The older 16-character form is the
// office (3 characters), the last two digits of the year of registration (2), the series (2), the
// number (6) and the sub-number (3), whose figures are checked to be digits.
// The card shows the message as a warning the user may pass over.
QString ContractCodeProblem(const QString& code);

struct ContractCode {
    Outcome outcome;
    QString code;
};

// The 16-character form made of the card's registration details: the series padded with "0" to
// two characters, the number with zeros to six, the sub-number "000" when there is none.
ContractCode ContractCodeFromParts(const QString& office, const QString& year,
                                   const QString& series, const QString& number,
                                   const QString& subNumber);

// The code for the F24 line of a later year: the card's own code when it is fine, otherwise the
// 16-character form of its registration details.
ContractCode ContractCodeForF24(const LeaseFacts& lease);

} // namespace tavoredo::lease
