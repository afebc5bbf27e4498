#include "properties/propertycard.h"

#include "common/clock.h"
#include "common/istatindex.h"
#include "lease/contractcode.h"
#include "lease/istatupdate.h"
#include "platform/dialogs.h"
#include "platform/helpwindows.h"
#include "platform/istatwindow.h"
#include "platform/launcher.h"
#include "platform/taxcodewindows.h"
#include "properties/attachments.h"
#include "properties/propertycardfields.h"
#include "properties/propertyexport.h"
#include "properties/propertysearch.h"
#include "properties/propertysheet.h"
#include "storage/propertyrecord.h"
#include "storage/windows1252.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavoredo {

using namespace Qt::StringLiterals;
using namespace propertycard;

namespace {
const QString kDescriptionMissing = u"Attenzione: per salvare la scheda è necessario indicare la "
                                    u"descrizione dell'immobile."_s;
const QString kSaveAnyway = u"\r\n\r\nSi vuole salvare comunque la scheda? (OK salva, Annulla "
                            u"torna al codice)"_s;

const CardDescription& Description() {
    static const CardDescription description{
        .objectName = u"TfrmImmobili"_s,
        .caption = u" Tavoredo 5.0 - Archivio immobili"_s,
        .fields = kFields,
        .commands = kCommands,
        .buttons = kButtons,
        .sections = kSections,
        .oneSectionAtATime = true,
        .layout = &PropertyLayout(),
        .navigationFailure = MessageKind::Error,
        .saveFailure = MessageKind::Warning,
    };
    return description;
}
} // namespace

PropertyCard::PropertyCard(const AppContext& context, QWidget* parent)
    : CardScreen(context, Description(), parent) {
    build();
    // The contract code is checked as it is typed, when the box is left.
    QLineEdit* code = lineEdit(u"txtCodContratto");
    connect(code, &QLineEdit::editingFinished, this, [this, code] {
        const QString problem = lease::ContractCodeProblem(code->text());
        if (problem.isEmpty() || code->text() == warnedCode_)
            return;
        warnedCode_ = code->text();
        ShowWarning(this, problem);
    });
}

PropertyCard::~PropertyCard() = default;

QWidget* PropertyCard::buildHeader() {
    // The four section buttons: blue to go there, red for the section on screen.
    auto* bar = new QFrame(this);
    bar->setObjectName(u"panSezioni"_s);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(18, 6, 18, 6);
    barLayout->setSpacing(8);
    for (int i = 0; i < static_cast<int>(std::size(kSectionButtons)); ++i) {
        const SectionButton& s = kSectionButtons[i];
        const QString blueName = FieldName(s.name);
        const QString caption = FieldName(s.caption);
        auto* blue = new QToolButton(bar);
        blue->setObjectName(blueName);
        blue->setText(caption);
        blue->setProperty("section", u"blue"_s);
        blue->setCursor(Qt::PointingHandCursor);
        blue->setFocusPolicy(Qt::NoFocus);
        blue->setAttribute(Qt::WA_NoMousePropagation);
        setHint(blue, QString::fromUtf8(s.hint.data(), qsizetype(s.hint.size())));
        bindKey(blue, s.key);
        connect(blue, &QToolButton::clicked, this, [this, i] { selectSection(i); });
        auto* red = new QToolButton(bar);
        red->setObjectName(QString(blueName).replace(u"_Blu"_s, u"_Red"_s));
        red->setText(caption);
        red->setProperty("section", u"red"_s);
        red->setFocusPolicy(Qt::NoFocus);
        red->setAttribute(Qt::WA_NoMousePropagation);
        red->hide();
        barLayout->addWidget(blue);
        barLayout->addWidget(red);
        blue_.append(blue);
        red_.append(red);
    }
    barLayout->addStretch(1);
    trackBackground(bar);
    return bar;
}

