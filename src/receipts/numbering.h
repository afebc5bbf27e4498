#pragma once

#include "common/programfiles.h"
#include "platform/appcontext.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavoredo {

// The start number of the receipts in kNumberingFile.
inline constexpr QStringView kNumberingSection = u"Numerazione Ricevute";
inline constexpr QStringView kNumberingKey = u"Inizio";

// The number New proposes: the start number (trimmed; blank counts as 1) plus the receipts
// already in the year's archive. Nothing when the start is not a whole number, or when the sum
// is past the largest receipt number the program counts to (it would come out negative).
std::optional<qint64> ProposedReceiptNumber(QStringView start, qint64 stored);

// The numbering window: the number the first receipt of every year gets. It reads and writes the
// settings only when its caller tag is "ricevute".
class ReceiptNumberingWindow : public QDialog {
    Q_OBJECT
public:
    ReceiptNumberingWindow(const AppContext& context, QWidget* parent = nullptr);

    void setCallerTag(const QString& tag);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tidyStart();
    void applyNumbering();
    QString settingsPath() const;

    const AppContext& context_;
    QLabel* lblMemory_;
    QLineEdit* txtInizio_;
    QPushButton* btnApplica_;
    QPushButton* btnAnnulla_;
};

} // namespace tavoredo
