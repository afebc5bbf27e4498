#include "receipts/statistics.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmStatisticheRic::TfrmStatisticheRic(const AppContext& context, QWidget* parent)
    : MainScreen(QStringLiteral("TfrmStatisticheRic"),
                 QStringLiteral(" Tavoredo 5.0 - Statistiche ricevute emesse"), parent),
      context_(context) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* exit = new QPushButton(QStringLiteral("Esci"), this);
    exit->setObjectName(QStringLiteral("btnEsci"));
    layout->addWidget(exit, 0, Qt::AlignRight);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}
