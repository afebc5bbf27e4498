// The deadlines window's scan, in a process of its own: every card of Immobili.pro read once, its
// lease worked out (registration tax by year, ISTAT anniversaries, end and notice), the F24 ELIDE
// archive and the year's receipts read once, for the default period (the next 90 days and what is
// overdue). QtCore only.
// Usage: bench_deadlines --prepare <folder> <cards>   (cards with leases of every kind and date)
//        bench_deadlines <folder> [texts]             (prints the number of rows and of
//                                                      the first 40 given their texts, or
//                                                      with texts of all of them)
#include "bench/benchsupport.h"
#include "lease/deadlines.h"
#include "storage/recordfile.h"

#include <QDate>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace tavoredo;

int main(int argc, char* argv[]) {
    if (argc == 4 && std::strcmp(argv[1], "--prepare") == 0) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        const int n = std::atoi(argv[3]);
        PropertyRecord base = bench::propertyBase();
        static const char* const kDurations[] = {"4+4", "3+2", "6+6", "transitorio 18 mesi"};
        static const char* const kCategories[] = {"A/2", "A/3", "C/1", "A/10"};
        RecordFile file(folder, PropertyLayout().fileName(), PropertyLayout().size());
        for (int i = 0; i < n; ++i) {
            PropertyRecord card(bench::propertyImage(base, i));
            for (const char16_t* check : {u"chkCedSi01", u"chkCedNo01", u"chkContrIva"})
                card.setYesNo(QStringView(check), false);
            card.setYesNo(u"chkCedSi01", i % 3 == 0);
            // Every fifth card with a date in another of the forms users type, every 50th none.
            const QDate start = QDate(2014, 1, 1).addDays(i % 4000);
            QString startText = start.toString(QStringLiteral("d/M/yyyy"));
            if (i % 5 == 1)
                startText = start.toString(QStringLiteral("dd-MM-yyyy"));
            if (i % 50 == 7)
                startText = QStringLiteral("marzo 2024");
            card.setText(u"txtDurataDAL", startText);
            card.setText(u"txtDurataAL", QString());
            card.setText(u"txtDurataCon", QString::fromLatin1(kDurations[i % 4]));
            card.setText(u"txtCategoria01", QString::fromLatin1(kCategories[i % 4]));
            card.setText(u"txtTipoContratto", QStringLiteral("L1"));
            card.setText(u"txtImpCanone", QString::number(4800 + (i % 100) * 120));
            card.setText(u"txtCentCanone", QString());
            card.setText(u"txtDataReg", start.toString(QStringLiteral("dd/MM/yyyy")));
            file.append(card.image());
        }
        return 0;
    }
    if (argc != 2 && !(argc == 3 && std::strcmp(argv[2], "texts") == 0)) {
        std::fprintf(stderr, "usage: bench_deadlines [--prepare] <folder> [cards|texts]\n");
        return 2;
    }
    const QDate today(2025, 3, 10);
    const lease::DeadlinePeriod period{today, today, today.addDays(90), true};
    // What the window does to list: the rows, sorted; the texts of a screenful of them.
    const lease::DeadlineList list =
        lease::DeadlineList::scan(QString::fromLocal8Bit(argv[1]), period);
    qsizetype shown = 0;
    if (argc == 3) {
        // What a text filter, the printout and the exports add: every row's texts.
        for (const lease::DeadlineItem& item : list.items())
            shown += item.title.isEmpty() ? 0 : 1;
    } else {
        for (qsizetype row = 0; row < std::min<qsizetype>(list.size(), 40); ++row)
            shown += list.item(row).title.isEmpty() ? 0 : 1;
    }
    std::printf("%lld %lld\n", static_cast<long long>(list.size()), static_cast<long long>(shown));
    return 0;
}
