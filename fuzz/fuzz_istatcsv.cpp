// Any bytes read as ISTAT's CSV export or as our own index file either give months that exist,
// each once, with positive values, or a fault on a line of the input; what was read, written
// as the user's file and read again, gives back the same values and coefficients.
#include "common/istatindex.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

using namespace tavoredo::istat;

namespace {
void CheckRoundTrip(const ReadResult& read, qsizetype lines) {
    if (!read.ok()) {
        if (read.errorLine < 0 || read.errorLine > lines + 1)
            __builtin_trap();
        return;
    }
    const ReadResult again = ReadIndexFile(WriteIndexFile(read.file));
    if (!again.ok() || again.file.values.size() != read.file.values.size() ||
        again.file.coefficients.size() != read.file.coefficients.size())
        __builtin_trap();
    for (qsizetype i = 0; i < read.file.values.size(); ++i) {
        const IndexValue& a = read.file.values.at(i);
        const IndexValue& b = again.file.values.at(i);
        if (!a.month.valid() || a.tenths <= 0 || a.month != b.month || a.base != b.base ||
            a.tenths != b.tenths || a.sources != b.sources)
            __builtin_trap();
    }
    for (qsizetype i = 0; i < read.file.coefficients.size(); ++i) {
        const LinkCoefficient& a = read.file.coefficients.at(i);
        const LinkCoefficient& b = again.file.coefficients.at(i);
        if (a.base != b.base || a.previousBase != b.previousBase ||
            a.tenThousandths != b.tenThousandths || a.sources != b.sources)
            __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lines = bytes.count('\n') + 1;
    const ReadResult istat = ReadIstatExport(bytes);
    if (istat.ok()) {
        QSet<QString> months;
        for (const IndexValue& v : istat.file.values)
            if (months.contains(v.month.key()) || (months.insert(v.month.key()), false))
                __builtin_trap();
    }
    CheckRoundTrip(istat, lines);
    CheckRoundTrip(ReadIndexFile(bytes), lines);
    return 0;
}
