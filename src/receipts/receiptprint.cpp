#include "receipts/receiptprint.h"

#include "platform/report.h"
#include "storage/windows1252.h"

#include <QColor>
#include <QList>
#include <QSet>

#include <initializer_list>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {

enum class Kind {
    Text,
    Box,     // a thin black frame around a fill
    HLine,   // from (left, top), width long
    VLine,   // from (left, top), height long
    Picture, // the logo, scaled keeping its proportions
};

enum class Fill {
    White,
    None,
    Lavender,
    Copy, // light blue on the tenant's copy, beige on the landlord's
};

enum class Align { Left, Centre, Right, Middle }; // Middle: centred both ways

struct Object {
    const char* name;
    Kind kind;
    double left, top, width, height;
    double pt = 0; // Arial, points
    Align align = Align::Left;
    Fill fill = Fill::White;
};

// A row of objects that differ only in their name and top.
void AddRow(QList<Object>& out, std::initializer_list<const char*> names,
            std::initializer_list<double> tops, const Object& model) {
    auto top = tops.begin();
    for (const char* name : names) {
        Object object = model;
        object.name = name;
        object.top = *top++;
        out << object;
    }
}

constexpr std::initializer_list<const char*> kReasons = {
    "txtCausale01", "txtCausale02", "txtCausale03", "txtCausale04",
    "txtCausale05", "txtCausale06", "txtCausale07", "txtCausale08"};
constexpr std::initializer_list<const char*> kAmounts = {
    "txtImporto01", "txtImporto02", "txtImporto03", "txtImporto04",
    "txtImporto05", "txtImporto06", "txtImporto07", "txtImporto08"};
constexpr std::initializer_list<const char*> kLeaseLabels = {
    "titUfficioTer", "titDataStipula", "titDataReg", "titCodContratto", "titDurataCon"};
constexpr std::initializer_list<const char*> kLeaseValues = {
    "txtUfficioTer", "txtDataStipula", "txtDataReg", "txtCodContratto", "txtDurataCon"};
constexpr std::initializer_list<const char*> kPartyLabels = {"titImmobile", "titLocatore",
                                                             "titConduttore", "titNote"};
constexpr std::initializer_list<const char*> kTotalLabels = {"titTotImporti", "titPercIstat",
                                                             "titIstat", "titTotale"};

