// What a user gets: ocutwin.exe and the stand-in beside it in the download, as files. Explorer's
// Details tab reads the version resource, the shell the first icon group, the loader the PE
// header and the manifest; a crash address is read through the debug file the exe links to.
#include "pe_file.h"

#include <windows.h>

#include <objbase.h>

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace ocutwin::testing {
namespace {

constexpr bool kReleaseBuild = OCUTWIN_RELEASE_BUILD != 0;
// The test's own pointer size stands for that of the exes, so the tests have to be built for the
// same machine as the programs they check.
constexpr bool k32Bit = sizeof(void*) == 4;

std::wstring parentOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L"\\/"));
}

// This exe is <tree>\tests\wine\release\wine_release_tests.exe.
std::wstring inTree(const wchar_t* relative) {
    // Four steps up: the first drops the exe's name, the next three drop release, wine and tests,
    // which leaves the tree. Paths are built from there, so the working directory does not matter.
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return parentOf(parentOf(parentOf(parentOf(self)))) + L"\\" + relative;
}

// These two must stay above kShipped, which copies them: objects in one source file are
// initialised from top to bottom.
const std::wstring kOcutwin = inTree(L"app\\ocutwin.exe");
const std::wstring kStandin = inTree(L"standin\\standin.exe");

// Each shipped exe with the names its version resource gives it.
struct ShippedExe {
    const char* name;
    std::wstring path;
    const wchar_t* originalFilename;
    const wchar_t* internalName;
};
const ShippedExe kShipped[] = {{"ocutwin", kOcutwin, L"ocutwin.exe", L"ocutwin"},
                               {"standin", kStandin, L"standin.exe", L"standin"}};

