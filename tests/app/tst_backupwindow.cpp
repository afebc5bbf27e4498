#include "app/backupwindow.h"
#include "app/startscreen.h"
#include "common/backup.h"
#include "common/clock.h"
#include "platform/picturebutton.h"
#include "support/files.h"
#include "support/modalwindow.h"
#include "support/scripteddialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <functional>
#include <list>
#include <memory>

#include <zip.h>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
// Changes a backup file with libzip, as someone crafting one would. The buffers handed to
// libzip live until the file is written.
using ZipEdit = std::function<void(zip_t*, std::list<QByteArray>& keep)>;
void EditZip(const QString& path, const ZipEdit& edit) {
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &code);
    QVERIFY(archive);
    std::list<QByteArray> keep;
    edit(archive, keep);
    QCOMPARE(zip_close(archive), 0);
}

zip_int64_t Index(zip_t* archive, const char* name) {
    return zip_name_locate(archive, name, 0);
}

void Replace(zip_t* archive, std::list<QByteArray>& keep, const char* name, QByteArray bytes) {
    keep.push_back(std::move(bytes));
    zip_source_t* source =
        zip_source_buffer(archive, keep.back().constData(), keep.back().size(), 0);
    QVERIFY(zip_file_replace(archive, Index(archive, name), source, 0) == 0);
}

void Add(zip_t* archive, std::list<QByteArray>& keep, const char* name, QByteArray bytes) {
    keep.push_back(std::move(bytes));
    zip_source_t* source =
        zip_source_buffer(archive, keep.back().constData(), keep.back().size(), 0);
    QVERIFY(zip_file_add(archive, name, source, 0) >= 0);
}

QByteArray ReadEntry(zip_t* archive, const char* name) {
    zip_file_t* file = zip_fopen(archive, name, 0);
    QByteArray bytes;
    char buffer[4096];
    zip_int64_t n = 0;
    while (file && (n = zip_fread(file, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    zip_fclose(file);
    return bytes;
}
} // namespace

class TestBackupWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startScreenOpensTheWindow();
    void manyYearsTakeOneLine();
    void createThenRestore();
    void annullaStopsALargeCopy();
    void declinedRestoreChangesNothing();
    void refusesDamagedOrForeignFiles_data();
    void refusesDamagedOrForeignFiles();

private:
    QString program(const QString& name) const { return QDir(program_->path()).filePath(name); }
    QString zipPath() const { return QDir(target_->path()).filePath(u"copia.zip"_s); }
    void click(const char* name) {
        auto* button = window_->findChild<QPushButton*>(QLatin1StringView(name));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    std::unique_ptr<QTemporaryDir> program_;
    std::unique_ptr<QTemporaryDir> target_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<BackupWindow> window_;
};

void TestBackupWindow::init() {
    Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15)));
    program_ = std::make_unique<QTemporaryDir>();
    target_ = std::make_unique<QTemporaryDir>();
    WriteFile(program(u"Immobili.pro"_s), Noise(6653 * 10, 1));
    WriteFile(program(u"F24_ELIDE.pro"_s), Noise(535, 2));
    WriteFile(program(u"2025.ric"_s), Noise(2314 * 3, 3));
    WriteFile(program(u"Vuvuriv.ini"_s), "[Numerazione Ricevute]\r\nInizio=5\r\n");
    WriteFile(program(u"Tavoredo.ini"_s), "[Sito]\r\n");
    WriteFile(program(u"Tavoredo.lock"_s), "4242\n");
    dialogs_ = std::make_unique<ScriptedDialogs>();
    context_ = std::make_unique<AppContext>(AppContext{program_->path(), {}, {}, {}, {}});
    window_ = std::make_unique<BackupWindow>(*context_);
    window_->show();
}

void TestBackupWindow::cleanup() {
    BackupWindow::setProgressHook({});
    window_.reset();
    context_.reset();
    dialogs_.reset();
    program_.reset();
    target_.reset();
    Clock::reset();
}

void TestBackupWindow::startScreenOpensTheWindow() {
    window_->hide();
    StartScreen avvio(*context_);
    avvio.show();
    auto* picture = avvio.findChild<PictureButton*>(u"imgCopiaSicurezza"_s);
    QVERIFY(picture);
    QVERIFY(picture->toolTip().startsWith(u"Copia di sicurezza degli archivi"));
    QString caption;
    QString contents;
    const QString opened = RunModal(
        [&] { QTest::mouseClick(picture, Qt::LeftButton); },
        [&](QWidget* window) {
            caption = window->windowTitle();
            contents = window->findChild<QLabel*>(u"lblContenuto"_s)->text();
            QTest::mouseClick(window->findChild<QPushButton*>(u"cmdChiudi"_s), Qt::LeftButton);
        });
    QCOMPARE(opened, u"TfrmCopiaSicurezza"_s);
    QCOMPARE(caption, u"Copia di sicurezza degli archivi"_s);
    QCOMPARE(contents, u"Nella cartella del programma:\n"
                       u"- Archivio immobili (Immobili.pro): 10 schede\n"
                       u"- Versamenti F24 ELIDE (F24_ELIDE.pro): 1 modello\n"
                       u"- Ricevute d'affitto dell'anno 2025 (2025.ric): 3 ricevute\n"
                       u"- Numerazione delle ricevute (Vuvuriv.ini)"_s);
}

