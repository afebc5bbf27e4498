#include "f24/f24card.h"

#include <QPushButton>
#include <QVBoxLayout>

TfrmModello_F24_Elide::TfrmModello_F24_Elide(const AppContext& context, QWidget* parent)
    : MainScreen(QStringLiteral("TfrmModello_F24_Elide"),
                 QStringLiteral(" Tavoredo 5.0 - Compilazione e stampa Modello F24 ELIDE"), parent),
      context_(context) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    auto* exit = new QPushButton(QStringLiteral("Esci"), this);
    exit->setObjectName(QStringLiteral("cmdEsci"));
    layout->addWidget(exit, 0, Qt::AlignRight);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
}
