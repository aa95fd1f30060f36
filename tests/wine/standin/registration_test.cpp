// The class-name registration: there while the stand-in runs with --register, gone however it
// leaves, never written without --register, and never written over another program's.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "dispatch_client.h"
#include "standin_process.h"

namespace standin_tests {
namespace {

using ocutwin::testing::kStandinClassId;
using ocutwin::testing::StandinProcess;

const std::wstring kProgIdKey = L"Software\\Classes\\Excel.Application";
const std::wstring kClassKey = L"Software\\Classes\\CLSID\\{5B0E7C4D-2F61-4D8A-9E3B-7A1C6D2E4F80}";

std::optional<CLSID> classOfProgId() {
    CLSID id{};
    if (FAILED(CLSIDFromProgID(L"Excel.Application", &id))) return std::nullopt;
    return id;
}

bool keyExists(HKEY root, const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

std::optional<std::wstring> defaultValue(HKEY root, const std::wstring& path) {
    wchar_t text[128] = {};
    DWORD bytes = sizeof text;
    if (RegGetValueW(root, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, text, &bytes) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::wstring(text);
}

void expectNothingRegistered() {
    EXPECT_FALSE(classOfProgId().has_value());
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_FALSE(keyExists(root, kProgIdKey));
        EXPECT_FALSE(keyExists(root, kClassKey));
    }
}

// Other suites in the same prefix kill stand-ins, which cannot take their registration back.
void removeKilledStandinsRegistration() {
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        const auto named = defaultValue(root, kProgIdKey + L"\\CLSID");
        if (named && _wcsicmp(named->c_str(), L"{5B0E7C4D-2F61-4D8A-9E3B-7A1C6D2E4F80}") == 0) {
            RegDeleteTreeW(root, kProgIdKey.c_str());
        }
        RegDeleteTreeW(root, kClassKey.c_str());
    }
}

class Registration : public ::testing::Test {
  protected:
    void SetUp() override {
        removeKilledStandinsRegistration();
        expectNothingRegistered();
    }
    const ocutwin::ComInit apartment_;
};

TEST_F(Registration, NamesTheStandinsClassWhileItRuns) {
    StandinProcess standin;
    const auto id = classOfProgId();
    ASSERT_TRUE(id.has_value());
    EXPECT_TRUE(IsEqualCLSID(*id, kStandinClassId));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, kProgIdKey + L"\\CLSID"));
    // The way the program attaches: class name, then the running object table.
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(GetActiveObject(*id, nullptr, unknown.ReleaseAndGetAddressOf()), S_OK);
}

TEST_F(Registration, IsGoneHoweverTheStandinLeaves) {
    struct Way {
        const char* what;
        std::function<void(StandinProcess&)> leave;
    };
    const Way ways[] = {
        {"quit command", [](StandinProcess& s) { EXPECT_TRUE(s.command("quit")); }},
        {"WM_CLOSE", [](StandinProcess& s) { PostMessageW(s.window(), WM_CLOSE, 0, 0); }},
        {"safety-net timer", [](StandinProcess&) {}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        {
            StandinProcess standin({L"--exit-after-ms", L"3000"});
            ASSERT_TRUE(classOfProgId().has_value());
            way.leave(standin);
            ASSERT_TRUE(standin.waitForExit(20000));
        }
        expectNothingRegistered();
    }
}

TEST_F(Registration, ALeftoverOfAKilledStandinIsClearedByTheNext) {
    {
        StandinProcess killed;
        killed.kill();
    }
    ASSERT_TRUE(classOfProgId().has_value()) << "a killed stand-in leaves its keys";
    {
        StandinProcess next;
        EXPECT_TRUE(classOfProgId().has_value());
    }
    expectNothingRegistered();
}

TEST_F(Registration, IsNotWrittenWithoutTheOption) {
    StandinProcess standin({}, {false, true});
    expectNothingRegistered();
    // Still in the running object table under its class id.
    const auto app = attachApplication();
    EXPECT_TRUE(app);
}

// The class name registered to another program (the real application, say) is left alone: the
// stand-in refuses to start rather than write over it, since a stand-in that was killed could
// never put it back, and the next one would remove it as its own leftover.
TEST_F(Registration, RefusesToReplaceAnotherProgramsRegistration) {
    const std::wstring other = L"{11111111-2222-3333-4444-555555555555}";
    for (const HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        SCOPED_TRACE(root == HKEY_CURRENT_USER ? "per user" : "per machine");
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(root, (kProgIdKey + L"\\CLSID").c_str(), 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(other.c_str()),
                       static_cast<DWORD>((other.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);

        EXPECT_THROW(StandinProcess{}, std::runtime_error);
        EXPECT_EQ(defaultValue(root, kProgIdKey + L"\\CLSID"), other);
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, kClassKey));
        EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, kClassKey));

        RegDeleteKeyW(root, (kProgIdKey + L"\\CLSID").c_str());
        RegDeleteKeyW(root, kProgIdKey.c_str());
        expectNothingRegistered();
    }
}

}  // namespace
}  // namespace standin_tests
