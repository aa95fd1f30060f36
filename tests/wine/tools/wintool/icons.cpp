// Icons of other processes, recognised by their pixels: icon handles do not cross processes
// under Wine. A message box's icon is its icon control's part of the screen against each system
// icon drawn here on the same background. A caption's is the exe's first icon group at the small
// icon size, matched where it is fully opaque (edges blend with the caption's colour) anywhere in
// the band of the window's top edge and caption.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "dib_canvas.h"
#include "wintool.h"

namespace wintool {
namespace {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // top-down
    std::uint32_t at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
};

Pixels bitmapPixels(HDC dc, HBITMAP bitmap, int width, int height) {
    return Pixels{width, height, ocutwin::testing::bitmapPixels(dc, bitmap, width, height)};
}

// The first icon group's image at the small icon size, made into an icon.
BOOL CALLBACK loadFirstSmallIcon(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR out) {
    auto* icon = reinterpret_cast<HICON*>(out);
    const int size = GetSystemMetrics(SM_CXSMICON);
    HRSRC group = FindResourceW(module, name, RT_GROUP_ICON);
    auto* dir = group ? static_cast<BYTE*>(LockResource(LoadResource(module, group))) : nullptr;
    if (!dir) return FALSE;
    const int id = LookupIconIdFromDirectoryEx(dir, TRUE, size, size, LR_DEFAULTCOLOR);
    HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(id), RT_ICON);
    auto* bits = image ? static_cast<BYTE*>(LockResource(LoadResource(module, image))) : nullptr;
    if (bits)
        *icon = CreateIconFromResourceEx(bits, SizeofResource(module, image), TRUE, 0x00030000,
                                         size, size, LR_DEFAULTCOLOR);
    return FALSE;
}

}  // namespace

std::wstring systemIconShown(HWND iconControl) {
    RECT r{};
    GetWindowRect(iconControl, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return {};

    const ocutwin::testing::DibCanvas shown(width, height);
    if (!shown.valid()) return {};
    const HDC screen = GetDC(nullptr);
    BitBlt(shown.dc(), 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    // The box's background, just left of the icon.
    const COLORREF background = GetPixel(screen, r.left - 2, r.top);
    ReleaseDC(nullptr, screen);

    const struct {
        LPCWSTR id;
        const wchar_t* name;
    } candidates[] = {{IDI_ERROR, L"error"},
                      {IDI_WARNING, L"warning"},
                      {IDI_INFORMATION, L"information"},
                      {IDI_QUESTION, L"question"}};
    for (const auto& c : candidates) {
        const ocutwin::testing::DibCanvas drawn(width, height);
        const HBRUSH brush = CreateSolidBrush(background);
        const RECT all{0, 0, width, height};
        FillRect(drawn.dc(), &all, brush);
        DeleteObject(brush);
        DrawIconEx(drawn.dc(), 0, 0, LoadIconW(nullptr, c.id), 0, 0, 0, nullptr, DI_NORMAL);
        if (drawn.samePixels(shown)) return c.name;
    }
    return {};
}

int captionIconCommand(int argc, wchar_t** argv) {
    const Args args(argc, argv);
    const HWND window = args.window(0);
    const std::wstring exe = args.at(1, "EXE");
    if (!IsWindow(window)) return 1;

    HMODULE file = LoadLibraryExW(exe.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!file) {
        complain("cannot open the exe's resources");
        return 1;
    }
    HICON loaded = nullptr;
    EnumResourceNamesW(file, RT_GROUP_ICON, &loadFirstSmallIcon,
                       reinterpret_cast<LONG_PTR>(&loaded));
    FreeLibrary(file);
    if (!loaded) {
        complain("the exe has no icon");
        return 1;
    }

    const HDC screen = GetDC(nullptr);
    ICONINFO info{};
    GetIconInfo(loaded, &info);
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    const Pixels icon = bitmapPixels(screen, info.hbmColor, bm.bmWidth, bm.bmHeight);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(loaded);

    // The window's top band: frame and caption, as tall as a caption plus the frame.
    RECT r{};
    GetWindowRect(window, &r);
    const int bandHeight = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME) +
                           2 * GetSystemMetrics(SM_CXPADDEDBORDER);
    const int bandWidth = r.right - r.left;
    Pixels band;
    {
        const HDC memory = CreateCompatibleDC(screen);
        const HBITMAP canvas = CreateCompatibleBitmap(screen, bandWidth, bandHeight);
        const HGDIOBJ old = SelectObject(memory, canvas);
        BitBlt(memory, 0, 0, bandWidth, bandHeight, screen, r.left, r.top, SRCCOPY);
        SelectObject(memory, old);
        band = bitmapPixels(memory, canvas, bandWidth, bandHeight);
        DeleteObject(canvas);
        DeleteDC(memory);
    }
    ReleaseDC(nullptr, screen);

    int opaque = 0;
    for (std::uint32_t p : icon.argb) opaque += (p >> 24) == 0xFF;
    if (opaque == 0) return 1;
    for (int y = 0; y + icon.height <= band.height; ++y) {
        for (int x = 0; x + icon.width <= band.width; ++x) {
            bool same = true;
            for (int iy = 0; same && iy < icon.height; ++iy)
                for (int ix = 0; same && ix < icon.width; ++ix) {
                    const std::uint32_t p = icon.at(ix, iy);
                    if ((p >> 24) != 0xFF) continue;
                    same = (band.at(x + ix, y + iy) & 0xFFFFFF) == (p & 0xFFFFFF);
                }
            if (same) {
                JsonLine().number("x", x).number("y", y).number("size", icon.width).print();
                return 0;
            }
        }
    }
    return 1;
}

}  // namespace wintool
