// The receipt PDF writer in a fresh process: n receipts of a month written as PDF files into a
// folder, each through the safe file replacement, as "Ricevute del mese" writes them.
// Usage: gui_bench_receiptpdf <folder> <n>
#include "receipts/logo.h"
#include "receipts/receiptpdf.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

using namespace tavoredo;

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: gui_bench_receiptpdf <folder> <n>\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int n = std::atoi(argv[2]);
    const QImage logo = DefaultLogo();
    ReceiptCardTexts card{
        {QStringLiteral("txtData"), QStringLiteral("05/03/2026")},
        {QStringLiteral("txtCognomeLoc01"), QStringLiteral("Bianchi")},
        {QStringLiteral("txtNomeLoc01"), QStringLiteral("Luca")},
        {QStringLiteral("txtNomeCon01"), QStringLiteral("Mario")},
        {QStringLiteral("txtImmobile"), QStringLiteral("Appartamento in via Stelvio 12, Sondrio")},
        {QStringLiteral("txtCausale01"), QStringLiteral("Canone di locazione marzo 2026")},
        {QStringLiteral("txtImporto01"), QStringLiteral("750,00")},
        {QStringLiteral("txtTotRicevuta"), QStringLiteral("750,00")},
        {QStringLiteral("txtTotImporti"), QStringLiteral("750,00")},
        {QStringLiteral("txtImpLettere"), QStringLiteral("SETTECENTOCINQUANTA")},
        {QStringLiteral("txtCents"), QStringLiteral("00")},
    };
    for (int i = 1; i <= n; ++i) {
        card.insert(QStringLiteral("txtNumRic"), QString::number(i));
        card.insert(QStringLiteral("txtCognomeCon01"), QStringLiteral("Rossi%1").arg(i));
        QString error;
        if (!WriteReceiptPdf(card, ReceiptFormat::Large, logo,
                             QDir(folder).filePath(ReceiptPdfFileName(card, 2026)), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}