// The objects of repDocumento, one receipt on a portrait sheet, in the order they are painted.
const QList<Object>& LargeObjects() {
    static const QList<Object> objects = [] {
        using K = Kind;
        QList<Object> o;
        o << Object{"lineTop", K::HLine, 37.8, 37.8, 718.1, 0}
          << Object{"lineBottom", K::HLine, 37.8, 1088.5, 718.1, 0}
          << Object{"lineLeft", K::VLine, 37.8, 37.8, 0, 1050.7}
          << Object{"lineRight", K::VLine, 755.9, 37.8, 0, 1050.7}
          << Object{"imgLogo", K::Picture, 52.9, 56.7, 291.0, 143.6}
          << Object{"shpNumFatt", K::Box, 378.0, 52.9, 362.8, 45.4, 0, Align::Left, Fill::Lavender}
          << Object{"txtNumRic", K::Text, 389.3, 58.6, 340.2, 15.1, 9}
          << Object{"txtData", K::Text, 389.3, 77.5, 340.2, 15.1, 9}
          << Object{"icoBollo", K::Box, 532.9, 113.4, 207.9, 151.2}
          << Object{"titBollo", K::Text, 536.7, 173.9, 200.3, 24.6, 8, Align::Middle}
          << Object{"txtBollo", K::Text, 52.9, 249.4, 472.4, 15.1, 7}
          << Object{"shpContratto", K::Box, 52.9, 272.1, 687.9, 22.7}
          << Object{"titContratto", K::Text, 56.7, 275.9, 680.3, 15.1, 9, Align::Centre}
          << Object{"shpDatiContratto", K::Box, 52.9, 298.6, 687.9, 128.5};
        const std::initializer_list<double> leaseTops = {309.9, 332.6, 355.3, 378.0, 400.6};
        AddRow(o, kLeaseLabels, leaseTops, {"", K::Text, 60.5, 0, 253.2, 15.1, 9});
        AddRow(o, kLeaseValues, leaseTops, {"", K::Text, 325.0, 0, 412.0, 15.1, 9});
        o << Object{"shpDescImmobile", K::Box, 52.9, 442.2, 687.9, 22.7}
          << Object{"titDescImmobile", K::Text, 56.7, 446.0, 680.3, 15.1, 9, Align::Centre}
          << Object{"shpDatiImmobile", K::Box, 52.9, 468.7, 687.9, 105.8};
        AddRow(o, kPartyLabels, {480.0, 502.7, 525.4, 548.0},
               {"", K::Text, 60.5, 0, 155.0, 15.1, 9});
        o << Object{"txtImmobile", K::Text, 226.8, 480.0, 510.2, 15.1, 9}
          << Object{"txtNote", K::Text, 226.8, 548.0, 510.2, 15.1, 9}
          << Object{"txtLocatore", K::Text, 226.8, 502.7, 336.4, 15.1, 9}
          << Object{"txtConduttore", K::Text, 226.8, 525.4, 336.4, 15.1, 9}
          << Object{"txtCodFiscLoc01", K::Text, 570.7, 502.7, 166.3, 15.1, 9}
          << Object{"txtCodFiscCon01", K::Text, 570.7, 525.4, 166.3, 15.1, 9}
          << Object{"titTitoli01", K::Text, 52.9, 589.6, 699.2, 15.1, 9}
          << Object{"titTitoli02", K::Text, 52.9, 608.5, 687.9, 15.1, 9}
          << Object{"titTotRicevuta", K::Box, 52.9, 635.0, 687.9, 22.7}
          << Object{"txtTotRicevuta", K::Text, 56.7, 638.7, 680.3, 15.1, 9, Align::Centre}
          << Object{"titTitoli03", K::Text, 52.9, 669.0, 687.9, 15.1, 9}
          << Object{"shpCausali", K::Box, 52.9, 691.7, 517.8, 22.7}
          << Object{"shpImporti", K::Box, 574.5, 691.7, 166.3, 22.7}
          << Object{"txtCausale", K::Text, 56.7, 695.4, 510.2, 15.1, 9, Align::Centre}
          << Object{"txtImporto", K::Text, 578.3, 695.4, 158.7, 15.1, 9, Align::Centre}
          << Object{"shpCausale", K::Box, 52.9, 718.1, 517.8, 189.0}
          << Object{"shpImporto", K::Box, 574.5, 718.1, 166.3, 189.0};
        const std::initializer_list<double> lineTops = {725.7, 748.3, 771.0, 793.7,
                                                        816.4, 839.1, 861.7, 884.4};
        AddRow(o, kReasons, lineTops, {"", K::Text, 60.5, 0, 506.5, 15.1, 9});
        AddRow(o, kAmounts, lineTops, {"", K::Text, 578.3, 0, 155.0, 15.1, 9, Align::Right});
        o << Object{"shpFirma", K::Box, 52.9, 914.6, 359.1, 113.4}
          << Object{"shpQuietanza", K::Box, 56.7, 918.4, 351.5, 22.7}
          << Object{"titQuietanza", K::Text, 60.5, 922.2, 343.9, 15.1, 9, Align::Centre}
          << Object{"lineFirma", K::HLine, 68.0, 1001.6, 328.8, 0};
        AddRow(o, {"shpTotImporti", "shpPercIstat", "shpIstat", "shpTotale"},
               {914.6, 944.9, 975.1, 1005.4}, {"", K::Box, 419.5, 0, 321.3, 22.7});
        AddRow(o, kTotalLabels, {918.4, 948.7, 978.9, 1009.1},
               {"", K::Text, 427.1, 0, 147.4, 15.1, 9});
        AddRow(o, {"txtTotImporti", "txtIstat", "txtTotale"}, {918.4, 978.9, 1009.1},
               {"", K::Text, 578.3, 0, 155.0, 15.1, 9, Align::Right});
        o << Object{"txtPercIstat", K::Text, 579.8, 948.7, 155.0, 15.1, 9, Align::Right}
          << Object{"Shape6", K::Box, 52.9, 1035.6, 687.9, 15.1}
          << Object{"Memo10", K::Text, 56.7, 1037.9, 676.5, 11.3, 6};
        AddRow(o, {"titPrivacy01", "titPrivacy02"}, {1058.3, 1071.9},
               {"", K::Text, 52.9, 0, 695.4, 12.1, 7});
        return o;
    }();
    return objects;
}

