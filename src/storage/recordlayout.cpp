#include "storage/recordlayout.h"

#include "storage/fixedtext.h"

#include <stdexcept>

namespace tavoredo {

RecordLayout::RecordLayout(std::span<const RecordField> fields, QString fileName)
    : fields_(fields), fileName_(std::move(fileName)) {
    offsets_.reserve(fields.size());
    int offset = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        offsets_.push_back(offset);
        byName_.insert(fieldName(static_cast<int>(i)), static_cast<int>(i));
        offset += fields[i].capacity + 1;
    }
    size_ = offset;
}

QString RecordLayout::fieldName(int index) const {
    const auto name = field(index).name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

int RecordLayout::indexOf(QStringView name) const {
    const auto it = byName_.constFind(name.toString());
    return it == byName_.cend() ? -1 : it.value();
}

QString RecordLayout::decode(QByteArrayView image, int index) const {
    return DecodeFixedText(image.sliced(offset(index), field(index).capacity + 1));
}

Record::Record(const RecordLayout& layout) : layout_(&layout), image_(layout.size(), '\0') {}

Record::Record(const RecordLayout& layout, QByteArray image) : layout_(&layout) {
    setImage(std::move(image));
}

void Record::setImage(QByteArray image) {
    if (image.size() != layout_->size())
        throw std::invalid_argument("record image of the wrong size");
    image_ = std::move(image);
}

QString Record::text(int index) const {
    return layout_->decode(image_, index);
}

void Record::setText(int index, const QString& text) {
    WriteFixedText(image_.data() + layout_->offset(index), layout_->field(index).capacity, text);
}

int Record::indexOrThrow(QStringView name) const {
    const int index = layout_->indexOf(name);
    if (index < 0)
        throw std::out_of_range("no such field: " + name.toString().toStdString());
    return index;
}

QString Record::text(QStringView name) const {
    return text(indexOrThrow(name));
}

void Record::setText(QStringView name, const QString& text) {
    setText(indexOrThrow(name), text);
}

std::optional<bool> Record::yesNo(QStringView name) const {
    const int index = indexOrThrow(name);
    return DecodeYesNo(
        QByteArrayView(image_).sliced(layout_->offset(index), layout_->field(index).capacity + 1));
}

void Record::setYesNo(QStringView name, bool checked) {
    setText(indexOrThrow(name), checked ? QStringLiteral("Sì") : QStringLiteral("No"));
}

} // namespace tavoredo
