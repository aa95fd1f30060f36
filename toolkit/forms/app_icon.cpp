/*
 * Walks the exe's icon groups with a callback that loads the first one at two sizes and ends the
 * walk; a function-local static runs this once, on the first call, and later calls get a reference
 * to the same handles.
 */
#include "app_icon.h"

namespace ocutwin {

namespace {

struct LoadedIcons {
    ClassIcons icons;
    LoadedIcons() {
        EnumResourceNamesW(GetModuleHandleW(nullptr), RT_GROUP_ICON, &LoadedIcons::loadFirst,
                           reinterpret_cast<LONG_PTR>(this));
    }
    ~LoadedIcons() {
        // LoadImageW without LR_SHARED returns icons the caller owns, so they are destroyed here.
        if (icons.large) DestroyIcon(icons.large);
        if (icons.small) DestroyIcon(icons.small);
    }
    LoadedIcons(const LoadedIcons&) = delete;
    LoadedIcons& operator=(const LoadedIcons&) = delete;

    // A string name is only valid inside the enumeration: load here, then stop.
    static BOOL CALLBACK loadFirst(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR self) {
        auto& icons = reinterpret_cast<LoadedIcons*>(self)->icons;
        icons.large =
            static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                          GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
        icons.small =
            static_cast<HICON>(LoadImageW(module, name, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                          GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        // Stops the enumeration, so a second group cannot overwrite the handles and leak the first
        // pair.
        return FALSE;
    }
};

}  // namespace

const ClassIcons& applicationIcons() {
    static const LoadedIcons loaded;
    return loaded.icons;
}

}  // namespace ocutwin
