#include "f24/f24card.h"

#include "common/clock.h"
#include "common/helpers.h"
#include "f24/f24cardfields.h"
#include "f24/f24export.h"
#include "f24/f24printwindows.h"
#include "f24/f24search.h"
#include "f24/taxcodetable.h"
#include "lease/contractcode.h"
#include "lease/latepayment.h"
#include "lease/registrationtax.h"
#include "platform/dialogs.h"
#include "platform/helpwindows.h"
#include "platform/keyfilters.h"
#include "platform/picturebutton.h"
#include "platform/taxcodewindows.h"
#include "storage/f24record.h"
#include "storage/propertyrecord.h"
#include "storage/windows1252.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace tavoredo {

using namespace Qt::StringLiterals;
using namespace f24card;

namespace {

const QString kSurnameMissing =
    u"Attenzione: per salvare la scheda è necessario indicare il cognome o la ragione sociale "
    u"del contribuente."_s;
const QString kLeaseTaxNotComputed =
    u"Attenzione: l'imposta di registro non si può calcolare dalla scheda dell'immobile (%1)."_s;
const QString kLatePaymentAdded =
    u"Il versamento è tardivo di %1 giorni: sono state aggiunte la sanzione ridotta e gli "
    u"interessi del ravvedimento operoso. Controllare gli importi prima di salvare."_s;
const QString kSecondForm = u"Il modello ha due righe: versare con un secondo modello F24 ELIDE:"_s;
const QString kSecondFormLine = u"codice %1, anno %2, importo %3"_s;
const QString kPaymentDateMissing =
    u"Attenzione: per salvare la scheda è necessario indicare la data del versamento."_s;
const QString kPaymentDateInvalid =
    u"Attenzione: la data di versamento indicata non esiste.\n\r\n\rPer poter salvare la scheda è "
    u"necessario indicare una data valida nel formato gg/mm/anno."_s;
const QString kBirthDateInvalid =
    u"Attenzione: la data di nascita indicata non esiste.\n\r\n\rPer poter salvare la scheda è "
    u"necessario indicare una data valida nel formato gg/mm/anno."_s;

const CardDescription& Description() {
    static const CardDescription description{
        .objectName = u"TfrmModello_F24_Elide"_s,
        .caption = u" Tavoredo 5.0 - Compilazione e stampa Modello F24 ELIDE"_s,
        .fields = kFields,
        .commands = kCommands,
        .buttons = kButtons,
        .sections = kSections,
        .oneSectionAtATime = false, // every area of the form at once
        .layout = &F24Layout(),
        .navigationFailure = MessageKind::Error,
        .saveFailure = MessageKind::Warning,
    };
    return description;
}

PictureButton* Picture(const char* name, const char* file, QSize size, QWidget* parent) {
    auto* picture = new PictureButton(QString::fromLatin1(name),
                                      u":/pictures/"_s + QLatin1StringView(file), parent);
    picture->setDecorative();
    picture->setFixedSize(size);
    return picture;
}

} // namespace

F24Card::F24Card(const AppContext& context, QWidget* parent)
    : CardScreen(context, Description(), parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEE, 0xF2, 0xF6));
    setPalette(pal);

    cmdCalcola_ = new QPushButton(u"Calcola"_s, this);
    cmdCalcola_->setObjectName(u"cmdCalcola"_s);
    cmdCalcola_->setCursor(Qt::PointingHandCursor);
    cmdCalcola_->setAttribute(Qt::WA_NoMousePropagation);
    connect(cmdCalcola_, &QPushButton::clicked, this, &F24Card::computeTotal);
    PressOnEnter(cmdCalcola_); // reached with Tab, it takes Enter as the boxes do

    build();
    setHint(cmdCalcola_, u"Calcola il saldo finale."_s);
    bindKey(cmdCalcola_, kComputeTotalKey);
    // Tab order: Calcola just before the final balance.
    QWidget::setTabOrder(box(u"txtData"), cmdCalcola_);
    QWidget::setTabOrder(cmdCalcola_, box(u"txtTotale"));
}

F24Card::~F24Card() = default;

// The grids of the areas, boxes one row below their captions, and the final balance's row.
struct F24Card::FormGrids {
    QGridLayout* heading = nullptr;
    QGridLayout* contribuente = nullptr;
    QGridLayout* erario = nullptr;
    QHBoxLayout* saldo = nullptr;
};

