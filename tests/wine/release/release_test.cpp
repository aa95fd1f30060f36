// What a user gets: ocutwin.exe (and the stand-in beside it in the download) as files. Explorer's
// Details tab reads the version resource, the shell the first icon group, the loader the PE
// header; a crash address is read through the debug file the exe links to.
#include "pe_file.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace ocutwin::testing {
namespace {

// A constant and not an #if, so the release-only tests are compiled in every build and skipped at
// run time.
constexpr bool kReleaseBuild = OCUTWIN_RELEASE_BUILD != 0;
// The width of this test program stands for that of the exes, which the machine check expects to
// be built alike.
constexpr bool k32Bit = sizeof(void*) == 4;

// A path without a separator comes back unchanged, because substr then runs to the end.
std::wstring parentOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L"\\/"));
}

// This exe is <tree>\tests\wine\release\wine_release_tests.exe.
std::wstring inTree(const wchar_t* relative) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The first step drops the file name, the other three drop release, wine and tests:
    // C:\\b\\tests\\wine\\release\\x.exe leads to C:\\b.
    return parentOf(parentOf(parentOf(parentOf(self)))) + L"\\" + relative;
}

// Found from this program's own place, so the current directory does not matter.
const std::wstring kOcutwin = inTree(L"app\\ocutwin.exe");
const std::wstring kStandin = inTree(L"standin\\standin.exe");

// Turns each char into one wchar_t without decoding, which suits the ASCII names and versions
// passed to it.
std::wstring widen(const char* text) {
    std::wstring out;
    while (*text) out += static_cast<wchar_t>(*text++);
    return out;
}

TEST(ShippedHeader, BothExesAreWindowsProgramsForWindows7AndLater) {
    for (const auto& path : {kOcutwin, kStandin}) {
        const auto file = readWholeFile(path);
        ASSERT_FALSE(file.empty()) << "cannot read " << std::string(path.begin(), path.end());
        const auto header = readPeHeader(file);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->machine, k32Bit ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64);
        EXPECT_EQ(header->subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
        // An older system refuses to start it instead of failing half way in.
        EXPECT_EQ(header->subsystemMajor, 6);
        EXPECT_EQ(header->subsystemMinor, 1);
        EXPECT_EQ(header->osMajor, 6);
        EXPECT_EQ(header->osMinor, 1);
    }
}

TEST(ShippedHeader, TheReleaseIsStrippedAndLinksItsDebugFile) {
    if (!kReleaseBuild) GTEST_SKIP() << "only a release build is stripped";
    for (const auto& path : {kOcutwin, kStandin}) {
        const std::string shown(path.begin(), path.end());
        const auto file = readWholeFile(path);
        const auto header = readPeHeader(file);
        ASSERT_TRUE(header) << shown;
        EXPECT_EQ(header->symbolCount, 0u) << shown << ": symbols left in";
        // rfind from position 0 can match only at the start, so a result of 0 means the name
        // begins with .debug. This relies on the parser having resolved long names; a raw "/4"
        // would slip through.
        for (const auto& s : header->sections)
            EXPECT_NE(s.name.rfind(".debug", 0), 0u) << shown << ": " << s.name << " left in";

        const PeSection* link = findSection(*header, ".gnu_debuglink");
        ASSERT_NE(link, nullptr) << shown << ": no link to its debug file";
        // The parser copies offset and size from the section header as they stand, so they are
        // checked before a pointer is made from them.
        ASSERT_LE(std::size_t{link->fileOffset} + link->fileSize, file.size());
        const char* linked = reinterpret_cast<const char*>(file.data() + link->fileOffset);
        const std::size_t nameLength = strnlen(linked, link->fileSize);
        const std::string debugName(linked, nameLength);
        const std::wstring exeName = path.substr(path.find_last_of(L'\\') + 1);
        EXPECT_EQ(widen(debugName.c_str()), exeName + L".debug");

        // The name, padded with zeros to four bytes, then the CRC-32 of the debug file.
        const std::size_t crcAt = (nameLength + 1 + 3) & ~std::size_t{3};
        // For ocutwin.exe.debug the name has 17 characters: 17 + 1 + 3 is 21, rounded down to a
        // multiple of four is 20. The checksum then fills bytes 20 to 23, and the section must
        // have at least 24.
        ASSERT_LE(crcAt + 4, std::size_t{link->fileSize});
        std::uint32_t recorded = 0;
        std::memcpy(&recorded, linked + crcAt, 4);
        // Looked for under the linked name in the exe's own folder.
        const auto debugFile = readWholeFile(parentOf(path) + L"\\" + widen(debugName.c_str()));
        ASSERT_FALSE(debugFile.empty()) << shown << ": debug file missing beside it";
        EXPECT_EQ(crc32(debugFile.data(), debugFile.size()), recorded)
            << shown << ": the debug file is not the one this exe was made with";
        const auto debugHeader = readPeHeader(debugFile);
        ASSERT_TRUE(debugHeader);
        // A matching checksum proves only that the files belong together; these two sections show
        // that the debug file can resolve functions and lines.
        EXPECT_NE(findSection(*debugHeader, ".debug_info"), nullptr) << shown;
        EXPECT_NE(findSection(*debugHeader, ".debug_line"), nullptr) << shown;
    }
}

