#pragma once

// Shared by the probes of the host's headers. A probe is compiled whole, every check on, or
// with TESSARY_CONTRACT_ROW=n for the checks of one row alone, or 0 for the header alone.
// Tessary compiles the host's headers with QT_NO_KEYWORDS, and so does a probe, unless it
// defines TESSARY_CONTRACT_WITH_KEYWORDS first.
#ifndef TESSARY_CONTRACT_WITH_KEYWORDS
#define QT_NO_KEYWORDS
#endif

#include <cstddef>
#include <cstdint>
#include <type_traits>

#ifdef TESSARY_CONTRACT_ROW
#define TESSARY_NEED(n) ((n) == TESSARY_CONTRACT_ROW)
#else
#define TESSARY_NEED(n) 1
#endif

// The extension entries' convention, whatever the host's APIENTRY says: stdcall on 32-bit
// Windows (ignored by 64-bit compilers), the default elsewhere.
#if defined(_WIN32)
#define TESSARY_NEED_STDCALL __stdcall
#else
#define TESSARY_NEED_STDCALL
#endif

// A pointer of exactly that type to the named function or member function: it takes the
// overload of that signature, and fails for another return type, other parameters, another
// calling convention, const-ness or a static member where a non-static one is needed.
#define TESSARY_NEED_FUNCTION(type, name) static_assert(sizeof(static_cast<type>(&name)) != 0, #name)

// A variable, or a data member, of exactly that type.
#define TESSARY_NEED_TYPE(type, name) static_assert(std::is_same<decltype(name), type>::value, #name)

// A data member at that byte offset.
#define TESSARY_NEED_OFFSET(record, member, offset)                                                          \
    static_assert(offsetof(record, member) == (offset), #record "::" #member " at byte " #offset)

// A field of the pointer size's data model: the first offset on 32-bit targets, the second on 64-bit.
#define TESSARY_NEED_OFFSET_3264(record, member, offset32, offset64)                                         \
    static_assert(offsetof(record, member) == (sizeof(void *) == 4 ? (offset32) : (offset64)),               \
        #record "::" #member " at byte " #offset32 " (32-bit) or " #offset64 " (64-bit)")
