#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define DEZ_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DEZ_LEAK_CHECKED 1
#endif
#endif

#ifdef DEZ_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

// Gives up an object on purpose (it must outlive every thread that may still use it, and
// nothing can tell when the last one is done): the leak checker is told so, so that it keeps
// reporting every other leak.
template <typename T> T* LeakOnPurpose(T* object) {
#ifdef DEZ_LEAK_CHECKED
    __lsan_ignore_object(object);
#endif
    return object;
}
