#include "platform/istatwindow.h"

#include "common/clock.h"
#include "platform/dialogs.h"
#include "platform/istatletter.h"
#include "platform/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kFirstYear = 2000;
constexpr int kLastYear = 2100;

QString Money(qint64 cents) {
    const qint64 whole = cents < 0 ? -cents : cents;
    QString euros = QString::number(whole / 100);
    for (qsizetype at = euros.size() - 3; at > 0; at -= 3)
        euros.insert(at, u'.');
    return u"%1%2,%3"_s.arg(cents < 0 ? u"-"_s : QString(), euros)
        .arg(whole % 100, 2, 10, QLatin1Char('0'));
}

// "1.234,56", "1234,5", "1234": cents; nothing for anything else.
std::optional<qint64> ReadMoney(QString text) {
    text = text.trimmed();
    text.remove(u"€"_s);
    text = text.trimmed();
    static const QRegularExpression thousands(u"^\\d{1,3}(\\.\\d{3})+(,\\d{0,2})?$"_s);
    if (thousands.match(text).hasMatch())
        text.remove(u'.');
    if (text.contains(u'.'))
        return std::nullopt;
    if (text.endsWith(u','))
        text.chop(1);
    return istat::ParseDecimal(text, 2);
}

QString BaseText(int base) {
    return u"base %1=100"_s.arg(base);
}

QString SignedPercent(int tenths) {
    return (tenths > 0 ? u"+"_s : QString()) + istat::IndexText(tenths) + u" %"_s;
}

QComboBox* MonthBox(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (int m = 1; m <= 12; ++m)
        box->addItem(istat::MonthName(m));
    return box;
}

QSpinBox* YearBox(const QString& name, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(kFirstYear, kLastYear);
    return box;
}

QLabel* ValueLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPushButton* Button(const QString& name, const QString& caption, const QString& hint,
                    QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

} // namespace

struct IstatUpdateWindow::Private {
    AppContext context;
    IstatUpdateRequest request;
    istat::IndexTable table;
    istat::Variation variation;
    int percentThousandths = 0;
    std::optional<qint64> newRent;
    std::optional<QString> applied;

    QComboBox* fromMonth = nullptr;
    QSpinBox* fromYear = nullptr;
    QComboBox* toMonth = nullptr;
    QSpinBox* toYear = nullptr;
    QLabel* fromIndex = nullptr;
    QLabel* toIndex = nullptr;
    QLabel* link = nullptr;
    QLabel* variationText = nullptr;
    QComboBox* share = nullptr;
    QLabel* shareReason = nullptr;
    QCheckBox* suspended = nullptr;
    QLabel* suspendedText = nullptr;
    QLabel* percent = nullptr;
    QLineEdit* rent = nullptr;
    QLabel* newRentText = nullptr;
    QLineEdit* appliesFrom = nullptr;
    QLabel* missing = nullptr;
    QPushButton* import = nullptr;
    QPushButton* enter = nullptr;
    QCheckBox* signature = nullptr;
    QPushButton* preview = nullptr;
    QPushButton* print = nullptr;
    QPushButton* pdf = nullptr;
    QPushButton* apply = nullptr;
    QPushButton* close = nullptr;

    istat::Month month(const QComboBox* m, const QSpinBox* y) const {
        return {y->value(), m->currentIndex() + 1};
    }
    void setMonth(QComboBox* m, QSpinBox* y, istat::Month value) {
        if (!value.valid())
            return;
        m->setCurrentIndex(value.month - 1);
        y->setValue(value.year);
    }
    int sharePercent() const {
        if (suspended->isChecked())
            return 0;
        return share->currentIndex() == 0 ? 100 : 75;
    }
    IstatLetter letter() const;
};

