#pragma once

#include <QLatin1StringView>

namespace tavoredo {

// One criterion of an archive search: its box, named after the record field it is compared
// with, the box's label and its highlight frame (empty: "eff" and the box name without "txt").
struct SearchCriterion {
    QLatin1StringView box;
    QLatin1StringView label;
    QLatin1StringView frame = {};
};

} // namespace tavoredo
