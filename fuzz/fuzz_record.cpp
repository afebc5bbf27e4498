// Decoding any bytes as a record of each archive must never crash, never read past a field,
// and give texts that encode and decode back to themselves.
#include "storage/f24record.h"
#include "storage/fixedtext.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"

#include <cstddef>
#include <cstdint>

using namespace tavoredo;

namespace {
void check(const RecordLayout& layout, const uint8_t* data, size_t size) {
    QByteArray image(layout.size(), '\0');
    std::memcpy(image.data(), data, std::min<size_t>(size, image.size()));
    Record record(layout, image);
    for (int i = 0; i < layout.fieldCount(); ++i) {
        const QString text = record.text(i);
        if (text.size() > layout.field(i).capacity)
            __builtin_trap();
        Record copy(layout, image);
        copy.setText(i, text);
        if (copy.text(i) != text)
            __builtin_trap();
        if (layout.field(i).kind == FieldKind::YesNo)
            (void)record.yesNo(layout.fieldName(i));
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t which = data[0] % 3;
    const RecordLayout& layout = which == 0   ? PropertyLayout()
                                 : which == 1 ? ReceiptLayout()
                                              : F24Layout();
    check(layout, data + 1, size - 1);
    (void)DecodeFixedText(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
