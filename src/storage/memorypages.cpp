#include "storage/memorypages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace tavoredo {

namespace {
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23; // Linux 5.14; older kernels answer EINVAL
#endif
} // namespace

void PopulatePages(void* begin, std::size_t bytes) {
    static const std::uintptr_t page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(begin);
    // Whole pages only: a page shared with other objects is left to be touched as usual.
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + bytes) & ~(page - 1);
    if (bytes == 0 || end <= first)
        return;
    (void)::madvise(reinterpret_cast<void*>(first), end - first, kPopulateWrite);
}

} // namespace tavoredo
