#pragma once

#include "storage/recordlayout.h"

namespace tavoredo {

// One payment form of the F24 ELIDE archive F24_ELIDE.pro, fields in the order of the record.
inline constexpr auto kF24Fields = std::to_array<RecordField>({
    {"txtData", 10},          {"txtDelegato", 50},    {"txtAgenzia", 50},
    {"txtProvAg", 2},         {"txtCodFiscCont", 16}, {"txtCognomeCont", 50},
    {"txtNomeCont", 50},      {"txtDataNasc", 10},    {"txtSesso", 1},
    {"txtComuneNasc", 50},    {"txtProvNasc", 2},     {"txtComuneDom", 50},
    {"txtProvDom", 2},        {"txtViaDom", 50},      {"txtCodFiscCoob", 16},
    {"txtIdentificativo", 2}, {"txtTipo01", 1},       {"txtElementi01", 17},
    {"txtCodice01", 4},       {"txtAnnoRif01", 4},    {"txtImporto01", 15},
    {"txtTipo02", 1},         {"txtElementi02", 17},  {"txtCodice02", 4},
    {"txtAnnoRif02", 4},      {"txtImporto02", 15},   {"txtTotale", 15},
});

static_assert(kF24Fields.size() == 27);
static_assert(RecordSizeOf(kF24Fields) == 535);
static_assert(FieldNamesUnique(kF24Fields));
static_assert(FieldOffsetOf(kF24Fields, "txtCodFiscCont") == 116);
static_assert(FieldOffsetOf(kF24Fields, "txtImporto01") == 457);
static_assert(FieldOffsetOf(kF24Fields, "txtTotale") == 519);

// A field of this record by name, checked when compiling.
using F24Field = FieldId<kF24Fields>;

const RecordLayout& F24Layout();

class F24Record : public Record {
public:
    static constexpr int kSize = RecordSizeOf(kF24Fields);
    F24Record() : Record(F24Layout()) {}
    explicit F24Record(QByteArray image) : Record(F24Layout(), std::move(image)) {}
};

} // namespace tavoredo
