#include "deadlines/deadlineswindow.h"

#include "common/clock.h"
#include "common/helpers.h"
#include "deadlines/calendarexport.h"
#include "platform/dialogs.h"
#include "platform/exportdialog.h"
#include "platform/keyfilters.h"
#include "platform/launcher.h"
#include "platform/listtools.h"
#include "platform/theme.h"
#include "storage/propertyrecord.h"
#include "storage/recordfile.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

namespace tavoredo {

using namespace Qt::StringLiterals;
using lease::DeadlineItem;
using lease::DeadlineKind;

namespace {

constexpr int kDefaultDays = 90;

const QString kNoRow = u"Selezionare una scadenza dell'elenco."_s;
const QString kNotTax = u"Il modello F24 ELIDE si prepara da una riga dell'imposta di registro."_s;
const QString kNoCard = u"La riga non corrisponde a una scheda dell'archivio immobili: le "
                        u"ricevute si aprono dall'archivio ricevute."_s;
const QString kBadPeriod = u"Attenzione: indicare le date del periodo nella forma gg/mm/aaaa, "
                           u"la prima non successiva alla seconda."_s;
const QString kCalendarDone = u"Le scadenze sono state esportate nel file %1.\r\n\r\nIl file si "
                              u"importa nel calendario (GNOME Calendar, Thunderbird, telefono)."_s;
const QString kCalendarFailed = u"Attenzione: il sistema non permette di scrivere il file %1."_s;

enum Column { kDate, kTitle, kProperty, kTenant, kAmount, kState, kColumns };

QString AmountText(const DeadlineItem& item) {
    if (item.amount)
        return lease::CentsText(*item.amount);
    return item.amountMissing ? u"mancante"_s : QString();
}

QString StateText(const DeadlineItem& item) {
    if (item.kind == DeadlineKind::MissingData)
        return item.detail;
    return item.overdue ? u"SCADUTA"_s : QString();
}

QString DateText(const DeadlineItem& item) {
    return item.date.isValid() ? lease::DayText(item.date) : QString();
}

// The rows of the scan that the filters leave, by their place in the scan. A row's texts are made
// when it is painted (DeadlineList::item), so listing every card makes none.
class DeadlineModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(const lease::DeadlineList* list, std::vector<qsizetype> shown) {
        beginResetModel();
        list_ = list;
        shown_ = std::move(shown);
        endResetModel();
    }
    const lease::DeadlineRow& row(int index) const {
        return list_->rows()[std::size_t(shown_[std::size_t(index)])];
    }
    DeadlineItem item(int index) const { return list_->item(shown_[std::size_t(index)]); }
    // The items of the rows shown, in list order: a few made one by one, many from every card
    // read once.
    QList<DeadlineItem> items() const {
        QList<DeadlineItem> items;
        items.reserve(qsizetype(shown_.size()));
        if (shown_.size() <= 4096) {
            for (qsizetype index : shown_)
                items << list_->item(index);
        } else {
            const QList<DeadlineItem>& all = list_->items();
            for (qsizetype index : shown_)
                items << all[index];
        }
        return items;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(shown_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kColumns;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || std::size_t(index.row()) >= shown_.size())
            return {};
        if (role == Qt::FontRole) {
            if (!row(index.row()).overdue)
                return {};
            QFont font;
            font.setBold(true);
            return font;
        }
        if (role == Qt::TextAlignmentRole)
            return index.column() == kAmount ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                             : QVariant();
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return {};
        const DeadlineItem item = this->item(index.row());
        if (role == Qt::ToolTipRole)
            return item.detail.isEmpty() ? QVariant() : QVariant(item.detail);
        switch (index.column()) {
        case kDate:
            return DateText(item);
        case kTitle:
            return item.title;
        case kProperty:
            return item.property;
        case kTenant:
            return item.tenant;
        case kAmount:
            return AmountText(item);
        case kState:
            return StateText(item);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const char16_t* const titles[kColumns] = {u"Data",       u"Scadenza", u"Immobile",
                                                         u"Conduttore", u"Importo",  u"Stato"};
        return QString::fromUtf16(titles[section]);
    }

private:
    const lease::DeadlineList* list_ = nullptr;
    std::vector<qsizetype> shown_;
};

// The items of the rows shown, or nothing once the user is told the archive cannot be read.
std::optional<QList<DeadlineItem>> ItemsShown(QWidget* window, const DeadlineModel& model) {
    try {
        return model.items();
    } catch (const ArchiveAccessError&) {
        ShowError(window, kArchiveAccessMessage);
        return std::nullopt;
    }
}

QPushButton* CommandButton(QWidget* parent, const QString& name, const QString& caption,
                           QKeyCombination key) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    BindKey(button, key);
    return button;
}

std::optional<QDate> ReadPeriodDay(const QLineEdit* box) {
    if (!IsDate(box->text()))
        return std::nullopt;
    const QDate day = QDate::fromString(box->text().trimmed(), u"dd/MM/yyyy"_s);
    if (day.isValid())
        return day;
    return QDate::fromString(box->text().trimmed(), u"d/M/yyyy"_s);
}

} // namespace