// The screen looks like the paper form: the heading with the form's logo, then the taxpayer and
// the payment lines in their light-blue areas. The spacing is kept tight so the whole form,
// Calcola and the final balance included, fits 1366 x 768 at 125 % without scrolling.
QWidget* F24Card::buildForm() {
    auto* page = new QWidget(this);
    page->setObjectName(u"panPagina"_s);
    auto* sheet = new QFrame(page);
    sheet->setObjectName(u"panModulo"_s);
    sheet->setMaximumWidth(1180);
    sheet->setMinimumWidth(940);
    trackBackground(page);
    trackBackground(sheet);

    QWidget* heading = sectionPanel(kHeading);
    QWidget* contribuente = sectionPanel(kContribuente);
    QWidget* erario = sectionPanel(kErario);
    for (QWidget* panel : {heading, contribuente, erario})
        panel->setParent(sheet);

    const FormGrids grids = makeGrids(contribuente);
    placeFields(grids);
    layOutHeading(heading, grids.heading);
    layOutErario(erario, grids);
    layOutSheet(sheet);

    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(18, 8, 18, 8);
    pageLayout->addStretch(1);
    pageLayout->addWidget(sheet, 40, Qt::AlignTop);
    pageLayout->addStretch(1);
    return page;
}

F24Card::FormGrids F24Card::makeGrids(QWidget* contribuente) {
    FormGrids grids{new QGridLayout, new QGridLayout(contribuente), new QGridLayout,
                    new QHBoxLayout};
    for (QGridLayout* grid : {grids.heading, grids.contribuente, grids.erario}) {
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(0);
    }
    grids.contribuente->setContentsMargins(14, 4, 14, 4);
    for (int column = 0; column < 12; ++column)
        grids.contribuente->setColumnStretch(column, 1);
    grids.heading->setColumnStretch(0, 3);
    grids.heading->setColumnStretch(1, 2);
    grids.erario->setColumnStretch(1, 1);
    return grids;
}

// Each box with its caption in its area's grid, at the table's place; the payment date and the
// final balance in the row under the payment lines, Calcola before the balance.
void F24Card::placeFields(const FormGrids& grids) {
    for (const card::Field& f : kFields) {
        const QString name = FieldName(f.name);
        QWidget* parent = sectionPanel(f.section);
        QLabel* label = caption(name);
        if (f.row == kSaldoRow) {
            if (f.rule == KeyRule::Total) {
                grids.saldo->addStretch(1);
                grids.saldo->addWidget(cmdCalcola_);
                grids.saldo->addSpacing(12);
            }
            label->setWordWrap(false);
            grids.saldo->addWidget(label);
            grids.saldo->addWidget(fieldCell(name, parent));
            continue;
        }
        QGridLayout* grid = f.section == kHeading        ? grids.heading
                            : f.section == kContribuente ? grids.contribuente
                                                         : grids.erario;
        // Amounts keep to the right, so the final balance lines up under them.
        const bool amount = f.rule == KeyRule::Amount || f.rule == KeyRule::Total;
        const Qt::Alignment side = amount ? Qt::AlignRight : Qt::AlignLeft;
        if (label) {
            // On one line, as on the paper form: over a box its caption has the box's width, and
            // a wrapped caption would be cut by the row.
            label->setWordWrap(false);
            label->setContentsMargins(2, f.row > 0 ? 3 : 0, 0, 1);
            grid->addWidget(label, 2 * f.row, f.column, 1, f.span, Qt::AlignBottom | side);
        }
        grid->addWidget(fieldCell(name, parent), 2 * f.row + 1, f.column, 1, f.span);
    }
}

// Heading: the form's logo and name, the delegation.
void F24Card::layOutHeading(QWidget* heading, QGridLayout* grid) {
    auto* headingLayout = new QHBoxLayout(heading);
    headingLayout->setContentsMargins(12, 4, 14, 2);
    headingLayout->setSpacing(18);
    headingLayout->addWidget(Picture("imgLogo", "f24_logo.svg", QSize(218, 100), heading), 0,
                             Qt::AlignTop);
    auto* delegation = new QVBoxLayout;
    delegation->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    titleRow->addStretch(1);
    titleRow->addWidget(Picture("imgModello", "f24_titolo.svg", QSize(312, 26), heading));
    delegation->addLayout(titleRow);
    delegation->addLayout(grid);
    auto* accredito = new QLabel(u"PER L'ACCREDITO ALLA TESORERIA COMPETENTE"_s, heading);
    accredito->setObjectName(u"lblAccredito"_s);
    delegation->addWidget(accredito);
    delegation->addStretch(1);
    headingLayout->addLayout(delegation, 1);
}

