#pragma once

#include "lease/deadlines.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tavoredo {

// The iCalendar file of the deadlines (RFC 5545), as calendars import it: one all-day VEVENT per
// dated item with the item's stable UID, its summary ("Imposta di registro annualità 3 - Via
// Roma 1"), a description (tenant, amount, details) and a display alarm a week before. The items
// without a day ("dati mancanti") are left out. stamp is every event's DTSTAMP.
QByteArray DeadlineCalendar(const QList<lease::DeadlineItem>& items, const QDateTime& stamp);

// Writes it to path, replacing an earlier file only once the new one is complete; false when it
// cannot be written.
bool WriteDeadlineCalendar(const QString& path, const QList<lease::DeadlineItem>& items,
                           const QDateTime& stamp);

} // namespace tavoredo
