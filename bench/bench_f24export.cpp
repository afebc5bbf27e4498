// Export of F24 ELIDE archives of 1,000, 10,000 and 100,000 cards to Versamenti.xls through the
// streaming spreadsheet writer over an archive scan, beside `cat` reading the archive and writing
// a file of the export's size, in the same run. Prints the ratio and the peak memory.
// Usage: bench_f24export [folder]   (default: a fresh folder under the current directory)
#include "common/f24exportrows.h"
#include "common/spreadsheetexport.h"
#include "storage/f24record.h"
#include "storage/recordfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {
long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

void makeArchive(const QString& path, int records) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::exit(1);
    F24Record record;
    for (int i = 0; i < records; ++i) {
        record.setText(u"txtData", QStringLiteral("%1/%2/20%3")
                                       .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                       .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                       .arg(10 + i % 15));
        record.setText(u"txtDelegato", QStringLiteral("Banca Popolare dell'Emilia & Romagna"));
        record.setText(u"txtAgenzia", QStringLiteral("Filiale %1 Centro").arg(i % 97));
        record.setText(u"txtProvAg", QStringLiteral("BO"));
        record.setText(u"txtCodFiscCont", QStringLiteral("0%1").arg(4123450407LL + i));
        record.setText(u"txtCognomeCont", QStringLiteral("Rossi <Immobiliare> %1").arg(i));
        record.setText(u"txtNomeCont", QStringLiteral("Mario"));
        record.setText(u"txtDataNasc", QStringLiteral("01/04/1970"));
        record.setText(u"txtSesso", QStringLiteral("M"));
        record.setText(u"txtComuneNasc", QStringLiteral("Forlì"));
        record.setText(u"txtProvNasc", QStringLiteral("FC"));
        record.setText(u"txtComuneDom", QStringLiteral("Bologna"));
        record.setText(u"txtProvDom", QStringLiteral("BO"));
        record.setText(u"txtViaDom", QStringLiteral("Via \"Indipendenza\" %1").arg(i % 300));
        record.setText(u"txtCodFiscCoob", QStringLiteral("BNCLRA80M41F205X"));
        record.setText(u"txtIdentificativo", QStringLiteral("63"));
        record.setText(u"txtTipo01", QStringLiteral("F"));
        record.setText(u"txtElementi01",
                       QStringLiteral("T5K16T00%1").arg(i, 9, 10, QLatin1Char('0')));
        record.setText(u"txtCodice01", QStringLiteral("1500"));
        record.setText(u"txtAnnoRif01", QStringLiteral("2016"));
        record.setText(u"txtImporto01", QStringLiteral("%1,00").arg(67 + i % 900));
        record.setText(u"txtTotale", QStringLiteral("%1,00").arg(67 + i % 900));
        file.write(record.image());
    }
}

double timeCommand(const std::string& command) {
    QElapsedTimer timer;
    timer.start();
    if (std::system(command.c_str()) != 0)
        std::exit(1);
    return timer.nsecsElapsed() / 1e6;
}

double timeExport(const QString& folder, qint64& bytes) {
    QElapsedTimer timer;
    timer.start();
    RecordFile archive(folder, QStringLiteral("F24_ELIDE.pro"), F24Record::kSize);
    QFile file(QDir(folder).filePath(QString(kF24ExportFileName)));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::exit(1);
    SpreadsheetWriter writer(&file);
    if (!writer.begin(QString(kF24ExportWorksheet), F24ExportFileColumns()) ||
        !WriteF24ArchiveRows(archive, writer) || !writer.finish())
        std::exit(1);
    file.close();
    archive.close();
    bytes = file.size();
    return timer.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir temp(argc > 1 ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/bench-XXXXXX")
                                : QDir::currentPath() + QStringLiteral("/bench-XXXXXX"));
    if (!temp.isValid())
        return 1;
    const std::string folder = temp.path().toStdString();
    std::printf("%9s %9s %9s %10s %10s %7s %9s %9s\n", "records", "in MB", "out MB", "cat ms",
                "export ms", "ratio", "base KB", "peak KB");
    for (int records : {1000, 10000, 100000}) {
        makeArchive(temp.filePath(QStringLiteral("F24_ELIDE.pro")), records);
        double cat = 1e300;
        double exported = 1e300;
        qint64 bytes = 0;
        long peak = 0;
        const long base = statusKb("VmRSS");
        for (int run = 0; run < 3; ++run) {
            resetPeak();
            exported = std::min(exported, timeExport(temp.path(), bytes));
            peak = std::max(peak, statusKb("VmHWM"));
            // Baseline: read the archive, and write a file as large as the export.
            cat = std::min(cat,
                           timeCommand("cat '" + folder + "/F24_ELIDE.pro' > /dev/null && cat '" +
                                       folder + "/Versamenti.xls' > '" + folder + "/copy.xls'"));
        }
        std::printf("%9d %9.1f %9.1f %10.1f %10.1f %7.2f %9ld %9ld\n", records,
                    records * double(F24Record::kSize) / 1e6, bytes / 1e6, cat, exported,
                    exported / cat, base, peak);
        std::fflush(stdout);
    }
    return 0;
}