IstatLetter IstatUpdateWindow::Private::letter() const {
    IstatLetter l;
    l.landlord = request.landlord;
    l.tenant = request.tenant;
    l.property = request.property;
    l.fromMonth = variation.from.month.text();
    l.toMonth = variation.to.month.text();
    l.fromIndex =
        u"%1 (%2)"_s.arg(istat::IndexText(variation.from.tenths), BaseText(variation.from.base));
    l.toIndex =
        u"%1 (%2)"_s.arg(istat::IndexText(variation.to.tenths), BaseText(variation.to.base));
    l.link = link->text();
    l.variation = SignedPercent(variation.tenths);
    l.share = u"%1 %"_s.arg(sharePercent());
    l.percent = istat::PercentText(percentThousandths) + u" %"_s;
    l.rentLabel = request.rentLabel;
    const std::optional<qint64> old = ReadMoney(rent->text());
    l.oldRent = old ? u"€ "_s + Money(*old) : QString();
    l.newRent = newRent ? u"€ "_s + Money(*newRent) : QString();
    const QString applies = appliesFrom->text().trimmed();
    l.appliesFrom = QDate::fromString(applies, u"dd/MM/yyyy"_s);
    if (!l.appliesFrom.isValid())
        l.appliesFrom = QDate::fromString(applies, u"d/M/yyyy"_s);
    l.writtenOn = Clock::today();
    l.signatureLine = signature->isChecked();
    return l;
}

