#include "f24/f24search.h"

#include "common/listsearch.h"
#include "f24/f24card.h"
#include "platform/appcontext.h"
#include "platform/dialogs.h"
#include "platform/highlightframe.h"
#include "platform/keyfilters.h"
#include "platform/listtools.h"
#include "storage/f24record.h"
#include "storage/recordfile.h"
#include "storage/windows1252.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStringListModel>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRowWidth = 1400;

struct Criterion {
    QLatin1StringView box; // the criteria box and the record field it is compared with
    QLatin1StringView label;
};

// In tab order; Enter moves to the next one and from the last back to the first.
constexpr Criterion kCriteria[] = {
    {"txtData"_L1, "Data del versamento (gg/mm/aaaa):"_L1},
    {"txtTotale"_L1, "Saldo finale:"_L1},
    {"txtCognomeCont"_L1, "Cognome o Ragione Sociale del Contribuente:"_L1},
    {"txtNomeCont"_L1, "Nome del Contribuente:"_L1},
    {"txtCodFiscCont"_L1, "Codice fiscale del Contribuente:"_L1},
    {"txtCodFiscCoob"_L1, "Codice fiscale del Coobbligato:"_L1},
    {"txtElementi01"_L1, "Elementi identificativi (1^ voce):"_L1},
    {"txtAnnoRif01"_L1, "Anno di riferimento (1^ voce):"_L1},
    {"txtElementi02"_L1, "Elementi identificativi (2^ voce):"_L1},
    {"txtAnnoRif02"_L1, "Anno di riferimento (2^ voce):"_L1},
};

int fieldIndex(QLatin1StringView name) {
    return F24Layout().indexOf(QString(name));
}

QString fieldText(QByteArrayView image, QLatin1StringView name) {
    return F24Layout().decode(image, fieldIndex(name));
}

QString fixed(const QString& text, int width) {
    return text.leftJustified(width, u' ', true);
}

// The result lines in Courier New, each as wide as the list's row, so the columns line up and
// the list scrolls sideways.
class ResultLinesModel final : public QStringListModel {
public:
    explicit ResultLinesModel(QObject* parent) : QStringListModel(parent) {
        font_ = QFont(u"Courier New"_s, 11);
        font_.setStyleHint(QFont::TypeWriter);
        rowSize_ = QSize(kRowWidth, QFontMetrics(font_).height() + 2);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        switch (role) {
        case Qt::FontRole:
            return font_;
        case Qt::ForegroundRole:
            return QColor(Qt::black);
        case Qt::SizeHintRole:
            return rowSize_;
        default:
            return QStringListModel::data(index, role);
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return QStringListModel::flags(index) & ~Qt::ItemIsEditable & ~Qt::ItemIsDragEnabled &
               ~Qt::ItemIsDropEnabled;
    }

private:
    QFont font_;
    QSize rowSize_;
};

QLabel* newLabel(const QString& text, QWidget* parent, const QString& name = {}) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QPushButton* newButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Enter in a box must never press a button of the dialog by itself; Enter on the button
    // presses it.
    button->setAutoDefault(false);
    PressOnEnter(button);
    button->setMinimumWidth(104);
    return button;
}

} // namespace

QString F24ResultLine(QByteArrayView image) {
    return fixed(fieldText(image, "txtCognomeCont"_L1) + u' ' + fieldText(image, "txtNomeCont"_L1),
                 35) +
           u"  C.F. "_s + fixed(fieldText(image, "txtCodFiscCont"_L1), 16) +
           u"  C.F. Coobbligato: "_s + fixed(fieldText(image, "txtCodFiscCoob"_L1), 16) +
           u"  Anno rif. "_s + fixed(fieldText(image, "txtAnnoRif01"_L1), 4) + u"  Data: "_s +
           fixed(fieldText(image, "txtData"_L1), 10) + u"  Tot. € "_s +
           fieldText(image, "txtTotale"_L1);
}

