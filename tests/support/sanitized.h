// Whether the tests were built with AddressSanitizer. Its run-time reserves
// terabytes of address space when a program starts, so a ceiling on the
// address space (ulimit -v) stops a sanitized program before it has read
// anything: tests that run the probe under such a ceiling take this into
// account.
#pragma once

#ifndef __has_feature
#define __has_feature(x) 0
#endif

namespace marvik::test {
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
inline constexpr bool addressSanitized = true;
#else
inline constexpr bool addressSanitized = false;
#endif
}  // namespace marvik::test