IstatUpdateWindow::IstatUpdateWindow(const AppContext& context, const IstatUpdateRequest& request,
                                     QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>()) {
    d->context = context;
    d->request = request;
    setObjectName(u"frmAggiornamentoIstat"_s);
    setWindowTitle(u"Aggiornamento ISTAT del canone"_s);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(u"Indice FOI (prezzi al consumo per le famiglie di operai e "
                             u"impiegati, senza tabacchi), nazionale, mensile."_s,
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* grid = new QGridLayout;
    int row = 0;
    const auto addRow = [&](const QString& caption, QWidget* a, QWidget* b = nullptr,
                            QWidget* c = nullptr) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(a);
        grid->addWidget(label, row, 0);
        auto* cell = new QHBoxLayout;
        cell->addWidget(a);
        if (b)
            cell->addWidget(b);
        if (c)
            cell->addWidget(c, 1);
        else
            cell->addStretch(1);
        grid->addLayout(cell, row, 1);
        ++row;
    };

    d->fromMonth = MonthBox(u"cboMeseDa"_s, this);
    d->fromYear = YearBox(u"spnAnnoDa"_s, this);
    d->fromIndex = ValueLabel(u"lblIndiceDa"_s, this);
    addRow(u"&Dal mese:"_s, d->fromMonth, d->fromYear, d->fromIndex);
    d->toMonth = MonthBox(u"cboMeseA"_s, this);
    d->toYear = YearBox(u"spnAnnoA"_s, this);
    d->toIndex = ValueLabel(u"lblIndiceA"_s, this);
    addRow(u"A&l mese:"_s, d->toMonth, d->toYear, d->toIndex);
    d->link = ValueLabel(u"lblRaccordo"_s, this);
    grid->addWidget(d->link, row++, 1);

    d->missing = ValueLabel(u"lblMancante"_s, this);
    d->missing->setWordWrap(true);
    d->import =
        Button(u"cmdImporta"_s, u"&Importa CSV ISTAT..."_s,
               u"Importa gli indici dal file CSV scaricato dal sito dati dell'ISTAT."_s, this);
    d->enter = Button(u"cmdInserisci"_s, u"I&nserisci valore..."_s,
                      u"Inserisce a mano il valore dell'indice di un mese."_s, this);
    auto* missingRow = new QHBoxLayout;
    missingRow->addWidget(d->missing, 1);
    missingRow->addWidget(d->import);
    missingRow->addWidget(d->enter);
    grid->addLayout(missingRow, row++, 0, 1, 2);

    d->variationText = ValueLabel(u"lblVariazione"_s, this);
    grid->addWidget(new QLabel(u"Variazione ISTAT:"_s, this), row, 0);
    grid->addWidget(d->variationText, row++, 1);

    d->share = new QComboBox(this);
    d->share->setObjectName(u"cboQuota"_s);
    d->share->addItems({u"100 % della variazione"_s, u"75 % della variazione"_s});
    d->share->setToolTip(u"La quota della variazione da applicare al canone."_s);
    addRow(u"&Quota da applicare:"_s, d->share);
    d->shareReason = ValueLabel(u"lblNotaQuota"_s, this);
    d->shareReason->setWordWrap(true);
    grid->addWidget(d->shareReason, row++, 1);

    d->suspended = new QCheckBox(u"Aggiornamento &sospeso (cedolare secca)"_s, this);
    d->suspended->setObjectName(u"chkSospeso"_s);
    d->suspended->setToolTip(u"Con la cedolare secca l'aggiornamento del canone è sospeso per "
                             u"legge; togliere il segno per applicarlo comunque."_s);
    grid->addWidget(d->suspended, row++, 1);
    d->suspendedText = ValueLabel(u"lblSospeso"_s, this);
    d->suspendedText->setWordWrap(true);
    grid->addWidget(d->suspendedText, row++, 1);

    d->percent = ValueLabel(u"lblPercentuale"_s, this);
    QFont strong = d->percent->font();
    strong.setBold(true);
    d->percent->setFont(strong);
    grid->addWidget(new QLabel(u"Aggiornamento:"_s, this), row, 0);
    grid->addWidget(d->percent, row++, 1);

    d->rent = new QLineEdit(this);
    d->rent->setObjectName(u"txtCanone"_s);
    d->rent->setMaxLength(16);
    d->rent->setToolTip(u"L'importo attuale, in euro."_s);
    d->newRentText = ValueLabel(u"lblNuovoCanone"_s, this);
    d->newRentText->setFont(strong);
    addRow(request.rentLabel + u" att&uale:"_s, d->rent);
    grid->addWidget(new QLabel(request.rentLabel + u" aggiornato:"_s, this), row, 0);
    grid->addWidget(d->newRentText, row++, 1);

    d->appliesFrom = new QLineEdit(this);
    d->appliesFrom->setObjectName(u"txtDecorrenza"_s);
    d->appliesFrom->setMaxLength(10);
    d->appliesFrom->setPlaceholderText(u"gg/mm/aaaa"_s);
    d->appliesFrom->setToolTip(u"Il giorno da cui è dovuto il nuovo importo."_s);
    addRow(u"Dec&orrenza:"_s, d->appliesFrom);
    layout->addLayout(grid);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);

    d->signature = new QCheckBox(u"Riga per la &firma del locatore"_s, this);
    d->signature->setObjectName(u"chkFirma"_s);
    d->preview = Button(u"cmdAnteprima"_s, u"Ante&prima lettera"_s,
                        u"Visualizza l'anteprima della lettera al conduttore."_s, this);
    d->print =
        Button(u"cmdStampa"_s, u"S&tampa lettera"_s, u"Stampa la lettera al conduttore."_s, this);
    d->pdf = Button(u"cmdPDF"_s, u"PDF l&ettera"_s,
                    u"Esporta la lettera al conduttore in formato PDF."_s, this);
    auto* letterRow = new QHBoxLayout;
    letterRow->addWidget(d->signature);
    letterRow->addStretch(1);
    letterRow->addWidget(d->preview);
    letterRow->addWidget(d->print);
    letterRow->addWidget(d->pdf);
    layout->addLayout(letterRow);

    d->apply = Button(u"cmdApplica"_s, u"&Applica"_s,
                      u"Scrive la percentuale nella ricevuta e calcola l'importo ISTAT."_s, this);
    d->close = Button(u"cmdChiudi"_s, u"&Chiudi"_s, u"Chiude la finestra."_s, this);
    d->apply->setVisible(request.offerApply);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(d->apply);
    bottom->addWidget(d->close);
    layout->addLayout(bottom);

    // Values first, then the connections, so the first computation sees them all.
    d->setMonth(d->fromMonth, d->fromYear, request.from);
    d->setMonth(d->toMonth, d->toYear, request.to);
    d->share->setCurrentIndex(request.sharePercent == 75 ? 1 : 0);
    d->shareReason->setText(request.shareReason);
    d->suspended->setChecked(request.suspended);
    d->suspended->setVisible(request.suspended);
    if (request.rentCents)
        d->rent->setText(Money(*request.rentCents));
    if (request.appliesFrom.isValid())
        d->appliesFrom->setText(request.appliesFrom.toString(u"dd/MM/yyyy"_s));

    for (QComboBox* box : {d->fromMonth, d->toMonth, d->share})
        connect(box, &QComboBox::currentIndexChanged, this, &IstatUpdateWindow::recompute);
    for (QSpinBox* box : {d->fromYear, d->toYear})
        connect(box, &QSpinBox::valueChanged, this, &IstatUpdateWindow::recompute);
    connect(d->suspended, &QCheckBox::toggled, this, &IstatUpdateWindow::recompute);
    connect(d->rent, &QLineEdit::textChanged, this, &IstatUpdateWindow::recompute);
    connect(d->import, &QPushButton::clicked, this, &IstatUpdateWindow::importCsv);
    connect(d->enter, &QPushButton::clicked, this, &IstatUpdateWindow::enterValue);
    connect(d->preview, &QPushButton::clicked, this,
            [this] { PreviewIstatLetter(this, d->letter()); });
    connect(d->print, &QPushButton::clicked, this, [this] { PrintIstatLetter(this, d->letter()); });
    connect(d->pdf, &QPushButton::clicked, this,
            [this] { ExportIstatLetterPdf(this, d->context, d->letter()); });
    connect(d->apply, &QPushButton::clicked, this, [this] {
        d->applied = percentText();
        accept();
    });
    connect(d->close, &QPushButton::clicked, this, &QDialog::reject);

    ApplyTheme(this);
    reloadTable();
    d->fromMonth->setFocus(Qt::OtherFocusReason);
}

