#include "storage/receiptrecord.h"

const RecordLayout& ReceiptLayout() {
    static const RecordLayout layout(kReceiptFields, QString());
    return layout;
}