TfrmTrovaF24::TfrmTrovaF24(QWidget* card, const AppContext& context, QWidget* parent)
    : QDialog(parent), card_(card), context_(context) {
    setObjectName(u"TfrmTrovaF24"_s);
    setWindowTitle(u" Trova Modelli F24 ELIDE in archivio"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    lblMemory_ = newLabel({}, this, u"lblMemory"_s);
    lblMemory_->hide();

    panels_ = new QStackedWidget(this);
    panAvvio_ = buildCriteriaPanel();
    panContainer_ = buildResultsPanel();
    panels_->addWidget(panAvvio_);
    panels_->addWidget(panContainer_);
    panels_->setCurrentWidget(panAvvio_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panels_);
    setFixedSize(900, 640);
}

TfrmTrovaF24::~TfrmTrovaF24() = default;

QWidget* TfrmTrovaF24::buildCriteriaPanel() {
    auto* panel = new QWidget;
    panel->setObjectName(u"panAvvio"_s);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(28, 22, 28, 18);
    layout->setSpacing(6);
    for (const QString& text :
         {u"Immettere nei campi prescelti una o più parole consecutive presenti nelle schede da "
          u"trovare e premere il pulsante Cerca."_s,
          u"Lasciare in bianco tutti gli altri campi."_s,
          u"Per ogni ricerca è possibile utilizzare uno o più campi contemporaneamente."_s}) {
        auto* line = newLabel(text, panel);
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    layout->addSpacing(14);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    for (const Criterion& criterion : kCriteria) {
        const int row = int(criteria_.size());
        auto* box = new QLineEdit(panel);
        box->setObjectName(QString(criterion.box));
        auto* label = newLabel(QString(criterion.label), panel);
        label->setBuddy(box);
        grid->addWidget(label, row, 0, Qt::AlignRight);
        grid->addWidget(box, row, 1);
        criteria_.append(box);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    for (qsizetype i = 0; i < criteria_.size(); ++i) {
        QLineEdit* next = criteria_.at((i + 1) % criteria_.size());
        OnEnter(criteria_.at(i), [next] { next->setFocus(); });
        AttachHighlightFrame(criteria_.at(i), u"eff"_s + criteria_.at(i)->objectName().mid(3));
    }

    layout->addStretch(1);
    lblAttendere_ = newLabel(u"Ricerca schede in corso. Attendere..."_s, panel, u"lblAttendere"_s);
    QFont italic = lblAttendere_->font();
    italic.setItalic(true);
    lblAttendere_->setFont(italic);
    lblAttendere_->hide();
    lblConta_ = newLabel(u"0"_s, panel, u"lblConta"_s);
    lblConta_->hide();

    auto* btnAnnulla = newButton(u"Chiudi"_s, u"btnAnnulla"_s, panel);
    auto* btnCerca = newButton(u"Cerca"_s, u"btnCerca"_s, panel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblAttendere_);
    buttons->addStretch(1);
    buttons->addWidget(btnAnnulla);
    buttons->addWidget(btnCerca);
    layout->addLayout(buttons);

    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // The wait label shows as soon as the button goes down, before the archive is read.
    connect(btnCerca, &QPushButton::pressed, this, [this] {
        lblAttendere_->show();
        lblAttendere_->repaint();
    });
    connect(btnCerca, &QPushButton::clicked, this, &TfrmTrovaF24::btnCercaClick);
    return panel;
}

QWidget* TfrmTrovaF24::buildResultsPanel() {
    auto* panel = new QWidget;
    panel->setObjectName(u"panContainer"_s);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(20, 14, 20, 14);
    layout->setSpacing(6);

    auto* heading = newLabel(u"RISULTATI DI RICERCA"_s, panel, u"imgRisultati"_s);
    heading->setAlignment(Qt::AlignCenter);
    heading->setMinimumHeight(53);
    heading->setStyleSheet(u"QLabel { background: #143A66; color: white; font-weight: bold;"
                           u" font-size: 20px; letter-spacing: 2px; }"_s);
    layout->addWidget(heading);

    for (const QString& text :
         {u"Immettere una o più parole consecutive presenti nella scheda in elenco da cercare e "
          u"premere il pulsante Trova."_s,
          u"Per spostarsi sulla voce successiva contenente la stessa chiave di ricerca, fare di "
          u"nuovo clic su Trova."_s}) {
        auto* line = newLabel(text, panel);
        line->setWordWrap(true);
        layout->addWidget(line);
    }

    txtTrova_ = new QLineEdit(panel);
    txtTrova_->setObjectName(u"txtTrova"_s);
    btnTrova_ = newButton(u"Trova"_s, u"btnTrova"_s, panel);
    auto* find = new QHBoxLayout;
    find->addWidget(txtTrova_, 1);
    find->addWidget(btnTrova_);
    layout->addLayout(find);
    OnEnter(txtTrova_, [this] { btnTrova_->setFocus(); });
    connect(btnTrova_, &QPushButton::clicked, this, &TfrmTrovaF24::btnTrovaClick);

    lines_ = new ResultLinesModel(this);
    lstRecords_ = new QListView(panel);
    lstRecords_->setObjectName(u"lstRecords"_s);
    lstRecords_->setModel(lines_);
    lstRecords_->setUniformItemSizes(true);
    lstRecords_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstRecords_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstRecords_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstRecords_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(lstRecords_, 1);
    OnListDoubleClick(lstRecords_, [this] { lstRecordsDblClick(); });

    layout->addWidget(newLabel(
        u"Per richiamare i dati di una scheda, selezionarla con un doppio clic."_s, panel));

    lblTrovate_ = newLabel(u"Il presente elenco contiene 0 schede."_s, panel, u"lblTrovate"_s);
    auto* btnChiudi = newButton(u"Chiudi"_s, u"btnChiudi"_s, panel);
    auto* btnStampa = newButton(u"Stampa"_s, u"btnStampa"_s, panel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblTrovate_);
    bottom->addStretch(1);
    bottom->addWidget(btnChiudi);
    bottom->addWidget(btnStampa);
    layout->addLayout(bottom);

    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmTrovaF24::btnStampaClick);
    return panel;
}

void TfrmTrovaF24::setCallerTag(const QString& tag) {
    lblMemory_->setText(tag);
}

void TfrmTrovaF24::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    lastFind_.clear();
    txtTrova_->clear();
    if (panels_->currentWidget() == panAvvio_)
        criteria_.first()->setFocus();
}

void TfrmTrovaF24::btnCercaClick() {
    // A criterion takes part when it holds more than blanks, and is then compared as typed.
    struct Criterion {
        int field;
        QString needle;
    };
    QList<Criterion> active;
    for (QLineEdit* box : std::as_const(criteria_)) {
        if (!TrimControl(box->text()).isEmpty())
            active.append({F24Layout().indexOf(box->objectName()), LowerAsciiLetters(box->text())});
    }
    lblConta_->setText(QString::number(active.size()));

    QStringList found;
    bool failed = false;
    try {
        RecordFile archive(context_.programFolder, F24Layout().fileName(), F24Record::kSize);
        lines_->setStringList({});
        const RecordLayout& layout = F24Layout();
        archive.scan([&](QByteArrayView image, qint64) {
            for (const Criterion& criterion : std::as_const(active)) {
                if (!LowerAsciiLetters(layout.decode(image, criterion.field))
                         .contains(criterion.needle))
                    return true;
            }
            found.append(F24ResultLine(image));
            return true;
        });
        archive.close();
    } catch (const ArchiveAccessError&) {
        failed = true;
    }
    lines_->setStringList(found);
    if (failed) {
        // The criteria stay on screen; the wait label would otherwise claim a search still runs.
        lblAttendere_->hide();
        ShowMessage(this, kArchiveAccessMessage);
        return;
    }

    lblTrovate_->setText(u"Il presente riepilogo contiene "_s + QString::number(found.size()) +
                         u" schede."_s);
    panels_->setCurrentWidget(panContainer_);
    txtTrova_->clear();
    txtTrova_->setFocus();
}

void TfrmTrovaF24::btnTrovaClick() {
    FindInListView(lstRecords_, txtTrova_->text(), lastFind_);
}

void TfrmTrovaF24::btnStampaClick() {
    PrintList(this, u"Riepilogo Modelli F24 ELIDE"_s, lines_->stringList());
}

void TfrmTrovaF24::fillCard(QByteArrayView image, qint64 position) {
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

void TfrmTrovaF24::lstRecordsDblClick() {
    const QModelIndex current = lstRecords_->currentIndex();
    if (current.isValid() && lstRecords_->selectionModel()->isSelected(current)) {
        const QString selected = TrimControl(current.data().toString());
        const bool forCard = TrimControl(lblMemory_->text()) == u"f24"_s;
        // Several cards may give the same line: the last of them wins.
        std::optional<QByteArray> last;
        qint64 lastPosition = 0;
        try {
            RecordFile archive(context_.programFolder, F24Layout().fileName(), F24Record::kSize);
            archive.scan([&](QByteArrayView image, qint64 index) {
                if (forCard && TrimControl(F24ResultLine(image)) == selected) {
                    last = image.toByteArray();
                    lastPosition = index + 1;
                }
                return true;
            });
            archive.close();
        } catch (const ArchiveAccessError&) {
            // The window closes without a word; the card takes what was found until then.
        }
        if (last)
            fillCard(*last, lastPosition);
    }
    accept();
}

void TfrmTrovaF24::done(int result) {
    lines_->setStringList({});
    lblAttendere_->hide();
    QDialog::done(result);
}

void OpenF24Search(TfrmModello_F24_Elide* card, const AppContext& context) {
    TfrmTrovaF24 window(card, context, card);
    window.setCallerTag(u"f24"_s);
    window.exec();
}