IstatUpdateWindow::~IstatUpdateWindow() = default;

std::optional<QString> IstatUpdateWindow::appliedPercent() const {
    return d->applied;
}

QString IstatUpdateWindow::percentText() const {
    return istat::PercentText(d->percentThousandths);
}

bool IstatUpdateWindow::computed() const {
    return d->variation.status == istat::Variation::Status::Computed;
}

void IstatUpdateWindow::reloadTable() {
    QString error;
    d->table = istat::LoadIndexTable(d->context.programFolder, &error);
    if (!error.isEmpty())
        ShowWarning(this, u"Attenzione: il file degli indici inseriti dall'utente non è "
                          u"leggibile e non viene usato (%1)."_s.arg(error));
    recompute();
}

void IstatUpdateWindow::recompute() {
    const istat::Month from = d->month(d->fromMonth, d->fromYear);
    const istat::Month to = d->month(d->toMonth, d->toYear);
    d->variation = istat::ComputeVariation(d->table, from, to);
    const istat::Variation& v = d->variation;

    const auto describe = [this](istat::Month m) {
        const std::optional<istat::IndexValue> value = d->table.value(m);
        if (!value)
            return u"non presente in tabella"_s;
        return u"%1 (%2)%3"_s.arg(istat::IndexText(value->tenths), BaseText(value->base),
                                  d->table.fromUser(m) ? u", inserito dall'utente"_s : QString());
    };
    d->fromIndex->setText(describe(from));
    d->toIndex->setText(describe(to));
    d->link->clear();
    d->missing->clear();

    const bool ok = v.status == istat::Variation::Status::Computed;
    switch (v.status) {
    case istat::Variation::Status::WrongOrder:
        d->missing->setText(u"Il mese di partenza deve precedere quello di arrivo."_s);
        break;
    case istat::Variation::Status::MissingMonth:
        d->missing->setText(u"L'indice di %1 non è nella tabella: importare il file CSV "
                            u"dell'ISTAT o inserire il valore del mese."_s.arg(v.missing.text()));
        break;
    case istat::Variation::Status::MissingCoefficient:
        d->missing->setText(
            u"Manca il coefficiente di raccordo fra la base %1=100 e la base "
            u"%2=100: inserirlo con il valore di un mese della nuova base."_s.arg(v.missingBase)
                .arg(v.missingPreviousBase));
        break;
    case istat::Variation::Status::Computed:
        if (v.link) {
            const std::optional<istat::LinkCoefficient> c =
                d->table.coefficient(v.to.base, v.from.base);
            d->link->setText(
                c ? u"Coefficiente di raccordo base %1 → base %2: %3"_s.arg(c->base)
                        .arg(c->previousBase)
                        .arg(istat::CoefficientText(c->tenThousandths))
                  : u"Coefficienti di raccordo concatenati dalla base %1 alla base %2"_s
                        .arg(v.to.base)
                        .arg(v.from.base));
        }
        break;
    }
    d->link->setVisible(!d->link->text().isEmpty());
    d->import->setEnabled(true);

    d->suspendedText->setText(
        d->suspended->isChecked()
            ? u"Con la cedolare secca l'aggiornamento ISTAT del canone è sospeso per legge "
              u"(art. 3, comma 11, D.Lgs. 23/2011): si propone 0. Togliere il segno per "
              u"applicarlo comunque."_s
            : QString());
    d->suspendedText->setVisible(d->suspended->isVisible());

    d->variationText->setText(ok ? SignedPercent(v.tenths) : u"-"_s);
    d->percentThousandths = ok ? istat::SharedPercentThousandths(v.tenths, d->sharePercent()) : 0;
    d->percent->setText(ok ? istat::PercentText(d->percentThousandths) + u" %"_s : u"-"_s);
    const std::optional<qint64> rent = ReadMoney(d->rent->text());
    d->newRent =
        ok && rent ? std::optional(istat::UpdatedRent(*rent, d->percentThousandths)) : std::nullopt;
    d->newRentText->setText(d->newRent ? u"€ "_s + Money(*d->newRent) : u"-"_s);
    for (QPushButton* b : {d->preview, d->print, d->pdf})
        b->setEnabled(ok && d->newRent.has_value());
    d->apply->setEnabled(ok);
}

