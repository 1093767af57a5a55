#pragma once
// The one way the Win32 files of platform/os include windows.h: without its rarely used parts,
// and without the min and max macros that would rename std::min and std::max.

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX  // the C++ library may have asked for it already
#define NOMINMAX
#endif
#include <windows.h>
