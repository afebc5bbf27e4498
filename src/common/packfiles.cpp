#include "common/packfiles.h"

#include "common/backupinternal.h"
#include "common/filereplace.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace tavoredo {

using namespace Qt::StringLiterals;

namespace pack {

namespace {

using backup::BackupError;
using backup::SystemReason;
using namespace backup::detail;

struct WorkbookCloser {
    void operator()(lxw_workbook* workbook) const {
        // Closing writes the file; a failed write has been reported by then.
        workbook_close(workbook);
    }
};

QString xlsxReason(lxw_error error) {
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return u"la memoria non è sufficiente"_s;
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return errno != 0 ? SystemReason(errno) : u"il file non si può scrivere"_s;
    default:
        return QString::fromUtf8(lxw_strerror(error));
    }
}

} // namespace

void WriteWorkbook(const QString& path, const QList<SheetDescription>& sheets,
                   const QString& tempFolder) {
    const QByteArray file = encoded(path);
    QByteArray temp = encoded(tempFolder);
    lxw_workbook_options options{};
    // Rows go to a temporary file as they are written: the memory stays the same for any length.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = temp.data();
    errno = 0;
    lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook)
        throw BackupError(u"il foglio di calcolo non si può creare"_s);

    lxw_format* heading = workbook_add_format(workbook);
    format_set_bold(heading);
    format_set_text_wrap(heading);
    format_set_align(heading, LXW_ALIGN_VERTICAL_TOP);
    // Euros in the Italian form, "1.234,56": the locale in the format (0x410, Italian) makes
    // LibreOffice show the Italian separators whatever the reader's own settings.
    static constexpr const char* kAmountFormat = "[$-410]#,##0.00";
    lxw_format* amount = workbook_add_format(workbook);
    format_set_num_format(amount, kAmountFormat);
    lxw_format* total = workbook_add_format(workbook);
    format_set_num_format(total, kAmountFormat);
    format_set_bold(total);
    format_set_top(total, LXW_BORDER_THIN);

    QList<SheetCell> cells;
    for (const SheetDescription& sheet : sheets) {
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(workbook, name.constData());
        if (!ws) {
            workbook_close(workbook);
            QFile::remove(path);
            throw BackupError(u"il foglio %1 non si può creare"_s.arg(sheet.name));
        }
        for (qsizetype c = 0; c < sheet.widths.size(); ++c)
            worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                 sheet.widths[c], nullptr);
        worksheet_freeze_panes(ws, 1, 0);
        for (qsizetype r = 0; r < sheet.rows; ++r) {
            cells.clear();
            sheet.row(r, cells);
            const auto row = static_cast<lxw_row_t>(r);
            for (qsizetype c = 0; c < cells.size(); ++c) {
                const SheetCell& cell = cells[c];
                const auto col = static_cast<lxw_col_t>(c);
                switch (cell.kind) {
                case SheetCell::Kind::Empty:
                    break;
                case SheetCell::Kind::Text:
                case SheetCell::Kind::Heading:
                    worksheet_write_string(ws, row, col, cell.text.toUtf8().constData(),
                                           cell.kind == SheetCell::Kind::Heading ? heading
                                                                                 : nullptr);
                    break;
                case SheetCell::Kind::Count:
                    worksheet_write_number(ws, row, col, cell.value, nullptr);
                    break;
                case SheetCell::Kind::Amount:
                    worksheet_write_number(ws, row, col, cell.value, amount);
                    break;
                case SheetCell::Kind::AmountFormula:
                case SheetCell::Kind::TotalFormula:
                    // With its result, for readers that show a file without working it out.
                    worksheet_write_formula_num(
                        ws, row, col, cell.text.toUtf8().constData(),
                        cell.kind == SheetCell::Kind::TotalFormula ? total : amount, cell.value);
                    break;
                }
            }
        }
    }
    errno = 0;
    const lxw_error error = workbook_close(workbook);
    if (error != LXW_NO_ERROR) {
        const QString reason = xlsxReason(error);
        QFile::remove(path);
        throw BackupError(u"il foglio di calcolo non si può scrivere (%1)"_s.arg(reason));
    }
}

