#pragma once

#include "platform/codetablewindow.h"

#include <QStringList>

namespace tavoredo {

class F24Card;

// The tax codes of the F24 ELIDE form for leases: code, two blanks, a hyphen, two blanks and
// the description. The code is always the first four characters.
QStringList TaxCodeRows();

// The table of tax codes, opened from one of the card's two tax-code buttons. A double click
// writes the row's code into the tax-code box named by the caller tag ("f24_codice01" or
// "f24_codice02").
class TaxCodeTable : public CodeTableWindow {
    Q_OBJECT
public:
    static constexpr const char* kTitle =
        "Tabella Codici Tributo per versamenti con Modello F24 ELIDE";

    explicit TaxCodeTable(F24Card* card);
};

} // namespace tavoredo
