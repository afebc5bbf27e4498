// Every window of fixed size, and every other window as it opens, is wide enough for the window
// manager to draw its whole title on a 1366 x 768 screen.
#include "app/backupwindow.h"
#include "app/passwordwindows.h"
#include "f24/f24card.h"
#include "f24/f24export.h"
#include "f24/f24printwindows.h"
#include "f24/f24search.h"
#include "f24/taxcodetable.h"
#include "platform/appcontext.h"
#include "platform/dialogs.h"
#include "platform/helpwindows.h"
#include "platform/taxcodewindows.h"
#include "properties/attachments.h"
#include "properties/propertycard.h"
#include "properties/propertyexport.h"
#include "properties/propertysearch.h"
#include "receipts/expenseitems.h"
#include "receipts/logo.h"
#include "receipts/numbering.h"
#include "receipts/receiptcard.h"
#include "receipts/receiptexport.h"
#include "receipts/receiptprintwindows.h"
#include "receipts/receiptsearch.h"
#include "receipts/receiptsummaries.h"
#include "support/modalwindow.h"
#include "support/screen.h"
#include "support/scripteddialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace tavoredo;

using namespace Qt::StringLiterals;

namespace {

// What a window manager needs to draw a title whole: the title in the bold title-bar font (or
// the window's own font, when that is wider), and about 120 pixels for the icon and buttons.
int TitleNeeds(const QWidget* window) {
    int widest = 0;
    for (QFont font : {QApplication::font("QMdiSubWindowTitleBar"), window->font()}) {
        font.setBold(true);
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(window->windowTitle()));
    }
    return widest + 120;
}

QString Measured(const QString& name, const QWidget* window) {
    return u"%1 \"%2\": %3 wide, its title needs %4"_s.arg(name, window->windowTitle())
        .arg(window->width())
        .arg(TitleNeeds(window));
}

} // namespace

class TestWindowTitles : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    AppContext context_;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        context_.programFolder = folder_.path();
        context_.settings.webSite = u"https://www.tavoredo.it"_s;
        context_.settings.mail = u"assistenza@tavoredo.it"_s;
        context_.settings.notice = u"Tavoredo Software - Tutti i diritti riservati"_s;
    }

    // The windows made by their class, shown as their openers show them.
    void windowsHoldTheirTitles() {
        ScriptedDialogs dialogs;
        ReceiptCard receipts(context_);
        receipts.openYear(folder_.path(), u"2026"_s);
        F24Card f24(context_);
        PropertyCard properties(context_);

        using Make = std::function<std::unique_ptr<QWidget>()>;
        const std::pair<const char*, Make> windows[] = {
            {"numbering", [&] { return std::make_unique<ReceiptNumberingWindow>(context_); }},
            {"logo", [&] { return std::make_unique<LogoWindow>(context_); }},
            {"receipt print", [&] { return std::make_unique<ReceiptPrintWindow>(context_); }},
            {"receipt preview", [&] { return std::make_unique<ReceiptPreviewWindow>(context_); }},
            {"F24 print", [&] { return std::make_unique<F24PaperPrintWindow>(context_); }},
            {"F24 preview", [&] { return std::make_unique<F24PreviewWindow>(context_); }},
            {"F24 PDF", [&] { return std::make_unique<F24PdfWindow>(context_); }},
            {"backup", [&] { return std::make_unique<BackupWindow>(context_); }},
            {"login", [&] { return std::make_unique<LoginWindow>(context_); }},
            {"password change", [&] { return std::make_unique<PasswordChangeWindow>(context_); }},
            {"codice fiscale", [] { return std::make_unique<CodiceFiscaleWindow>(); }},
            {"partita IVA", [] { return std::make_unique<PartitaIvaWindow>(); }},
            {"expense items", [&] { return std::make_unique<ExpenseItemsWindow>(&receipts); }},
            {"tax codes", [&] { return std::make_unique<TaxCodeTable>(&f24); }},
            {"attachments", [&] { return std::make_unique<AttachmentsWindow>(&properties); }},
            {"unpaid receipts", [&] { return std::make_unique<UnpaidReceiptsWindow>(&receipts); }},
            {"yearly summary",
             [&] {
                 return std::make_unique<ReceiptSummaryWindow>(SummaryPeriod::Year, &receipts);
             }},
            {"receipt search", [&] { return std::make_unique<ReceiptSearchWindow>(&receipts); }},
            {"property search", [&] { return std::make_unique<PropertySearchWindow>(context_); }},
            {"F24 search", [&] { return std::make_unique<F24SearchWindow>(context_); }},
            {"property export", [&] { return std::make_unique<PropertyExportWindow>(context_); }},
            {"receipt export", [&] { return std::make_unique<ReceiptExportWindow>(&receipts); }},
            {"F24 export", [&] { return std::make_unique<F24ExportWindow>(context_); }},
        };
        QStringList cut;
        for (const auto& [name, make] : windows) {
            const std::unique_ptr<QWidget> window = make();
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QVERIFY2(!window->windowTitle().isEmpty(), name);
            if (window->width() < TitleNeeds(window.get()))
                cut << Measured(QString::fromLatin1(name), window.get());
            window->close();
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"\n"_s)));
    }

    // The windows only shown modally, through the functions that open them.
    void modalWindowsHoldTheirTitles() {
        using Open = std::function<void()>;
        const std::pair<const char*, Open> windows[] = {
            {"help", [&] { ShowHelp(nullptr, context_, HelpTopic::Receipts); }},
            {"information", [&] { ShowInfo(nullptr, context_); }},
            {"splash", [&] { ShowSplash(nullptr, context_); }},
            {"short message", [] { ShowMessage(nullptr, u"Salvato."_s); }},
            {"short warning", [] { ShowWarning(nullptr, u"Data errata."_s); }},
            {"question", [] { AskQuestion(nullptr, u"Uscire?"_s); }},
            {"copies to print",
             [] {
                 Dialogs::provider().input(nullptr, u"Numero copie da stampare"_s, u"Copie:"_s,
                                           u"1"_s);
             }},
        };
        QStringList cut;
        for (const auto& [name, open] : windows) {
            QString measured;
            const QString kind = RunModal(open, [&](QWidget* window) {
                if (window->width() < TitleNeeds(window))
                    measured = Measured(QString::fromLatin1(name), window);
            });
            QVERIFY2(!kind.isEmpty(), name);
            if (!measured.isEmpty())
                cut << measured;
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"\n"_s)));
    }
};

TAVOREDO_TEST_MAIN_ON_SCREEN(TestWindowTitles, 1366, 768)
#include "tst_windowtitles.moc"