void IstatUpdateWindow::importCsv() {
    const QString path = Dialogs::provider().openFileName(
        this, u"Importa gli indici FOI dal file CSV dell'ISTAT"_s, d->context.programFolder,
        u"File CSV (*.csv *.txt);;Tutti i file (*)"_s);
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowWarning(this, u"Attenzione: impossibile leggere il file %1 (%2)."_s.arg(
                              path, file.errorString()));
        return;
    }
    const istat::ReadResult read = istat::ReadIstatExport(file.readAll());
    if (!read.ok()) {
        const QString where =
            read.errorLine > 0 ? u"alla riga %1"_s.arg(read.errorLine) : u"nel file"_s;
        ShowWarning(this,
                    u"Attenzione: importazione non eseguita, errore %1: %2.\n\r\n\r"
                    u"La tabella degli indici non è stata modificata."_s.arg(where, read.error));
        return;
    }
    QString error;
    if (!istat::MergeIntoUserFile(d->context.programFolder, read.file, &error)) {
        ShowWarning(this, u"Attenzione: impossibile salvare gli indici importati (%1).\n\r\n\r"
                          u"La tabella degli indici non è stata modificata."_s.arg(error));
        return;
    }
    istat::Month first = read.file.values.first().month;
    istat::Month last = first;
    for (const istat::IndexValue& v : read.file.values) {
        first = std::min(first, v.month);
        last = std::max(last, v.month);
    }
    ShowInformation(this, u"Importati %1 valori mensili, da %2 a %3."_s.arg(read.file.values.size())
                              .arg(first.text(), last.text()));
    reloadTable();
}

void IstatUpdateWindow::enterValue() {
    istat::Month month = d->month(d->toMonth, d->toYear);
    if (d->variation.status == istat::Variation::Status::MissingMonth)
        month = d->variation.missing;
    IstatValueWindow window(d->context, month, this);
    if (window.exec() == QDialog::Accepted)
        reloadTable();
}

// --- one month's value ----------------------------------------------------------------------

struct IstatValueWindow::Private {
    AppContext context;
    QComboBox* month = nullptr;
    QSpinBox* year = nullptr;
    QComboBox* base = nullptr;
    QLineEdit* value = nullptr;
    QLineEdit* coefficient = nullptr;
    QLabel* coefficientCaption = nullptr;
};

