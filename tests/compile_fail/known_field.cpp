// Must compile: the same use with a field the record holds.
#include "storage/f24record.h"

using namespace tavoredo;

int main() {
    constexpr F24Field total("txtTotale");
    static_assert(total.index() == 26);
    return total.index();
}
