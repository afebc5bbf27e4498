#include "receipts/receiptcard.h"

#include "common/clock.h"
#include "common/helpers.h"
#include "common/inifile.h"
#include "common/istatindex.h"
#include "common/words.h"
#include "lease/istatupdate.h"
#include "platform/dialogs.h"
#include "platform/helpwindows.h"
#include "platform/istatwindow.h"
#include "platform/keyfilters.h"
#include "platform/launcher.h"
#include "platform/taxcodewindows.h"
#include "receipts/expenseitems.h"
#include "receipts/logo.h"
#include "receipts/nextreceipt.h"
#include "receipts/numbering.h"
#include "receipts/receiptcardfields.h"
#include "receipts/receiptmonth.h"
#include "receipts/receiptprintwindows.h"
#include "receipts/receiptsend.h"
#include "receipts/receiptsummaries.h"
#include "receipts/stampduty.h"
#include "receipts/tenantproperty.h"
#include "storage/propertyrecord.h"
#include "storage/receiptrecord.h"
#include "storage/recordfile.h"
#include "storage/windows1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <optional>

namespace tavoredo {

using namespace Qt::StringLiterals;
using namespace receiptcard;

namespace {

const QString kCaption = u" Tavoredo 5.0 - Archivio ricevute d'affitto"_s;
const QString kLandlordMissing =
    u"Attenzione: per salvare la scheda è necessario indicare il cognome del Locatore."_s;
const QString kTenantMissing =
    u"Attenzione: per salvare la scheda è necessario indicare il cognome del Conduttore."_s;
const QString kNumberMissing =
    u"Attenzione: per salvare la scheda è necessario indicare il numero della ricevuta."_s;
const QString kDateMissing =
    u"Attenzione: per salvare la scheda è necessario indicare la data della ricevuta."_s;
const QString kDateInvalid =
    u"Attenzione: la data indicata non esiste.\n\r\n\rPer poter salvare la scheda è necessario "
    u"indicare una data valida nel formato gg/mm/anno."_s;
const QString kDateOutsideYear =
    u"Attenzione: la data della ricevuta (%1) non appartiene all'anno %2 dell'archivio aperto."
    u"\n\r\n\rUna ricevuta con questa data non viene conteggiata né nei riepiloghi né nei "
    u"grafici statistici.\n\r\n\rSalvare comunque la scheda?"_s;
const QString kIstatPercentMissing =
    u"Attenzione: per effettuare l'aggiornamento ISTAT è necessario inserire un valore in "
    u"percentuale."_s;
const QString kIstatAmountMissing =
    u"Attenzione: per effettuare l'aggiornamento ISTAT è necessario specificare l'importo del "
    u"canone di locazione."_s;
const QString kZero = u"0,00"_s;
const QString kNothingToFollow =
    u"Attenzione: per predisporre la ricevuta del periodo successivo è necessario visualizzare "
    u"prima la ricevuta da cui partire."_s;
// The record keeps ten characters of the total; a longer one would be stored cut, so it is
// shown whole and refused on saving.
constexpr int kTotalCapacity = 10;
const QString kTotalTooLong =
    u"Attenzione: il totale della ricevuta è troppo grande per essere salvato in archivio."
    u"\n\r\n\rPer poter salvare la scheda è necessario ridurre gli importi."_s;

// The amounts the total adds up, in the order they are added: the ISTAT adjustment belongs to
// line 1.
constexpr std::array<std::u16string_view, 9> kTotalOrder = {
    u"txtImporto01", u"txtIstat",     u"txtImporto02", u"txtImporto03", u"txtImporto04",
    u"txtImporto05", u"txtImporto06", u"txtImporto07", u"txtImporto08"};

const CardDescription& Description() {
    static const CardDescription description{
        .objectName = u"TfrmRicevute"_s,
        .caption = kCaption,
        .fields = kFields,
        .commands = kCommands,
        .buttons = kButtons,
        .sections = kSections,
        .oneSectionAtATime = false, // every frame at once
        .layout = &ReceiptLayout(),
        .navigationFailure = MessageKind::Error, // New, Next, Previous, Last
        .saveFailure = MessageKind::Warning,
        .firstFailure = MessageKind::Warning,
    };
    return description;
}

// The form every result takes: the sum written as a number and read back (which drops the
// floating-point remainder beyond 15 digits), rounded to cents and padded.
QString AmountResult(double value) {
    return FormatAmount(ParseAmount(FormatNumber(value)).value_or(value));
}

// Inserts widget into a cell's row before its trailing stretch.
void AddToCell(QWidget* cell, QWidget* widget) {
    auto* row = static_cast<QHBoxLayout*>(cell->layout());
    int at = row->count();
    if (at > 0 && row->itemAt(at - 1)->spacerItem())
        --at;
    widget->setParent(cell);
    row->insertWidget(at, widget);
}

} // namespace

ReceiptCard::ReceiptCard(const AppContext& context, QWidget* parent)
    : CardScreen(context, Description(), parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEE, 0xF2, 0xF6));
    setPalette(pal);

    const auto hiddenLabel = [this](const QString& name) {
        auto* label = new QLabel(this);
        label->setObjectName(name);
        label->hide();
        return label;
    };
    lblFile_ = hiddenLabel(u"lblFile"_s);
    lblAnno_ = hiddenLabel(u"lblAnno"_s);
    lblInizio_ = hiddenLabel(u"lblInizio"_s);
    txtTotImporti_ = hiddenLabel(u"txtTotImporti"_s);

    cmdCalcola_ = new QPushButton(u"Calcola totale >>"_s, this);
    cmdCalcola_->setObjectName(u"cmdCalcola"_s);
    cmdIstat_ = new QPushButton(u"Calcola >>"_s, this);
    cmdIstat_->setObjectName(u"cmdIstat"_s);
    // The calculator is a picture button beside "Calcola >>", as small as the field buttons.
    btnCalcoloIstat_ = new QToolButton(this);
    btnCalcoloIstat_->setObjectName(u"btnCalcoloIstat"_s);
    btnCalcoloIstat_->setIcon(QIcon(u":/pictures/istat.svg"_s));
    btnCalcoloIstat_->setIconSize(QSize(20, 20));
    btnCalcoloIstat_->setAutoRaise(true);
    btnCalcoloIstat_->setCursor(Qt::PointingHandCursor);
    btnCalcoloIstat_->setFocusPolicy(Qt::NoFocus);
    btnCalcoloIstat_->setAttribute(Qt::WA_NoMousePropagation);
    for (QPushButton* button : {cmdCalcola_, cmdIstat_}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus); // outside the Enter chain, as the image buttons
        button->setAttribute(Qt::WA_NoMousePropagation);
    }
    connect(cmdCalcola_, &QPushButton::clicked, this, &ReceiptCard::computeTotal);
    connect(cmdIstat_, &QPushButton::clicked, this, &ReceiptCard::applyIstatUpdate);
    connect(btnCalcoloIstat_, &QToolButton::clicked, this, &ReceiptCard::openIstatCalculator);

    build();
    setHint(cmdCalcola_, u"Calcola il totale della ricevuta."_s);
    setHint(cmdIstat_, u"Aggiorna l'importo della rata mensile in base all'indice ISTAT."_s);
    bindKey(cmdCalcola_, kComputeTotalKey);
    bindKey(cmdIstat_, kIstatUpdateKey);
    setHint(btnCalcoloIstat_, u"Calcola la percentuale ISTAT dalla tabella degli indici FOI."_s);
    bindKey(btnCalcoloIstat_, kIstatCalculatorKey);

    for (const char* name :
         {"txtNumRic", "txtData", "txtDataStipula", "txtDataReg", "txtPercIstat", "txtCents"})
        box(QString::fromLatin1(name))->setAlignment(Qt::AlignCenter);
    for (const char* name : {"txtImpLettere", "txtTotRicevuta"})
        box(QString::fromLatin1(name))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The total is shown as a label: it is computed, never typed or tabbed to.
    box(u"txtTotRicevuta")->setFocusPolicy(Qt::NoFocus);
    box(u"txtTotRicevuta")->setMaxLength(3 * kTotalCapacity);
    QComboBox* bollo = comboBox(u"txtBollo");
    connect(bollo, &QComboBox::activated, this, [this] { stampDutyProposed_.reset(); });
    afterClear();
}

