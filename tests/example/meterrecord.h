#pragma once

#include "storage/recordlayout.h"

namespace tavoredo {

// One meter reading of the archive Letture.pro, fields in the order of the record.
inline constexpr auto kMeterFields = std::to_array<RecordField>({
    {"txtDescrizione", 50},
    {"txtTipo", 10},
    {"txtData", 10},
    {"txtLettura", 10},
});

// The bytes of every reading already stored: a change here must not compile.
static_assert(RecordSizeOf(kMeterFields) == 84);
static_assert(FieldNamesUnique(kMeterFields));
static_assert(FieldOffsetOf(kMeterFields, "txtTipo") == 51);
static_assert(FieldOffsetOf(kMeterFields, "txtLettura") == 73);

// A field of this record by name, checked when compiling.
using MeterField = FieldId<kMeterFields>;

inline const RecordLayout& MeterLayout() {
    static const RecordLayout layout(kMeterFields, QStringLiteral("Letture.pro"));
    return layout;
}

class MeterRecord : public Record {
public:
    static constexpr int kSize = RecordSizeOf(kMeterFields);
    MeterRecord() : Record(MeterLayout()) {}
    explicit MeterRecord(QByteArray image) : Record(MeterLayout(), std::move(image)) {}
};

} // namespace tavoredo
