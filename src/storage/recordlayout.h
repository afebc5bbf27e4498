#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tavoredo {

enum class FieldKind : quint8 {
    Text,  // free text
    YesNo, // "Sì" / "No" for a check box
};

// One field of a record: the name of the card control whose text it stores and the most
// characters it holds. A field takes capacity + 1 bytes; fields follow one another without gaps.
struct RecordField {
    std::string_view name;
    quint16 capacity;
    FieldKind kind = FieldKind::Text;
};

constexpr int RecordSizeOf(std::span<const RecordField> fields) {
    int size = 0;
    for (const auto& f : fields)
        size += f.capacity + 1;
    return size;
}

// Offset of the named field, or -1.
constexpr int FieldOffsetOf(std::span<const RecordField> fields, std::string_view name) {
    int offset = 0;
    for (const auto& f : fields) {
        if (f.name == name)
            return offset;
        offset += f.capacity + 1;
    }
    return -1;
}

constexpr bool FieldNamesUnique(std::span<const RecordField> fields) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        for (std::size_t j = i + 1; j < fields.size(); ++j)
            if (fields[i].name == fields[j].name)
                return false;
    return true;
}

// A field of one record table, named at compile time: FieldId<kF24Fields>("txtTotale") is its
// index, and a name that the table does not hold does not compile.
template <const auto& Fields> class FieldId {
public:
    template <std::size_t N>
    consteval FieldId(const char (&name)[N]) // NOLINT(google-explicit-constructor)
        : index_(indexOf(std::string_view(name, N - 1))) {}

    constexpr int index() const { return index_; }
    constexpr std::string_view name() const {
        return Fields[static_cast<std::size_t>(index_)].name;
    }
    QString qname() const {
        const std::string_view n = name();
        return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
    }
    friend constexpr bool operator==(FieldId a, FieldId b) { return a.index_ == b.index_; }

private:
    static consteval int indexOf(std::string_view name) {
        for (std::size_t i = 0; i < Fields.size(); ++i)
            if (Fields[i].name == name)
                return static_cast<int>(i);
        throw "not a field of this record"; // reached only at compile time: a misspelt name
    }

    int index_;
};

// A field table with its offsets computed once, and a lookup by name.
class RecordLayout {
public:
    RecordLayout(std::span<const RecordField> fields, QString fileName);

    int size() const { return size_; }
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    const RecordField& field(int index) const { return fields_[static_cast<std::size_t>(index)]; }
    QString fieldName(int index) const;
    int offset(int index) const { return offsets_[static_cast<std::size_t>(index)]; }
    // Index of the named field, or -1.
    int indexOf(QStringView name) const;
    // The archive's file name in the program folder; empty for the yearly receipt files.
    const QString& fileName() const { return fileName_; }

    // Text of one field decoded straight from a record image.
    QString decode(QByteArrayView image, int index) const;

private:
    std::span<const RecordField> fields_;
    std::vector<int> offsets_;
    QHash<QString, int> byName_;
    int size_ = 0;
    QString fileName_;
};

// A record image together with its layout; fields are read and written by name.
class Record {
public:
    explicit Record(const RecordLayout& layout);
    Record(const RecordLayout& layout, QByteArray image);

    const RecordLayout& layout() const { return *layout_; }
    const QByteArray& image() const { return image_; }
    // Replaces the whole image; an image of another size is refused with std::invalid_argument.
    void setImage(QByteArray image);

    QString text(int index) const;
    void setText(int index, const QString& text);
    // By name; an unknown name is a programming error and throws std::out_of_range.
    QString text(QStringView name) const;
    void setText(QStringView name, const QString& text);

    std::optional<bool> yesNo(QStringView name) const;
    void setYesNo(QStringView name, bool checked);

private:
    int indexOrThrow(QStringView name) const;

    const RecordLayout* layout_;
    QByteArray image_;
};

} // namespace tavoredo