ReceiptCard::~ReceiptCard() = default;

// --- layout ------------------------------------------------------------------------------------

// Five frames under the command bar: number and date beside the lease, landlord above tenant,
// the unit, the payment lines in two columns of four, and the strip with stamp duty and words.
QWidget* ReceiptCard::buildForm() {
    auto* page = new QWidget(this);
    page->setObjectName(u"panPagina"_s);
    trackBackground(page);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->setSpacing(8);

    std::array<QGridLayout*, std::size(kSections)> grids{};
    for (std::size_t s = 0; s < grids.size(); ++s) {
        QWidget* panel = sectionPanel(static_cast<int>(s));
        panel->setParent(page);
        grids[s] = new QGridLayout(panel);
        grids[s]->setContentsMargins(10, 6, 10, 8);
        grids[s]->setHorizontalSpacing(6);
        grids[s]->setVerticalSpacing(2);
        layout->addWidget(panel);
    }
    layout->addStretch(1);

    // Each field: its label in column 2c, its box with the buttons beside it in column 2c + 1.
    // A span of 0 joins the cell before, with its label.
    QWidget* lastCell = nullptr;
    for (const card::Field& f : kFields) {
        if (f.control == Control::Check)
            continue;
        const QString name = FieldName(f.name);
        QWidget* panel = sectionPanel(f.section);
        QLabel* label = caption(name);
        if (f.span == 0 && lastCell) {
            if (label)
                AddToCell(lastCell, label);
            QWidget* inner = fieldCell(name, lastCell);
            inner->layout()->setContentsMargins(0, 0, 0, 0);
            AddToCell(lastCell, inner);
            continue;
        }
        if (label)
            grids[f.section]->addWidget(label, f.row, 2 * f.column, Qt::AlignRight);
        lastCell = fieldCell(name, panel);
        grids[f.section]->addWidget(lastCell, f.row, 2 * f.column + 1);
        if (f.name == "txtPercIstat") {
            // "%", the ISTAT web page and "Calcola >>" follow the percentage.
            auto* row = static_cast<QHBoxLayout*>(lastCell->layout());
            if (row->count() > 0 && row->itemAt(0)->spacerItem())
                delete row->takeAt(0);
            auto* percent = new QLabel(u"%"_s, lastCell);
            percent->setObjectName(u"lblPercIstat2"_s);
            row->insertWidget(1, percent);
            row->addWidget(cmdIstat_);
            row->addWidget(btnCalcoloIstat_);
            row->addStretch(1);
        }
    }
    grids[kLines]->addWidget(cmdCalcola_, kTotalRow, 2 * kRightReason + 1, Qt::AlignRight);

    grids[kHeading]->setColumnStretch(3, 2);
    grids[kHeading]->setColumnStretch(5, 1);
    grids[kHeading]->setColumnMinimumWidth(2, 24);
    grids[kParties]->setColumnStretch(1, 1);
    grids[kParties]->setColumnStretch(3, 1);
    grids[kParties]->setColumnStretch(5, 1);
    grids[kUnit]->setColumnStretch(1, 1);
    grids[kLines]->setColumnStretch(2 * kLeftReason + 1, 1);
    grids[kLines]->setColumnStretch(2 * kRightReason + 1, 1);
    grids[kLines]->setColumnMinimumWidth(2 * kRightReason, 60);
    grids[kStrip]->setColumnStretch(1, 3);
    grids[kStrip]->setColumnStretch(3, 2);

    // The paid box sits at the right end of the information bar.
    auto* infoRow = new QHBoxLayout(panInfo());
    infoRow->setContentsMargins(0, 0, 4, 0);
    infoRow->addStretch(1);
    infoRow->addWidget(checkBox(u"chkSaldata"));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"scrForm"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    trackBackground(scroll->viewport());
    return scroll;
}