void TestBackupWindow::manyYearsTakeOneLine() {
    for (int year = 2016; year < 2022; ++year)
        WriteFile(program(u"%1.ric"_s.arg(year)), Noise(2314, 6));
    window_->hide();
    window_->show();
    QCOMPARE(window_->findChild<QLabel*>(u"lblContenuto"_s)->text(),
             u"Nella cartella del programma:\n"
             u"- Archivio immobili (Immobili.pro): 10 schede\n"
             u"- Versamenti F24 ELIDE (F24_ELIDE.pro): 1 modello\n"
             u"- Ricevute d'affitto di 7 anni, dal 2016 al 2025: 9 ricevute\n"
             u"- Numerazione delle ricevute (Vuvuriv.ini)"_s);
}

void TestBackupWindow::createThenRestore() {
    const QMap<QString, QByteArray> before = Snapshot(program_->path());
    // The name typed without its extension gets ".zip".
    dialogs_->fileNames << QDir(target_->path()).filePath(u"copia"_s);
    click("cmdCrea");
    const QString holds = u"- Archivio immobili (Immobili.pro): 10 schede\n"
                          u"- Versamenti F24 ELIDE (F24_ELIDE.pro): 1 modello\n"
                          u"- Ricevute d'affitto dell'anno 2025 (2025.ric): 3 ricevute\n"
                          u"- Numerazione delle ricevute (Vuvuriv.ini)"_s;
    QCOMPARE(dialogs_->texts(MessageKind::Information),
             QStringList{u"Copia di sicurezza completata.\n\r\n\rIl file %1 contiene:\n%2"_s.arg(
                 zipPath(), holds)});
    QVERIFY(QFile::exists(zipPath()));

    WriteFile(program(u"Immobili.pro"_s), QByteArray());
    WriteFile(program(u"2026.ric"_s), Noise(2314, 7));
    dialogs_->shown.clear();
    dialogs_->fileNames << zipPath();
    click("cmdRipristina");
    QCOMPARE(dialogs_->texts(),
             (QStringList{
                 u"Il file contiene la copia di sicurezza del 14/12/2026 alle 10:30 "
                 u"(Tavoredo 5.0):\n%1\n\r\n\r"
                 u"Gli archivi attuali saranno spostati nella cartella \"prima del ripristino "
                 u"2026-12-14 10-30-15\" all'interno della cartella del programma e sostituiti "
                 u"da quelli della copia.\n\r\n\rProcedere con il ripristino?"_s.arg(holds),
                 u"Ripristino completato.\n\r\n\rGli archivi presenti prima del ripristino sono "
                 u"conservati nella cartella \"prima del ripristino 2026-12-14 10-30-15\" "
                 u"all'interno della cartella del programma."_s}));
    QCOMPARE(dialogs_->shown[0].kind, MessageKind::Question);

    QMap<QString, QByteArray> after = Snapshot(program_->path());
    QCOMPARE(after.take(u"prima del ripristino 2026-12-14 10-30-15/Immobili.pro"_s), QByteArray());
    QCOMPARE(after.take(u"prima del ripristino 2026-12-14 10-30-15/2026.ric"_s), Noise(2314, 7));
    for (const char* name : {"F24_ELIDE.pro", "2025.ric", "Vuvuriv.ini"})
        QCOMPARE(
            after.take(u"prima del ripristino 2026-12-14 10-30-15/"_s + QString::fromLatin1(name)),
            before.value(QString::fromLatin1(name)));
    QCOMPARE(after, before);
}