IstatValueWindow::IstatValueWindow(const AppContext& context, istat::Month month, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>()) {
    d->context = context;
    setObjectName(u"frmIndiceIstat"_s);
    setWindowTitle(u"Inserisci l'indice FOI di un mese"_s);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    d->month = MonthBox(u"cboMese"_s, this);
    d->year = YearBox(u"spnAnno"_s, this);
    d->base = new QComboBox(this);
    d->base->setObjectName(u"cboBase"_s);
    d->base->addItems({u"2015=100"_s, u"2025=100"_s});
    d->value = new QLineEdit(this);
    d->value->setObjectName(u"txtIndice"_s);
    d->value->setMaxLength(8);
    d->value->setPlaceholderText(u"es. 120,1"_s);
    d->coefficient = new QLineEdit(this);
    d->coefficient->setObjectName(u"txtRaccordo"_s);
    d->coefficient->setMaxLength(8);
    d->coefficient->setPlaceholderText(u"es. 1,2345"_s);

    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(u"&Mese:"_s, d->month), 0, 0);
    auto* monthRow = new QHBoxLayout;
    monthRow->addWidget(d->month);
    monthRow->addWidget(d->year);
    monthRow->addStretch(1);
    grid->addLayout(monthRow, 0, 1);
    grid->addWidget(label(u"&Base:"_s, d->base), 1, 0);
    grid->addWidget(d->base, 1, 1, Qt::AlignLeft);
    grid->addWidget(label(u"&Indice:"_s, d->value), 2, 0);
    grid->addWidget(d->value, 2, 1, Qt::AlignLeft);
    d->coefficientCaption = label(
        u"&Coefficiente di raccordo con la base 2015=100 (se non già inserito):"_s, d->coefficient);
    d->coefficientCaption->setWordWrap(true);
    grid->addWidget(d->coefficientCaption, 3, 0, 1, 2);
    grid->addWidget(d->coefficient, 4, 1, Qt::AlignLeft);
    layout->addLayout(grid);
    auto* note = new QLabel(u"Il valore viene salvato fra gli indici dell'utente (IndiciFOI.csv "
                            u"nella cartella del programma) e prevale su quello fornito con il "
                            u"programma."_s,
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton* save = Button(u"cmdSalva"_s, u"&Salva"_s, u"Salva il valore del mese."_s, this);
    save->setDefault(true);
    QPushButton* cancel = Button(u"cmdAnnulla"_s, u"&Annulla"_s, u"Chiude senza salvare."_s, this);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    if (month.valid()) {
        d->month->setCurrentIndex(month.month - 1);
        d->year->setValue(month.year);
        d->base->setCurrentIndex(istat::BaseForMonth(month) == 2025 ? 1 : 0);
    }
    const auto showCoefficient = [this] {
        const bool newBase = d->base->currentIndex() == 1;
        d->coefficient->setVisible(newBase);
        d->coefficientCaption->setVisible(newBase);
    };
    showCoefficient();
    connect(d->base, &QComboBox::currentIndexChanged, this, showCoefficient);
    connect(save, &QPushButton::clicked, this, &IstatValueWindow::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    ApplyTheme(this);
    d->value->setFocus(Qt::OtherFocusReason);
}

IstatValueWindow::~IstatValueWindow() = default;

void IstatValueWindow::save() {
    const std::optional<qint64> value = istat::ParseDecimal(d->value->text(), 1);
    if (!value || *value <= 0 || *value > 99999) {
        ShowWarning(this, u"Attenzione: indicare il valore dell'indice, fino a 9999,9, con al "
                          u"massimo un decimale (es. 120,1)."_s);
        d->value->setFocus(Qt::OtherFocusReason);
        return;
    }
    istat::IndexFile additions;
    const istat::Month month{d->year->value(), d->month->currentIndex() + 1};
    const int base = d->base->currentIndex() == 1 ? 2025 : 2015;
    additions.values.append({month, base, int(*value), u"inserito dall'utente"_s});
    if (base == 2025 && !d->coefficient->text().trimmed().isEmpty()) {
        const std::optional<qint64> c = istat::ParseDecimal(d->coefficient->text(), 4);
        if (!c || *c <= 0 || *c > 99999) {
            ShowWarning(this, u"Attenzione: indicare il coefficiente di raccordo, fino a "
                              u"9,9999, con al massimo quattro decimali (es. 1,2345)."_s);
            d->coefficient->setFocus(Qt::OtherFocusReason);
            return;
        }
        additions.coefficients.append({2025, 2015, int(*c), u"inserito dall'utente"_s});
    }
    QString error;
    if (!istat::MergeIntoUserFile(d->context.programFolder, additions, &error)) {
        ShowWarning(this, u"Attenzione: impossibile salvare il valore (%1)."_s.arg(error));
        return;
    }
    accept();
}

} // namespace tavoredo
