#pragma once

#include "storage/recordlayout.h"

namespace tavoredo {

// One card of the property archive Immobili.pro, fields in the order of the record.
inline constexpr auto kPropertyFields = std::to_array<RecordField>({
    {"txtImmobile", 250},
    {"txtTipologia", 50},
    {"txtVia01", 18},
    {"txtIndirizzo01", 40},
    {"txtCivico01", 6},
    {"txtComune01", 30},
    {"txtProv01", 2},
    {"txtCap01", 5},
    {"txtScala01", 10},
    {"txtInterno01", 10},
    {"txtPiano01", 10},
    {"txtZona01", 50},
    {"txtAnnoCostruz01", 20},
    {"txtUtilizzo", 30},
    {"txtVolume", 20},
    {"txtSuperficie", 20},
    {"txtVani", 20},
    {"txtAccessori", 120},
    {"txtMercato", 30},
    {"txtCondominio", 120},
    {"txtTasse", 120},
    {"txtPert01", 2},
    {"txtCodComune01", 5},
    {"txtTU01", 2},
    {"txtIP01", 2},
    {"txtSezUrb01", 3},
    {"txtFoglio01", 4},
    {"txtParticellaA01", 5},
    {"txtParticellaB01", 4},
    {"txtSubalterno01", 4},
    {"txtCategoria01", 3},
    {"txtImpRend01", 10},
    {"txtCentRend01", 2},
    {"txtCognomeLoc01", 30},
    {"txtNomeLoc01", 30},
    {"txtSessoLoc01", 1},
    {"txtCodFiscLoc01", 16},
    {"txtComuneLoc01", 30},
    {"txtProvLoc01", 2},
    {"txtDataNascLoc01", 10},
    {"txtComuneDom", 50},
    {"txtProvDom", 2},
    {"txtViaDom", 50},
    {"txtImpPoss01", 10},
    {"txtCentPoss01", 2},
    {"txtCapLoc01", 10},
    {"txtPartitaIvaLoc01", 11},
    {"txtTelCasaLoc01", 30},
    {"txtTelUffLoc01", 30},
    {"txtTelCelLoc01", 30},
    {"txtFaxLoc01", 30},
    {"txtEmailLoc01", 50},
    {"txtComproprietari", 250},
    {"txtCognomeRap", 30},
    {"txtNomeRap", 30},
    {"txtCodFiscRap", 16},
    {"txtCodCarica", 2},
    {"txtAgenzia", 50},
    {"txtRecapitoAge", 50},
    {"txtContattoAge", 120},
    {"txtClausoleAge", 250},
    {"txtCognomeCon01", 30},
    {"txtNomeCon01", 30},
    {"txtSessoCon01", 1},
    {"txtCodFiscCon01", 16},
    {"txtComuneCon01", 30},
    {"txtProvCon01", 2},
    {"txtDataNascCon01", 10},
    {"txtComuneRes", 50},
    {"txtProvRes", 2},
    {"txtViaRes", 50},
    {"txtRecapitoCon", 50},
    {"txtCapCon01", 10},
    {"txtPartitaIvaCon01", 11},
    {"txtTelCasaCon01", 30},
    {"txtTelUffCon01", 30},
    {"txtTelCelCon01", 30},
    {"txtFaxCon01", 30},
    {"txtEmailCon01", 50},
    {"txtConviventi", 250},
    {"txtCriteri", 250},
    {"txtPagamento", 250},
    {"txtStatoImm", 250},
    {"txtVisitaImm", 250},
    {"txtPattuizioni", 250},
    {"txtUfficioTer", 30},
    {"txtTipoContratto", 3},
    {"txtDataStipula", 10},
    {"txtImpCanone", 10},
    {"txtCentCanone", 2},
    {"txtScadeRata", 10},
    {"txtPeriodicita", 50},
    {"txtImpRata", 10},
    {"txtCentRata", 2},
    {"txtCodContratto", 17},
    {"txtCodUff", 3},
    {"txtAnnoAdemp", 4},
    {"txtSerieAdemp", 2},
    {"txtNumAdemp", 6},
    {"txtSottonumAdemp", 3},
    {"txtNumPagine", 2},
    {"txtNumCopie", 2},
    {"txtEsenzioni", 2},
    {"txtDurataDAL", 10},
    {"txtDurataAL", 10},
    {"txtDurataCon", 30},
    {"txtDurataPro", 30},
    {"txtImpianti", 250},
    {"txtCollaudo", 250},
    {"txtDataReg", 10},
    {"txtImpCauzione", 10},
    {"txtCentCauzione", 2},
    {"txtRateCauzione", 4},
    {"txtImpRegistro", 10},
    {"txtCentRegistro", 2},
    {"txtScadeRegistro", 10},
    {"txtInventari", 2},
    {"txtQuietanze", 2},
    {"txtMappe", 2},
    {"chkAccatasta01", 2, FieldKind::YesNo},
    {"chkCedSi01", 2, FieldKind::YesNo},
    {"chkCedNo01", 2, FieldKind::YesNo},
    {"chkContrIva", 2, FieldKind::YesNo},
    {"chkSospensiva", 2, FieldKind::YesNo},
    {"lblFile01", 250},
    {"lblFile02", 250},
    {"lblFile03", 250},
    {"lblDesc01", 250},
    {"lblDesc02", 250},
    {"lblDesc03", 250},
});

static_assert(kPropertyFields.size() == 130);
static_assert(RecordSizeOf(kPropertyFields) == 6653);
static_assert(FieldNamesUnique(kPropertyFields));
static_assert(FieldOffsetOf(kPropertyFields, "txtImmobile") == 0);
static_assert(FieldOffsetOf(kPropertyFields, "txtCodContratto") == 4432);
static_assert(FieldOffsetOf(kPropertyFields, "chkAccatasta01") == 5132);
static_assert(FieldOffsetOf(kPropertyFields, "lblDesc03") == 6402);

// A field of this record by name, checked when compiling.
using PropertyField = FieldId<kPropertyFields>;

const RecordLayout& PropertyLayout();

class PropertyRecord : public Record {
public:
    static constexpr int kSize = RecordSizeOf(kPropertyFields);
    PropertyRecord() : Record(PropertyLayout()) {}
    explicit PropertyRecord(QByteArray image) : Record(PropertyLayout(), std::move(image)) {}
};

// An amount the property card keeps as whole euros and cents in two fields, as "euros,cents";
// nothing unless both are there.
inline std::optional<QString> PropertyAmount(const PropertyRecord& record, PropertyField euros,
                                             PropertyField cents) {
    const QString whole = record.text(euros.index());
    const QString part = record.text(cents.index());
    if (whole.isEmpty() || part.isEmpty())
        return std::nullopt;
    return whole + u',' + part;
}

} // namespace tavoredo