// A copy runs on a thread of its own: while it runs, the window keeps answering, shows how far
// the copy has come and offers Annulla, which stops it leaving no file, whole or partial, behind.
void TestBackupWindow::annullaStopsALargeCopy() {
    WriteFile(program(u"Immobili.pro"_s), Noise(6653 * 320, 11)); // three pieces of a megabyte
    const QMap<QString, QByteArray> before = Snapshot(program_->path());
    // The copy waits after each report of its progress until the test lets it go on.
    QSemaphore reported;
    QSemaphore goOn;
    std::atomic<bool> holding{true};
    BackupWindow::setProgressHook([&] {
        if (!holding)
            return;
        reported.release();
        goOn.acquire();
    });
    struct Seen {
        QString line;
        int value;
        bool annullaShown, annullaFocused, creaEnabled;
    };
    QList<Seen> seen;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        if (!reported.tryAcquire())
            return;
        // The update the copy posted before waiting, shown now (it is posted to the job that
        // runs the copy for the window, not to the window itself).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        auto* annulla = window_->findChild<QPushButton*>(u"cmdAnnulla"_s);
        seen.append({window_->findChild<QLabel*>(u"lblAvanzamento"_s)->text(),
                     window_->findChild<QProgressBar*>(u"prgAvanzamento"_s)->value(),
                     annulla->isVisible(), annulla->hasFocus(),
                     window_->findChild<QPushButton*>(u"cmdCrea"_s)->isEnabled()});
        if (seen.size() == 2) { // the first megabyte is written
            QTest::mouseClick(annulla, Qt::LeftButton);
            holding = false;
        }
        goOn.release();
    });
    poll.start();
    dialogs_->fileNames << zipPath();
    click("cmdCrea");
    poll.stop();

    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].line, u"Scrittura della copia: 0 KB di 2,0 MB"_s);
    QCOMPARE(seen[1].line, u"Scrittura della copia: 1,0 MB di 2,0 MB"_s);
    QCOMPARE(seen[1].value, 490); // 1 MB of the 2,136,471 bytes to copy, in thousandths
    QVERIFY(seen[1].annullaShown && seen[1].annullaFocused && !seen[1].creaEnabled);
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->last().kind, MessageKind::Information);
    QCOMPARE(dialogs_->last().text, u"La copia di sicurezza è stata annullata.\n\r\n\r"
                                    u"Nessun file è stato scritto."_s);
    // Neither the copy nor any temporary file of it.
    QCOMPARE(QDir(target_->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(Snapshot(program_->path()), before);
    QVERIFY(!window_->findChild<QPushButton*>(u"cmdAnnulla"_s)->isVisible());
    QVERIFY(window_->findChild<QPushButton*>(u"cmdCrea"_s)->isEnabled());
}

void TestBackupWindow::declinedRestoreChangesNothing() {
    WriteFile(program(u"unins000.dll"_s), "[Accesso]\r\nValore=$argon2id$x\r\n");
    backup::CreateBackup(program_->path(), zipPath(), u"5.0"_s, Clock::now());
    WriteFile(program(u"2026.ric"_s), Noise(2314, 7));
    const QMap<QString, QByteArray> before = Snapshot(program_->path());
    dialogs_->fileNames << zipPath();
    dialogs_->answers << false;
    click("cmdRipristina");
    QCOMPARE(dialogs_->shown.size(), 1);
    // Restoring the password file brings back the password of the copy: the question says so.
    QVERIFY(dialogs_->last().text.contains(u"- Password di accesso (unins000.dll)\n\r\n\r"_s));
    QVERIFY(dialogs_->last().text.contains(
        u"\n\r\n\rLa password di accesso tornerà quella in uso al momento della copia.\n\r\n\r"
        u"Procedere con il ripristino?"_s));
    QCOMPARE(Snapshot(program_->path()), before);
    QVERIFY(QDir(program_->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

void TestBackupWindow::refusesDamagedOrForeignFiles_data() {
    QTest::addColumn<std::function<void(const QString&)>>("damage");
    QTest::addColumn<QString>("reason");
    using Damage = std::function<void(const QString&)>;
    const auto edit = [](ZipEdit e) -> Damage {
        return [e](const QString& path) { EditZip(path, e); };
    };

    QTest::newRow("one flipped byte") << Damage([](const QString& path) {
        QByteArray bytes = ReadFile(path);
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
        WriteFile(path, bytes);
    }) << u"il file Immobili.pro è danneggiato"_s;
    QTest::newRow("content replaced, CRC right") << edit([](zip_t* z, std::list<QByteArray>& keep) {
        Replace(z, keep, "Immobili.pro", Noise(6653 * 10, 9));
    }) << u"il file Immobili.pro non corrisponde all'elenco del contenuto (CRC-32)"_s;
    // A manifest that lists no CRC-32 (as the first copies made): the SHA-256 still tells.
    QTest::newRow("content replaced, no CRC listed")
        << edit([](zip_t* z, std::list<QByteArray>& keep) {
               QJsonObject root = QJsonDocument::fromJson(ReadEntry(z, "manifest.json")).object();
               QJsonArray files = root.value(u"files"_s).toArray();
               for (qsizetype i = 0; i < files.size(); ++i) {
                   QJsonObject file = files[i].toObject();
                   file.remove(u"crc32"_s);
                   files[i] = file;
               }
               root[u"files"_s] = files;
               Replace(z, keep, "manifest.json", QJsonDocument(root).toJson());
               Replace(z, keep, "Immobili.pro", Noise(6653 * 10, 9));
           })
        << u"il file Immobili.pro è danneggiato: la sua impronta SHA-256 non corrisponde"_s;
    QTest::newRow("missing file") << edit([](zip_t* z, std::list<QByteArray>&) {
        QCOMPARE(zip_delete(z, Index(z, "F24_ELIDE.pro")), 0);
    }) << u"manca il file F24_ELIDE.pro indicato nell'elenco del contenuto"_s;
    QTest::newRow("extra file") << edit([](zip_t* z, std::list<QByteArray>& keep) {
        Add(z, keep, "Leggimi.txt", "ciao");
    }) << u"contiene un file non previsto: «Leggimi.txt»"_s;
    QTest::newRow("extra archive the manifest does not list")
        << edit([](zip_t* z, std::list<QByteArray>& keep) { Add(z, keep, "2020.ric", {}); })
        << u"contiene il file 2020.ric, che l'elenco del contenuto non indica"_s;
    // Two entries under one name: libzip refuses such a file before any name can be read.
    QTest::newRow("one file twice") << Damage([](const QString& path) {
        EditZip(path, [](zip_t* z, std::list<QByteArray>& keep) {
            Add(z, keep, "2020.ric", Noise(2314, 6));
        });
        QByteArray bytes = ReadFile(path);
        bytes.replace("2020.ric", "2025.ric");
        WriteFile(path, bytes);
    }) << u"contiene due volte il file 2025.ric"_s;
    QTest::newRow("name climbing out of the folder") << edit([](zip_t* z, std::list<QByteArray>&) {
        QCOMPARE(zip_file_rename(z, Index(z, "Immobili.pro"), "../Immobili.pro", 0), 0);
    }) << u"contiene un file non previsto: «../Immobili.pro»"_s;
    QTest::newRow("truncated ZIP") << Damage([](const QString& path) {
        const QByteArray bytes = ReadFile(path);
        WriteFile(path, bytes.left(bytes.size() * 2 / 3));
    }) << u"non è un file ZIP completo (forse è stato troncato o è danneggiato)"_s;
    QTest::newRow("not a ZIP") << Damage([](const QString& path) {
        WriteFile(path, "Immobili e ricevute, non una copia");
    }) << u"non è un file ZIP completo (forse è stato troncato o è danneggiato)"_s;
    QTest::newRow("no manifest")
        << edit([](zip_t* z, std::list<QByteArray>&) {
               QCOMPARE(zip_delete(z, Index(z, "manifest.json")), 0);
           })
        << u"manca l'elenco del contenuto (manifest.json): non è una copia di sicurezza di "
           u"Tavoredo"_s;
    // Manifest and file agree, but the archive ends inside a card.
    QTest::newRow("archive not a whole number of cards") << edit([](zip_t* z,
                                                                    std::list<QByteArray>& keep) {
        const QByteArray part = Noise(100, 4);
        QJsonObject root = QJsonDocument::fromJson(ReadEntry(z, "manifest.json")).object();
        QJsonArray files = root.value(u"files"_s).toArray();
        QJsonObject first = files[0].toObject();
        first[u"size"_s] = 100;
        first[u"sha256"_s] =
            QString::fromLatin1(QCryptographicHash::hash(part, QCryptographicHash::Sha256).toHex());
        files[0] = first;
        root[u"files"_s] = files;
        Replace(z, keep, "manifest.json", QJsonDocument(root).toJson());
        Replace(z, keep, "Immobili.pro", part);
    }) << u"il file Immobili.pro non contiene un numero intero di schede"_s;
}

// Each is refused with one error naming the fault, before any question, and the program
// folder stays as it was.
void TestBackupWindow::refusesDamagedOrForeignFiles() {
    QFETCH(std::function<void(const QString&)>, damage);
    QFETCH(QString, reason);
    backup::CreateBackup(program_->path(), zipPath(), u"5.0"_s, Clock::now());
    damage(zipPath());
    WriteFile(program(u"Immobili.pro"_s), Noise(6653, 8));
    const QMap<QString, QByteArray> before = Snapshot(program_->path());

    dialogs_->fileNames << zipPath();
    click("cmdRipristina");
    QCOMPARE(dialogs_->shown.size(), 1);
    QCOMPARE(dialogs_->last().kind, MessageKind::Error);
    QCOMPARE(dialogs_->last().text, u"Il file scelto non può essere ripristinato: %1.\n\r\n\r"
                                    u"Nessun archivio è stato modificato."_s.arg(reason));
    QCOMPARE(Snapshot(program_->path()), before);
}

QTEST_MAIN(TestBackupWindow)
#include "tst_backupwindow.moc"
