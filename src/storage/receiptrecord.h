#pragma once

#include "storage/recordlayout.h"

namespace tavoredo {

// One receipt of a yearly archive (yyyy.ric), fields in the order of the record.
inline constexpr auto kReceiptFields = std::to_array<RecordField>({
    {"txtNumRic", 30},       {"txtData", 20},
    {"txtUfficioTer", 30},   {"txtDataStipula", 10},
    {"txtDataReg", 10},      {"txtCodContratto", 50},
    {"txtDurataCon", 30},    {"txtCognomeLoc01", 30},
    {"txtNomeLoc01", 30},    {"txtCodFiscLoc01", 16},
    {"txtCognomeCon01", 30}, {"txtNomeCon01", 30},
    {"txtCodFiscCon01", 16}, {"txtImmobile", 250},
    {"txtNote", 250},        {"txtCausale01", 120},
    {"txtImporto01", 10},    {"txtPercIstat", 10},
    {"txtIstat", 10},        {"txtCausale02", 120},
    {"txtImporto02", 10},    {"txtCausale03", 120},
    {"txtImporto03", 10},    {"txtCausale04", 120},
    {"txtImporto04", 10},    {"txtCausale05", 120},
    {"txtImporto05", 10},    {"txtCausale06", 120},
    {"txtImporto06", 10},    {"txtCausale07", 120},
    {"txtImporto07", 10},    {"txtCausale08", 120},
    {"txtImporto08", 10},    {"txtImpLettere", 250},
    {"txtCents", 2},         {"txtTotRicevuta", 10},
    {"txtBollo", 120},       {"chkSaldata", 2, FieldKind::YesNo},
});

static_assert(kReceiptFields.size() == 38);
static_assert(RecordSizeOf(kReceiptFields) == 2314);
static_assert(FieldNamesUnique(kReceiptFields));
static_assert(FieldOffsetOf(kReceiptFields, "txtImmobile") == 345);
static_assert(FieldOffsetOf(kReceiptFields, "txtTotRicevuta") == 2179);
static_assert(FieldOffsetOf(kReceiptFields, "chkSaldata") == 2311);

// A field of this record by name, checked when compiling.
using ReceiptField = FieldId<kReceiptFields>;

const RecordLayout& ReceiptLayout();

class ReceiptRecord : public Record {
public:
    static constexpr int kSize = RecordSizeOf(kReceiptFields);
    ReceiptRecord() : Record(ReceiptLayout()) {}
    explicit ReceiptRecord(QByteArray image) : Record(ReceiptLayout(), std::move(image)) {}
};

// File name of the receipts of one year: the four-digit year followed by ".ric".
inline QString ReceiptArchiveName(const QString& year) {
    return year + QStringLiteral(".ric");
}

} // namespace tavoredo