struct DeadlinesWindow::Private {
    explicit Private(const AppContext& c) : context(c) {}
    const AppContext& context;
    lease::DeadlineList all;
    DeadlineModel* model = nullptr;
    QLineEdit* txtDal = nullptr;
    QLineEdit* txtAl = nullptr;
    QCheckBox* chkScadute = nullptr;
    QComboBox* cboTipo = nullptr;
    QLineEdit* txtFiltro = nullptr;
    QTreeView* lstScadenze = nullptr;
    QLabel* lblConteggio = nullptr;
    QLabel* lblDettaglio = nullptr;
    std::optional<DeadlinePick> pick;
};

DeadlinesWindow::DeadlinesWindow(const AppContext& context, QWidget* parent)
    : QDialog(parent), d(std::make_unique<Private>(context)) {
    setObjectName(u"frmScadenzario"_s);
    setWindowTitle(u" Tavoredo 5.0 - Scadenzario"_s);
    ApplyTheme(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(8);

    const QDate today = Clock::today();
    auto* period = new QHBoxLayout;
    auto* lblDal = new QLabel(u"&Dal"_s, this);
    d->txtDal = new QLineEdit(lease::DayText(today), this);
    d->txtDal->setObjectName(u"txtDal"_s);
    lblDal->setBuddy(d->txtDal);
    auto* lblAl = new QLabel(u"&Al"_s, this);
    d->txtAl = new QLineEdit(lease::DayText(today.addDays(kDefaultDays)), this);
    d->txtAl->setObjectName(u"txtAl"_s);
    lblAl->setBuddy(d->txtAl);
    for (QLineEdit* box : {d->txtDal, d->txtAl}) {
        box->setMaxLength(10);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 16);
        OnEnter(box, [this] { refresh(); });
    }
    d->chkScadute = new QCheckBox(u"Comprese le &scadenze passate non pagate"_s, this);
    d->chkScadute->setObjectName(u"chkScadute"_s);
    d->chkScadute->setChecked(true);
    auto* btnAggiorna = CommandButton(this, u"btnAggiorna"_s, u"Aggiorna"_s, Qt::Key_F5);
    period->addWidget(lblDal);
    period->addWidget(d->txtDal);
    period->addSpacing(8);
    period->addWidget(lblAl);
    period->addWidget(d->txtAl);
    period->addSpacing(16);
    period->addWidget(d->chkScadute);
    period->addStretch(1);
    period->addWidget(btnAggiorna);
    layout->addLayout(period);

    auto* filters = new QHBoxLayout;
    auto* lblTipo = new QLabel(u"&Tipo"_s, this);
    d->cboTipo = new QComboBox(this);
    d->cboTipo->setObjectName(u"cboTipo"_s);
    lblTipo->setBuddy(d->cboTipo);
    d->cboTipo->addItem(u"Tutte le scadenze"_s, -1);
    for (DeadlineKind kind :
         {DeadlineKind::RegistrationTax, DeadlineKind::IstatUpdate, DeadlineKind::LeaseEnd,
          DeadlineKind::NoticeDeadline, DeadlineKind::UnpaidReceipt, DeadlineKind::MissingData})
        d->cboTipo->addItem(lease::DeadlineKindName(kind), int(kind));
    auto* lblFiltro = new QLabel(u"&Cerca"_s, this);
    d->txtFiltro = new QLineEdit(this);
    d->txtFiltro->setObjectName(u"txtFiltro"_s);
    d->txtFiltro->setPlaceholderText(u"immobile, conduttore, scadenza"_s);
    lblFiltro->setBuddy(d->txtFiltro);
    d->lblConteggio = new QLabel(this);
    d->lblConteggio->setObjectName(u"lblConteggio"_s);
    filters->addWidget(lblTipo);
    filters->addWidget(d->cboTipo);
    filters->addSpacing(16);
    filters->addWidget(lblFiltro);
    filters->addWidget(d->txtFiltro, 1);
    filters->addSpacing(16);
    filters->addWidget(d->lblConteggio);
    layout->addLayout(filters);

    d->model = new DeadlineModel(this);
    d->lstScadenze = new QTreeView(this);
    d->lstScadenze->setObjectName(u"lstScadenze"_s);
    d->lstScadenze->setModel(d->model);
    d->lstScadenze->setRootIsDecorated(false);
    d->lstScadenze->setUniformRowHeights(true);
    d->lstScadenze->setAllColumnsShowFocus(true);
    d->lstScadenze->setSelectionMode(QAbstractItemView::SingleSelection);
    d->lstScadenze->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = d->lstScadenze->header();
    header->setStretchLastSection(true);
    const QFontMetrics metrics = d->lstScadenze->fontMetrics();
    // Overdue rows are bold: the columns are as wide as their bold texts.
    QFont bold = d->lstScadenze->font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    header->resizeSection(kDate, boldMetrics.horizontalAdvance(u"00/00/0000"_s) + 16);
    header->resizeSection(
        kTitle, boldMetrics.horizontalAdvance(u"imposta di registro annualità 10"_s) + 16);
    header->resizeSection(kProperty, metrics.averageCharWidth() * 34);
    header->resizeSection(kTenant, metrics.averageCharWidth() * 20);
    header->resizeSection(kAmount, boldMetrics.horizontalAdvance(u"100.000,00"_s) + 16);
    layout->addWidget(d->lstScadenze, 1);

    d->lblDettaglio = new QLabel(this);
    d->lblDettaglio->setObjectName(u"lblDettaglio"_s);
    d->lblDettaglio->setWordWrap(true);
    d->lblDettaglio->setMinimumHeight(metrics.height() * 2);
    d->lblDettaglio->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(d->lblDettaglio);

    auto* commands = new QHBoxLayout;
    auto* btnApri = CommandButton(this, u"btnApri"_s, u"Apri scheda"_s, Qt::Key_F2);
    auto* btnF24 = CommandButton(this, u"btnF24"_s, u"Prepara F24 ELIDE"_s, Qt::Key_F6);
    auto* btnStampa = CommandButton(this, u"btnStampa"_s, u"Stampa"_s, Qt::CTRL | Qt::Key_P);
    auto* btnExcel = CommandButton(this, u"btnExcel"_s, u"Excel"_s, Qt::CTRL | Qt::Key_E);
    auto* btnCalendario =
        CommandButton(this, u"btnCalendario"_s, u"Calendario (.ics)"_s, Qt::CTRL | Qt::Key_K);
    auto* btnChiudi = CommandButton(this, u"btnChiudi"_s, u"Chiudi"_s, Qt::Key_Escape);
    for (QPushButton* b : {btnApri, btnF24, btnStampa, btnExcel, btnCalendario})
        commands->addWidget(b);
    commands->addStretch(1);
    commands->addWidget(btnChiudi);
    layout->addLayout(commands);
    // The key each command answers, in its caption, as the cards name theirs.
    for (QPushButton* b :
         {btnAggiorna, btnApri, btnF24, btnStampa, btnExcel, btnCalendario, btnChiudi})
        b->setText(b->text() + u" ("_s + b->toolTip().section(u'(', -1).chopped(1) + u')');

    connect(btnAggiorna, &QPushButton::clicked, this, &DeadlinesWindow::refresh);
    connect(d->chkScadute, &QCheckBox::toggled, this, &DeadlinesWindow::refresh);
    connect(d->cboTipo, &QComboBox::currentIndexChanged, this, &DeadlinesWindow::applyFilters);
    connect(d->txtFiltro, &QLineEdit::textChanged, this, &DeadlinesWindow::applyFilters);
    connect(btnApri, &QPushButton::clicked, this,
            [this] { pickRow(DeadlinePick::Action::OpenCard); });
    connect(btnF24, &QPushButton::clicked, this,
            [this] { pickRow(DeadlinePick::Action::PrepareF24); });
    connect(btnStampa, &QPushButton::clicked, this, &DeadlinesWindow::print);
    connect(btnExcel, &QPushButton::clicked, this, &DeadlinesWindow::exportSpreadsheet);
    connect(btnCalendario, &QPushButton::clicked, this, &DeadlinesWindow::exportCalendar);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);
    OnListDoubleClick(d->lstScadenze, [this] { pickRow(DeadlinePick::Action::OpenCard); });
    OnEnter(d->lstScadenze, [this] { pickRow(DeadlinePick::Action::OpenCard); });
    connect(d->lstScadenze->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &DeadlinesWindow::showDetail);

    resize(1180, 600);
    refresh();
    d->lstScadenze->setFocus(Qt::OtherFocusReason);
}

