#include "storage/f24record.h"

namespace tavoredo {

const RecordLayout& F24Layout() {
    static const RecordLayout layout(kF24Fields, QStringLiteral("F24_ELIDE.pro"));
    return layout;
}

} // namespace tavoredo