// The objects of one copy of repDuplice, as the tenant's copy at the left of the sheet; the
// landlord's copy stands kSecondCopyShift further right.
const QList<Object>& SmallObjects() {
    static const QList<Object> objects = [] {
        using K = Kind;
        QList<Object> o;
        o << Object{"lineTop", K::HLine, 37.8, 37.8, 510.2, 0}
          << Object{"lineBottom", K::HLine, 37.8, 755.9, 510.2, 0}
          << Object{"lineLeft", K::VLine, 37.8, 37.8, 0, 718.1}
          << Object{"lineRight", K::VLine, 548.0, 37.8, 0, 718.1}
          << Object{"imgLogo", K::Picture, 45.4, 45.4, 226.8, 143.6}
          << Object{"shpNumRic", K::Box, 279.7, 45.4, 260.8, 41.6, 0, Align::Left, Fill::Copy}
          << Object{"txtNumRic", K::Text, 287.2, 49.1, 245.7, 15.1, 9}
          << Object{"txtData", K::Text, 287.2, 65.8, 245.7, 15.1, 9}
          << Object{"icoBollo", K::Box, 332.6, 94.5, 207.9, 151.2, 0, Align::Left, Fill::None}
          << Object{"titBollo", K::Text, 336.0, 155.0, 200.3, 24.6, 8, Align::Middle}
          << Object{"shpCopia", K::Box, 45.4, 223.0, 272.1, 22.7, 0, Align::Left, Fill::Copy}
          << Object{"titCopia", K::Text, 49.1, 226.8, 263.8, 14.4, 8, Align::Centre}
          << Object{"shpDatiContratto", K::Box, 45.4, 253.2, 495.1, 98.3}
          << Object{"titContratto", K::Text, 52.9, 256.3, 483.0, 14.4, 8, Align::Centre};
        const std::initializer_list<double> leaseTops = {272.9, 288.0, 303.1, 318.2, 333.4};
        AddRow(o, kLeaseLabels, leaseTops, {"", K::Text, 52.9, 0, 204.1, 12.1, 7});
        AddRow(o, kLeaseValues, leaseTops, {"", K::Text, 266.8, 0, 269.1, 12.1, 7});
        o << Object{"shpDatiImmobile", K::Box, 45.4, 359.1, 495.1, 86.9}
          << Object{"titDescImmobile", K::Text, 52.9, 362.8, 483.0, 15.1, 8, Align::Centre};
        AddRow(o, kPartyLabels, {381.7, 396.9, 412.0, 427.1},
               {"", K::Text, 52.9, 0, 132.3, 12.1, 7});
        o << Object{"txtImmobile", K::Text, 192.8, 381.7, 343.9, 12.1, 7}
          << Object{"txtNote", K::Text, 192.8, 427.1, 343.9, 12.1, 7}
          << Object{"txtLocatore", K::Text, 192.8, 396.9, 189.0, 12.1, 7}
          << Object{"txtConduttore", K::Text, 192.8, 412.0, 189.0, 12.1, 7}
          << Object{"txtCodFiscLoc01", K::Text, 393.1, 396.9, 143.6, 12.1, 7}
          << Object{"txtCodFiscCon01", K::Text, 393.1, 412.0, 143.6, 12.1, 7}
          << Object{"titTitoli01", K::Text, 45.4, 449.8, 495.1, 13.6, 8}
          << Object{"titTitoli02", K::Text, 45.4, 461.9, 495.1, 13.6, 8}
          << Object{"titTotRicevuta", K::Box, 45.4, 480.0, 495.1, 22.7}
          << Object{"txtTotRicevuta", K::Text, 49.1, 483.8, 486.8, 15.1, 8, Align::Centre}
          << Object{"titTitoli03", K::Text, 45.4, 506.5, 495.1, 13.6, 8}
          << Object{"shpCausale", K::Box, 45.4, 525.4, 340.2, 155.0}
          << Object{"shpImporto", K::Box, 393.1, 525.4, 147.4, 155.0}
          << Object{"txtCausale", K::Text, 52.9, 529.1, 325.0, 15.1, 8, Align::Centre}
          << Object{"txtImporto", K::Text, 396.9, 529.1, 139.8, 15.1, 8, Align::Centre};
        const std::initializer_list<double> lineTops = {548.0, 564.7, 581.3, 597.9,
                                                        614.6, 631.2, 647.8, 664.4};
        AddRow(o, kReasons, lineTops, {"", K::Text, 52.9, 0, 325.0, 12.1, 7});
        AddRow(o, kAmounts, lineTops, {"", K::Text, 396.9, 0, 136.1, 12.1, 7, Align::Right});
        o << Object{"shpFirma", K::Box, 45.4, 687.9, 241.9, 60.5}
          << Object{"shpQuietanza", K::Box, 294.8, 687.9, 245.7, 60.5}
          << Object{"titQuietanza", K::Text, 49.1, 691.7, 234.3, 12.1, 7, Align::Centre}
          << Object{"lineFirma", K::HLine, 56.7, 733.2, 220.0, 0};
        const std::initializer_list<double> totalTops = {690.9, 705.3, 719.6, 734.0};
        AddRow(o, kTotalLabels, totalTops, {"", K::Text, 298.6, 0, 124.7, 12.1, 7});
        AddRow(o, {"txtTotImporti", "txtPercIstat", "txtIstat", "txtTotale"}, totalTops,
               {"", K::Text, 427.1, 0, 105.8, 12.1, 7, Align::Right});
        o << Object{"txtBollo", K::Text, 37.8, 759.7, 510.2, 15.1, 7};
        return o;
    }();
    return objects;
}

