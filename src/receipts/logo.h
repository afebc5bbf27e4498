#pragma once

#include "common/programfiles.h"
#include "platform/appcontext.h"

#include <QDialog>
#include <QImage>

class QLabel;

namespace tavoredo {

// The size of the logo (kLogoFile in the program folder).
inline constexpr QSize kLogoSize(297, 184);

// A blue euro sign on white, 297 x 184: the logo while none (or no readable one) is set.
QImage DefaultLogo();
// The cleared logo: white, 2 x 2, which prints as an empty box.
QImage ClearedLogo();
// Logo.bmp of the program folder, or the default logo when it is missing or unreadable.
QImage LoadLogo(const QString& programFolder);

// The logo window: shows the current logo and sets another (a JPEG or bitmap file), the cleared
// one or the default one; "Applica e chiudi" stores it as Logo.bmp and closes, or says that it
// could not and stays open with the old Logo.bmp as it was.
class LogoWindow : public QDialog {
    Q_OBJECT
public:
    LogoWindow(const AppContext& context, QWidget* parent = nullptr);

    // The picture "Applica e chiudi" would store.
    QImage picture() const { return picture_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setPicture(const QImage& picture);
    void browseForLogo();
    void storeLogo();

    const AppContext& context_;
    QLabel* imgLogo_ = nullptr;
    QImage picture_;
};

} // namespace tavoredo
