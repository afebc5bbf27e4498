#include "receipts/expenseitems.h"

#include "receipts/receiptcard.h"
#include "storage/windows1252.h"

#include <QLineEdit>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
const QString kTagPrefix = u"ric_art_"_s;
} // namespace

QStringList ExpenseItems() {
    return {
        u"Acquisto materiale per pulizie"_s,
        u"Adeguamento canone a indice ISTAT"_s,
        u"Compenso all'amministratore di condominio (50%)"_s,
        u"Consumo di acqua per le parti comuni"_s,
        u"Consumo di energia elettrica per le parti comuni"_s,
        u"Derattizzazione e disinfestazione dei locali comuni"_s,
        u"Imposta di registro (50%)"_s,
        u"Manutenzione ordinaria aree verdi"_s,
        u"Manutenzione ordinaria ascensore"_s,
        u"Manutenzione ordinaria citofoni"_s,
        u"Manutenzione ordinaria impianti di allarme"_s,
        u"Manutenzione ordinaria impianti di riscaldamento"_s,
        u"Manutenzione ordinaria impianti di suoneria"_s,
        u"Manutenzione ordinaria impianto di illuminazione"_s,
        u"Manutenzione ordinaria infissi e serrande"_s,
        u"Manutenzione ordinaria macchinari per pulizia"_s,
        u"Marca da bollo"_s,
        u"Pulizia e verniciatura grondaie"_s,
        u"Rata canone di locazione mensile"_s,
        u"Rata canone di locazione semestrale"_s,
        u"Rata canone di locazione trimestrale"_s,
        u"Rata condominiale"_s,
        u"Registrazione contratto di locazione (50%)"_s,
        u"Ricarica e collaudo degli estintori"_s,
        u"Rifacimento di chiavi e serrature"_s,
        u"Riparazione impianto centralizzato TV"_s,
        u"Servizio di portineria (90%)"_s,
        u"Servizio di pulizia appaltato a ditta"_s,
        u"Sgombero neve"_s,
        u"Sostituzione di vetri nell'appartamento locato"_s,
        u"Sostituzione zerbini"_s,
        u"Spurgo delle reti fognarie"_s,
        u"Tinteggiatura di pareti nell'appartamento locato"_s,
        u"Verniciatura di opere in legno e metallo"_s,
    };
}

ExpenseItemsWindow::ExpenseItemsWindow(ReceiptCard* card)
    : CodeTableWindow({u"TfrmVoci"_s, QString::fromUtf8(kTitle), u"spese_header.svg"_s,
                       u"Tabella spese a carico del Conduttore"_s, ExpenseItems(), 12, false, false,
                       [card](const QString& tag, const QString& row) {
                           if (!tag.startsWith(kTagPrefix))
                               return;
                           // "ric_art_01" ... "ric_art_08" name the reason boxes txtCausale01 ...
                           // 08.
                           const QString line = tag.mid(kTagPrefix.size());
                           bool number = false;
                           const int index = line.toInt(&number);
                           if (number && line.size() == 2 && index >= 1 && index <= 8)
                               card->box(u"txtCausale"_s + line)->setText(TrimControl(row));
                       }},
                      card) {}

} // namespace tavoredo