TEST(ShippedHeader, The32BitExeFitsItsSizeBudget) {
    if (!kReleaseBuild || !k32Bit) GTEST_SKIP() << "the budget is the 32-bit release's";
    const auto file = readWholeFile(kOcutwin);
    ASSERT_FALSE(file.empty());
    EXPECT_LE(file.size(), 600u * 1024u);
}

// The version resource as Explorer reads it: the language of its first translation.
class VersionResource : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on the data and
    // the block prefix being filled.
    void SetUp() override {
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(kOcutwin.c_str(), &ignored);
        ASSERT_GT(size, 0u) << "no version resource";
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(kOcutwin.c_str(), 0, size, data_.data()));
        void* translation = nullptr;
        UINT length = 0;
        ASSERT_TRUE(
            VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", &translation, &length));
        // One translation is a pair of WORDs, language and code page, hence four bytes. Further
        // pairs are ignored.
        ASSERT_GE(length, 4u);
        const WORD* pair = static_cast<const WORD*>(translation);
        wchar_t block[64];
        // The string block is named by both numbers in four hex digits each: language 0x0409 with
        // code page 0x04B0 gives \\StringFileInfo\\040904b0\\.
        swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", pair[0], pair[1]);
        block_ = block;
    }
    // Copies the text out of the resource data. A missing entry gets a visible marker, so it reads
    // differently from an empty one in a failure message.
    std::wstring value(const wchar_t* name) {
        void* text = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(data_.data(), (block_ + name).c_str(), &text, &length) || !text)
            return L"<missing>";
        return static_cast<const wchar_t*>(text);
    }
    // The result points into data_, so it is valid only while the fixture keeps that buffer. It is
    // null when the block is absent or too short.
    const VS_FIXEDFILEINFO* fixed() {
        void* info = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(data_.data(), L"\\", &info, &length) ||
            length < sizeof(VS_FIXEDFILEINFO))
            return nullptr;
        return static_cast<const VS_FIXEDFILEINFO*>(info);
    }

    std::vector<std::uint8_t> data_;
    std::wstring block_;
};

TEST_F(VersionResource, TheDetailsTabShowsTheProductAndTheProjectVersion) {
    const std::wstring version = widen(OCUTWIN_EXPECTED_VERSION);
    const struct {
        const wchar_t* name;
        std::wstring expected;
    } exact[] = {
        {L"ProductName", L"Ocutwin"},
        {L"OriginalFilename", L"ocutwin.exe"},
        {L"FileVersion", version},
        {L"ProductVersion", version},
    };
    for (const auto& c : exact) EXPECT_EQ(value(c.name), c.expected) << c.name;
    for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"LegalCopyright"}) {
        const std::wstring text = value(name);
        // Needed beside the length check, because the marker itself has nine characters and would
        // pass as long enough.
        EXPECT_NE(text, L"<missing>") << name;
        EXPECT_GE(text.size(), 5u) << name;
    }
    EXPECT_NE(value(L"LegalCopyright").find(L"Copyright"), std::wstring::npos);
}

TEST_F(VersionResource, TheNumericVersionIsTheProjectVersion) {
    const VS_FIXEDFILEINFO* info = fixed();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(sscanf(OCUTWIN_EXPECTED_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
    // Each DWORD packs two 16-bit numbers, the more significant one on top. Version 1.2.3 gives
    // 0x00010002 and 0x00030000, the fourth number being 0.
    const DWORD ms = (major << 16) | minor, ls = patch << 16;
    EXPECT_EQ(info->dwFileVersionMS, ms);
    EXPECT_EQ(info->dwFileVersionLS, ls);
    EXPECT_EQ(info->dwProductVersionMS, ms);
    EXPECT_EQ(info->dwProductVersionLS, ls);
    EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_APP));
}

