// One archive search, as the search windows run it, in a process of its own: the criteria matched
// on the record bytes, the positions of the cards found kept in an ArchiveHitsModel, and the rows
// of the first screenful built, as the list paints them. QtCore only.
// Usage: bench_search property <folder> [landlord surname]
//        (the property search's ten criteria; all blank but the landlord's surname when given)
//        bench_search f24 <folder>   (the F24 ELIDE search with every criterion blank)
// Prints the number of cards listed.
#include "common/archivehitsmodel.h"
#include "common/fixedwidthrow.h"
#include "common/recordmatcher.h"
#include "f24/f24searchrows.h"
#include "storage/f24record.h"
#include "storage/propertyrecord.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace tavoredo;

namespace {
// The property search's criteria, each matched against the field of the same name.
const char16_t* const kPropertyCriteria[] = {
    u"txtImmobile",     u"txtTipologia",    u"txtComune01",     u"txtZona01",
    u"txtCognomeLoc01", u"txtCodFiscLoc01", u"txtCognomeCon01", u"txtCodFiscCon01",
    u"txtDataStipula",  u"txtCodContratto"};

// The property search's list row.
const FixedWidthRow& propertyRow() {
    static const FixedWidthRow row = [] {
        FixedWidthRow r(PropertyLayout());
        r.field(u"txtImmobile", 60)
            .text(QStringLiteral("  ID: "))
            .field(u"txtCodContratto", 17)
            .text(QStringLiteral("  Loc. "))
            .field(u"txtCognomeLoc01", 18)
            .text(QStringLiteral("  Con. "))
            .field(u"txtCognomeCon01", 18)
            .text(QStringLiteral("  Stipula: "))
            .field(u"txtDataStipula");
        return r;
    }();
    return row;
}

// What a list of about 25 visible lines asks for when it is first painted.
qsizetype paintFirstScreen(const ArchiveHitsModel& model) {
    qsizetype characters = 0;
    for (int row = 0; row < std::min(model.rowCount(), 25); ++row)
        characters += model.index(row).data().toString().size();
    return characters;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_search property|f24 <folder> [surname]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const bool property = std::strcmp(argv[1], "property") == 0;
    try {
        RecordMatcher matcher;
        if (property) {
            const RecordLayout& layout = PropertyLayout();
            for (const char16_t* name : kPropertyCriteria) {
                const QString typed = argc > 3 && QStringView(name) == u"txtCognomeLoc01"
                                          ? QString::fromLocal8Bit(argv[3])
                                          : QString();
                matcher.addCriterion(layout, layout.indexOf(QStringView(name)), typed);
            }
            ArchiveHitsModel model(ArchiveSource::of(layout, folder), propertyRow());
            model.search(matcher);
            paintFirstScreen(model);
            std::printf("%d\n", model.rowCount());
        } else {
            const RecordLayout& layout = F24Layout();
            for (const SearchCriterion& criterion : kF24SearchCriteria)
                matcher.addCriterion(layout, layout.indexOf(QString(criterion.box)), QString());
            ArchiveHitsModel model(F24Archive(folder), F24ResultRow());
            model.search(matcher);
            paintFirstScreen(model);
            std::printf("%d\n", model.rowCount());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
