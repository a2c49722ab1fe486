#pragma once

// KODREVINA_ADDRESS_SANITIZER is defined when the test is built with AddressSanitizer (gcc or
// clang), which changes what a test may ask of the process's memory.
#if defined(__SANITIZE_ADDRESS__)
#define KODREVINA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KODREVINA_ADDRESS_SANITIZER 1
#endif
#endif
