#include "f24/f24search.h"

#include "common/fixedwidthrow.h"
#include "f24/f24card.h"
#include "platform/appcontext.h"
#include "storage/f24record.h"

#include <QLabel>
#include <QLineEdit>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {
SearchDescription Description(const AppContext& context) {
    return {u"TfrmTrovaF24"_s,
            u" Trova Modelli F24 ELIDE in archivio"_s,
            kF24SearchCriteria,
            &F24Layout(),
            context.programFolder,
            &F24ResultRow(),
            u"Riepilogo Modelli F24 ELIDE"_s,
            {u"f24"_s}};
}
} // namespace

F24SearchWindow::F24SearchWindow(QWidget* card, const AppContext& context, QWidget* parent)
    : ArchiveSearchWindow(Description(context), parent), card_(card) {}

void F24SearchWindow::picked(QByteArrayView image, qint64 position) {
    if (!card_)
        return;
    // Only the card's own controls: this window, a child of the card, has boxes of the same
    // names.
    const QWidget* cardWindow = card_->window();
    auto onCard = [cardWindow](QWidget* control) { return control->window() == cardWindow; };
    const RecordLayout& layout = F24Layout();
    for (int i = 0; i < layout.fieldCount(); ++i) {
        for (QLineEdit* box : card_->findChildren<QLineEdit*>(layout.fieldName(i))) {
            if (onCard(box)) {
                box->setText(layout.decode(image, i));
                break;
            }
        }
    }
    for (QLabel* label : card_->findChildren<QLabel*>(u"lblPosizione"_s)) {
        if (onCard(label)) {
            label->setText(QString::number(position));
            break;
        }
    }
}

void OpenF24Search(F24Card* card, const AppContext& context) {
    F24SearchWindow window(card, context, card);
    window.setCallerTag(u"f24"_s);
    window.exec();
}

} // namespace tavoredo
