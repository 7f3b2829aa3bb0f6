// The handle by which every layer names a window. Opaque outside the platform layer.
#pragma once

struct platform_window;
using HWND = platform_window*;
