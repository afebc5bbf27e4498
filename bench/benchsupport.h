#pragma once

// Measuring aids shared by the benchmarks: peak memory, timing a shell command (the cat
// baseline), and an F24 ELIDE archive of realistic cards.
#include "storage/f24record.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {
// A field of /proc/self/status in kB ("VmHWM" is the peak, "VmRSS" the current size).
inline long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// Restarts the peak (VmHWM) from the current size.
inline void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

inline double timeCommand(const std::string& command) {
    QElapsedTimer timer;
    timer.start();
    if (std::system(command.c_str()) != 0)
        std::exit(1);
    return timer.nsecsElapsed() / 1e6;
}

inline void makeF24Archive(const QString& path, int records) {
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
// The folder the archives are made in: under the first argument, or under the current folder.
inline QTemporaryDir benchFolder(int argc, char* argv[]) {
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return QTemporaryDir(base + QStringLiteral("/bench-XXXXXX"));
}
} // namespace bench