DeadlinesWindow::~DeadlinesWindow() = default;

const std::optional<DeadlinePick>& DeadlinesWindow::pick() const {
    return d->pick;
}

QList<DeadlineItem> DeadlinesWindow::shownItems() const {
    return d->model->items();
}

QAbstractItemView* DeadlinesWindow::list() const {
    return d->lstScadenze;
}

void DeadlinesWindow::refresh() {
    const std::optional<QDate> from = ReadPeriodDay(d->txtDal);
    const std::optional<QDate> to = ReadPeriodDay(d->txtAl);
    if (!from || !to || *from > *to) {
        ShowWarning(this, kBadPeriod);
        (from ? d->txtAl : d->txtDal)->setFocus(Qt::OtherFocusReason);
        return;
    }
    const lease::DeadlinePeriod period{Clock::today(), *from, *to, d->chkScadute->isChecked()};
    d->model->setRows(nullptr, {});
    try {
        d->all = lease::DeadlineList::scan(d->context.programFolder, period);
    } catch (const ArchiveAccessError&) {
        d->all = lease::DeadlineList();
        ShowError(this, kArchiveAccessMessage);
    }
    applyFilters();
}

void DeadlinesWindow::applyFilters() {
    const int kind = d->cboTipo->currentData().toInt();
    const QString needle = d->txtFiltro->text().trimmed();
    std::vector<qsizetype> shown;
    int overdue = 0;
    const std::vector<lease::DeadlineRow>& rows = d->all.rows();
    // The texts of every row only when a text is looked for.
    QList<DeadlineItem> noTexts;
    bool readable = true;
    if (!needle.isEmpty()) {
        try {
            d->all.items();
        } catch (const ArchiveAccessError&) {
            readable = false;
            ShowError(this, kArchiveAccessMessage);
        }
    }
    const QList<DeadlineItem>& texts = needle.isEmpty() || !readable ? noTexts : d->all.items();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const lease::DeadlineRow& row = rows[i];
        if (kind >= 0 && int(row.kind) != kind)
            continue;
        if (!needle.isEmpty()) {
            if (!readable)
                continue;
            const DeadlineItem& item = texts[qsizetype(i)];
            if (!item.title.contains(needle, Qt::CaseInsensitive) &&
                !item.property.contains(needle, Qt::CaseInsensitive) &&
                !item.tenant.contains(needle, Qt::CaseInsensitive) &&
                !item.detail.contains(needle, Qt::CaseInsensitive))
                continue;
        }
        overdue += row.overdue ? 1 : 0;
        shown.push_back(qsizetype(i));
    }
    const int count = int(shown.size());
    d->model->setRows(&d->all, std::move(shown));
    d->lblConteggio->setText(overdue ? u"%1 scadenze, %2 scadute"_s.arg(count).arg(overdue)
                                     : u"%1 scadenze"_s.arg(count));
    if (count > 0)
        d->lstScadenze->setCurrentIndex(d->model->index(0, 0));
    showDetail();
}