// --- year hand-over ----------------------------------------------------------------------------

void ReceiptCard::openYear(const QString& programFolder, const QString& year) {
    lblFile_->setText(QDir(programFolder).filePath(ReceiptArchiveName(year)));
    lblAnno_->setText(year);
    setWindowTitle(kCaption + u" anno "_s + year);
}

QString ReceiptCard::archivePath() const {
    return lblFile_->text();
}

QString ReceiptCard::year() const {
    return lblAnno_->text();
}

QString ReceiptCard::archiveFileName() const {
    return lblFile_->text();
}

// --- behaviour ---------------------------------------------------------------------------------

void ReceiptCard::afterClear() {
    box(u"txtTotRicevuta")->setText(kZero);
    comboBox(u"txtBollo")->setEditText(QString::fromUtf8(kBolloTexts[0]));
    txtTotImporti_->clear();
    stampDutyProposed_ = QString::fromUtf8(kBolloTexts[0]);
}

void ReceiptCard::afterLoad() {
    stampDutyProposed_.reset(); // a stored receipt keeps the text it was issued with
}

std::optional<QString> ReceiptCard::numberingStart() {
    try {
        return TrimControl(IniFile::load(context().filePath(QString::fromLatin1(kNumberingFile)))
                               .value(kNumberingSection, kNumberingKey));
    } catch (const IniFileError&) {
        ShowError(this, kArchiveAccessMessage);
        return std::nullopt;
    }
}