QWidget* PropertyCard::buildForm() {
    // The sections on their grids (the engine lets the whole form scroll on a small screen).
    QWidget* form = CardScreen::buildForm();
    // Two texts that sit beside boxes: "rate canone." after the instalments of the deposit, and
    // "Cedolare:" above its two check boxes.
    auto* rates = new QLabel(u"rate canone."_s);
    rates->setObjectName(u"lblRateCanone"_s);
    rates->setProperty("caption", true);
    QWidget* ratesCell = control(u"txtRateCauzione")->parentWidget();
    static_cast<QHBoxLayout*>(ratesCell->layout())->insertWidget(1, rates);
    if (auto* grid = qobject_cast<QGridLayout*>(sectionPanel(3)->layout())) {
        for (const card::Field& f : kFields) {
            if (f.name != "chkCedSi01")
                continue;
            auto* cedolare = new QLabel(u"Cedolare:"_s, sectionPanel(3));
            cedolare->setObjectName(u"lblCedolare"_s);
            cedolare->setProperty("caption", true);
            grid->addWidget(cedolare, 2 * f.row, f.column, 1, f.span, Qt::AlignBottom);
        }
    }
    return form;
}

void PropertyCard::selectSection(int index) {
    // The focus stays where it is, unless the box that has it goes with its section: then the
    // keyboard goes on in the first box of the section shown (not on the form's background).
    QWidget* focus = QApplication::focusWidget();
    const bool focusHidden =
        index != currentSection() && focus && sectionPanel(currentSection())->isAncestorOf(focus);
    showSection(index);
    for (int i = 0; i < blue_.size(); ++i) {
        blue_[i]->setVisible(i != index);
        red_[i]->setVisible(i == index);
    }
    if (!focusHidden)
        return;
    for (const card::Field& f : kFields) {
        if (f.section == index && f.control != Control::Hidden) {
            control(FieldName(f.name))->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void PropertyCard::onNewRecord() {
    selectSection(0);
    clearCard();
    control(u"txtImmobile")->setFocus(Qt::OtherFocusReason);
}

void PropertyCard::onShown() {
    // As New, without moving the focus.
    selectSection(0);
    clearCard();
}

bool PropertyCard::checkBeforeSave() {
    if (TrimControl(text(u"txtImmobile")).isEmpty())
        return refuseSave(kDescriptionMissing, u"txtImmobile");
    // A code that does not look right is said once more, and saved when the user wants it: old
    // archives hold the codes they hold.
    const QString problem = lease::ContractCodeProblem(text(u"txtCodContratto"));
    if (problem.isEmpty() || ShowWarning(this, problem + kSaveAnyway))
        return true;
    if (int section = 3; currentSection() != section)
        selectSection(section);
    control(u"txtCodContratto")->setFocus(Qt::OtherFocusReason);
    return false;
}

void PropertyCard::commandClicked(card::CommandId command) {
    switch (command) {
    case PropertyCommand("cmdAllega"):
        return attachFile();
    case PropertyCommand("cmdGuida"):
        return ShowHelp(this, context(), HelpTopic::Properties);
    case PropertyCommand("cmdTrova"):
        // The card picked is loaded as a move loads one: section and focus stay.
        if (const std::optional<PickedRecord> picked = FindProperty(this, context(), u"immobili"_s))
            loadRecord(picked->image, picked->position);
        return;
    case PropertyCommand("cmdAnteprima"):
        return PreviewPropertySheet(this, cardTexts());
    case PropertyCommand("cmdStampa"):
        return PrintPropertySheet(this, cardTexts());
    case PropertyCommand("cmdPDF"):
        return ExportPropertySheetPdf(this, context(), cardTexts());
    case PropertyCommand("cmdExcel"):
        return OpenPropertyExport(this, context());
    case PropertyCommand("cmdScadenze"):
        if (context().openDeadlines)
            context().openDeadlines(this);
        return;
    case PropertyCommand("cmdIstat"): {
        // The calculator works on the card as it stands on screen, saved or not.
        const istat::IndexTable table = istat::LoadIndexTable(context().programFolder);
        const PropertyRecord card(recordImage());
        IstatUpdateWindow window(
            context(), lease::IstatRequestFor(card, Clock::today(), table.latestMonth()), this);
        window.exec();
        return;
    }
    default:
        return;
    }
}

void PropertyCard::attachFile() {
    AttachmentsWindow window(this);
    window.setCallerTag(u"immobili"_s);
    window.exec();
}

} // namespace tavoredo
