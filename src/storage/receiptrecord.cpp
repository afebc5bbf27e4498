#include "storage/receiptrecord.h"

namespace tavoredo {

const RecordLayout& ReceiptLayout() {
    static const RecordLayout layout(kReceiptFields, QString());
    return layout;
}

} // namespace tavoredo
