#pragma once

#include "platform/cardscreen.h"

class QGridLayout;
class QPushButton;

namespace tavoredo {

class F24Record;
class PropertyRecord;

// The F24 ELIDE card: one payment form at a time, new or stored in F24_ELIDE.pro. The child
// windows opened from it (search, property import, tax-code table, prints) read and write its
// 27 text boxes, named after their record fields, and its position label lblPosizione.
class F24Card : public CardScreen {
    Q_OBJECT
public:
    explicit F24Card(const AppContext& context, QWidget* parent = nullptr);
    ~F24Card() override;

    // Empties the 27 boxes and the position and puts the focus on txtDelegato.
    void clearForNewPayment();

    // Shows a stored card: the record's 27 fields in their boxes and its position (index + 1).
    // The information bar and the focus stay as they are.
    void loadRecord(const F24Record& record, qint64 position);
    using CardScreen::loadRecord;

    // A new payment of a year of the registration tax of the property card's lease: the
    // landlord and the tenant as the property import gives them, the tax line (element type F,
    // the contract code for a later year, code 1500 or 1501, the reference year, the amount) and,
    // when the due date has passed, the lines of the spontaneous correction. Nothing is saved.
    // False, after a warning, when the card does not give the tax of that year.
    bool prepareRegistrationTax(const QByteArray& propertyImage, int annuality);

    // A text box by its name ("txtCodice01"), or nullptr.
    QLineEdit* box(QStringView name) const { return lineEdit(name); }

protected:
    QWidget* buildForm() override;
    void commandClicked(card::CommandId command) override;
    void fieldButtonClicked(card::ButtonId button) override;
    void onNewRecord() override;
    void beforeSave() override;
    bool checkBeforeSave() override;
    void amountEdited(QLineEdit* box) override;

private:
    // The steps of buildForm().
    struct FormGrids;
    FormGrids makeGrids(QWidget* contribuente);
    void placeFields(const FormGrids& grids);
    void layOutHeading(QWidget* heading, QGridLayout* grid);
    void layOutErario(QWidget* erario, const FormGrids& grids);
    void layOutSheet(QWidget* sheet);

    void computeTotal();
    void importFromProperty();
    void copyParties(const PropertyRecord& property);
    void fillToday();
    void openTaxCodeTable(const QString& tag);

    QPushButton* cmdCalcola_ = nullptr;
};

} // namespace tavoredo
