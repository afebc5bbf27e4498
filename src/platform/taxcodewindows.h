#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace tavoredo {

// The codice fiscale check window.
class CodiceFiscaleWindow : public QDialog {
    Q_OBJECT
public:
    explicit CodiceFiscaleWindow(QWidget* parent = nullptr);
    void setCode(const QString& code); // presets txtCodFisc
private:
    struct Private;
    Private* d;
};

// The partita IVA check window.
class PartitaIvaWindow : public QDialog {
    Q_OBJECT
public:
    explicit PartitaIvaWindow(QWidget* parent = nullptr);
    void setNumber(const QString& number); // presets txtPartitaIva
private:
    struct Private;
    Private* d;
};

// The tax-code buttons of the cards: a box of digits only opens the partita IVA window,
// anything else (letters, or an empty box) the codice fiscale window; fresh and modal.
void OpenTaxCodeCheck(QWidget* parent, const QString& boxText);
// The partita IVA buttons of the property card.
void OpenPartitaIvaCheck(QWidget* parent, const QString& boxText);

} // namespace tavoredo
