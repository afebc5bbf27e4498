// Must not compile: a field name that the record does not hold.
#include "storage/f24record.h"

using namespace tavoredo;

int main() {
    constexpr F24Field total("txtTotle");
    return total.index();
}