// The payment lines, then the row of the payment date and the final balance.
void F24Card::layOutErario(QWidget* erario, const FormGrids& grids) {
    auto* erarioLayout = new QVBoxLayout(erario);
    erarioLayout->setContentsMargins(14, 4, 14, 6);
    erarioLayout->setSpacing(6);
    erarioLayout->addLayout(grids.erario);
    erarioLayout->addLayout(grids.saldo);
}

// The sheet: the heading, then each area under its coloured bar.
void F24Card::layOutSheet(QWidget* sheet) {
    auto sectionBar = [&](const QString& name, const QString& text) {
        auto* bar = new QLabel(text, sheet);
        bar->setObjectName(name);
        bar->setFixedHeight(23);
        return bar;
    };
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(4);
    layout->addWidget(sectionPanel(kHeading));
    layout->addSpacing(2);
    layout->addWidget(sectionBar(u"imgContribuente"_s, u"CONTRIBUENTE"_s));
    layout->addWidget(sectionPanel(kContribuente));
    layout->addWidget(sectionBar(u"imgErario"_s, u"SEZIONE ERARIO ED ALTRO"_s));
    layout->addWidget(sectionPanel(kErario));
}

// --- behaviour ---------------------------------------------------------------------------------

void F24Card::clearForNewPayment() {
    clearCard();
    box(u"txtDelegato")->setFocus(Qt::OtherFocusReason);
}

void F24Card::loadRecord(const F24Record& record, qint64 position) {
    CardScreen::loadRecord(record.image(), position);
}

void F24Card::onNewRecord() {
    clearForNewPayment();
    fillToday();
}

void F24Card::fillToday() {
    box(u"txtData")->setText(Clock::today().toString(u"dd/MM/yyyy"_s));
}

void F24Card::amountEdited(QLineEdit*) {
    box(u"txtTotale")->clear();
}

void F24Card::computeTotal() {
    const auto read = [this](QStringView name) -> std::optional<double> {
        const QString text = box(name)->text();
        if (TrimControl(text).isEmpty())
            return 0.0;
        return ParseAmount(text);
    };
    const std::optional<double> first = read(u"txtImporto01");
    const std::optional<double> second = read(u"txtImporto02");
    QLineEdit* total = box(u"txtTotale");
    const QString sum = first && second ? FormatNumber(*first + *second) : QString();
    if (!ParseAmount(sum)) {
        total->setText(u"0,00"_s);
        total->setFocus(Qt::OtherFocusReason);
        return;
    }
    total->setText(NormalizeAmountText(sum, true));
}

void F24Card::beforeSave() {
    computeTotal();
}

bool F24Card::checkBeforeSave() {
    if (TrimControl(box(u"txtCognomeCont")->text()).isEmpty())
        return refuseSave(kSurnameMissing, u"txtCognomeCont");
    const QString date = box(u"txtData")->text();
    if (TrimControl(date).isEmpty())
        return refuseSave(kPaymentDateMissing, u"txtData");
    if (!IsDate(date))
        return refuseSave(kPaymentDateInvalid, u"txtData");
    const QString birth = box(u"txtDataNasc")->text();
    if (!TrimControl(birth).isEmpty() && !IsDate(birth))
        return refuseSave(kBirthDateInvalid, u"txtDataNasc");
    return true;
}

void F24Card::commandClicked(card::CommandId command) {
    switch (command) {
    case F24Command("cmdTrova"):
        return OpenF24Search(this, context());
    case F24Command("cmdAnteprima"):
        return OpenF24Preview(this, context(), cardTexts());
    case F24Command("cmdStampa"):
        return OpenF24Print(this, context(), cardTexts());
    case F24Command("cmdPDF"):
        return OpenF24Pdf(this, context(), cardTexts());
    case F24Command("cmdExcel"):
        return OpenF24Export(this, context());
    case F24Command("cmdGuida"):
        return ShowHelp(this, context(), HelpTopic::F24);
    case F24Command("cmdImporta"):
        return importFromProperty();
    default:
        return;
    }
}

// The landlord of the property picked becomes the taxpayer, the tenant the co-obligated party,
// and the lease's registration tax the first payment line.
void F24Card::importFromProperty() {
    const std::optional<PickedRecord> picked =
        context().findProperty ? context().findProperty(this, u"f24"_s) : std::nullopt;
    if (!picked)
        return;
    const PropertyRecord property(picked->image);
    copyParties(property);
    box(u"txtElementi01")->setText(property.text(PropertyField("txtCodContratto").index()));
    if (const std::optional<QString> amount =
            PropertyAmount(property, "txtImpRegistro", "txtCentRegistro"))
        box(u"txtImporto01")->setText(*amount);
}

