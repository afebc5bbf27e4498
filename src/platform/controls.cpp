#include "platform/controls.h"

#include "platform/keyfilters.h"
#include "platform/picturebutton.h"

#include <QLabel>
#include <QPushButton>

namespace tavoredo {

QLabel* NamedLabel(const QString& text, QWidget* parent, const QString& name) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QPushButton* DialogButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    PressOnEnter(button);
    button->setMinimumWidth(104);
    return button;
}

PictureButton* FixedPicture(const QString& name, const QString& file, QSize size, QWidget* parent) {
    auto* button = new PictureButton(name, file, parent);
    button->setPreferredSize(size);
    button->setFixedSize(size);
    return button;
}

} // namespace tavoredo
