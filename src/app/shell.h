#pragma once

#include "platform/appcontext.h"

#include <QObject>

#include <memory>

class QWidget;
class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmImmobili;
class TfrmMenuRicevute;
class TfrmRicevute;
class TfrmStatisticheRic;
class TfrmModello_F24_Elide;

// Creates the long-lived screens once, in their fixed order, shows the login window first and
// moves between screens by showing and hiding them. Child windows are not created here: each
// opener makes a fresh modal instance when it needs one.
class Shell : public QObject {
    Q_OBJECT
public:
    explicit Shell(AppContext context);
    ~Shell() override;

    // Shows the login window, centred, with the focus in its password box.
    void start();

    const AppContext& context() const { return context_; }
    TfrmPassword* password() const { return password_.get(); }
    TfrmAvvio* avvio() const { return avvio_.get(); }
    TfrmCambiaPassword* cambiaPassword() const { return cambiaPassword_.get(); }
    TfrmImmobili* immobili() const { return immobili_.get(); }
    TfrmMenuRicevute* menuRicevute() const { return menuRicevute_.get(); }
    TfrmRicevute* ricevute() const { return ricevute_.get(); }
    TfrmStatisticheRic* statistiche() const { return statistiche_.get(); }
    TfrmModello_F24_Elide* modelloF24() const { return modelloF24_.get(); }

private:
    void leaveStartScreenFor(QWidget* screen);
    void backToStartScreen(QWidget* from);
    void endProgram();

    AppContext context_;
    std::unique_ptr<TfrmPassword> password_;
    std::unique_ptr<TfrmAvvio> avvio_;
    std::unique_ptr<TfrmCambiaPassword> cambiaPassword_;
    std::unique_ptr<TfrmImmobili> immobili_;
    std::unique_ptr<TfrmRicevute> ricevute_;
    std::unique_ptr<TfrmMenuRicevute> menuRicevute_;
    std::unique_ptr<TfrmStatisticheRic> statistiche_;
    std::unique_ptr<TfrmModello_F24_Elide> modelloF24_;
};

// The program's name and icon. No display name is set: the desktop would append it to every
// window caption (" Tavoredo 5.0 - Autenticazione — Tavoredo 5.0"), and the captions are exact.
void ConfigureApplication();
