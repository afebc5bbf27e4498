// The help topics: one table of titles and paragraphs, shown by the help window.

#include "platform/helpforms.h"

#include <QList>
#include <QStringList>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
struct TopicText {
    HelpTopic topic;
    QString title;
    QStringList paragraphs;
};

// Stands in a paragraph for the sentence that names the initial password.
const QString kPasswordSentence = u"{password}"_s;

QString exportParagraph(const QString& what) {
    return u"Il pulsante Esporta archivio esporta "_s + what +
           u" in un foglio di lavoro di Microsoft Excel, che può essere aperto da qualsiasi "
           u"programma in grado di gestire i file .XLS (per esempio Open Office o Microsoft "
           u"Office)."_s;
}

QStringList exportParagraphs(const QString& what) {
    return {exportParagraph(what),
            u"Dopo l'apertura della finestra con la griglia, un clic sull'icona di Excel crea "
            u"immediatamente il file .XLS con tutte le schede dell'archivio; per aprirlo basta "
            u"rispondere Sì alla domanda che compare subito dopo."_s,
            u"Una volta aperto nel programma di fogli di calcolo, il file può essere salvato con "
            u"un nome qualsiasi e nella cartella preferita, per conservarlo o per elaborarlo "
            u"liberamente."_s};
}

const QList<TopicText>& topics() {
    static const QList<TopicText> table{
        {HelpTopic::StartScreen,
         u"Uno sguardo a Tavoredo 5.0"_s,
         {
             u"Tavoredo 5.0 è il software pensato per chi concede in locazione immobili in "
             u"Italia. Riunisce in un solo programma l'archivio degli immobili, l'emissione "
             u"delle ricevute d'affitto e la compilazione del Modello F24 ELIDE, e conserva "
             u"tutti i dati sul proprio computer, nella cartella del programma."_s,

             u"Dal 1° gennaio 2015 il Modello F24 ELIDE (versamenti con elementi "
             u"identificativi) ha sostituito il Modello F23 per il pagamento delle imposte "
             u"relative ai contratti di locazione: imposta di registro, imposta di bollo, "
             u"interessi e sanzioni. Tavoredo permette di compilarlo, archiviarlo e stamparlo "
             u"in pochi passaggi."_s,

             u"La schermata di avvio presenta tre ambienti di lavoro che interagiscono tra "
             u"loro: Archivio Immobili, Ricevute d'Affitto e Modello F24 ELIDE. Per entrare in "
             u"un ambiente basta un clic sulla sua immagine, sulla sua didascalia o sulla sua "
             u"descrizione; chiudendo l'ambiente si torna sempre alla schermata di avvio."_s,

             u"Nell'Archivio Immobili ogni unità locata ha la sua scheda, divisa in quattro "
             u"sezioni: Immobile (tipologia, ubicazione, consistenza e dati catastali), "
             u"Locatore (proprietario, comproprietari, rappresentante legale e agenzia), "
             u"Conduttore (inquilino, recapiti e pattuizioni) e Contratto (registrazione, "
             u"canone, rate e scadenze)."_s,

             u"L'ambiente Ricevute d'Affitto crea un archivio distinto per ogni anno solare o "
             u"apre quello già esistente. Da qui si ottengono i riepiloghi mensili, "
             u"trimestrali e annuali, si imposta il logo da stampare sulle ricevute e si "
             u"aggiornano i canoni in base all'indice ISTAT dei prezzi al consumo."_s,

             u"Nella schermata delle ricevute la numerazione è automatica, la data del "
             u"documento è proposta dal sistema e il totale viene scritto anche in lettere. "
             u"Ogni ricevuta si stampa nel formato grande (una copia per foglio A4) oppure nel "
             u"formato piccolo (due copie affiancate sullo stesso foglio, per il Conduttore e "
             u"per il Locatore)."_s,

             u"Con il pulsante Importa dati i dati del Conduttore, del Locatore, dell'immobile "
             u"e della registrazione del contratto passano dall'Archivio Immobili alla "
             u"ricevuta: basta cercare l'immobile e fare doppio clic sulla sua voce "
             u"nell'elenco, senza riscrivere nulla."_s,

             u"L'ambiente Modello F24 ELIDE registra i versamenti dell'imposta di registro e "
             u"degli altri tributi delle locazioni. La sua maschera riproduce i campi del "
             u"modello ufficiale e si compila a mano oppure importando, allo stesso modo, i "
             u"dati del contratto dall'Archivio Immobili."_s,

             u"Le icone a forma di tabella accanto ai campi del codice tributo aprono la "
             u"tabella dei codici tributo per le locazioni: un doppio clic riporta nel modello "
             u"il codice scelto. Le icone accanto ai codici fiscali ne controllano la "
             u"correttezza; per un numero di sole cifre viene controllata la partita IVA."_s,

             u"Il saldo finale del modello è calcolato automaticamente al momento del "
             u"salvataggio, e in qualsiasi momento si può ricalcolarlo con il pulsante "
             u"Calcola. Allo stesso modo, nelle ricevute, il pulsante Calcola totale somma gli "
             u"importi e scrive il totale in lettere."_s,

             u"Nella sezione Contribuente del modello si indicano i dati di chi effettua il "
             u"versamento; nel campo del coobbligato va il codice fiscale della controparte, "
             u"con il codice identificativo 63. Nella sezione Erario ed Altro si indicano il "
             u"tipo F, il codice identificativo del contratto di 17 caratteri (codice ufficio, "
             u"anno, serie, numero e sottonumero), il codice tributo, l'anno di riferimento e "
             u"gli importi; completano il modello la firma e il saldo finale."_s,

             u"La funzione Trova, presente in tutti e tre gli ambienti, cerca nell'archivio "
             u"usando insieme uno o più criteri, per esempio il Comune dell'immobile e il "
             u"cognome del Conduttore. L'elenco dei risultati si può stampare, e un doppio "
             u"clic su una voce la apre nella propria scheda."_s,

             u"Il Modello F24 ELIDE si stampa su normali fogli A4 in triplice copia, due per la "
             u"banca o l'ufficio postale e una per chi effettua il versamento, riproducendo "
             u"fedelmente il modello approvato. Prima di stampare si può controllare "
             u"l'anteprima, e il modello si può anche salvare in formato PDF."_s,

             u"Gli archivi degli immobili, delle ricevute e dei versamenti si esportano in file "
             u"di Microsoft Excel (.XLS), che si aprono con qualsiasi programma di fogli di "
             u"calcolo, come Microsoft Office o Open Office, per elaborazioni e stampe "
             u"personalizzate."_s,

             u"Per la tutela dei dati personali richiesta dalla normativa sulla privacy, "
             u"l'accesso a Tavoredo è protetto da una password, che si può cambiare a piacere "
             u"con il pulsante Cambia Password della finestra di accesso. "_s +
                 kPasswordSentence,

             u"Con Tavoredo la gestione delle locazioni diventa più rapida e ordinata: i dati "
             u"si inseriscono una sola volta e si riutilizzano in ogni documento, con meno "
             u"errori e più tempo per il proprio lavoro. Buon lavoro!"_s,
         }},

        {HelpTopic::Properties,
         u"Archivio Immobili."_s,
         {
             u"L'archivio raccoglie una scheda per ogni immobile, divisa in quattro sezioni: "
             u"Immobile (tipologia e utilizzo, ubicazione, consistenza e dati catastali), "
             u"Locatore (proprietario, comproprietari, rappresentante legale e agenzia), "
             u"Conduttore (inquilino, conviventi e pattuizioni) e Contratto (registrazione, "
             u"canone e scadenze). Questi dati si possono importare negli altri ambienti di "
             u"lavoro di Tavoredo 5.0."_s,

             u"Per archiviare una nuova scheda premere Nuovo, compilare i campi delle quattro "
             u"sezioni e premere Salva. Per modificare una scheda già archiviata, richiamarla "
             u"con i pulsanti di scorrimento o con la funzione Trova, apportare le modifiche e "
             u"premere di nuovo Salva."_s,

             u"La funzione Trova permette di usare uno o più filtri di ricerca insieme: per "
             u"esempio si possono elencare tutti gli immobili situati in un Comune, tutti "
             u"quelli di una certa tipologia oppure tutti quelli di un determinato "
             u"Locatore."_s,

             u"Con la funzione Allega si collegano a ogni immobile fino a tre file di qualsiasi "
             u"tipo, come fotografie, planimetrie o contratti scansionati, ciascuno con una "
             u"breve descrizione. I file allegati si aprono in qualsiasi momento con il "
             u"pulsante Apri."_s,

             u"Ogni scheda si può stampare oppure salvare in formato PDF, dopo averne "
             u"controllato l'aspetto nell'anteprima di stampa, mentre l'intero archivio si può "
             u"esportare in un file di Microsoft Excel."_s,
         }},

        {HelpTopic::Receipts,
         u"Emissione di ricevute di affitto."_s,
         {
             u"Questo ambiente di lavoro crea un nuovo archivio per ogni anno solare oppure "
             u"apre un archivio già esistente: basta indicare l'anno con quattro cifre e "
             u"premere Apri. Le ricevute possono riportare i canoni aggiornati in base "
             u"all'indice ISTAT dei prezzi al consumo."_s,

             u"La numerazione delle ricevute si ottiene con un solo pulsante, ogni nuovo "
             u"documento riceve la data di sistema e il totale viene scritto automaticamente "
             u"anche in lettere. Le ricevute si stampano in formato piccolo (due copie su un "
             u"unico foglio A4) oppure in formato grande (una copia per ogni foglio A4)."_s,

             u"I dati del Locatore, del Conduttore, dell'immobile e del contratto si importano "
             u"dall'Archivio Immobili con il pulsante Importa dati, mentre le causali di "
             u"pagamento si scelgono dalla Tabella delle spese a carico del Conduttore."_s,

             u"Per archiviare un nuovo documento premere Nuovo, compilare i campi e premere "
             u"Salva. La numerazione automatica può partire da un numero maggiore di 1, e "
             u"sulle ricevute si può stampare un logo personalizzato del Locatore."_s,

             u"Sono disponibili anche i riepiloghi annuali, trimestrali e mensili, i grafici "
             u"tridimensionali degli incassi mensili, l'elenco delle ricevute non saldate "
             u"(l'icona con la mano e la moneta), l'esportazione in Microsoft Excel e "
             u"l'anteprima di stampa. Ogni ricevuta si salva anche in PDF o si invia per posta "
             u"elettronica al Conduttore, una alla volta o tutte quelle di un mese, e il "
             u"Pacchetto per il commercialista raccoglie in un file ZIP le ricevute dell'anno, "
             u"il foglio di calcolo e il riepilogo per la dichiarazione dei redditi."_s,
         }},

        {HelpTopic::Summaries,
         u"Riepilogo ricevute di affitto."_s,
         {
             u"Tavoredo 5.0 offre riepiloghi mensili, trimestrali e annuali delle ricevute "
             u"emesse, che si aprono con i pulsanti contrassegnati dalle lettere M, T e A."_s,

             u"Dopo aver scelto il tipo di riepilogo, selezionare un mese o un trimestre "
             u"dell'anno aperto (per il riepilogo annuale non occorre scegliere nulla) e "
             u"premere Visualizza: compare l'elenco delle ricevute del periodo con i relativi "
             u"totali."_s,

             u"Il campo di ricerca in alto permette di trovare, per esempio, il nome di un "
             u"Conduttore: scrivere una o più parole e premere Trova. Premendo di nuovo Trova "
             u"ci si sposta sul documento successivo dello stesso Conduttore."_s,

             u"Il pulsante Stampa riepilogo stampa il riepilogo visualizzato, con l'elenco "
             u"delle ricevute e il loro totale."_s,
         }},

        {HelpTopic::Statistics,
         u"Grafici statistici affitti mensili."_s,
         {
             u"I grafici statistici mostrano gli incassi di ciascun mese di un anno solare, "
             u"ottenuti sommando i totali delle ricevute emesse in quel mese."_s,

             u"Indicare l'anno con quattro cifre e premere Apri: Tavoredo legge l'archivio "
             u"delle ricevute di quell'anno e disegna il grafico."_s,

             u"Il grafico a barre presenta dodici barre tridimensionali, una per ogni mese; il "
             u"pulsante Visualizza grafico a torta mostra gli stessi incassi come spicchi di "
             u"una torta tridimensionale, e Visualizza grafico a barre riporta alle barre."_s,

             u"Il pulsante Stampa grafico manda in stampa il grafico visualizzato."_s,
         }},

        {HelpTopic::F24,
         u"Gestione Modello F24 ELIDE."_s,
         {
             u"Tavoredo 5.0 gestisce il Modello F24 ELIDE (versamenti con elementi "
             u"identificativi), che ha sostituito il Modello F23 per tutti i tributi relativi "
             u"alle locazioni e che dal 1° gennaio 2015 è l'unico modello utilizzabile per il "
             u"loro pagamento."_s,

             u"L'ambiente di lavoro registra i versamenti dell'imposta di registro e offre una "
             u"maschera che riproduce i campi del modello: si compila a mano oppure importando "
             u"i dati dall'Archivio Immobili con il pulsante Importa dati e la finestra di "
             u"ricerca."_s,

             u"Le icone a forma di tabella aprono la tabella dei codici tributo, da cui un "
             u"doppio clic riporta il codice scelto nel modello; le icone accanto ai codici "
             u"fiscali controllano i codici del Locatore e del Conduttore."_s,

             u"Il saldo finale viene calcolato automaticamente al salvataggio, oppure in "
             u"qualsiasi momento con il pulsante Calcola."_s,

             u"Per le locazioni, nella sezione Contribuente si indicano i dati di chi effettua "
             u"il versamento; nel campo del coobbligato va il codice fiscale della controparte, "
             u"con il codice identificativo 63. Nella sezione Erario ed Altro si indicano il "
             u"tipo F, il codice identificativo del contratto di 17 caratteri (codice ufficio, "
             u"anno, serie, numero e sottonumero), il codice tributo, l'anno di riferimento e "
             u"gli importi; completano il modello la firma e il saldo finale."_s,

             u"La funzione Trova fornisce riepiloghi dei versamenti usando insieme più criteri "
             u"di ricerca, per esempio il codice fiscale del Contribuente e l'anno di "
             u"riferimento."_s,

             u"Il modello si stampa su normali fogli A4 in triplice copia (due per la banca o "
             u"l'ufficio postale, una per chi effettua il versamento) e riproduce fedelmente il "
             u"modello approvato; sono disponibili anche l'anteprima di stampa e "
             u"l'esportazione in formato PDF."_s,
         }},

        {HelpTopic::PropertyExport, u"Esportazione archivio immobili in Microsoft Excel."_s,
         exportParagraphs(u"le schede dell'archivio degli immobili"_s)},

        {HelpTopic::ReceiptExport,
         u"Esportazione archivio ricevute d'affitto in Microsoft Excel."_s,
         exportParagraphs(u"le ricevute d'affitto di un anno solare"_s)},

        {HelpTopic::F24Export, u"Esportazione archivio versamenti in Microsoft Excel."_s,
         exportParagraphs(u"i versamenti effettuati con il Modello F24 ELIDE"_s)},
    };
    return table;
}

