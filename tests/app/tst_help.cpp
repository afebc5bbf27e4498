#include "platform/helpforms.h"
#include "platform/helpwindows.h"
#include "platform/launcher.h"
#include "platform/linklabel.h"
#include "support/files.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {
const QString kMail = u"assistenza@tavoredo.it"_s;

AppContext makeContext(const QString& folder) {
    AppContext context;
    context.programFolder = folder;
    context.settings.webSite = u"https://www.tavoredo.it"_s;
    context.settings.mail = kMail;
    context.settings.notice = u"Tavoredo Software - Tutti i diritti riservati"_s;
    context.settings.initialPassword = u"SEGRETA"_s;
    return context;
}

// Runs inspect on the modal window as soon as it is up, then closes it with its own button.
void onModal(std::function<void(QWidget*)> inspect) {
    QTimer::singleShot(0, [inspect] {
        QWidget* window = QApplication::activeModalWidget();
        inspect(window);
        if (!window)
            return;
        if (auto* close = window->findChild<QPushButton*>(u"btnChiudi"_s))
            QTest::mouseClick(close, Qt::LeftButton);
        else
            window->close();
    });
}

QString shownText(const QString& text) {
    // The text box keeps paragraphs as lines; the carriage returns do not survive.
    return QString(text).remove(u'\r');
}
} // namespace

// Stands in for the desktop: the launcher hands it the URL it would open.
struct DesktopRecorder {
    DesktopRecorder() {
        TMisc::setDesktop([this](const QUrl& url) {
            urls << url;
            return true;
        });
    }
    ~DesktopRecorder() { TMisc::setDesktop({}); }
    DesktopRecorder(const DesktopRecorder&) = delete;
    DesktopRecorder& operator=(const DesktopRecorder&) = delete;
    QList<QUrl> urls;
};

class TestHelp : public QObject {
    Q_OBJECT

private:
    QStringList m_opened;

private Q_SLOTS:
    void init() {
        m_opened.clear();
        TMisc::setOpener([this](const QString& target) { m_opened << target; });
    }
    void cleanup() { TMisc::setOpener({}); }

    void topics_data() {
        QTest::addColumn<HelpTopic>("topic");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("start") << HelpTopic::StartScreen << u"Uno sguardo a Tavoredo 5.0"_s << 16;
        QTest::newRow("properties") << HelpTopic::Properties << u"Archivio Immobili."_s << 5;
        QTest::newRow("receipts") << HelpTopic::Receipts << u"Emissione di ricevute di affitto."_s
                                  << 5;
        QTest::newRow("summaries")
            << HelpTopic::Summaries << u"Riepilogo ricevute di affitto."_s << 4;
        QTest::newRow("statistics")
            << HelpTopic::Statistics << u"Grafici statistici affitti mensili."_s << 4;
        QTest::newRow("f24") << HelpTopic::F24 << u"Gestione Modello F24 ELIDE."_s << 7;
        QTest::newRow("property export")
            << HelpTopic::PropertyExport << u"Esportazione archivio immobili in Microsoft Excel."_s
            << 3;
        QTest::newRow("receipt export")
            << HelpTopic::ReceiptExport
            << u"Esportazione archivio ricevute d'affitto in Microsoft Excel."_s << 3;
        QTest::newRow("f24 export")
            << HelpTopic::F24Export << u"Esportazione archivio versamenti in Microsoft Excel."_s
            << 3;
    }

    void topics() {
        QFETCH(HelpTopic, topic);
        QFETCH(QString, title);
        QFETCH(int, paragraphs);
        QCOMPARE(HelpTitle(topic), title);
        InstallationSettings settings;
        settings.initialPassword = u"SEGRETA"_s;
        for (const QString& text : {HelpText(topic), HelpText(topic, settings)}) {
            // "Vuvuriv" names the numbering file, never anything a sentence speaks of.
            QVERIFY2(
                !QString(text).remove(u"Vuvuriv.ini"_s).contains(u"vuvuriv"_s, Qt::CaseInsensitive),
                qPrintable(text));
            QVERIFY(!text.startsWith(u"\r"_s) && !text.startsWith(u"\n"_s));
            QVERIFY(!text.endsWith(u"\r"_s) && !text.endsWith(u"\n"_s));
            const QStringList parts = text.split(u"\r\n\r\n"_s);
            QCOMPARE(parts.size(), paragraphs);
            for (const QString& part : parts) {
                // Each paragraph is a few lines of prose: no stray breaks, no empty ones.
                QVERIFY2(part.size() > 40, qPrintable(part));
                QCOMPARE(part.trimmed(), part);
                QVERIFY(!part.contains(u'\r') && !part.contains(u'\n'));
            }
        }
    }

