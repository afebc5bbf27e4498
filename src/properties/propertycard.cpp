#include "properties/propertycard.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmImmobili::TfrmImmobili(const AppContext& context, QWidget* parent)
    : MainScreen(QStringLiteral("TfrmImmobili"),
                 QStringLiteral(" Tavoredo 5.0 - Archivio immobili"), parent),
      context_(context) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* exit = new QPushButton(QStringLiteral("Esci"), this);
    exit->setObjectName(QStringLiteral("cmdEsci"));
    layout->addWidget(exit, 0, Qt::AlignRight);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}