// The objects whose texts carry bold and italic markers; every other text prints as written.
const QSet<QString>& MarkupObjects() {
    static const QSet<QString> names = {
        u"txtNumRic"_s,       u"txtData"_s,      u"titContratto"_s,    u"titUfficioTer"_s,
        u"titDataStipula"_s,  u"titDataReg"_s,   u"titCodContratto"_s, u"titDurataCon"_s,
        u"titDescImmobile"_s, u"titImmobile"_s,  u"titLocatore"_s,     u"titConduttore"_s,
        u"titNote"_s,         u"titTitoli01"_s,  u"titTitoli02"_s,     u"titTitoli03"_s,
        u"txtTotRicevuta"_s,  u"txtCausale"_s,   u"txtImporto"_s,      u"titQuietanza"_s,
        u"titTotImporti"_s,   u"titPercIstat"_s, u"titIstat"_s,        u"titTotale"_s,
        u"txtTotale"_s,       u"titPrivacy01"_s, u"titPrivacy02"_s};
    return names;
}

// The texts the template itself holds.
QString FixedText(const QString& name, const QString& suffix) {
    if (name == u"titBollo")
        return u"BOLLO VIGENTE"_s;
    if (name == u"Memo10")
        return u"Tutti gli importi sono espressi in euro e centesimi di euro."_s;
    if (name == u"titCopia")
        return suffix == u"_B" ? u"COPIA PER IL LOCATORE"_s : u"COPIA PER IL CONDUTTORE"_s;
    return {};
}

