#pragma once

#include "common/istatindex.h"
#include "platform/appcontext.h"

#include <QDate>
#include <QDialog>

#include <memory>
#include <optional>

namespace tavoredo {

// What the card opening the ISTAT calculator proposes (see lease::IstatRequestFor).
using IstatUpdateRequest = istat::UpdateRequest;

// frmAggiornamentoIstat: the ISTAT update of a rent worked out from the FOI table (the shipped
// values and the user's), with the import of ISTAT's CSV file, the entry of a month's value, and
// the letter to the tenant. "Applica" closes the window with the percentage to write.
class IstatUpdateWindow : public QDialog {
    Q_OBJECT
public:
    IstatUpdateWindow(const AppContext& context, const IstatUpdateRequest& request,
                      QWidget* parent = nullptr);
    ~IstatUpdateWindow() override;

    // The resulting percentage as the receipt card takes it ("1,275"), after "Applica".
    std::optional<QString> appliedPercent() const;
    // The percentage shown now, and whether the months are both in the table.
    QString percentText() const;
    bool computed() const;

private:
    void recompute();
    void importCsv();
    void enterValue();
    void reloadTable();

    struct Private;
    std::unique_ptr<Private> d;
};

// frmIndiceIstat: one month's FOI value typed in (with its base and, for a new base, the linking
// coefficient onto the previous one), saved into the user's file.
class IstatValueWindow : public QDialog {
    Q_OBJECT
public:
    IstatValueWindow(const AppContext& context, istat::Month month, QWidget* parent = nullptr);
    ~IstatValueWindow() override;

private:
    void save();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tavoredo
