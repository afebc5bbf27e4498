#pragma once

#include <QString>
#include <QtGlobal>

namespace tavoredo {

// The words of n (0 to 999) in lower case, joined without blanks; empty for 0 and for any n
// outside 0..999. Vowels are never dropped except in the fixed words ending in "uno", so 28 is
// "ventiotto" and 108 "centootto", as the receipts have always printed them.
QString IntToStrFinoA999(int n);

// An amount of money (a signed count of ten-thousandths of a euro) in upper-case Italian words:
// whole euros without blanks, then " E <cents> CENTESIMI" when the rounded cents are not zero,
// and "- " in front of a negative amount. 12,50 euro (125000) gives
// "DODICI E CINQUANTA CENTESIMI".
QString NumeroToStringa(qint64 amountTenThousandths);

} // namespace tavoredo