    void startScreenNamesInitialPassword() {
        InstallationSettings settings;
        settings.initialPassword = u"SEGRETA"_s;
        const QStringList parts = HelpText(HelpTopic::StartScreen, settings).split(u"\r\n\r\n"_s);
        QVERIFY(parts.at(14).contains(u"usare la password \"SEGRETA\" (senza le virgolette)."_s));
        // Without settings the paragraph points to the login window and quotes nothing.
        const QString plain = HelpText(HelpTopic::StartScreen).split(u"\r\n\r\n"_s).at(14);
        QVERIFY(plain.contains(u"finestra di accesso"_s));
        QVERIFY(!plain.contains(u'"'));
    }

    void helpWindowOpensFreshAtTheFirstLine() {
        QTemporaryDir folder;
        const AppContext context = makeContext(folder.path());
        QWidget opener;
        QPointer<QWidget> first;
        for (int round = 0; round < 2; ++round) {
            QPointer<QWidget> window;
            QString caption, title, text;
            int scrollAtStart = -1, cursorAtStart = -1, scrollRange = 0, height = 0;
            bool fixed = false, titleOnly = false;
            onModal([&](QWidget* modal) {
                window = modal;
                if (!modal)
                    return;
                auto* box = modal->findChild<QPlainTextEdit*>(u"txtGuida"_s);
                auto* label = modal->findChild<QLabel*>(u"lblTitolo"_s);
                if (!box || !label)
                    return;
                caption = modal->windowTitle();
                title = label->text();
                text = box->toPlainText();
                scrollAtStart = box->verticalScrollBar()->value();
                cursorAtStart = box->textCursor().position();
                scrollRange = box->verticalScrollBar()->maximum();
                fixed = modal->minimumSize() == modal->maximumSize();
                height = modal->height();
                const Qt::WindowFlags flags = modal->windowFlags();
                titleOnly = flags.testFlag(Qt::CustomizeWindowHint) &&
                            flags.testFlag(Qt::WindowTitleHint) &&
                            !flags.testFlag(Qt::WindowCloseButtonHint);
                // Reading down to the end must not carry over to the next opening.
                box->verticalScrollBar()->setValue(scrollRange);
                box->moveCursor(QTextCursor::End);
            });
            ShowHelp(&opener, context, HelpTopic::StartScreen);

            QVERIFY(window.isNull()); // destroyed when closed
            QCOMPARE(caption, u" Guida all'utilizzo del software"_s);
            QCOMPARE(title, u"Uno sguardo a Tavoredo 5.0"_s);
            QCOMPARE(text, shownText(HelpText(HelpTopic::StartScreen, context.settings)));
            QVERIFY2(scrollRange > 0, "the start-screen topic is longer than the box");
            QCOMPARE(scrollAtStart, 0);
            QCOMPARE(cursorAtStart, 0);
            QVERIFY(fixed);
            // With its title bar within 614 logical pixels: 1366 x 768 at 125 %.
            QVERIFY2(height <= 560, qPrintable(QString::number(height)));
            QVERIFY(titleOnly);
        }
    }

    // Staged, the guide is in the program folder; installed, where the package put it (the
    // user's program folder holds none).
    void pdfLinkOpensTheGuideInTheProgramFolder_data() {
        QTest::addColumn<QString>("installedGuide");
        QTest::newRow("staged") << QString();
        QTest::newRow("installed") << u"/usr/share/tavoredo/Guida.pdf"_s;
    }
    void pdfLinkOpensTheGuideInTheProgramFolder() {
        QFETCH(QString, installedGuide);
        QTemporaryDir parent;
        const QString folder = parent.filePath(u"Programmi \"Tavoredo\"; 5.0"_s);
        QVERIFY(QDir().mkpath(folder));
        onModal([](QWidget* modal) {
            if (!modal)
                return;
            if (auto* link = modal->findChild<LinkLabel*>(u"lnkWeb"_s)) {
                QCOMPARE(link->text(), u"Visualizza guida in formato PDF"_s);
                QTest::mouseClick(link, Qt::LeftButton);
            }
            if (auto* picture = modal->findChild<QWidget*>(u"imgPDF"_s))
                QTest::mouseClick(picture, Qt::LeftButton);
        });
        AppContext context = makeContext(folder);
        context.files.guide = installedGuide;
        ShowHelp(nullptr, context, HelpTopic::F24);
        const QString guide =
            installedGuide.isEmpty() ? QDir(folder).filePath(u"Guida.pdf"_s) : installedGuide;
        QCOMPARE(m_opened, QStringList({guide, guide}));
    }