// Becomes the last part of each parameterised test's name, as in
// BothExes/ShippedIcon.<test>/ocutwin. GoogleTest takes only letters, digits and underscores
// there, and the names must differ.
std::string shippedName(const ::testing::TestParamInfo<ShippedExe>& info) {
    return info.param.name;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ShippedExe. Without it a failure would print the structure as raw bytes.
void PrintTo(const ShippedExe& exe, std::ostream* out) {
    *out << exe.name;
}

// Widens one char to one wchar_t with no decoding, which is enough for the ASCII file names and
// version numbers passed in.
std::wstring widen(const char* text) {
    std::wstring out;
    while (*text) out += static_cast<wchar_t>(*text++);
    return out;
}

TEST(ShippedHeader, BothExesAreWindowsProgramsForWindows7AndLater) {
    for (const auto& path : {kOcutwin, kStandin}) {
        const auto file = readWholeFile(path);
        // An unreadable file comes back empty, so this tells a missing exe apart from one whose
        // headers are wrong.
        ASSERT_FALSE(file.empty()) << "cannot read " << std::string(path.begin(), path.end());
        const auto header = readPeHeader(file);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->machine, k32Bit ? IMAGE_FILE_MACHINE_I386 : IMAGE_FILE_MACHINE_AMD64);
        EXPECT_EQ(header->subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
        // An older system refuses to start it instead of failing half way in.
        EXPECT_EQ(header->subsystemMajor, 6);
        // Version 6.1 is Windows 7.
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
        // Kept in a variable because the section pointer taken below points into it.
        const auto header = readPeHeader(file);
        ASSERT_TRUE(header) << shown;
        EXPECT_EQ(header->symbolCount, 0u) << shown << ": symbols left in";
        for (const auto& s : header->sections)
            EXPECT_NE(s.name.rfind(".debug", 0), 0u) << shown << ": " << s.name << " left in";

        // The name is longer than the eight bytes a section header holds, so it is found only
        // because readPeHeader follows the string table. It does not begin with ".debug" either,
        // so the loop above lets it pass.
        const PeSection* link = findSection(*header, ".gnu_debuglink");
        ASSERT_NE(link, nullptr) << shown << ": no link to its debug file";
        // The section's place comes from the file itself, so it is checked against the file's
        // length before a pointer is made from it.
        ASSERT_LE(std::size_t{link->fileOffset} + link->fileSize, file.size());
        const char* linked = reinterpret_cast<const char*>(file.data() + link->fileOffset);
        // Bounded by the section's size, so a name without a terminator cannot lead the read past
        // its end.
        const std::size_t nameLength = strnlen(linked, link->fileSize);
        const std::string debugName(linked, nameLength);
        const std::wstring exeName = path.substr(path.find_last_of(L'\\') + 1);
        // The link holds a bare file name, which is looked for in the exe's own directory below.
        EXPECT_EQ(widen(debugName.c_str()), exeName + L".debug");

        // The name, padded with zeros to four bytes, then the CRC-32 of the debug file.
        const std::size_t crcAt = (nameLength + 1 + 3) & ~std::size_t{3};
        ASSERT_LE(crcAt + 4, std::size_t{link->fileSize});
        std::uint32_t recorded = 0;
        // Copied rather than read through a cast pointer, since nothing promises the alignment of
        // an offset inside the byte vector.
        std::memcpy(&recorded, linked + crcAt, 4);
        const auto debugFile = readWholeFile(parentOf(path) + L"\\" + widen(debugName.c_str()));
        ASSERT_FALSE(debugFile.empty()) << shown << ": debug file missing beside it";
        // The CRC covers the whole debug file, so one left over from another build fails here even
        // though its name is right.
        EXPECT_EQ(crc32(debugFile.data(), debugFile.size()), recorded)
            << shown << ": the debug file is not the one this exe was made with";
        const auto debugHeader = readPeHeader(debugFile);
        ASSERT_TRUE(debugHeader);
        // The debug file is itself a PE image. These two sections show that it holds the types and
        // line numbers an address is resolved with, and is not merely another stripped copy.
        EXPECT_NE(findSection(*debugHeader, ".debug_info"), nullptr) << shown;
        EXPECT_NE(findSection(*debugHeader, ".debug_line"), nullptr) << shown;
    }
}

TEST(ShippedHeader, The32BitExeFitsItsSizeBudget) {
    if (!kReleaseBuild || !k32Bit) GTEST_SKIP() << "the budget is the 32-bit release's";
    const auto file = readWholeFile(kOcutwin);
    ASSERT_FALSE(file.empty());
    // The limit is 614,400 bytes, the limit itself included. The debug file is separate and does
    // not count.
    EXPECT_LE(file.size(), 600u * 1024u);
}

TEST(ShippedHeader, BothExesAreTerminalServerAwareAndCarryNoLinkTime) {
    for (const auto& path : {kOcutwin, kStandin}) {
        const std::string shown(path.begin(), path.end());
        const auto header = readPeHeader(readWholeFile(path));
        ASSERT_TRUE(header) << shown;
        EXPECT_NE(header->dllCharacteristics & IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE, 0)
            << shown;
        // One commit, one exe: the time of the build is nowhere in the header.
        EXPECT_EQ(header->timeDateStamp, 0u) << shown;
        // Other builds skip the debug file's stamp, as only a release is split into an exe and a
        // debug file.
        if (!kReleaseBuild) continue;
        const auto debugHeader = readPeHeader(readWholeFile(path + L".debug"));
        ASSERT_TRUE(debugHeader) << shown << ".debug";
        EXPECT_EQ(debugHeader->timeDateStamp, 0u) << shown << ".debug";
    }
}

// The manifest as the loader reads it: the exe's activation context.
class ShippedManifest : public ::testing::TestWithParam<ShippedExe> {
  protected:
    // Builds an activation context from the exe on disk without starting it. The loader's own
    // parser does the work, so a malformed manifest fails here, before any test body runs.
    void SetUp() override {
        ACTCTXW request{};
        request.cbSize = sizeof request;
        // Without this flag lpResourceName is ignored. Resource 1 is the id under which an exe
        // carries its process manifest.
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = GetParam().path.c_str();
        request.lpResourceName = MAKEINTRESOURCEW(1);
        context_ = CreateActCtxW(&request);
        ASSERT_NE(context_, INVALID_HANDLE_VALUE)
            << "no manifest the loader takes, error " << GetLastError();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when an assertion in SetUp has failed, so the handle may
        // still be the invalid one.
        if (context_ != INVALID_HANDLE_VALUE) ReleaseActCtx(context_);
    }
    // The manifest's own text, as the exe holds it.
    std::string text() const {
        ExeText exe(GetParam().path);
        return exe.manifest();
    }
    // Resource 1 of type RT_MANIFEST, read without running the exe.
    class ExeText {
      public:
        // Loaded as a data file, so no code in the exe runs and its imports are not resolved.
        explicit ExeText(const std::wstring& path)
            : module_(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
        ~ExeText() {
            if (module_) FreeLibrary(module_);
        }
        // A copy would free the same module a second time.
        ExeText(const ExeText&) = delete;
        ExeText& operator=(const ExeText&) = delete;
        std::string manifest() const {
            // The module is tested first because FindResourceW takes a null module to mean the
            // calling process, and this test exe's own manifest would then be read in its place.
            HRSRC found =
                module_ ? FindResourceW(module_, MAKEINTRESOURCEW(1), RT_MANIFEST) : nullptr;
            if (!found) return {};
            const char* data = static_cast<const char*>(LockResource(LoadResource(module_, found)));
            // The length comes from SizeofResource, since resource data has no terminator. Every
            // failure on the way gives an empty string, which the test asserts against.
            return data ? std::string(data, SizeofResource(module_, found)) : std::string();
        }

      private:
        HMODULE module_;
    };

    HANDLE context_ = INVALID_HANDLE_VALUE;
};

TEST_P(ShippedManifest, AsksToRunWithTheRightsOfWhoeverStartsIt) {
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
    SIZE_T needed = 0;
    // The context is passed by handle and never activated, so the test process goes on under its
    // own manifest.
    ASSERT_TRUE(QueryActCtxW(0, context_, nullptr, RunlevelInformationInActivationContext, &level,
                             sizeof level, &needed));
    EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(level.UiAccess, 0u);
}

// The systems the manifest names, from the loader's answer. Since Windows 10 1903 (and in Wine)
// each element also holds the highest version tested, 8-aligned: 32 bytes after a padded count,
// where older systems give 20 bytes right after it.
std::set<std::wstring> supportedSystems(const BYTE* answer, SIZE_T size) {
    // The 16-byte id and the 4-byte type are followed by 4 bytes of padding, so the 8-byte version
    // is aligned and the element takes 32 bytes.
    struct NewerElement {
        GUID id;
        ACTCTX_COMPATIBILITY_ELEMENT_TYPE type;
        ULONGLONG maxVersionTested;
    };
    DWORD count = 0;
    std::memcpy(&count, answer, sizeof count);
    // The answer's size tells the two layouts apart. Four elements take 8 + 4 * 32 = 136 bytes in
    // the newer one and 4 + 4 * 20 = 84 in the older.
    const bool newer = size == alignof(NewerElement) + count * sizeof(NewerElement);
    const std::size_t first = newer ? alignof(NewerElement) : sizeof(DWORD);
    const std::size_t stride = newer ? sizeof(NewerElement) : sizeof(COMPATIBILITY_CONTEXT_ELEMENT);
    std::set<std::wstring> systems;
    // Each element must lie wholly within the answer, so a count larger than the data cannot cause
    // a read past it.
    for (DWORD i = 0; i < count && first + (i + 1) * stride <= size; ++i) {
        COMPATIBILITY_CONTEXT_ELEMENT e{};
        // Both layouts begin with the id and the type, so the older, shorter structure serves for
        // either; only the stride differs.
        std::memcpy(&e, answer + first + i * stride, sizeof e);
        // The list can also hold elements that do not name a system, and these are left out of the
        // set.
        if (e.Type != ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS) continue;
        wchar_t text[64] = {};
        // Gives the braced form in upper-case hex, 38 characters and a terminator. The expected
        // ids must be written the same way to match.
        StringFromGUID2(e.Id, text, 64);
        systems.insert(text);
    }
    return systems;
}

TEST_P(ShippedManifest, NamesEverySystemFromWindows7On) {
    // Aligned to 8 for the newer element layout. The call fails if the answer does not fit, so the
    // assertion also guards the size.
    alignas(8) BYTE answer[1024] = {};
    SIZE_T needed = 0;
    ASSERT_TRUE(QueryActCtxW(0, context_, nullptr, CompatibilityInformationInActivationContext,
                             answer, sizeof answer, &needed));
    // The sets must be equal, so an extra system fails just as a missing one does. The order in
    // the manifest does not matter.
    EXPECT_EQ(supportedSystems(answer, needed),
              (std::set<std::wstring>{
                  L"{35138B9A-5D96-4FBD-8E2D-A2440225F93A}",  // 7
                  L"{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}",  // 8
                  L"{1F676C76-80E1-4239-95BB-83D0F6D0DA78}",  // 8.1
                  L"{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}",  // 10, 11
              }));
}

TEST_P(ShippedManifest, TakesCommonControls6AndIsPerMonitorDpiAware) {
    const std::string manifest = text();
    ASSERT_FALSE(manifest.empty());
    // [^>]* keeps both attributes within one tag, so the version of some other assembly cannot
    // match. The name has to come before the version.
    const std::regex controls(
        R"(<assemblyIdentity\s[^>]*name="Microsoft\.Windows\.Common-Controls"\s[^>]*version="6\.0\.0\.0")");
    EXPECT_TRUE(std::regex_search(manifest, controls)) << manifest;
    // Both elements are checked because newer Windows 10 releases read dpiAwareness, while older
    // systems know only dpiAware. The text is compared exactly, spaces included.
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(BothExes, ShippedManifest, ::testing::ValuesIn(kShipped), shippedName);

// The version resource as Explorer reads it: the language of its first translation.
class VersionResource : public ::testing::TestWithParam<ShippedExe> {
  protected:
    void SetUp() override {
        DWORD ignored = 0;
        const std::wstring& path = GetParam().path;
        // The size is 0 when the exe has no version resource.
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        ASSERT_GT(size, 0u) << "no version resource";
        data_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data_.data()));
        void* translation = nullptr;
        UINT length = 0;
        ASSERT_TRUE(
            VerQueryValueW(data_.data(), L"\\VarFileInfo\\Translation", &translation, &length));
        ASSERT_GE(length, 4u);
        const WORD* pair = static_cast<const WORD*>(translation);
        wchar_t block[64];
        // The pair is a language and a code page, and each becomes four hex digits: 0x0409 and
        // 0x04b0 give \StringFileInfo\040904b0\. The closing backslash lets value() append a name
        // directly.
        swprintf(block, 64, L"\\StringFileInfo\\%04x%04x\\", pair[0], pair[1]);
        block_ = block;
    }
    // Looks a string up in the block chosen by SetUp and copies it out. A missing string gives a
    // marker instead of an empty text, so a failure shows which of the two it was.
    std::wstring value(const wchar_t* name) {
        void* text = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(data_.data(), (block_ + name).c_str(), &text, &length) || !text)
            return L"<missing>";
        return static_cast<const wchar_t*>(text);
    }
    // The pointer leads into data_, so it is valid only as long as the fixture is. Null means the
    // block is absent or too short.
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

TEST_P(VersionResource, TheDetailsTabShowsTheProductAndTheProjectVersion) {
    const std::wstring version = widen(OCUTWIN_EXPECTED_VERSION);
    const struct {
        const wchar_t* name;
        std::wstring expected;
    } exact[] = {
        {L"ProductName", L"Ocutwin"},
        {L"OriginalFilename", GetParam().originalFilename},
        {L"InternalName", GetParam().internalName},
        {L"FileVersion", version},
        {L"ProductVersion", version},
    };
    for (const auto& c : exact) EXPECT_EQ(value(c.name), c.expected) << c.name;
    for (const wchar_t* name : {L"CompanyName", L"FileDescription", L"LegalCopyright"}) {
        const std::wstring text = value(name);
        // Needed besides the length check: the marker has nine characters and would pass that one.
        EXPECT_NE(text, L"<missing>") << name;
        EXPECT_GE(text.size(), 5u) << name;
    }
    EXPECT_NE(value(L"LegalCopyright").find(L"Copyright"), std::wstring::npos);
}

// The checked-out commit itself is compared by scripts/check-release.sh, which has git.
TEST_P(VersionResource, NamesTheCommitItWasBuiltFrom) {
    const std::wstring commit = value(L"Commit");
    // regex_match must cover the whole string: 40 lower-case hex digits, with -dirty after them or
    // nothing. The missing marker fails too.
    EXPECT_TRUE(std::regex_match(commit, std::wregex(L"[0-9a-f]{40}(-dirty)?")))
        << std::string(commit.begin(), commit.end());
}

TEST_P(VersionResource, TheNumericVersionIsTheProjectVersion) {
    const VS_FIXEDFILEINFO* info = fixed();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(sscanf(OCUTWIN_EXPECTED_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
    // Each half packs two 16-bit numbers. Version 1.2.3 gives ms = 0x00010002 and ls = 0x00030000,
    // so the fourth number has to be 0.
    const DWORD ms = (major << 16) | minor, ls = patch << 16;
    EXPECT_EQ(info->dwFileVersionMS, ms);
    EXPECT_EQ(info->dwFileVersionLS, ls);
    EXPECT_EQ(info->dwProductVersionMS, ms);
    EXPECT_EQ(info->dwProductVersionLS, ls);
    EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_APP));
}

INSTANTIATE_TEST_SUITE_P(BothExes, VersionResource, ::testing::ValuesIn(kShipped), shippedName);

#pragma pack(push, 2)
// One entry as the resource stores it, 14 bytes. Without the packing the structure would be padded
// to 16, and every entry after the first would be read from the wrong place.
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
    explicit ExeResources(const std::wstring& path)
        : module_(LoadLibraryExW(path.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~ExeResources() {
        if (module_) FreeLibrary(module_);
    }
    ExeResources(const ExeResources&) = delete;
    ExeResources& operator=(const ExeResources&) = delete;
    // Null when the file could not be loaded. The object keeps ownership of the module.
    HMODULE get() const { return module_; }

    // The bytes of a resource, empty when it is not there.
    std::vector<std::uint8_t> bytes(LPCWSTR name, LPCWSTR type) const {
        HRSRC found = FindResourceW(module_, name, type);
        if (!found) return {};
        HGLOBAL loaded = LoadResource(module_, found);
        const auto* data = static_cast<const std::uint8_t*>(LockResource(loaded));
        if (!data) return {};
        // Copied out, so the bytes stay valid after the module is freed.
        return {data, data + SizeofResource(module_, found)};
    }

  private:
    HMODULE module_;
};

// Carries the exe into the enumeration callback and the entries back out, through its one LONG_PTR
// argument.
struct FoundGroup {
    const ExeResources* exe;
    std::vector<GroupIconEntry> entries;
};

// The name may be a string or an integer id in pointer form, so it is handed on untouched and not
// read as text.
BOOL CALLBACK readFirstGroup(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
    auto* found = reinterpret_cast<FoundGroup*>(param);
    const auto data = found->exe->bytes(name, RT_GROUP_ICON);
    WORD count = 0;
    // The group starts with a 6-byte header whose last WORD is the count. Shorter data leaves the
    // count at 0 and so gives no entries.
    if (data.size() >= 6) std::memcpy(&count, data.data() + 4, 2);
    // Stops at the last entry that fits in the data, whatever the count says. Five entries need 6
    // + 5 * 14 = 76 bytes.
    for (WORD i = 0; i < count && 6 + (i + 1) * sizeof(GroupIconEntry) <= data.size(); ++i) {
        GroupIconEntry e{};
        std::memcpy(&e, data.data() + 6 + i * sizeof e, sizeof e);
        found->entries.push_back(e);
    }
    // Ends the enumeration after one group, so only the first is ever read.
    return FALSE;
}

// The entries of the first icon group, which the shell shows for the file.
std::vector<GroupIconEntry> firstIconGroup(const ExeResources& exe) {
    FoundGroup found{&exe, {}};
    // The result is not checked, because a callback that stops early makes the call return FALSE
    // as well. An exe with no icon group simply leaves the entries empty.
    EnumResourceNamesW(exe.get(), RT_GROUP_ICON, &readFirstGroup,
                       reinterpret_cast<LONG_PTR>(&found));
    return found.entries;
}

class ShippedIcon : public ::testing::TestWithParam<ShippedExe> {};

TEST_P(ShippedIcon, TheFirstIconGroupHoldsEverySizeInFullColourAndEachLoads) {
    ExeResources exe(GetParam().path);
    // Checked first because the resource functions take a null module to mean this test exe.
    ASSERT_NE(exe.get(), nullptr);
    const auto entries = firstIconGroup(exe);
    std::set<int> sizes;
    for (const auto& e : entries) {
        // The width is a single byte, which cannot hold 256, so the format writes that size as 0.
        // The height follows the same rule.
        const int size = e.width == 0 ? 256 : e.width;
        sizes.insert(size);
        EXPECT_EQ(e.height == 0 ? 256 : e.height, size);
        EXPECT_EQ(e.bitCount, 32) << size << " px";
        // The group holds only descriptions; the id leads to the image, which is a resource of its
        // own.
        const auto image = exe.bytes(MAKEINTRESOURCEW(e.id), RT_ICON);
        ASSERT_FALSE(image.empty()) << size << " px: its image is missing";
        HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(image.data()),
                                              static_cast<DWORD>(image.size()), TRUE, 0x00030000,
                                              size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr) << size << " px does not load";
        ICONINFO info{};
        // GetIconInfo makes new bitmaps that belong to the caller. They are deleted below, apart
        // from the icon.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
        // Compared with the width the group declares, taken from the bitmap of the icon that was
        // actually created.
        EXPECT_EQ(bitmap.bmWidth, size);
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
    // Exactly these sizes: a missing or an additional one fails, while the set folds repeats
    // together. An empty group fails here too, since the loop then checks nothing.
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 256}));
}

INSTANTIATE_TEST_SUITE_P(BothExes, ShippedIcon, ::testing::ValuesIn(kShipped), shippedName);

// The 32-pixel image of the first icon group: what a window's caption or the taskbar shows.
std::vector<std::uint8_t> icon32(const ExeResources& exe) {
    // Takes the first 32-pixel entry; without one the result is empty.
    for (const auto& e : firstIconGroup(exe))
        if (e.width == 32) return exe.bytes(MAKEINTRESOURCEW(e.id), RT_ICON);
    return {};
}

TEST(ShippedIconPair, TheStandInHasAnIconOfItsOwn) {
    ExeResources ocutwin(kOcutwin), standin(kStandin);
    const auto ours = icon32(ocutwin), its = icon32(standin);
    // Both must be there before they are compared, or one missing icon would count as a difference
    // and pass.
    ASSERT_FALSE(ours.empty());
    ASSERT_FALSE(its.empty());
    EXPECT_NE(ours, its);
}

}  // namespace
}  // namespace ocutwin::testing