void F24Card::copyParties(const PropertyRecord& property) {
    static constexpr FieldCopy<F24Field, PropertyField> copies[] = {
        {"txtCognomeCont", "txtCognomeLoc01"}, {"txtNomeCont", "txtNomeLoc01"},
        {"txtSesso", "txtSessoLoc01"},         {"txtCodFiscCont", "txtCodFiscLoc01"},
        {"txtComuneNasc", "txtComuneLoc01"},   {"txtProvNasc", "txtProvLoc01"},
        {"txtDataNasc", "txtDataNascLoc01"},   {"txtComuneDom", "txtComuneDom"},
        {"txtProvDom", "txtProvDom"},          {"txtViaDom", "txtViaDom"},
        {"txtCodFiscCoob", "txtCodFiscCon01"},
    };
    copyFields(property, copies);
}

bool F24Card::prepareRegistrationTax(const QByteArray& propertyImage, int annuality) {
    const PropertyRecord property(propertyImage);
    const lease::LeaseFacts facts = lease::ReadLease(property);
    const lease::RegistrationTaxSchedule schedule = lease::RegistrationTax(facts);
    const lease::TaxPayment* payment = nullptr;
    for (const lease::TaxPayment& p : schedule.payments)
        if (p.annuality == annuality)
            payment = &p;
    if (!schedule.outcome.computed() || !payment || !payment->amount) {
        ShowWarning(this, kLeaseTaxNotComputed.arg(payment && !payment->reason.isEmpty()
                                                       ? payment->reason
                                                       : schedule.outcome.reason));
        return false;
    }
    // As New, then the parties of the card and the tax lines.
    clearForNewPayment();
    fillToday();
    copyParties(property);
    // The other party's tax code goes with the identifier 63 (counterparty).
    if (!box(u"txtCodFiscCoob")->text().trimmed().isEmpty())
        box(u"txtIdentificativo")->setText(u"63"_s);
    const bool first = payment->code == lease::F24Code::FirstRegistration;
    const QString contractCode = first ? QString() : lease::ContractCodeForF24(facts).code;
    const auto setLine = [this, &contractCode](int line, lease::F24Code code, int year,
                                               lease::Cents amount) {
        const QString n = u"0"_s + QString::number(line);
        box(u"txtTipo"_s + n)->setText(u"F"_s);
        box(u"txtElementi"_s + n)->setText(contractCode);
        box(u"txtCodice"_s + n)->setText(lease::F24CodeText(code));
        box(u"txtAnnoRif"_s + n)->setText(QString::number(year));
        box(u"txtImporto"_s + n)->setText(lease::CentsText(amount));
    };
    setLine(1, payment->code, payment->referenceYear, *payment->amount);

    const QDate today = Clock::today();
    if (today > payment->dueDate) {
        const lease::LatePayment late = lease::LatePaymentCorrection(*payment, today);
        // The form has two lines: the penalty takes the second, the interest a second form.
        QStringList notes;
        for (const lease::F24Line& line : late.lines) {
            if (line.code == payment->code)
                continue;
            if (box(u"txtCodice02")->text().isEmpty())
                setLine(2, line.code, line.referenceYear, line.amount);
            else
                notes << kSecondFormLine.arg(lease::F24CodeText(line.code))
                             .arg(line.referenceYear)
                             .arg(lease::CentsText(line.amount));
        }
        QString message = kLatePaymentAdded.arg(late.daysLate);
        if (late.penalty)
            message += u"\r\n"_s + late.penaltyRule;
        if (!late.outcome.computed())
            message += u"\r\n\r\n"_s + late.outcome.reason;
        if (!notes.isEmpty())
            message += u"\r\n\r\n"_s + kSecondForm + u"\r\n"_s + notes.join(u"\r\n"_s);
        computeTotal();
        ShowInformation(this, message);
    } else {
        computeTotal();
    }
    box(u"txtDelegato")->setFocus(Qt::OtherFocusReason);
    return true;
}

void F24Card::fieldButtonClicked(card::ButtonId button) {
    switch (button) {
    case F24Button("impCodice01"):
        return openTaxCodeTable(u"f24_codice01"_s);
    case F24Button("impCodice02"):
        return openTaxCodeTable(u"f24_codice02"_s);
    default:
        return;
    }
}

void F24Card::openTaxCodeTable(const QString& tag) {
    TaxCodeTable window(this);
    window.setCallerTag(tag);
    window.exec();
}

} // namespace tavoredo
