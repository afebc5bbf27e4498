#pragma once

#include <QString>

namespace tavoredo {

// Messages of the codice fiscale check window.
inline const QString kCodiceFiscaleLengthWarning = QStringLiteral(
    "Attenzione: il codice fiscale deve essere composto da 16 caratteri alfanumerici.");
inline const QString kCodiceFiscaleValidMessage =
    QStringLiteral("Il codice fiscale digitato è VALIDO.");
inline const QString kCodiceFiscaleInvalidMessage =
    QStringLiteral("Attenzione: il codice fiscale digitato è ERRATO.");

// Message of the partita IVA check window for a number of the wrong length.
inline const QString kPartitaIvaLengthWarning =
    QStringLiteral("Attenzione: la partita IVA deve essere composta da 11 caratteri numerici.");

// Whether the 16-character codice fiscale carries the right check character (its last one).
// False for any other length, for a lower-case letter and for a character outside "0".."Z"
// among the first fifteen; the seven characters between "9" and "A" count as 0, as in the
// published tables. Substitution letters of homonyms need nothing special.
bool CheckCF(const QString& code);

// Whether the text is 11 digits "0".."9" whose last one is the Luhn check digit of the others.
bool CheckPIVA(const QString& number);

// The name of the VAT office with the three-digit code ("096" -> "Monza (Milano 2)"); empty for
// a code not in the table.
QString PartitaIvaOffice(const QString& officeCode);

// The result message of the partita IVA check: for a valid number it names the office whose
// code is characters 8 to 10 of the number (an unknown office leaves the name empty).
QString PartitaIvaResultMessage(const QString& number, bool valid);

} // namespace tavoredo
