#pragma once

#include "platform/appcontext.h"

#include <QString>

class QWidget;

namespace tavoredo {

// The help topics of the screens.
enum class HelpTopic {
    StartScreen,    // "Uno sguardo a Tavoredo 5.0"
    Properties,     // "Archivio Immobili."
    Receipts,       // "Emissione di ricevute di affitto."
    Summaries,      // "Riepilogo ricevute di affitto."
    Statistics,     // "Grafici statistici affitti mensili."
    F24,            // "Gestione Modello F24 ELIDE."
    PropertyExport, // "Esportazione archivio immobili in Microsoft Excel."
    ReceiptExport,  // "Esportazione archivio ricevute d'affitto in Microsoft Excel."
    F24Export,      // "Esportazione archivio versamenti in Microsoft Excel."
};

QString HelpTitle(HelpTopic topic);
// The paragraphs joined by "\r\n\r\n", without an empty line at either end.
QString HelpText(HelpTopic topic);

// Each opens a fresh modal window over parent and destroys it when it closes.
void ShowHelp(QWidget* parent, const AppContext& context, HelpTopic topic); // HelpWindow
void ShowInfo(QWidget* parent, const AppContext& context);                  // InfoWindow
void ShowSplash(QWidget* parent, const AppContext& context);                // SplashWindow

// The mail link of the information window: mailto:, the address, the subject and the body
// percent-encoded.
QString PublisherMailLink(const QString& address);

} // namespace tavoredo
