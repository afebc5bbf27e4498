// The desktop launcher between its callers and the desktop, which tests replace: no program is
// started here.
#include "platform/launcher.h"
#include "support/files.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace tavoredo;

using namespace Qt::StringLiterals;

class TestLauncher : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        WriteFile(QDir(folder_.path()).filePath(u"Contratto Rossi.pdf"_s), "%PDF-1.4\n");
    }
    void cleanup() { TMisc::setDesktop({}); }

    // What the desktop cannot open is named in a message; what it opens is not reported. A
    // file that is gone never reaches the desktop.
    void whatCannotBeOpenedIsNamed_data() {
        QTest::addColumn<QString>("target"); // %1 is a folder holding "Contratto Rossi.pdf"
        QTest::addColumn<bool>("desktopTakesIt");
        QTest::addColumn<bool>("handedOver");
        QTest::addColumn<QString>("named"); // empty: no message

        QTest::newRow("file") << u"%1/Contratto Rossi.pdf"_s << true << true << QString();
        QTest::newRow("file, nothing to open it")
            << u"%1/Contratto Rossi.pdf"_s << false << true << u"%1/Contratto Rossi.pdf"_s;
        QTest::newRow("file gone")
            << u"%1/Planimetria.png"_s << true << false << u"%1/Planimetria.png"_s;
        QTest::newRow("web page") << u"https://www.istat.it/"_s << true << true << QString();
        QTest::newRow("web page, no browser")
            << u"https://www.istat.it/"_s << false << true << u"https://www.istat.it/"_s;
        QTest::newRow("mail, no mail program")
            << u"mailto:maria@esempio.it"_s << false << true << u"maria@esempio.it"_s;
        QTest::newRow("mail to nobody, no mail program")
            << u"mailto:"_s << false << true << u"posta elettronica"_s;
    }

    void whatCannotBeOpenedIsNamed() {
        QFETCH(QString, target);
        QFETCH(bool, desktopTakesIt);
        QFETCH(bool, handedOver);
        QFETCH(QString, named);
        if (target.contains(u"%1"))
            target = target.arg(folder_.path());
        if (named.contains(u"%1"))
            named = named.arg(folder_.path());

        QList<QUrl> handed;
        TMisc::setDesktop([&](const QUrl& url) {
            handed << url;
            return desktopTakesIt;
        });
        ScriptedDialogs dialogs;
        TMisc::Open(target);

        QCOMPARE(handed.size(), handedOver ? 1 : 0);
        if (handedOver && !target.startsWith(u"http") && !target.startsWith(u"mailto:"))
            QCOMPARE(handed.first().toLocalFile(), target);
        if (named.isEmpty()) {
            QVERIFY(dialogs.shown.isEmpty());
            return;
        }
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.last().kind, MessageKind::Plain);
        QVERIFY(dialogs.last().text.startsWith(u"Impossibile aprire"_s));
        QVERIFY2(dialogs.last().text.contains(named), qPrintable(dialogs.last().text));
    }

    // The desktop's own launcher, xdg-open, ends with an error when no application takes the
    // file's type (3: no tool, 4: the action failed): the user hears of it. A stand-in on the
    // PATH records the one argument it gets and answers with the code given.
    void launcherFailureIsReported_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("reported");
        QTest::newRow("opened") << 0 << false;
        QTest::newRow("no application for the type") << 3 << true;
        QTest::newRow("the application failed") << 4 << true;
    }

    void launcherFailureIsReported() {
        QFETCH(int, code);
        QFETCH(bool, reported);
        QTemporaryDir bin;
        const QString args = QDir(bin.path()).filePath(u"args"_s);
        const QString script = QDir(bin.path()).filePath(u"xdg-open"_s);
        WriteFile(script, u"#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '%1'\nexit %2\n"_s.arg(args)
                              .arg(code)
                              .toUtf8());
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        ScriptedDialogs dialogs;
        const QString target = QDir(folder_.path()).filePath(u"Contratto Rossi.pdf"_s);
        TMisc::Open(target);
        QTRY_VERIFY(QFile::exists(args));
        QTRY_COMPARE(dialogs.shown.size(), reported ? 1 : 0);
        QTest::qWait(200); // time for a report that should not come
        qputenv("PATH", path);
        QCOMPARE(dialogs.shown.size(), reported ? 1 : 0);
        QCOMPARE(ReadFile(args), "1|" + QUrl::fromLocalFile(target).toEncoded());
        if (reported)
            QVERIFY(dialogs.last().text.contains(target));
    }

    // A program run with an argument list gets each argument whole, as given (no shell reads
    // quotes, blanks, line breaks or "$(...)"); one ending with an error is reported with the
    // caller's message, one that cannot be found is refused at once.
    void programRunWithItsArguments_data() {
        QTest::addColumn<int>("code");
        QTest::newRow("started") << 0;
        QTest::newRow("no mail program") << 3;
    }

    void programRunWithItsArguments() {
        QFETCH(int, code);
        QTemporaryDir bin;
        const QString args = QDir(bin.path()).filePath(u"args"_s);
        const QString script = QDir(bin.path()).filePath(u"xdg-email"_s);
        WriteFile(
            script,
            u"#!/bin/sh\nprintf '%s\\0' \"$@\" > '%1'\nexit %2\n"_s.arg(args).arg(code).toUtf8());
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        ScriptedDialogs dialogs;
        const QStringList arguments{u"--subject"_s,   u"Ricevuta d'affitto \"n. 3\"; $(rm -rf ~)"_s,
                                    u"--body"_s,      u"Riga 1\n  Riga 2 * ?"_s,
                                    u"--attach"_s,    u"/tmp/Ricevuta 3-2026 Rossi Mario.pdf"_s,
                                    u"a@example.it"_s};
        QVERIFY(TMisc::Run(u"xdg-email"_s, arguments, u"Nessun programma di posta."_s));
        QTRY_VERIFY(QFile::exists(args));
        QTRY_COMPARE(dialogs.shown.size(), code != 0 ? 1 : 0);
        QTest::qWait(200); // time for a report that should not come
        qputenv("PATH", path);
        QCOMPARE(dialogs.shown.size(), code != 0 ? 1 : 0);
        QByteArray recorded = ReadFile(args);
        recorded.chop(1); // the last argument's end
        QStringList got;
        for (const QByteArray& a : recorded.split('\0'))
            got << QString::fromUtf8(a);
        QCOMPARE(got, arguments);
        if (code != 0)
            QCOMPARE(dialogs.last().text, u"Nessun programma di posta."_s);
        QVERIFY(!TMisc::Run(u"tavoredo-no-such-program"_s, {}, QString()));
    }
};

QTEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
