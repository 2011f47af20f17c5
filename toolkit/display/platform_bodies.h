// SPDX-License-Identifier: GPL-3.0-or-later
// The three bodies bound to the platform: the application, the display device and its windows.
// Their names begin with an underscore and a capital, which the language reserves; they keep it
// because the underscore marks them apart from the portable bodies, and the debug logs print
// these names in their lines ("_VX_WindowI::constructor: hwnd=..."). So the compiler's warning
// about such names is silenced here, where they are first declared, and nowhere else.
#pragma once

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreserved-identifier"
#endif
class _VX_ApplicationI;
class _VX_DisplayDeviceI;
class _VX_WindowI;
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