Qt::Alignment Alignment(Align align) {
    switch (align) {
    case Align::Centre:
        return Qt::AlignHCenter | Qt::AlignTop;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case Align::Middle:
        return Qt::AlignCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

QColor FillColour(Fill fill, const QString& suffix) {
    switch (fill) {
    case Fill::White:
        return Qt::white;
    case Fill::None:
        return {};
    case Fill::Lavender:
        return QColor(0xE6, 0xE6, 0xFA);
    case Fill::Copy:
        return suffix == u"_B" ? QColor(0xF5, 0xF5, 0xDC) : QColor(0xAD, 0xD8, 0xE6);
    }
    return Qt::white;
}

void AddCopy(ReportPage& page, const QList<Object>& objects, const QString& suffix, double shift) {
    for (const Object& o : objects) {
        const QString base = QString::fromLatin1(o.name);
        const QString name = base + suffix;
        double left = o.left + shift;
        if (suffix == u"_B" && base == u"lineRight")
            left = 1077.2; // where the sheet's right frame stands
        const QRectF rect(left, o.top, o.width, o.height);
        switch (o.kind) {
        case Kind::Text: {
            ReportMemo& memo = page.addMemo(name, rect);
            memo.fontFamily = u"Arial"_s;
            memo.setFontPt(o.pt);
            memo.color = Qt::black;
            memo.alignment = Alignment(o.align);
            memo.wordWrap = false;
            memo.allowMarkup = MarkupObjects().contains(base);
            memo.setText(FixedText(base, suffix));
            break;
        }
        case Kind::Box: {
            ReportBox& box = page.addBox(name, rect);
            box.fill = FillColour(o.fill, suffix);
            box.frame = Qt::black;
            break;
        }
        case Kind::HLine:
        case Kind::VLine:
            page.addLine(name, rect);
            break;
        case Kind::Picture:
            page.addPicture(name, rect).fit = PictureFit::KeepAspect;
            break;
        }
    }
}

// A card value as it prints: trimmed, on one line.
QString Value(const ReceiptCardTexts& card, const char* name) {
    QString value = TrimControl(card.value(QString::fromLatin1(name)));
    for (QChar& c : value) {
        if (c == u'\r' || c == u'\n')
            c = u' ';
    }
    return value;
}

} // namespace

QStringList ReceiptCopySuffixes(ReceiptFormat format) {
    if (format == ReceiptFormat::Large)
        return {QString()};
    return {u"_A"_s, u"_B"_s};
}

QHash<QString, QString> ReceiptMemoTexts(const ReceiptCardTexts& card, ReceiptFormat format) {
    const auto v = [&card](const char* name) { return Value(card, name); };
    // A value among the markup of a heading: its own "<" and "&" print as typed.
    const auto m = [&card](const char* name) { return ReportMemo::literal(Value(card, name)); };
    QHash<QString, QString> t;
    t.insert(u"txtNumRic"_s, u"<b>Ricevuta d'affitto n. "_s + m("txtNumRic") + u"</b>"_s);
    t.insert(u"txtData"_s, u"<b>Data emissione:  "_s + m("txtData") + u"</b>"_s);
    t.insert(u"txtBollo"_s, v("txtBollo"));
    t.insert(u"titContratto"_s, u"<b>CONTRATTO DI LOCAZIONE</b>"_s);
    t.insert(u"titUfficioTer"_s, u"<b>Ufficio territoriale:</b>"_s);
    t.insert(u"titDataStipula"_s, u"<b>Data stipula:</b>"_s);
    t.insert(u"titDataReg"_s, u"<b>Data registrazione:</b>"_s);
    t.insert(u"titCodContratto"_s, u"<b>Codice identificativo del contratto:</b>"_s);
    t.insert(u"titDurataCon"_s, u"<b>Durata contratto:</b>"_s);
    for (const char* name : kLeaseValues)
        t.insert(QString::fromLatin1(name), v(name));
    t.insert(u"titDescImmobile"_s, u"<b>UNITA' IMMOBILIARE LOCATA</b>"_s);
    t.insert(u"titImmobile"_s, u"<b>Descrizione immobile:</b>"_s);
    t.insert(u"titLocatore"_s, u"<b>Locatore:</b>"_s);
    t.insert(u"titConduttore"_s, u"<b>Conduttore:</b>"_s);
    t.insert(u"titNote"_s, u"<b>Note:</b>"_s);
    t.insert(u"txtImmobile"_s, v("txtImmobile"));
    t.insert(u"txtNote"_s, v("txtNote"));
    t.insert(u"txtLocatore"_s, v("txtCognomeLoc01") + u' ' + v("txtNomeLoc01"));
    t.insert(u"txtConduttore"_s, v("txtCognomeCon01") + u' ' + v("txtNomeCon01"));
    t.insert(u"txtCodFiscLoc01"_s, u"C.F.  "_s + v("txtCodFiscLoc01"));
    t.insert(u"txtCodFiscCon01"_s, u"C.F.  "_s + v("txtCodFiscCon01"));
    if (format == ReceiptFormat::Large) {
        t.insert(u"titTitoli01"_s,
                 u"<i>Con la presente, in riferimento al contratto di locazione di cui sopra, il "
                 u"Locatore dichiara di aver ricevuto dal Conduttore</i>"_s);
        t.insert(u"titTitoli02"_s, u"<i>la somma di</i>"_s);
        t.insert(
            u"titPrivacy01"_s,
            u"<i>I dati personali del Conduttore saranno trattati in base al D.Lgs. 196/2003 "
            u"esclusivamente per l'erogazione del servizio e non saranno forniti a terzi</i>"_s);
        t.insert(u"titPrivacy02"_s, u"<i>o utilizzati per l'invio di pubblicità.</i>"_s);
    } else {
        t.insert(u"titTitoli01"_s,
                 u"<i>Con la presente, in riferimento al contratto di locazione di cui sopra, il "
                 u"Locatore dichiara di aver</i>"_s);
        t.insert(u"titTitoli02"_s, u"<i>ricevuto dal Conduttore la somma di</i>"_s);
    }
    t.insert(u"titTitoli03"_s, u"<i>a pagamento dei seguenti titoli:</i>"_s);
    t.insert(u"txtTotRicevuta"_s, u"<b>€  "_s + m("txtTotRicevuta") + u"   dicasi euro   "_s +
                                      m("txtImpLettere") + u'/' + m("txtCents") + u"</b>"_s);
    t.insert(u"txtCausale"_s, u"<b>Causale:</b>"_s);
    t.insert(u"txtImporto"_s, u"<b>Importo:</b>"_s);
    for (const auto& names : {kReasons, kAmounts}) {
        for (const char* name : names)
            t.insert(QString::fromLatin1(name), v(name));
    }
    t.insert(u"titQuietanza"_s, u"<b>Firma per quietanza:</b>"_s);
    t.insert(u"titTotImporti"_s, u"<b>Totale importi:</b>"_s);
    t.insert(u"titPercIstat"_s, u"<b>Perc. ISTAT su affitto:</b>"_s);
    t.insert(u"titIstat"_s, u"<b>Totale ISTAT:</b>"_s);
    t.insert(u"titTotale"_s, u"<b>TOTALE:</b>"_s);
    t.insert(u"txtTotImporti"_s, v("txtTotImporti"));
    t.insert(u"txtPercIstat"_s, v("txtPercIstat") + u'%');
    t.insert(u"txtIstat"_s, v("txtIstat"));
    t.insert(u"txtTotale"_s, u"<b>"_s + m("txtTotRicevuta") + u" </b>"_s);
    return t;
}

Report ReceiptReport(ReceiptFormat format) {
    Report report;
    if (format == ReceiptFormat::Large) {
        ReportPage page = ReportPage::a4(QPageLayout::Portrait);
        page.name = u"Page1"_s;
        AddCopy(page, LargeObjects(), QString(), 0.0);
        report.addPage(std::move(page));
    } else {
        ReportPage page = ReportPage::a4(QPageLayout::Landscape);
        page.name = u"Page1"_s;
        AddCopy(page, SmallObjects(), u"_A"_s, 0.0);
        AddCopy(page, SmallObjects(), u"_B"_s, kSecondCopyShift);
        report.addPage(std::move(page));
    }
    return report;
}

void FillReceiptReport(Report& report, ReceiptFormat format, const ReceiptCardTexts& card,
                       const QImage& logo) {
    report.page(0).setOrientation(format == ReceiptFormat::Large ? QPageLayout::Portrait
                                                                 : QPageLayout::Landscape);
    const QHash<QString, QString> texts = ReceiptMemoTexts(card, format);
    for (const QString& suffix : ReceiptCopySuffixes(format)) {
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            report.memo(it.key() + suffix).setText(it.value());
        report.picture(u"imgLogo"_s + suffix).setImage(logo);
    }
}

} // namespace tavoredo