const TopicText* find(HelpTopic topic) {
    for (const TopicText& text : topics())
        if (text.topic == topic)
            return &text;
    return nullptr;
}

QString passwordSentence(const QString& initialPassword) {
    if (initialPassword.trimmed().isEmpty())
        return u"Per il primo accesso dopo ogni installazione del software usare la password "
               u"iniziale indicata nella finestra di accesso."_s;
    return u"Per il primo accesso dopo ogni installazione del software usare la password \""_s +
           initialPassword.trimmed() + u"\" (senza le virgolette)."_s;
}
} // namespace

QString HelpTitle(HelpTopic topic) {
    const TopicText* text = find(topic);
    return text ? text->title : QString();
}

QStringList HelpParagraphs(HelpTopic topic, const InstallationSettings& settings) {
    const TopicText* text = find(topic);
    if (!text)
        return {};
    QStringList paragraphs = text->paragraphs;
    for (QString& paragraph : paragraphs)
        paragraph.replace(kPasswordSentence, passwordSentence(settings.initialPassword));
    return paragraphs;
}

QString HelpText(HelpTopic topic, const InstallationSettings& settings) {
    return HelpParagraphs(topic, settings).join(u"\r\n\r\n"_s);
}

QString HelpText(HelpTopic topic) {
    return HelpText(topic, InstallationSettings{});
}

} // namespace tavoredo
