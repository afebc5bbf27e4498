#pragma once

#include "platform/appcontext.h"
#include "platform/mainscreen.h"

#include <memory>

namespace tavoredo {

class IncomeChart;

// The monthly income charts of a year: the year page asks for the year, the chart page shows
// what each month took in as 3D bars or a 3D pie, and prints it.
class StatisticsScreen : public MainScreen {
    Q_OBJECT
public:
    explicit StatisticsScreen(const AppContext& context, QWidget* parent = nullptr);
    ~StatisticsScreen() override;

    IncomeChart* chart() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadYear();
    void showBars();
    void showPie();
    void printChart();

    struct Private;
    std::unique_ptr<Private> d;
};

// The number of copies an answer of the copies window asks for: 1 for a blank answer, for one
// with anything but digits (blanks around the number included) and for a number too large to
// count; otherwise the number, where 0 leaves the choice to the print dialog.
int CopiesFromAnswer(const QString& answer);

} // namespace tavoredo