void DeadlinesWindow::showDetail() {
    const QModelIndex current = d->lstScadenze->currentIndex();
    if (!current.isValid()) {
        d->lblDettaglio->clear();
        return;
    }
    d->lblDettaglio->setText(d->model->item(current.row()).detail);
}

void DeadlinesWindow::pickRow(DeadlinePick::Action action) {
    const QModelIndex current = d->lstScadenze->currentIndex();
    if (!current.isValid()) {
        ShowMessage(this, kNoRow);
        return;
    }
    const lease::DeadlineRow& item = d->model->row(current.row());
    if (action == DeadlinePick::Action::PrepareF24 && item.kind != DeadlineKind::RegistrationTax) {
        ShowMessage(this, kNotTax);
        return;
    }
    // An unpaid receipt, or a receipt whose date cannot be read.
    if (item.receipt) {
        ShowMessage(this, kNoCard);
        return;
    }
    DeadlinePick pick{action, {}, item.position, item.annuality};
    try {
        RecordFile file(d->context.programFolder, PropertyLayout().fileName(),
                        PropertyLayout().size());
        if (item.position < 1 || item.position > file.count()) {
            ShowError(this, kArchiveAccessMessage);
            return;
        }
        pick.image = file.read(item.position - 1);
    } catch (const ArchiveAccessError&) {
        ShowError(this, kArchiveAccessMessage);
        return;
    }
    d->pick = std::move(pick);
    accept();
}

