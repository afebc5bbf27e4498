#include "receipts/accountantfigures.h"

#include "receipts/receiptrows.h"
#include "storage/fixedtext.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"
#include "storage/windows1252.h"

#include <QHash>
#include <QSet>

#include <array>
#include <optional>
#include <string_view>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {

struct Slot {
    int offset;
    int capacity;
};

constexpr Slot slotIn(std::span<const RecordField> fields, std::string_view name) {
    for (const RecordField& f : fields)
        if (f.name == name)
            return {FieldOffsetOf(fields, name), f.capacity};
    return {-1, 0};
}
constexpr Slot R(std::string_view name) {
    return slotIn(kReceiptFields, name);
}
constexpr Slot P(std::string_view name) {
    return slotIn(kPropertyFields, name);
}

QByteArrayView bytesOf(QByteArrayView image, Slot slot) {
    return FixedTextBytes(image.sliced(slot.offset, slot.capacity + 1));
}

constexpr Slot kNumber = R("txtNumRic");
constexpr Slot kDate = R("txtData");
constexpr Slot kSurname = R("txtCognomeCon01");
constexpr Slot kFirstName = R("txtNomeCon01");
constexpr Slot kTaxCode = R("txtCodFiscCon01");
constexpr Slot kProperty = R("txtImmobile");
constexpr Slot kRent = R("txtImporto01");
constexpr Slot kIstat = R("txtIstat");
constexpr std::array<Slot, 7> kOthers = {R("txtImporto02"), R("txtImporto03"), R("txtImporto04"),
                                         R("txtImporto05"), R("txtImporto06"), R("txtImporto07"),
                                         R("txtImporto08")};
constexpr Slot kPaid = R("chkSaldata");
static_assert(kNumber.offset == 0 && kPaid.offset == 2311 && kIstat.offset == 990);

constexpr Slot kCardProperty = P("txtImmobile");
constexpr Slot kCardSurname = P("txtCognomeCon01");
constexpr Slot kCardFirstName = P("txtNomeCon01");
constexpr Slot kCardTaxCode = P("txtCodFiscCon01");
constexpr Slot kCardFlatRate = P("chkCedSi01");
static_assert(kCardProperty.offset == 0 && kCardFlatRate.capacity == 2);

// Surname and first name with the letters A to Z in small letters and every run of blanks as
// one, so that "ROSSI  Mario" and "Rossi mario" are the same tenant.
QByteArray nameKey(QByteArrayView surname, QByteArrayView firstName) {
    QByteArray joined = surname.toByteArray() + ' ' + firstName.toByteArray();
    return joined.toLower().simplified();
}

QByteArray descriptionKey(QByteArrayView text) {
    return text.toByteArray().toLower().simplified();
}

QString joinedName(QByteArrayView surname, QByteArrayView firstName) {
    QString name = Windows1252::decode(surname);
    if (!surname.isEmpty() && !firstName.isEmpty())
        name += u' ';
    return name + Windows1252::decode(firstName);
}

// The amount of a line in cents: 0 for a blank line, nothing for a text that is not an amount.
std::optional<qint64> lineCents(QByteArrayView image, Slot slot) {
    const QByteArrayView text = bytesOf(image, slot);
    if (text.isEmpty())
        return 0;
    return AmountCents(text);
}

struct Card {
    qint64 position;
    QByteArray descriptionKey;
};

} // namespace

void PackAmounts::add(const PackAmounts& other) {
    rentPaid += other.rentPaid;
    rentUnpaid += other.rentUnpaid;
    istatPaid += other.istatPaid;
    istatUnpaid += other.istatUnpaid;
    otherPaid += other.otherPaid;
    otherUnpaid += other.otherUnpaid;
}

PackReceipt ReadPackReceipt(QByteArrayView image, qint64 index) {
    PackReceipt receipt;
    receipt.index = index;
    receipt.number = Windows1252::decode(bytesOf(image, kNumber));
    receipt.date = Windows1252::decode(bytesOf(image, kDate));
    receipt.tenant = joinedName(bytesOf(image, kSurname), bytesOf(image, kFirstName));
    receipt.taxCode = Windows1252::decode(bytesOf(image, kTaxCode).toByteArray().toUpper());
    receipt.property = Windows1252::decode(bytesOf(image, kProperty));
    receipt.paid = !IsUnpaidReceipt(image);
    const std::optional<qint64> rent = lineCents(image, kRent);
    const std::optional<qint64> istat = lineCents(image, kIstat);
    qint64 others = 0;
    bool amountsRead = rent && istat;
    for (const Slot& slot : kOthers) {
        const std::optional<qint64> cents = lineCents(image, slot);
        amountsRead = amountsRead && cents;
        others += cents.value_or(0);
    }
    receipt.amountsRead = amountsRead;
    if (amountsRead) {
        PackAmounts& a = receipt.amounts;
        (receipt.paid ? a.rentPaid : a.rentUnpaid) = *rent;
        (receipt.paid ? a.istatPaid : a.istatUnpaid) = *istat;
        (receipt.paid ? a.otherPaid : a.otherUnpaid) = others;
    }
    return receipt;
}

