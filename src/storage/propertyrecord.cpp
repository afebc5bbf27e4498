#include "storage/propertyrecord.h"

const RecordLayout& PropertyLayout() {
    static const RecordLayout layout(kPropertyFields, QStringLiteral("Immobili.pro"));
    return layout;
}
