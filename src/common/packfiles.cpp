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
    // A row that cannot be made (its record unreadable) ends the workbook with no file left.
    try {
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
                            cell.kind == SheetCell::Kind::TotalFormula ? total : amount,
                            cell.value);
                        break;
                    }
                }
            }
        }
    } catch (...) {
        workbook_close(workbook);
        QFile::remove(path);
        throw;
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

// The manifest's lines as the ZIP is written: the names as the items are added, the SHA-256s
// as they are hashed, each in a file of its own, so neither stays in memory.
struct ManifestFiles {
    QFile names;
    QFile sums;
    qsizetype hashed = 0; // items whose SHA-256 is in sums
};

// One item for libzip: its bytes are made when libzip opens it, hashed as they are read, and
// let go when it closes it.
class ItemSource final : public BytesZipSource {
public:
    ItemSource(const ZipItems* items, qsizetype k, QString file, ManifestFiles* manifest,
               StepTracker* writing)
        : items_(items), k_(k), file_(std::move(file)), manifest_(manifest), writing_(writing) {}

private:
    void stat(zip_stat_t& st) override {
        if (!file_.isEmpty()) {
            st.valid = ZIP_STAT_SIZE;
            st.size = static_cast<zip_uint64_t>(QFileInfo(file_).size());
        }
    }
    bool open() override {
        if (writing_->cancelRequested()) {
            fail(ZIP_ER_CANCELLED, 0);
            return false;
        }
        if (!file_.isEmpty()) {
            QFile file(file_);
            if (!file.open(QIODevice::ReadOnly)) {
                fail(ZIP_ER_OPEN, EIO);
                return false;
            }
            bytes_ = file.readAll();
        } else {
            try {
                bytes_ = items_->bytes(k_);
            } catch (...) {
                fail(ZIP_ER_INTERNAL, 0);
                return false;
            }
        }
        // An item read again (libzip may) is in the manifest already.
        if (k_ == manifest_->hashed) {
            Sha256 hash;
            hash.add(bytes_.constData(), bytes_.size());
            const QByteArray line = hash.hex() + '\n';
            errno = 0;
            if (manifest_->sums.write(line) != line.size()) {
                fail(ZIP_ER_WRITE, errno ? errno : EIO);
                return false;
            }
            ++manifest_->hashed;
        }
        rewind();
        return true;
    }
    void close() override {
        bytes_ = QByteArray();
        writing_->add(1);
    }

    const ZipItems* items_;
    qsizetype k_;
    QString file_;
    ManifestFiles* manifest_;
    StepTracker* writing_;
};

// The manifest, the last entry: streamed from the two files when libzip comes to it, after
// every item is hashed, a line at a time.
class ManifestSource final : public ZipSource {
public:
    ManifestSource(ManifestFiles* files, qsizetype count) : files_(files), count_(count) {}

private:
    void stat(zip_stat_t&) override {}
    bool open() override {
        errno = 0;
        if (files_->hashed != count_ || !files_->sums.flush() || !files_->names.flush() ||
            !sums_.open(QIODevice::ReadOnly) || !names_.open(QIODevice::ReadOnly)) {
            fail(files_->hashed != count_ ? ZIP_ER_INTERNAL : ZIP_ER_READ, errno ? errno : EIO);
            return false;
        }
        line_.clear();
        taken_ = 0;
        done_ = 0;
        return true;
    }
    zip_int64_t read(char* data, zip_uint64_t length) override {
        zip_uint64_t given = 0;
        while (given < length) {
            if (taken_ == line_.size()) {
                if (done_ == count_)
                    break;
                const QByteArray sum = sums_.readLine();
                const QByteArray name = names_.readLine();
                if (!sum.endsWith('\n') || !name.endsWith('\n'))
                    return fail(ZIP_ER_READ, EIO);
                line_ = sum.chopped(1) + "  " + name;
                taken_ = 0;
                ++done_;
            }
            const qsizetype n =
                std::min<qsizetype>(line_.size() - taken_, static_cast<qsizetype>(length - given));
            std::memcpy(data + given, line_.constData() + taken_, static_cast<std::size_t>(n));
            taken_ += n;
            given += static_cast<zip_uint64_t>(n);
        }
        return static_cast<zip_int64_t>(given);
    }
    void close() override {
        sums_.close();
        names_.close();
    }

    ManifestFiles* files_;
    qsizetype count_;
    QFile sums_{files_->sums.fileName()};
    QFile names_{files_->names.fileName()};
    QByteArray line_;
    qsizetype taken_ = 0;
    qsizetype done_ = 0;
};

} // namespace

void WritePackZip(const QString& zipPath, const ZipItems& items, const QString& manifestName,
                  const QString& tempFolder, const backup::Progress& progress) {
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

    // The manifest's two files, removed on every path.
    ManifestFiles manifest;
    manifest.names.setFileName(QDir(tempFolder).filePath(u"manifest-names"_s));
    manifest.sums.setFileName(QDir(tempFolder).filePath(u"manifest-sums"_s));
    struct ManifestRemover {
        ManifestFiles& files;
        ~ManifestRemover() {
            files.names.remove();
            files.sums.remove();
        }
    } manifestRemover{manifest};
    errno = 0;
    if (!manifest.names.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        !manifest.sums.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw BackupError(SystemReason(errno ? errno : EACCES));

    StepTracker writing(progress, backup::Progress::Step::Writing, items.count + 1,
                        u"La creazione del pacchetto è stata annullata.\n\r\n\r"
                        u"Nessun file è stato scritto."_s);
    int code = 0;
    zip_t* archive = zip_open(encoded(tempPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        throw BackupError(zipReason(code));
    }
    Zip owner(archive);
    const auto add = [&](const QByteArray& name, zip_source_t* source, bool compress) {
        if (!source)
            throw BackupError(zipReason(zip_get_error(archive)));
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw BackupError(zipReason(zip_get_error(archive)));
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, compress ? 1 : 0);
    };
    for (qsizetype k = 0; k < items.count; ++k) {
        ZipItem item = items.item(k);
        const QByteArray name = item.name.toUtf8();
        if (name.contains('\n'))
            throw BackupError(u"il nome %1 non è valido"_s.arg(item.name));
        errno = 0;
        if (manifest.names.write(name + '\n') != name.size() + 1)
            throw BackupError(SystemReason(errno ? errno : EIO));
        add(name,
            (new ItemSource(&items, k, std::move(item.file), &manifest, &writing))
                ->release(archive),
            item.compress);
    }
    add(manifestName.toUtf8(), (new ManifestSource(&manifest, items.count))->release(archive),
        true);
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
