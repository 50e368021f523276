// JUCE reads libjpeg's header inside a namespace of its own and then names the type
// `boolean` from there. Under MinGW-w64, <windows.h> (rpcndr.h) has already defined
// `boolean`, so libjpeg leaves its own definition out: this header, first on the Windows
// build's include path, brings the global one into whatever namespace includes it.
#pragma once
#pragma GCC system_header

#include_next <jpeglib.h>

#if defined (_WIN32) && defined (__RPCNDR_H__)
using ::boolean;
#endif
