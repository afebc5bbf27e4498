#pragma once

#include "platform/appcontext.h"
#include "platform/mainscreen.h"

class QLabel;

// The receipt card of one year. The receipt menu hands the year over before showing it.
class TfrmRicevute : public MainScreen {
    Q_OBJECT
public:
    explicit TfrmRicevute(const AppContext& context, QWidget* parent = nullptr);

    // The receipt-year hand-over: archive path, year and caption.
    void openYear(const QString& programFolder, const QString& year);
    QString archivePath() const;
    QString year() const;

private:
    const AppContext& context_;
    QLabel* lblFile_;
    QLabel* lblAnno_;
    QLabel* lblPosizione_;
};
