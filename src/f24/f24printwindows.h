#pragma once

#include "platform/appcontext.h"

#include <QDialog>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

namespace tavoredo {

// The three small windows of the F24 ELIDE card that print the form, preview it and export it
// to PDF. Each takes the card's box texts (box name -> text) as they are when it is opened.
class F24PrintWindow : public QDialog {
    Q_OBJECT
public:
    void setCard(const QHash<QString, QString>& card) { card_ = card; }

protected:
    struct Texts {
        QString caption;
        QString title;
        QStringList explanation;
        QStringList instructions;
        QString button;
        QSize picture;
    };
    F24PrintWindow(const AppContext& context, const Texts& texts, QWidget* parent);

    // The work of the right button, with the wait label already showing.
    virtual void run() = 0;

    void hideWait();

    const AppContext& context_;
    QHash<QString, QString> card_;
    QLabel* lblAttendere = nullptr;
    QPushButton* btnAnnulla = nullptr;
    QPushButton* btnStampa = nullptr;

private:
    void printForms();
};

class F24PaperPrintWindow : public F24PrintWindow {
    Q_OBJECT
public:
    explicit F24PaperPrintWindow(const AppContext& context, QWidget* parent = nullptr);

protected:
    void run() override;
};

class F24PreviewWindow : public F24PrintWindow {
    Q_OBJECT
public:
    explicit F24PreviewWindow(const AppContext& context, QWidget* parent = nullptr);

protected:
    void run() override;
};

class F24PdfWindow : public F24PrintWindow {
    Q_OBJECT
public:
    explicit F24PdfWindow(const AppContext& context, QWidget* parent = nullptr);

    static constexpr const char* kFileName = "Modello_F24_ELIDE.pdf";

protected:
    void run() override;
};

// The card's buttons: each opens its window, fresh and modal, and destroys it when it closes.
void OpenF24Print(QWidget* parent, const AppContext& context, const QHash<QString, QString>& card);
void OpenF24Preview(QWidget* parent, const AppContext& context,
                    const QHash<QString, QString>& card);
void OpenF24Pdf(QWidget* parent, const AppContext& context, const QHash<QString, QString>& card);

} // namespace tavoredo
