// Linked into the tests of a sanitizer build only. The browser engine deletes one object of its
// own, in its teardown, with the size of another type, and the sanitizer's size check cannot be
// suppressed by library. So a sized delete called from the engine's library is passed on without
// its size; every other sized delete, ours included, keeps the check.
#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

struct Range {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

int findEngine(dl_phdr_info* info, size_t, void* data)
{
    if (!info->dlpi_name || !std::strstr(info->dlpi_name, "/libQt6WebEngineCore.so"))
        return 0;
    auto* range = static_cast<Range*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X))
            continue;
        range->begin = info->dlpi_addr + segment.p_vaddr;
        range->end = range->begin + segment.p_memsz;
    }
    return 1;
}

bool calledFromEngine(const void* caller)
{
    // The engine is loaded with the test and stays loaded (keep_modules.cpp).
    static const Range engine = [] {
        Range range;
        dl_iterate_phdr(findEngine, &range);
        return range;
    }();
    const auto at = reinterpret_cast<std::uintptr_t>(caller);
    return at >= engine.begin && at < engine.end;
}

using SizedDelete = void (*)(void*, std::size_t) noexcept;

}  // namespace

void operator delete(void* p, std::size_t size) noexcept
{
    if (calledFromEngine(__builtin_return_address(0))) {
        ::operator delete(p);
        return;
    }
    static std::atomic<SizedDelete> checked{nullptr};
    SizedDelete next = checked.load(std::memory_order_relaxed);
    if (!next) {
        next = reinterpret_cast<SizedDelete>(dlsym(RTLD_NEXT, "_ZdlPvm"));
        checked.store(next, std::memory_order_relaxed);
    }
    next(p, size);
}
