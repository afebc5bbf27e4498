#include "f24/f24searchrows.h"

#include "common/fixedwidthrow.h"
#include "storage/f24record.h"

namespace tavoredo {

using namespace Qt::StringLiterals;

ArchiveSource F24Archive(const QString& programFolder) {
    return ArchiveSource::of(F24Layout(), programFolder);
}

const FixedWidthRow& F24ResultRow() {
    static const FixedWidthRow row = [] {
        FixedWidthRow r(F24Layout());
        r.joined(u"txtCognomeCont", u"txtNomeCont", 35)
            .text(u"  C.F. "_s)
            .field(u"txtCodFiscCont", 16)
            .text(u"  C.F. Coobbligato: "_s)
            .field(u"txtCodFiscCoob", 16)
            .text(u"  Anno rif. "_s)
            .field(u"txtAnnoRif01", 4)
            .text(u"  Data: "_s)
            .field(u"txtData", 10)
            .text(u"  Tot. € "_s)
            .field(u"txtTotale");
        return r;
    }();
    return row;
}

QString F24ResultLine(QByteArrayView image) {
    return F24ResultRow().rowText(image);
}

} // namespace tavoredo