void DeadlinesWindow::print() {
    const std::optional<QList<DeadlineItem>> items = ItemsShown(this, *d->model);
    if (!items)
        return;
    QStringList rows;
    for (const DeadlineItem& item : *items)
        rows << u"%1  %2  %3  %4  %5  %6"_s.arg(DateText(item), -10)
                    .arg(item.title.left(32), -32)
                    .arg(item.property.left(34), -34)
                    .arg(item.tenant.left(20), -20)
                    .arg(AmountText(item), 12)
                    .arg(StateText(item));
    PrintList(this, u"Scadenzario dal %1 al %2"_s.arg(d->txtDal->text(), d->txtAl->text()), rows);
}

void DeadlinesWindow::exportSpreadsheet() {
    const std::optional<QList<DeadlineItem>> shown = ItemsShown(this, *d->model);
    if (!shown)
        return;
    const QList<DeadlineItem> items = *shown;
    SpreadsheetExport job;
    job.fileName = u"Scadenze.xls"_s;
    job.worksheetName = u"Scadenze"_s;
    job.columns = {
        {u"Data"_s, 80},        {u"Tipo"_s, 140},
        {u"Scadenza"_s, 220},   {u"Immobile"_s, 260},
        {u"Conduttore"_s, 180}, {u"Importo"_s, 90, CellAlignment::Right, CellKind::Amount},
        {u"Stato"_s, 80},       {u"Note"_s, 300},
    };
    job.writeRows = [items](SpreadsheetWriter& writer) {
        for (const DeadlineItem& item : items) {
            writer.beginRow();
            writer.addCell(DateText(item));
            writer.addCell(lease::DeadlineKindName(item.kind));
            writer.addCell(item.title);
            writer.addCell(item.property);
            writer.addCell(item.tenant);
            // An amount that is not a number leaves its cell empty: never a 0.
            writer.addCell(item.amount ? lease::CentsText(*item.amount) : QString());
            writer.addCell(item.overdue ? u"scaduta"_s : QString());
            writer.addCell(item.detail);
            if (!writer.endRow())
                return false;
        }
        return true;
    };
    RunSpreadsheetExport(this, d->context, job);
}

void DeadlinesWindow::exportCalendar() {
    const QString fileName = u"Scadenze.ics"_s;
    const QString path = d->context.filePath(fileName);
    const std::optional<QList<DeadlineItem>> items = ItemsShown(this, *d->model);
    if (!items)
        return;
    if (!WriteDeadlineCalendar(path, *items, Clock::now().toUTC())) {
        ShowWarning(this, kCalendarFailed.arg(path));
        return;
    }
    ShowInformation(this, kCalendarDone.arg(path));
}

std::optional<DeadlinePick> RunDeadlinesWindow(QWidget* parent, const AppContext& context) {
    DeadlinesWindow window(context, parent);
    window.exec();
    return window.pick();
}

int DeadlinesDueWithin(const QString& folder, QDate today, int days) {
    const lease::DeadlinePeriod period{today, today, today.addDays(days), true};
    int count = 0;
    const lease::DeadlineList list = lease::DeadlineList::scan(folder, period);
    for (const lease::DeadlineRow& row : list.rows())
        count += row.day != lease::DeadlineRow::kNoDay ? 1 : 0;
    return count;
}

QString DeadlinesDueText(int count, int days) {
    if (count <= 0)
        return {};
    return count == 1 ? u"1 scadenza nei prossimi %1 giorni"_s.arg(days)
                      : u"%1 scadenze nei prossimi %2 giorni"_s.arg(count).arg(days);
}

} // namespace tavoredo
