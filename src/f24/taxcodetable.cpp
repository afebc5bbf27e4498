#include "f24/taxcodetable.h"

#include "f24/f24card.h"

#include <QLineEdit>

namespace tavoredo {

using namespace Qt::StringLiterals;

QStringList TaxCodeRows() {
    return {
        u"1500  -  Imposta di Registro per prima registrazione"_s,
        u"1501  -  Imposta di Registro per annualità successive"_s,
        u"1502  -  Imposta di Registro per cessioni del contratto"_s,
        u"1503  -  Imposta di Registro per risoluzioni del contratto"_s,
        u"1504  -  Imposta di Registro per proroghe del contratto"_s,
        u"1505  -  Imposta di Bollo"_s,
        u"1506  -  Tributi speciali e compensi"_s,
        u"1507  -  Sanzioni da ravvedimento per tardiva prima registrazione"_s,
        u"1508  -  Interessi da ravvedimento per tardiva prima registrazione"_s,
        u"1509  -  Sanzioni da ravvedimento per tardivo versamento di annualità e adempimenti "
        u"successivi"_s,
        u"1510  -  Interessi da ravvedimento per tardivo versamento di annualità e adempimenti "
        u"successivi"_s,
        u"A135  -  Imposta di Registro - Avviso di Liquidazione dell'Imposta-Irrogazione delle "
        u"Sanzioni"_s,
        u"A136  -  Imposta di Bollo - Avviso di Liquidazione dell'Imposta-Irrogazione delle "
        u"Sanzioni"_s,
        u"A137  -  Sanzioni - Avviso di Liquidazione dell'Imposta-Irrogazione delle Sanzioni"_s,
        u"A138  -  Interessi - Avviso di Liquidazione dell'Imposta-Irrogazione delle Sanzioni"_s,
    };
}

TaxCodeTable::TaxCodeTable(F24Card* card)
    : CodeTableWindow({u"TfrmCodici_Tributo"_s, QLatin1StringView(kTitle), u"codici_tributo.svg"_s,
                       QLatin1StringView(kTitle), TaxCodeRows(), 15, true, true,
                       [card](const QString& tag, const QString& row) {
                           QLineEdit* target = nullptr;
                           if (tag == u"f24_codice01")
                               target = card->box(u"txtCodice01");
                           else if (tag == u"f24_codice02")
                               target = card->box(u"txtCodice02");
                           if (target)
                               target->setText(row.left(4));
                       }},
                      card) {}

} // namespace tavoredo
