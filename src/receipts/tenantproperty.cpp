#include "receipts/tenantproperty.h"

#include "common/archivesource.h"
#include "storage/propertyrecord.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#include <exception>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {

QString folded(const QString& text) {
    return text.trimmed().toCaseFolded();
}

QString taxCodeKey(QString code) {
    code.remove(u' ');
    return code.trimmed().toUpper();
}

struct Candidate {
    TenantProperty property;
    QString unit;
};

} // namespace

TenantLookup FindTenantProperty(const QString& programFolder, const ReceiptTenant& tenant) {
    const QString code = taxCodeKey(tenant.taxCode);
    const QString surname = folded(tenant.surname);
    const QString name = folded(tenant.name);
    if (code.isEmpty() && surname.isEmpty())
        return {};
    // Reading never creates the archive: without one, no card has the tenant.
    if (!QFileInfo::exists(QDir(programFolder).filePath(PropertyLayout().fileName())))
        return {};
    QList<Candidate> candidates;
    try {
        const auto file = ArchiveSource::of(PropertyLayout(), programFolder).open();
        const RecordLayout& layout = PropertyLayout();
        static const int codeField = layout.indexOf(u"txtCodFiscCon01");
        static const int surnameField = layout.indexOf(u"txtCognomeCon01");
        static const int nameField = layout.indexOf(u"txtNomeCon01");
        file->scan([&](QByteArrayView image, qint64) {
            const bool matches = code.isEmpty()
                                     ? folded(layout.decode(image, surnameField)) == surname &&
                                           folded(layout.decode(image, nameField)) == name
                                     : taxCodeKey(layout.decode(image, codeField)) == code;
            if (matches) {
                const PropertyRecord record{QByteArray(image.data(), image.size())};
                candidates.append({{record.text(u"txtEmailCon01").trimmed(),
                                    record.text(u"txtPeriodicita").trimmed(),
                                    record.yesNo(u"chkContrIva").value_or(false)},
                                   folded(record.text(u"txtImmobile"))});
            }
            return true;
        });
    } catch (const std::exception&) {
        TenantLookup out;
        out.readable = false;
        return out;
    }
    QList<TenantProperty> all;
    QList<TenantProperty> sameUnit;
    for (const Candidate& c : candidates) {
        all.append(c.property);
        if (!tenant.unit.trimmed().isEmpty() && c.unit == folded(tenant.unit))
            sameUnit.append(c.property);
    }
    TenantLookup out;
    out.cards = sameUnit.isEmpty() ? all : sameUnit;
    return out;
}

} // namespace tavoredo
