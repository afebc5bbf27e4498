#pragma once

// The three windows behind ShowHelp, ShowInfo and ShowSplash, for the screens that need more
// than the show functions and for the tests.

#include "platform/appcontext.h"
#include "platform/helpwindows.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tavoredo {

class LinkLabel;
class HelpPicture;

// The start-screen topic names the initial password of the installation; without settings it
// points to the login window instead.
QString HelpText(HelpTopic topic, const InstallationSettings& settings);
QStringList HelpParagraphs(HelpTopic topic, const InstallationSettings& settings);

// The web address as the splash window shows it: without its scheme and a bare trailing "/".
QString WebAddressText(const QString& address);

// Help window: a topic title and its text, and the link to the whole guide as PDF.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(const AppContext& context, QWidget* parent = nullptr);

    void setTopic(const QString& title, const QString& text);
    void setTopic(HelpTopic topic);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openWebSite();

    QString m_guide; // Guida.pdf
    InstallationSettings m_settings;
    HelpPicture* imgHeader = nullptr;
    QLabel* lblTitolo = nullptr;
    QPlainTextEdit* txtGuida = nullptr;
    HelpPicture* imgPDF = nullptr;
    LinkLabel* lnkWeb = nullptr;
    QPushButton* btnChiudi = nullptr;
};

// Information window: the publisher's contact mail address as a mail link.
class InfoWindow : public QDialog {
    Q_OBJECT
public:
    explicit InfoWindow(const AppContext& context, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openWebSite();

    QString m_mail;
    HelpPicture* imgHeader = nullptr;
    HelpPicture* imgEmail = nullptr;
    LinkLabel* lnkWeb = nullptr;
    QPushButton* btnChiudi = nullptr;
};

// Splash window: the publisher's picture and web site.
class SplashWindow : public QDialog {
    Q_OBJECT
public:
    explicit SplashWindow(const AppContext& context, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openWebSite();

    QString m_webSite;
    HelpPicture* imgSplash = nullptr;
    HelpPicture* imgWeb = nullptr;
    LinkLabel* lnkWeb = nullptr;
    QPushButton* btnChiudi = nullptr;
};

} // namespace tavoredo
