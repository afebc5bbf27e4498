#pragma once

namespace tavoredo {

// Installs Qt's own Italian translations (qtbase_it.qm from Qt's translations folder), so that
// the standard buttons, dialogs and context menus Qt builds by itself are in Italian like the
// rest of the program. Installs them once per application; later calls only report. Returns
// false when the catalogue is missing (Qt then stays in English) or there is no application.
bool InstallQtTranslations();

} // namespace tavoredo