void ReceiptCard::onNewRecord() {
    const std::optional<QString> start = numberingStart();
    if (!start)
        return;
    lblInizio_->setText(start->isEmpty() ? u"1"_s : *start);

    qint64 count = 0;
    if (!withArchive(MessageKind::Error, [&](RecordFile& file) { count = file.count(); }))
        return;
    clearCard();
    const std::optional<qint64> number = ProposedReceiptNumber(*start, count);
    if (!number) {
        ShowError(this, kArchiveAccessMessage);
        return;
    }
    box(u"txtNumRic")->setText(QString::number(*number));
    fillToday();
    box(u"txtUfficioTer")->setFocus(Qt::OtherFocusReason);
}

void ReceiptCard::fillToday() {
    box(u"txtData")->setText(Clock::today().toString(u"dd/MM/yyyy"_s));
}

void ReceiptCard::amountEdited(QLineEdit* edited) {
    box(u"txtTotRicevuta")->setText(kZero);
    box(u"txtImpLettere")->clear();
    box(u"txtCents")->clear();
    if (edited == box(u"txtPercIstat"))
        box(u"txtIstat")->clear();
}

void ReceiptCard::computeTotal() {
    double sum = 0;
    double istat = 0;
    for (std::u16string_view name : kTotalOrder) {
        const QString text = box(QStringView(name))->text();
        if (TrimControl(text).isEmpty())
            continue;
        const std::optional<double> value = ParseAmount(text);
        if (!value) {
            box(u"txtTotRicevuta")->setText(kZero);
            return;
        }
        sum += *value;
        if (name == u"txtIstat")
            istat = *value;
    }
    const QString total = AmountResult(sum);
    box(u"txtTotRicevuta")->setText(total);
    txtTotImporti_->setText(AmountResult(sum - istat));
    box(u"txtCents")->setText(RightStr(total, 2));
    // Whole euros: the total without its comma and cents ("-0" for a total between -1 and 0).
    const double euros = ParseAmount(total.left(total.size() - 3)).value_or(0.0);
    box(u"txtImpLettere")->setText(NumeroToStringa(std::llround(euros * 10000.0)));
    proposeStampDuty();
}

void ReceiptCard::proposeStampDuty() {
    QComboBox* bollo = comboBox(u"txtBollo");
    // A text other than the one the card put there was typed (or set by another window).
    if (!stampDutyProposed_ || bollo->currentText().trimmed() != stampDutyProposed_->trimmed()) {
        stampDutyProposed_.reset();
        return;
    }
    const std::optional<double> total = ParseAmount(box(u"txtTotRicevuta")->text());
    if (!total)
        return;
    // The lease's VAT from its property card; a tenant no card (or no one card) names counts as
    // an ordinary lease, which is what the program proposes without a card.
    const TenantLookup lookup = FindTenantProperty(
        context().programFolder, {text(u"txtCodFiscCon01"), text(u"txtCognomeCon01"),
                                  text(u"txtNomeCon01"), text(u"txtImmobile")});
    const bool vat = lookup.common(&TenantProperty::subjectToVat).value_or(false);
    const StampDutyProposal proposal = ProposeStampDuty(
        std::llround(*total * 100.0), vat, DateOf(text(u"txtData")).value_or(Clock::today()));
    bollo->setEditText(proposal.text);
    stampDutyProposed_ = proposal.text;
    setHint(bollo, proposal.hint);
    panInfo()->setText(proposal.hint);
}

