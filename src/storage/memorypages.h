#pragma once

#include <cstddef>

namespace tavoredo {

// Asks the kernel to map, in one call, the memory pages that lie wholly inside
// [begin, begin + bytes) and are about to be written. Touching fresh pages one at a time costs a
// page fault each, and on a virtual machine a fault costs about ten times what mapping the page
// in a batch does. Only a hint: where the kernel cannot do it (before Linux 5.14), the pages are
// mapped on first touch as usual.
void PopulatePages(void* begin, std::size_t bytes);

} // namespace tavoredo
