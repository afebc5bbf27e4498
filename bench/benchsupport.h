#pragma once

// Archives for the benchmarks: the property and F24 ELIDE archives filled with realistic cards,
// written, synced, dropped from the page cache and read back once, so that the product and its
// `cat` baseline both meet the archive in the page cache.
#include "storage/f24record.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace tavoredo;

namespace bench {

// Surnames of landlords and tenants; one card in ten has a landlord called Rossi.
inline const char* const kSurnames[] = {"Rossi",   "Bianchi", "Ferrari", "Esposito", "Romano",
                                        "Colombo", "Ricci",   "Marino",  "Greco",    "Bruno"};

inline QByteArray propertyImage(const PropertyRecord& base, int i) {
    PropertyRecord record = base;
    record.setText(u"txtImmobile",
                   QStringLiteral("Appartamento in via Garibaldi %1, secondo piano, con cantina "
                                  "e box auto; riscaldamento autonomo")
                       .arg(i));
    record.setText(u"txtCodContratto", QStringLiteral("T5K16T%1").arg(i, 9, 10, QLatin1Char('0')));
    record.setText(u"txtCognomeLoc01", QString::fromLatin1(kSurnames[i % 10]));
    record.setText(u"txtCognomeCon01", QString::fromLatin1(kSurnames[(i / 10) % 10]));
    record.setText(u"txtCodFiscLoc01",
                   QStringLiteral("RSSMRA70A01H%1S").arg(i % 1000, 3, 10, QLatin1Char('0')));
    record.setText(u"txtDataStipula", QStringLiteral("%1/%2/20%3")
                                          .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                          .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                          .arg(10 + i % 15));
    return record.image();
}

// Every other field of a property card holds a text as long as it can take.
inline PropertyRecord propertyBase() {
    PropertyRecord record;
    const RecordLayout& layout = record.layout();
    for (int f = 0; f < layout.fieldCount(); ++f) {
        if (layout.field(f).kind == FieldKind::YesNo)
            record.setText(f, QStringLiteral("Sì"));
        else
            record.setText(f, QStringLiteral("Campo %1 della scheda, testo di prova ")
                                  .arg(f)
                                  .repeated(10)
                                  .left(layout.field(f).capacity));
    }
    record.setText(u"txtTipologia", QStringLiteral("Abitazione civile"));
    record.setText(u"txtComune01", QStringLiteral("Bologna"));
    record.setText(u"txtZona01", QStringLiteral("Centro storico"));
    record.setText(u"txtCodFiscCon01", QStringLiteral("BNCLRA80M41F205X"));
    return record;
}

inline QByteArray f24Image(int i) {
    F24Record record;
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
    record.setText(u"txtElementi01", QStringLiteral("T5K16T00%1").arg(i, 9, 10, QLatin1Char('0')));
    record.setText(u"txtCodice01", QStringLiteral("1500"));
    record.setText(u"txtAnnoRif01", QStringLiteral("2016"));
    record.setText(u"txtImporto01", QStringLiteral("%1,00").arg(67 + i % 900));
    record.setText(u"txtTotale", QStringLiteral("%1,00").arg(67 + i % 900));
    return record.image();
}

// A receipt of 2024 with every line of text filled: one in twelve per month, one in three not
// paid, one in fifty dated in another year.
inline QByteArray receiptImage(int i) {
    static const ReceiptRecord base = [] {
        ReceiptRecord record;
        const RecordLayout& layout = record.layout();
        for (int f = 0; f < layout.fieldCount(); ++f) {
            if (layout.field(f).kind != FieldKind::YesNo)
                record.setText(f, QStringLiteral("Voce %1 della ricevuta, testo di prova ")
                                      .arg(f)
                                      .repeated(10)
                                      .left(layout.field(f).capacity));
        }
        for (const char16_t* amount :
             {u"txtImporto01", u"txtImporto02", u"txtImporto03", u"txtImporto04", u"txtImporto05",
              u"txtImporto06", u"txtImporto07", u"txtImporto08"})
            record.setText(QStringView(amount), QStringLiteral("100,00"));
        record.setText(u"txtPercIstat", QStringLiteral("1,00"));
        record.setText(u"txtIstat", QStringLiteral("1,00"));
        record.setText(u"txtCodFiscCon01", QStringLiteral("BNCLRA80M41F205X"));
        return record;
    }();
    ReceiptRecord record = base;
    record.setText(u"txtNumRic", QString::number(i + 1));
    record.setText(u"txtData", QStringLiteral("%1/%2/%3")
                                   .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                   .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                   .arg(i % 50 == 49 ? 2023 : 2024));
    record.setText(u"txtCognomeCon01", QString::fromLatin1(kSurnames[(i / 10) % 10]));
    record.setText(u"txtNomeCon01", QStringLiteral("Laura"));
    record.setText(u"txtTotRicevuta", QStringLiteral("%1,50").arg(800 + i % 900));
    record.setYesNo(u"chkSaldata", i % 3 != 0);
    return record.image();
}

[[noreturn]] inline void fail(const char* what, const QString& path) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(path));
    std::exit(1);
}

// Drops the file from the page cache and reads it back once, as a first `cat` would.
inline void dropAndReadBack(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail("cannot open", path);
    if (::fdatasync(fd) != 0 && errno != EINVAL)
        fail("cannot sync", path);
    if (::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0)
        fail("cannot drop from the page cache", path);
    std::vector<char> buffer(1 << 20);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
}

// Writes records made by image(i), syncs them, and leaves the file read back once.
template <typename MakeImage>
void writeArchive(const QString& path, int records, MakeImage&& image) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("cannot create", path);
    QByteArray block;
    for (int i = 0; i < records; ++i) {
        block += image(i);
        if (block.size() >= (4 << 20) || i + 1 == records) {
            if (file.write(block) != block.size())
                fail("cannot write", path);
            block.clear();
        }
    }
    if (!file.flush() || ::fsync(file.handle()) != 0)
        fail("cannot sync", path);
    file.close();
    dropAndReadBack(path);
}

} // namespace bench
