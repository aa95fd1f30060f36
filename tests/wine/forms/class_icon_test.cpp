// The application's icon on its windows: the caption shows the form class's small icon, the
// taskbar the hidden application window's. This test exe carries the product's icon as its own
// first icon group (toolkit_tests.rc), so the toolkit finds it as it does in ocutwin.exe.
#include "application.h"
#include "form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dib_canvas.h"

namespace ocutwin {
namespace {

struct IconPixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> colour;  // top-down BGRA of the colour bitmap
};

IconPixels pixelsOf(HICON icon) {
    IconPixels out;
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return out;
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    out.width = bitmap.bmWidth;
    out.height = bitmap.bmHeight;
    HDC screen = GetDC(nullptr);
    out.colour = ocutwin::testing::bitmapPixels(screen, info.hbmColor, out.width, out.height);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return out;
}

// The exe's own icon drawn afresh at a size, to compare with what a class holds.
IconPixels resourceIconAt(int size) {
    HICON icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), L"TESTICON", IMAGE_ICON, size, size, 0));
    IconPixels pixels = pixelsOf(icon);
    if (icon) DestroyIcon(icon);
    return pixels;
}

void expectApplicationIcons(HWND window, const char* which) {
    const struct {
        int index;
        int size;
        const char* name;
    } cases[] = {
        {GCLP_HICON, GetSystemMetrics(SM_CXICON), "large"},
        {GCLP_HICONSM, GetSystemMetrics(SM_CXSMICON), "small"},
    };
    for (const auto& c : cases) {
        const auto icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, c.index));
        ASSERT_NE(icon, nullptr) << which << ": no " << c.name << " class icon";
        const IconPixels shown = pixelsOf(icon);
        EXPECT_EQ(shown.width, c.size) << which << ", " << c.name;
        EXPECT_EQ(shown.height, c.size) << which << ", " << c.name;
        const IconPixels expected = resourceIconAt(c.size);
        ASSERT_FALSE(expected.colour.empty());
        EXPECT_TRUE(shown.colour == expected.colour)
            << which << ": the " << c.name << " icon is not the application's";
    }
}

TEST(ClassIcon, TheApplicationWindowAndEveryFormShowTheApplicationsIcon) {
    Application app;
    TForm form{"Form"};
    form.createWindow(L"TClassIconTestForm", "form", 10, 10, 200, 100);
    expectApplicationIcons(app.handle(), "application window");
    expectApplicationIcons(form.handle(), "form");
}

}  // namespace
}  // namespace ocutwin
