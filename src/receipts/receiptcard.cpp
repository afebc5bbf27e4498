#include "receipts/receiptcard.h"

#include "storage/receiptrecord.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRicevute::TfrmRicevute(const AppContext& context, QWidget* parent)
    : MainScreen(QStringLiteral("TfrmRicevute"),
                 QStringLiteral(" Tavoredo 5.0 - Archivio ricevute d'affitto"), parent),
      context_(context) {
    lblFile_ = new QLabel(this);
    lblFile_->setObjectName(QStringLiteral("lblFile"));
    lblFile_->hide();
    lblAnno_ = new QLabel(this);
    lblAnno_->setObjectName(QStringLiteral("lblAnno"));
    lblAnno_->hide();

    auto* layout = new QVBoxLayout(this);
    lblPosizione_ = new QLabel(this);
    lblPosizione_->setObjectName(QStringLiteral("lblPosizione"));
    layout->addWidget(lblPosizione_);
    layout->addStretch(1);
    auto* cmdEsci = new QPushButton(QStringLiteral("Esci"), this);
    cmdEsci->setObjectName(QStringLiteral("cmdEsci"));
    layout->addWidget(cmdEsci, 0, Qt::AlignRight);
    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmRicevute::openYear(const QString& programFolder, const QString& year) {
    // The program folder followed by the year and ".ric"; the file is not opened here.
    lblFile_->setText(QDir(programFolder).filePath(ReceiptArchiveName(year)));
    lblAnno_->setText(year);
    setWindowTitle(QStringLiteral(" Tavoredo 5.0 - Archivio ricevute d'affitto anno ") + year);
}

QString TfrmRicevute::archivePath() const {
    return lblFile_->text();
}

QString TfrmRicevute::year() const {
    return lblAnno_->text();
}