PackReceiptReader::PackReceiptReader(const QString& programFolder, const QString& year)
    : file_(std::make_unique<RecordFile>(programFolder, ReceiptArchiveName(year),
                                         ReceiptRecord::kSize)) {}

PackReceiptReader::~PackReceiptReader() = default;

PackReceipt PackReceiptReader::read(qint64 index) {
    return ReadPackReceipt(file_->read(index), index);
}

AccountantFigures CollectAccountantFigures(const QString& programFolder, const QString& year) {
    AccountantFigures figures;
    figures.year = year;

    // The cards, by tenant tax code and by tenant name.
    QList<PackProperty> cards;
    QList<Card> cardKeys;
    QHash<QByteArray, QList<qsizetype>> byTaxCode;
    QHash<QByteArray, QList<qsizetype>> byName;
    {
        RecordFile file(programFolder, PropertyLayout().fileName(), PropertyRecord::kSize);
        file.scan([&](QByteArrayView image, qint64 index) {
            PackProperty card;
            card.position = index + 1;
            card.description = Windows1252::decode(bytesOf(image, kCardProperty));
            const QByteArrayView surname = bytesOf(image, kCardSurname);
            const QByteArrayView firstName = bytesOf(image, kCardFirstName);
            card.tenant = joinedName(surname, firstName);
            const QByteArray taxCode = bytesOf(image, kCardTaxCode).toByteArray().toUpper();
            card.taxCode = Windows1252::decode(taxCode);
            card.flatRate = DecodeYesNo(image.sliced(kCardFlatRate.offset, 3)).value_or(false);
            const qsizetype at = cards.size();
            if (!taxCode.isEmpty())
                byTaxCode[taxCode].append(at);
            if (const QByteArray key = nameKey(surname, firstName); !key.isEmpty())
                byName[key].append(at);
            cardKeys.append({card.position, descriptionKey(bytesOf(image, kCardProperty))});
            cards.append(std::move(card));
            return true;
        });
        file.close();
    }

    const QByteArray yearBytes = year.toLatin1();
    RecordFile file(programFolder, ReceiptArchiveName(year), ReceiptRecord::kSize);
    // The reasons repeat from receipt to receipt: each to check shares the one text of its own.
    QSet<QString> reasons;
    const auto shared = [&reasons](QString text) {
        const auto found = reasons.constFind(text);
        return found != reasons.constEnd() ? *found : *reasons.insert(std::move(text));
    };
    file.scan([&](QByteArrayView image, qint64 index) {
        const PackReceipt receipt = ReadPackReceipt(image, index);
        ++figures.receiptCount;
        const QByteArrayView date = bytesOf(image, kDate);
        const QByteArrayView surname = bytesOf(image, kSurname);
        const QByteArrayView firstName = bytesOf(image, kFirstName);
        const QByteArray taxCode = bytesOf(image, kTaxCode).toByteArray().toUpper();
        const QByteArrayView property = bytesOf(image, kProperty);

        QString reason;
        if (!receipt.amountsRead)
            reason = QString::fromUtf16(packreason::kBadAmount);
        // The year of a dd/mm/yyyy date, as the summaries read it.
        if (reason.isEmpty() && date.size() >= 10 && date.sliced(6, 4) != yearBytes)
            reason = QString::fromUtf16(packreason::kOtherYear).arg(year);

        QList<qsizetype> matches;
        if (reason.isEmpty()) {
            matches = !taxCode.isEmpty() ? byTaxCode.value(taxCode)
                                         : byName.value(nameKey(surname, firstName));
            if (matches.size() > 1) {
                // One tenant of several units: the receipt's own description tells them apart.
                const QByteArray wanted = descriptionKey(property);
                QList<qsizetype> same;
                for (const qsizetype at : matches)
                    if (cardKeys[at].descriptionKey == wanted)
                        same.append(at);
                if (same.size() == 1)
                    matches = same;
            }
            if (matches.isEmpty()) {
                reason = QString::fromUtf16(packreason::kNoCard);
            } else if (matches.size() > 1) {
                QStringList positions;
                for (const qsizetype at : matches)
                    positions.append(QString::number(cards[at].position));
                reason = QString::fromUtf16(packreason::kSeveralCards).arg(positions.join(u", "_s));
            }
        }
        const auto at = static_cast<qint32>(index);
        if (reason.isEmpty()) {
            PackProperty& card = cards[matches.front()];
            card.amounts.add(receipt.amounts);
            card.receipts.append(at);
        } else {
            figures.toCheck.append({at, shared(std::move(reason))});
        }
        return true;
    });
    file.close();

    for (PackProperty& card : cards) {
        if (card.receipts.isEmpty())
            continue;
        figures.total.add(card.amounts);
        figures.properties.append(std::move(card));
    }
    return figures;
}

} // namespace tavoredo
