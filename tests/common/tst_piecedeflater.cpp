#include "common/piecedeflater.h"

#include <QRandomGenerator>
#include <QTemporaryFile>
#include <QTest>

#include <zlib.h>

#include <vector>

using namespace tavoredo;

namespace {
// Two and a half pieces: noise, then blanks as in a mostly empty card.
QByteArray Sample() {
    QByteArray bytes(PieceDeflater::kPieceBytes * 5 / 2, ' ');
    QRandomGenerator random(7);
    for (qsizetype i = 0; i < bytes.size() / 3; ++i)
        bytes[i] = static_cast<char>(random.bounded(256));
    return bytes;
}

QByteArray InflateWhole(const QByteArray& packed, qsizetype size) {
    QByteArray out(size + 1, Qt::Uninitialized);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&z, Z_FINISH);
    out.resize(out.size() - static_cast<qsizetype>(z.avail_out));
    inflateEnd(&z);
    return result == Z_STREAM_END && z.avail_in == 0 ? out : QByteArray();
}
} // namespace

class TestPieceDeflater : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The pieces joined are one deflate stream of the file, and they inflate back each on its
    // own to the file's CRC-32; a piece that gives a byte less or holds a damaged byte is caught.
    void piecesMakeOneStreamAndReadBack() {
        const QByteArray bytes = Sample();
        QTemporaryFile file;
        QVERIFY(file.open());
        QCOMPARE(file.write(bytes), bytes.size());
        QVERIFY(file.flush());

        PieceDeflater deflater;
        deflater.start(static_cast<int>(file.handle()), bytes.size());
        std::vector<QByteArray> pieces;
        QByteArray joined;
        PieceDeflater::Piece piece;
        while (deflater.next(piece)) {
            pieces.push_back(piece.packed);
            joined += piece.packed;
        }
        QCOMPARE(deflater.error(), 0);
        deflater.stop();
        QCOMPARE(pieces.size(), std::size_t(3));
        QCOMPARE(InflateWhole(joined, bytes.size()), bytes);

        const auto crc = static_cast<quint32>(
            crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
        const auto readBack = [&](qint64 shortBy, qsizetype flipAt) {
            PieceInflater inflater;
            inflater.begin();
            qint64 left = bytes.size();
            for (std::size_t k = 0; k < pieces.size(); ++k) {
                QByteArray packed = pieces[k];
                if (k == 0 && flipAt >= 0) // noise, kept as it is: any byte counts
                    packed[flipAt] = static_cast<char>(packed[flipAt] ^ 0x10);
                const qint64 n = std::min(PieceDeflater::kPieceBytes, left);
                left -= n;
                inflater.add(packed, k == 1 ? n - shortBy : n, k + 1 == pieces.size());
            }
            return inflater.finish();
        };
        QCOMPARE(readBack(0, -1), std::optional<quint32>(crc));
        QCOMPARE(readBack(1, -1), std::nullopt);
        const std::optional<quint32> flipped = readBack(0, pieces[0].size() / 2);
        QVERIFY(!flipped || *flipped != crc);
    }

    // A file shorter than said is a read error, not a shorter copy.
    void shortFileIsAnError() {
        QTemporaryFile file;
        QVERIFY(file.open());
        QCOMPARE(file.write(QByteArray(1000, 'x')), 1000);
        QVERIFY(file.flush());
        PieceDeflater deflater;
        deflater.start(static_cast<int>(file.handle()), 5000);
        PieceDeflater::Piece piece;
        QVERIFY(!deflater.next(piece));
        QCOMPARE(deflater.error(), EIO);
    }
};

QTEST_GUILESS_MAIN(TestPieceDeflater)
#include "tst_piecedeflater.moc"