namespace {

// One item for libzip: its bytes are made when libzip opens it, hashed as they are read, and
// let go when it closes it.
class ItemSource final : public BytesZipSource {
public:
    ItemSource(const ZipItem* item, QByteArray* sha, StepTracker* writing)
        : item_(item), sha_(sha), writing_(writing) {}

private:
    void stat(zip_stat_t& st) override {
        if (!item_->file.isEmpty()) {
            st.valid = ZIP_STAT_SIZE;
            st.size = static_cast<zip_uint64_t>(QFileInfo(item_->file).size());
        }
    }
    bool open() override {
        if (writing_->cancelRequested()) {
            fail(ZIP_ER_CANCELLED, 0);
            return false;
        }
        if (!item_->file.isEmpty()) {
            QFile file(item_->file);
            if (!file.open(QIODevice::ReadOnly)) {
                fail(ZIP_ER_OPEN, EIO);
                return false;
            }
            bytes_ = file.readAll();
        } else {
            try {
                bytes_ = item_->bytes();
            } catch (...) {
                fail(ZIP_ER_INTERNAL, 0);
                return false;
            }
        }
        Sha256 hash;
        hash.add(bytes_.constData(), bytes_.size());
        *sha_ = hash.hex();
        rewind();
        return true;
    }
    void close() override {
        bytes_ = QByteArray();
        writing_->add(1);
    }

    const ZipItem* item_;
    QByteArray* sha_;
    StepTracker* writing_;
};

// The manifest, the last entry: made when libzip comes to it, after every item is hashed.
class ManifestLines final : public BytesZipSource {
public:
    ManifestLines(const QList<ZipItem>* items, const QList<QByteArray>* shas)
        : items_(items), shas_(shas) {}

private:
    void stat(zip_stat_t&) override {}
    bool open() override {
        bytes_.clear();
        for (qsizetype i = 0; i < items_->size(); ++i)
            bytes_ += (*shas_)[i] + "  " + (*items_)[i].name.toUtf8() + '\n';
        rewind();
        return true;
    }
    const QList<ZipItem>* items_;
    const QList<QByteArray>* shas_;
};

} // namespace

void WritePackZip(const QString& zipPath, const QList<ZipItem>& items, const QString& manifestName,
                  const backup::Progress& progress) {
    const QFileInfo target(zipPath);
    const QDir folder = target.absoluteDir();
    if (!folder.exists())
        throw BackupError(u"la cartella scelta non esiste"_s);
    RemoveReplacementLeftovers(target.absoluteFilePath());

    QString tempPath;
    {
        QTemporaryFile reserve(target.absoluteFilePath() + kReplacementMarker.toString() +
                               u"XXXXXX"_s);
        reserve.setAutoRemove(false);
        errno = 0;
        if (!reserve.open())
            throw BackupError(SystemReason(errno ? errno : EACCES));
        tempPath = reserve.fileName();
    }
    struct Remover {
        QString path;
        bool armed = true;
        ~Remover() {
            if (armed)
                QFile::remove(path);
        }
    } remover{tempPath};

    StepTracker writing(progress, backup::Progress::Step::Writing, items.size() + 1,
                        u"La creazione del pacchetto è stata annullata.\n\r\n\r"
                        u"Nessun file è stato scritto."_s);
    QList<QByteArray> shas(items.size());
    int code = 0;
    zip_t* archive = zip_open(encoded(tempPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        throw BackupError(zipReason(code));
    }
    Zip owner(archive);
    const auto add = [&](const QString& name, zip_source_t* source, bool compress) {
        if (!source)
            throw BackupError(zipReason(zip_get_error(archive)));
        const zip_int64_t index =
            zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw BackupError(zipReason(zip_get_error(archive)));
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, compress ? 1 : 0);
    };
    for (qsizetype i = 0; i < items.size(); ++i)
        add(items[i].name, (new ItemSource(&items[i], &shas[i], &writing))->release(archive),
            items[i].compress);
    add(manifestName, (new ManifestLines(&items, &shas))->release(archive), true);
    if (zip_close(archive) != 0) {
        const QString reason = zipReason(zip_get_error(archive));
        owner.reset();
        // libzip removes its own temporary file when it cannot finish.
        writing.stopIfCancelled();
        throw BackupError(reason);
    }
    owner.release();
    if (!syncPath(tempPath, false) || !renamePath(tempPath, target.absoluteFilePath()))
        throw BackupError(SystemReason(errno));
    remover.armed = false;
    syncPath(folder.absolutePath(), true);
    writing.add(1);
}

} // namespace pack

} // namespace tavoredo