void ReceiptCard::applyIstatUpdate() {
    QLineEdit* percent = box(u"txtPercIstat");
    QLineEdit* amount = box(u"txtImporto01");
    if (TrimControl(percent->text()).isEmpty()) {
        ShowWarning(this, kIstatPercentMissing);
        percent->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (TrimControl(amount->text()).isEmpty()) {
        ShowWarning(this, kIstatAmountMissing);
        amount->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<double> rent = ParseAmount(amount->text());
    const std::optional<double> rate = ParseAmount(percent->text());
    box(u"txtIstat")->setText(rent && rate ? FormatAmount(*rent * *rate / 100.0) : kZero);
}

void ReceiptCard::openIstatCalculator() {
    const istat::IndexTable table = istat::LoadIndexTable(context().programFolder);
    const QDate reference = DateOf(box(u"txtData")->text()).value_or(Clock::today());
    const auto text = [this](const char* name) {
        return TrimControl(box(QString::fromLatin1(name))->text());
    };

    // The property of this receipt's lease: by contract code, or by the parties and the unit.
    std::optional<PropertyRecord> property;
    const QString path = QDir(context().programFolder).filePath(PropertyLayout().fileName());
    if (QFile::exists(path)) {
        try {
            RecordFile file(context().programFolder, PropertyLayout().fileName(),
                            PropertyRecord::kSize);
            const QString code = text("txtCodContratto");
            const QString landlord = text("txtCognomeLoc01");
            const QString tenant = text("txtCognomeCon01");
            const QString unit = text("txtImmobile");
            file.scan([&](QByteArrayView image, qint64) {
                PropertyRecord card(image.toByteArray());
                const auto field = [&card](PropertyField f) {
                    return TrimControl(card.text(f.index()));
                };
                const bool byCode =
                    !code.isEmpty() && field(PropertyField("txtCodContratto")) == code;
                const bool byParties = code.isEmpty() && !tenant.isEmpty() &&
                                       field(PropertyField("txtCognomeLoc01")) == landlord &&
                                       field(PropertyField("txtCognomeCon01")) == tenant &&
                                       field(PropertyField("txtImmobile")) == unit;
                if (byCode || byParties) {
                    property = std::move(card);
                    return false;
                }
                return true;
            });
        } catch (const ArchiveAccessError&) {
            property.reset(); // the receipt's own data then
        }
    }

    istat::UpdateRequest request;
    if (property) {
        request = lease::IstatRequestFor(*property, reference, table.latestMonth());
    } else {
        lease::LeaseFacts facts;
        lease::ReadDuration(text("txtDurataCon"), facts);
        const lease::IstatProposal p =
            lease::ProposeIstatUpdate(facts, reference, table.latestMonth());
        request.from = p.from;
        request.to = p.to;
        request.sharePercent = p.sharePercent;
        request.shareReason = p.shareReason;
        request.landlord = (text("txtCognomeLoc01") + u' ' + text("txtNomeLoc01")).trimmed();
        request.tenant = (text("txtCognomeCon01") + u' ' + text("txtNomeCon01")).trimmed();
        request.property = text("txtImmobile");
    }
    // The amount the adjustment is worked on is line 1 of this receipt.
    if (const std::optional<double> rent = ParseAmount(box(u"txtImporto01")->text())) {
        request.rentCents = std::llround(*rent * 100.0);
        request.rentLabel = u"Importo della rata"_s;
    }
    request.offerApply = true;

    IstatUpdateWindow window(context(), request, this);
    if (window.exec() != QDialog::Accepted || !window.appliedPercent())
        return;
    // In the form the box takes when it loses the focus: 1,4 becomes 1,40, 1,275 stays.
    box(u"txtPercIstat")->setText(PadAmountText(*window.appliedPercent()));
    amountEdited(box(u"txtPercIstat"));
    if (!TrimControl(box(u"txtImporto01")->text()).isEmpty())
        applyIstatUpdate();
}

void ReceiptCard::beforeSave() {
    computeTotal();
}

bool ReceiptCard::checkBeforeSave() {
    if (TrimControl(box(u"txtCognomeLoc01")->text()).isEmpty())
        return refuseSave(kLandlordMissing, u"txtCognomeLoc01");
    if (TrimControl(box(u"txtCognomeCon01")->text()).isEmpty())
        return refuseSave(kTenantMissing, u"txtCognomeCon01");
    if (TrimControl(box(u"txtNumRic")->text()).isEmpty())
        return refuseSave(kNumberMissing, u"txtNumRic");
    const QString date = box(u"txtData")->text();
    if (TrimControl(date).isEmpty())
        return refuseSave(kDateMissing, u"txtData");
    if (!IsDate(date))
        return refuseSave(kDateInvalid, u"txtData");
    if (box(u"txtTotRicevuta")->text().size() > kTotalCapacity)
        return refuseSave(kTotalTooLong, u"txtImporto01");

    // The summaries and the charts take day, month and year by position from "dd/mm/yyyy" and
    // count a receipt only in its archive's year: a date typed in a shorter form (5/3/2026,
    // 05/03/26) is stored in that form, and a date of another year only when the user says so.
    const QString written = DateOf(date)->toString(u"dd/MM/yyyy"_s);
    if (written.sliced(6) != TrimControl(year()) &&
        !AskQuestion(this, kDateOutsideYear.arg(written, TrimControl(year())))) {
        box(u"txtData")->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (written != date)
        box(u"txtData")->setText(written);
    return true;
}

void ReceiptCard::commandClicked(card::CommandId command) {
    switch (command) {
    case ReceiptCommand("cmdAnteprima"):
    case ReceiptCommand("cmdStampa"): {
        // What prints is what the card shows, with the total worked out first.
        const ReceiptCardTexts texts = outputTexts();
        if (command == ReceiptCommand("cmdStampa"))
            OpenReceiptPrint(this, context(), texts);
        else
            OpenReceiptPreview(this, context(), texts);
        return;
    }
    case ReceiptCommand("cmdPDF"):
        ExportReceiptPdf(this, context(), outputTexts(), ReceiptFormat::Large,
                         LoadLogo(context().programFolder), year().toInt());
        return;
    case ReceiptCommand("cmdInvia"):
        return OpenReceiptMail(this, context(), outputTexts(), year().toInt());
    case ReceiptCommand("cmdNuovaPrec"):
        return newFromPrevious();
    case ReceiptCommand("cmdRicMese"): {
        MonthReceiptsWindow window(context(), archivePath(), year().toInt(), this);
        window.exec();
        return;
    }
    case ReceiptCommand("cmdNumerazione"):
        return openNumbering();
    case ReceiptCommand("cmdGuida"):
        return ShowHelp(this, context(), HelpTopic::Receipts);
    case ReceiptCommand("cmdImporta"):
        return importFromProperty();
    case ReceiptCommand("cmdTrova"):
    case ReceiptCommand("cmdSospese"):
    case ReceiptCommand("cmdEsporta"):
    case ReceiptCommand("cmdRiepMensile"):
    case ReceiptCommand("cmdRiepTrimestrale"):
    case ReceiptCommand("cmdRiepAnnuale"):
        // The search, the unpaid list, the export and the summaries open by the command's name.
        OpenReceiptListWindow(this, FieldName(kCommands[command].name));
        return;
    default:
        return;
    }
}

QHash<QString, QString> ReceiptCard::outputTexts() {
    computeTotal();
    ReceiptCardTexts texts = cardTexts();
    texts.insert(txtTotImporti_->objectName(), txtTotImporti_->text());
    texts.insert(lblAnno_->objectName(), year());
    return texts;
}

void ReceiptCard::newFromPrevious() {
    const ReceiptCardTexts shown = cardTexts();
    if (TrimControl(shown.value(u"txtCognomeCon01"_s)).isEmpty()) {
        ShowWarning(this, kNothingToFollow);
        return;
    }
    const std::optional<QString> start = numberingStart();
    if (!start)
        return;
    qint64 count = 0;
    if (!withArchive(MessageKind::Error, [&](RecordFile& file) { count = file.count(); }))
        return;
    const std::optional<qint64> number = ProposedReceiptNumber(*start, count);
    if (!number) {
        ShowError(this, kArchiveAccessMessage);
        return;
    }
    // The period from the lease's property card; monthly without one card that says otherwise.
    const TenantLookup lookup =
        FindTenantProperty(context().programFolder,
                           {shown.value(u"txtCodFiscCon01"_s), shown.value(u"txtCognomeCon01"_s),
                            shown.value(u"txtNomeCon01"_s), shown.value(u"txtImmobile"_s)});
    const int months =
        InstalmentMonths(lookup.common(&TenantProperty::periodicity).value_or(QString()));
    const std::optional<QString> proposed = stampDutyProposed_;
    const ReceiptCardTexts next =
        NextReceiptTexts(shown, QString::number(*number), months, Clock::today());
    clearCard();
    lblInizio_->setText(start->isEmpty() ? u"1"_s : *start);
    for (auto it = next.cbegin(); it != next.cend(); ++it)
        setText(it.key(), it.value());
    checkBox(u"chkSaldata")->setChecked(false);
    stampDutyProposed_ = proposed;
    computeTotal();
    box(u"txtData")->setFocus(Qt::OtherFocusReason);
}

// The landlord, the tenant, the lease and its instalment of the property picked.
void ReceiptCard::importFromProperty() {
    const std::optional<PickedRecord> picked =
        context().findProperty ? context().findProperty(this, u"ricevute"_s) : std::nullopt;
    if (!picked)
        return;
    const PropertyRecord property(picked->image);
    static constexpr FieldCopy<ReceiptField, PropertyField> copies[] = {
        {"txtUfficioTer", "txtUfficioTer"},     {"txtDataStipula", "txtDataStipula"},
        {"txtDataReg", "txtDataReg"},           {"txtCodContratto", "txtCodContratto"},
        {"txtDurataCon", "txtDurataCon"},       {"txtCognomeLoc01", "txtCognomeLoc01"},
        {"txtNomeLoc01", "txtNomeLoc01"},       {"txtCodFiscLoc01", "txtCodFiscLoc01"},
        {"txtCognomeCon01", "txtCognomeCon01"}, {"txtNomeCon01", "txtNomeCon01"},
        {"txtCodFiscCon01", "txtCodFiscCon01"}, {"txtImmobile", "txtImmobile"},
        {"txtCausale01", "txtPeriodicita"},
    };
    copyFields(property, copies);
    if (const std::optional<QString> amount = PropertyAmount(property, "txtImpRata", "txtCentRata"))
        setText(u"txtImporto01", *amount);
}

void ReceiptCard::fieldButtonClicked(card::ButtonId button) {
    switch (button) {
    case ReceiptButton("webIstat"):
        if (!context().settings.istatPage.isEmpty())
            TMisc::Open(context().settings.istatPage);
        return;
    case ReceiptButton("btnLogo"):
        return openLogo();
    case ReceiptButton("impMag01"):
    case ReceiptButton("impMag02"):
    case ReceiptButton("impMag03"):
    case ReceiptButton("impMag04"):
    case ReceiptButton("impMag05"):
    case ReceiptButton("impMag06"):
    case ReceiptButton("impMag07"):
    case ReceiptButton("impMag08"):
        // impMag01 fills line 01's description: the expense table knows the line by its tag.
        return openExpenseItems(u"ric_art_"_s + QLatin1StringView(kButtons[button].name.substr(6)));
    default:
        return;
    }
}

void ReceiptCard::openExpenseItems(const QString& tag) {
    ExpenseItemsWindow window(this);
    window.setCallerTag(tag);
    window.exec();
}

void ReceiptCard::openLogo() {
    LogoWindow window(context(), this);
    window.exec();
}

void ReceiptCard::openNumbering() {
    ReceiptNumberingWindow window(context(), this);
    window.setCallerTag(u"ricevute"_s);
    window.exec();
}

} // namespace tavoredo