#pragma pack(push, 2)
// Two-byte packing keeps the entry at 14 bytes, as in the resource. Natural alignment would round
// it to 16, and every entry after the first would be read from the wrong place.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// The exe loaded as a file of resources, never run.
class ExeResources {
  public:
    // A failed load leaves a null module and no other sign, so the user of the object has to test
    // get() first.
    explicit ExeResources(const std::wstring& path)
        : module_(LoadLibraryExW(path.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~ExeResources() {
        if (module_) FreeLibrary(module_);
    }
    // A copy would free the same module a second time.
    ExeResources(const ExeResources&) = delete;
    ExeResources& operator=(const ExeResources&) = delete;
    HMODULE get() const { return module_; }

    // The bytes of a resource, empty when it is not there.
    std::vector<std::uint8_t> bytes(LPCWSTR name, LPCWSTR type) const {
        HRSRC found = FindResourceW(module_, name, type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(module_, found);
        const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
        if (!data) return {};
        // Copied into a vector, so the bytes outlive the module they were mapped from.
        return {data, data + SizeofResource(module_, found)};
    }

  private:
    HMODULE module_;
};

// Travels through the enumeration's LONG_PTR: the exe goes in, the entries come out.
struct FoundGroup {
    const ExeResources* exe;
    std::vector<GroupIconEntry> entries;
};

BOOL CALLBACK readFirstGroup(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
    auto* found = reinterpret_cast<FoundGroup*>(param);
    const auto data = found->exe->bytes(name, RT_GROUP_ICON);
    WORD count = 0;
    // The group starts with three WORDs, and the count is the third, at offset 4. Data too short
    // for them leaves the count at 0.
    if (data.size() >= 6) std::memcpy(&count, data.data() + 4, 2);
    // The count is not taken on trust: an entry is read only if it ends within the data. Five
    // entries need 6 + 5 * 14 = 76 bytes.
    for (WORD i = 0; i < count && 6 + (i + 1) * sizeof(GroupIconEntry) <= data.size(); ++i) {
        GroupIconEntry e{};
        std::memcpy(&e, data.data() + 6 + i * sizeof e, sizeof e);
        found->entries.push_back(e);
    }
    // Stops the enumeration, so that later groups add nothing.
    return FALSE;
}

// The entries of the first icon group, which the shell shows for the file.
std::vector<GroupIconEntry> firstIconGroup(const ExeResources& exe) {
    FoundGroup found{&exe, {}};
    // The call runs the callback before it returns, so the local may be passed by address. An exe
    // without icon groups yields an empty list.
    EnumResourceNamesW(exe.get(), RT_GROUP_ICON, &readFirstGroup,
                       reinterpret_cast<LONG_PTR>(&found));
    return found.entries;
}

TEST(ShippedIcon, TheFirstIconGroupHoldsEverySizeInFullColourAndEachLoads) {
    ExeResources exe(kOcutwin);
    ASSERT_NE(exe.get(), nullptr);
    const auto entries = firstIconGroup(exe);
    std::set<int> sizes;
    for (const auto& e : entries) {
        // The width is a single byte, which cannot hold 256; the format writes 0 for it.
        const int size = e.width == 0 ? 256 : e.width;
        sizes.insert(size);
        EXPECT_EQ(e.height == 0 ? 256 : e.height, size);
        EXPECT_EQ(e.bitCount, 32) << size << " px";
        const auto image = exe.bytes(MAKEINTRESOURCEW(e.id), RT_ICON);
        ASSERT_FALSE(image.empty()) << size << " px: its image is missing";
        HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(image.data()),
                                              static_cast<DWORD>(image.size()), TRUE, 0x00030000,
                                              size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr) << size << " px does not load";
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        // A monochrome icon has no colour bitmap, so its mask is measured instead. Such a mask
        // stacks two images and is twice as high, but its width is still the icon's.
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        // GetIconInfo makes new bitmaps that belong to the caller; DestroyIcon does not delete
        // them.
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    // Compares the whole set, so a missing size and an extra one both fail. It also catches an
    // empty group, for which the loop checks nothing.
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 256}));
}

}  // namespace
}  // namespace ocutwin::testing