    void mailLinkCarriesSubjectAndBody() {
        const QString link = PublisherMailLink(kMail);
        QVERIFY(link.startsWith(u"mailto:"_s + kMail + u"?subject="_s));
        QVERIFY(!link.contains(u' '));
        QVERIFY(link.contains(u"Software%20Tavoredo%205.0"_s));
        const QUrl url(link);
        QCOMPARE(url.scheme(), u"mailto"_s);
        QCOMPARE(url.path(), kMail);
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded),
                 u"Software Tavoredo 5.0"_s);
        QCOMPARE(query.queryItemValue(u"body"_s, QUrl::FullyDecoded),
                 u"Salve, desidererei avere le seguenti informazioni sul software in oggetto:"_s);

        QString caption, shownAddress;
        onModal([&](QWidget* modal) {
            if (!modal)
                return;
            caption = modal->windowTitle();
            if (auto* address = modal->findChild<LinkLabel*>(u"lnkWeb"_s)) {
                shownAddress = address->text();
                QTest::mouseClick(address, Qt::LeftButton);
            }
            if (auto* envelope = modal->findChild<QWidget*>(u"imgEmail"_s))
                QTest::mouseClick(envelope, Qt::LeftButton);
        });
        ShowInfo(nullptr, makeContext(QDir::tempPath()));
        QCOMPARE(caption, u" Informazioni su Tavoredo 5.0"_s);
        QCOMPARE(shownAddress, kMail);
        QCOMPARE(m_opened, QStringList({link, link}));
    }

    void splashShowsNoticeAndSite_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("shown");
        QTest::newRow("https") << u"https://www.tavoredo.it"_s << u"www.tavoredo.it"_s;
        QTest::newRow("trailing slash") << u"http://www.tavoredo.it/"_s << u"www.tavoredo.it"_s;
        QTest::newRow("path") << u"https://tavoredo.it/software/"_s << u"tavoredo.it/software/"_s;
    }

    void splashShowsNoticeAndSite() {
        QFETCH(QString, site);
        QFETCH(QString, shown);
        AppContext context = makeContext(QDir::tempPath());
        context.settings.webSite = site;
        QString caption, text;
        QSize pictureSize;
        onModal([&](QWidget* modal) {
            if (!modal)
                return;
            caption = modal->windowTitle();
            if (auto* picture = modal->findChild<QWidget*>(u"imgSplash"_s))
                pictureSize = picture->size();
            if (auto* link = modal->findChild<LinkLabel*>(u"lnkWeb"_s)) {
                text = link->text();
                QTest::mouseClick(link, Qt::LeftButton);
            }
        });
        ShowSplash(nullptr, context);
        QCOMPARE(caption, u"Tavoredo 5.0 - Tavoredo Software - Tutti i diritti riservati"_s);
        QCOMPARE(pictureSize, QSize(625, 380));
        QCOMPARE(text, shown);
        QCOMPARE(m_opened, QStringList{site});
    }

    void linkIsOrangeWhileTheButtonIsHeld() {
        HelpWindow window(makeContext(QDir::tempPath()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* link = window.findChild<LinkLabel*>(u"lnkWeb"_s);
        auto* picture = window.findChild<QWidget*>(u"imgPDF"_s);
        QVERIFY(link && picture);
        QCOMPARE(link->textColor(), QColor(0x00, 0x00, 0x8B));
        QVERIFY(link->font().underline());

        for (QWidget* target : {static_cast<QWidget*>(link), picture}) {
            m_opened.clear();
            QTest::mousePress(target, Qt::LeftButton);
            QCOMPARE(link->textColor(), QColor(0xFF, 0xA5, 0x00));
            QVERIFY(m_opened.isEmpty()); // the action waits for the release
            QTest::mouseRelease(target, Qt::LeftButton);
            QCOMPARE(link->textColor(), QColor(0x00, 0x00, 0x8B));
            QCOMPARE(m_opened.size(), 1);
        }

        // Dragging off the link before letting go turns it back without opening anything.
        m_opened.clear();
        QTest::mousePress(link, Qt::LeftButton);
        QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(link->textColor(), QColor(0x00, 0x00, 0x8B));
        QVERIFY(m_opened.isEmpty());
    }

    void desktopGetsAFilePathAsOneFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks") << u"Guida all'utilizzo.pdf"_s;
        QTest::newRow("quotes") << u"Contratto \"Rossi\".pdf"_s;
        QTest::newRow("semicolon") << u"a; rm -rf b.pdf"_s;
        QTest::newRow("hash and percent") << u"Foto #1 100%20.jpg"_s;
    }

    void desktopGetsAFilePathAsOneFile() {
        QFETCH(QString, name);
        TMisc::setOpener({}); // the production launcher, with the desktop replaced below
        DesktopRecorder desktop;
        // The launcher hands over only a file that is there.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = QDir(dir.path()).filePath(u"Cartella con spazi; \"virgolette\""_s);
        QVERIFY(QDir().mkpath(folder));
        const QString path = QDir(folder).filePath(name);
        WriteFile(path, "%PDF-1.4\n");
        TMisc::Open(path);
        QCOMPARE(desktop.urls.size(), 1);
        QVERIFY(desktop.urls.first().isLocalFile());
        QCOMPARE(desktop.urls.first().toLocalFile(), path);
    }

    void desktopGetsTheMailLinkWhole() {
        TMisc::setOpener({});
        DesktopRecorder desktop;
        TMisc::Open(PublisherMailLink(kMail));
        QCOMPARE(desktop.urls.size(), 1);
        const QUrl url = desktop.urls.first();
        QCOMPARE(url.path(), kMail);
        QCOMPARE(QUrlQuery(url).queryItemValue(u"subject"_s, QUrl::FullyDecoded),
                 u"Software Tavoredo 5.0"_s);
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
