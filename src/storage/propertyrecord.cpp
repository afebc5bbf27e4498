#include "storage/propertyrecord.h"

namespace tavoredo {

const RecordLayout& PropertyLayout() {
    static const RecordLayout layout(kPropertyFields, QStringLiteral("Immobili.pro"));
    return layout;
}

} // namespace tavoredo
