#pragma once

#include <QStringView>

namespace tavoredo {

// The files of the program folder that are not archives, by name: the screens that use them and
// the backup that copies them share these.

// Where the start number of the receipts lives: the same for every yearly archive.
inline constexpr const char* kNumberingFile = "Vuvuriv.ini";
// The landlord's logo printed on every receipt.
inline constexpr const char* kLogoFile = "Logo.bmp";
// The access password (INI text).
inline constexpr QStringView kPasswordFileName = u"unins000.dll";

} // namespace tavoredo
