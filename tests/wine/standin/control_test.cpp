// The knobs tests turn: refused puts, a delay in every call, angles set from outside, raising the
// window, leaving; and that a malformed command changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "dispatch_client.h"
#include "standin_process.h"
#include "window_base.h"

namespace standin_tests {
namespace {

using ocutwin::WindowBase;
using ocutwin::testing::StandinProcess;

double stored(IDispatch* app, int chart, const wchar_t* name) {
    CallResult r = get(chartOf(app, chart).Get(), name);
    return V_VT(&r.value.get()) == VT_R8 ? V_R8(&r.value.get()) : -1000;
}

size_t anglesLines(const StandinProcess& standin) {
    const auto lines = standin.logLines();
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [](const auto& l) { return l.rfind("angles ", 0) == 0; }));
}

TEST(RefusePuts, FromTheCommandLineRefusesEveryPutWithADescription) {
    const ocutwin::ComInit apartment;
    StandinProcess standin({L"--refuse-puts"});
    const auto app = attachApplication();
    const auto chart = chartOf(app.Get(), 1);
    for (const wchar_t* name : {L"Rotation", L"Elevation"}) {
        CallResult r = put(chart.Get(), name, Arg::i4(30));
        EXPECT_EQ(r.hr, DISP_E_EXCEPTION);
        EXPECT_FALSE(r.description.empty());
        EXPECT_FALSE(r.source.empty());
    }
    EXPECT_EQ(stored(app.Get(), 1, L"Rotation"), 20);
    EXPECT_EQ(stored(app.Get(), 1, L"Elevation"), 15);
    EXPECT_EQ(anglesLines(standin), 0u);

    ASSERT_TRUE(standin.command("refuse-puts off"));
    EXPECT_EQ(put(chart.Get(), L"Rotation", Arg::i4(30)).hr, S_OK);
    EXPECT_EQ(stored(app.Get(), 1, L"Rotation"), 30);
    ASSERT_TRUE(standin.command("refuse-puts on"));
    EXPECT_EQ(put(chart.Get(), L"Rotation", Arg::i4(31)).hr, DISP_E_EXCEPTION);
    EXPECT_EQ(stored(app.Get(), 1, L"Rotation"), 30);
}

// Only a lower bound: the call must be held at least that long inside the server.
TEST(Delay, HoldsEveryCallInTheServer) {
    const ocutwin::ComInit apartment;
    StandinProcess standin({L"--delay-ms", L"300"});
    const auto app = attachApplication();
    DISPID id = 0;
    DWORD start = GetTickCount();
    ASSERT_EQ(idOf(app.Get(), L"ActiveSheet", id), S_OK);
    EXPECT_GE(GetTickCount() - start, 290u);
    start = GetTickCount();
    const auto sheet = getObject(app.Get(), L"ActiveSheet");
    EXPECT_GE(GetTickCount() - start, 2 * 290u);  // GetIDsOfNames and Invoke

    ASSERT_TRUE(standin.command("delay-ms 500"));
    start = GetTickCount();
    ASSERT_EQ(idOf(app.Get(), L"ActiveSheet", id), S_OK);
    EXPECT_GE(GetTickCount() - start, 490u);
}

// The named call hangs inside the server, which goes on handling messages (so commands still
// arrive), until "go-on"; then it answers as ever, and the next call does not hang.
TEST(Hang, HoldsTheNamedCallUntilToldToGoOn) {
    const ocutwin::ComInit apartment;
    StandinProcess standin;
    const auto app = attachApplication();
    const auto chart = chartOf(app.Get(), 1);
    ASSERT_TRUE(standin.command("hang rotation"));
    std::atomic<bool> goOnSent{false};
    std::thread release([&] {
        if (!standin.waitForLogLine("hang member=Rotation")) return;
        EXPECT_TRUE(standin.command("set 1 40 15"));  // handled while the call hangs
        goOnSent = true;
        EXPECT_TRUE(standin.command("go-on"));
    });
    const CallResult hung = get(chart.Get(), L"Rotation");
    const bool returnedAfterGoOn = goOnSent.load();
    release.join();
    EXPECT_TRUE(returnedAfterGoOn);
    ASSERT_EQ(hung.hr, S_OK);
    EXPECT_EQ(V_R8(&hung.value.get()), 40);

    EXPECT_EQ(get(chart.Get(), L"Rotation").hr, S_OK);
    EXPECT_EQ(get(chart.Get(), L"Elevation").hr, S_OK);
    const auto lines = standin.logLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "hang member=Rotation"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "go-on member=Rotation"), 1);
}

// From the command line, and "quit" while the call hangs ends the stand-in cleanly.
TEST(Hang, FromTheCommandLineAndQuitWhileHanging) {
    const ocutwin::ComInit apartment;
    StandinProcess standin({L"--hang-in", L"ActiveSheet"});
    const auto app = attachApplication();
    std::thread quit([&] {
        if (standin.waitForLogLine("hang member=ActiveSheet")) standin.command("quit");
    });
    get(app.Get(), L"ActiveSheet");  // whatever it answers, it returns
    quit.join();
    EXPECT_TRUE(standin.waitForExit(10000));
    EXPECT_EQ(standin.exitCode(), 0u);
}

TEST(SetCommand, StoresTheAnglesOfOneChart) {
    const ocutwin::ComInit apartment;
    StandinProcess standin;
    const auto app = attachApplication();
    ASSERT_TRUE(standin.command("set 2 100 -20"));
    EXPECT_EQ(stored(app.Get(), 2, L"Rotation"), 100);
    EXPECT_EQ(stored(app.Get(), 2, L"Elevation"), -20);
    EXPECT_EQ(stored(app.Get(), 1, L"Rotation"), 20);
    EXPECT_EQ(stored(app.Get(), 1, L"Elevation"), 15);
}

TEST(Commands, MalformedOnesAreRefusedAndChangeNothing) {
    const ocutwin::ComInit apartment;
    StandinProcess standin;
    const auto app = attachApplication();
    for (const char* bad : {"",
                            "bogus",
                            "set 3 10 10",
                            "set 0 10 10",
                            "set 1 361 0",
                            "set 1 0 91",
                            "set 1 10",
                            "set 1 x 10",
                            "refuse-puts maybe",
                            "refuse-puts",
                            "delay-ms -1",
                            "delay-ms ten",
                            "paint-ms -1",
                            "reject-calls -1",
                            "reject-calls",
                            "paint-ms",
                            "paint-ms 1 2",
                            "read 4:Rotation=null",
                            "read 1:Colour=null",
                            "read 1:Rotation=r8:abc",
                            "quit now",
                            "report 1",
                            "RAISE",
                            "hang",
                            "hang Colour",
                            "hang 1 Rotation",
                            "deferred-error",
                            "deferred-error Rotation",
                            "deferred-error set:Rotation",
                            "go-on now"}) {
        EXPECT_FALSE(standin.command(bad)) << bad;
    }
    EXPECT_EQ(standin.exitCode(), static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(stored(app.Get(), 1, L"Rotation"), 20);
    EXPECT_EQ(stored(app.Get(), 1, L"Elevation"), 15);
    EXPECT_EQ(put(chartOf(app.Get(), 1).Get(), L"Rotation", Arg::i4(40)).hr, S_OK);
}

TEST(Commands, OnlyCopyDataWithTheStandinsTagIsACommand) {
    StandinProcess standin({L"--charts", L"1"});
    const std::string text = "set 1 100 10";
    COPYDATASTRUCT data{0x1234, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
    DWORD_PTR result = TRUE;
    ASSERT_TRUE(SendMessageTimeoutW(standin.window(), WM_COPYDATA, 0,
                                    reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 10000,
                                    &result));
    EXPECT_EQ(result, static_cast<DWORD_PTR>(FALSE));
    const ocutwin::ComInit apartment;
    const auto app = attachApplication();
    EXPECT_EQ(stored(app.Get(), 1, L"Rotation"), 20);
}

// A plain window of this process to hold the foreground.
class OtherWindow : public WindowBase {
  public:
    OtherWindow() {
        registerClass(L"StandinRaiseTestWindow", 0);
        create(L"StandinRaiseTestWindow", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 0, 200, 200,
               nullptr);
    }
};

// The foreground moves through the X server: a change settles a moment later and may pass
// through none while the focus leaves a process. True once it stays on the window.
bool foregroundSettlesOn(HWND window) {
    const DWORD deadline = GetTickCount() + 5000;
    int steadyChecks = 0;
    while (steadyChecks < 5 && GetTickCount() < deadline) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        steadyChecks = GetForegroundWindow() == window ? steadyChecks + 1 : 0;
        Sleep(20);
    }
    return steadyChecks >= 5;
}

TEST(Raise, BringsTheWindowToTheFront) {
    StandinProcess standin;
    const OtherWindow otherWindow;
    const HWND other = otherWindow.handle();
    SetForegroundWindow(other);
    // Only once this process's own focus change is done can a raise from outside be told apart.
    ASSERT_TRUE(foregroundSettlesOn(other));
    EXPECT_TRUE(standin.command("raise"));
    EXPECT_TRUE(foregroundSettlesOn(standin.window()));
}

// "raise-on" raises the window inside the named call, once: a user bringing the spreadsheet
// forward while the client's call is under way.
TEST(Raise, OnTheNamedCallOnceBeforeItIsAnswered) {
    const ocutwin::ComInit apartment;
    StandinProcess standin;
    const auto app = attachApplication();
    const OtherWindow otherWindow;
    const HWND other = otherWindow.handle();
    SetForegroundWindow(other);
    ASSERT_TRUE(foregroundSettlesOn(other));

    const auto chart = chartOf(app.Get(), 1);
    ASSERT_TRUE(standin.command("raise-on activesheet"));
    EXPECT_EQ(get(chart.Get(), L"Rotation").hr, S_OK);
    EXPECT_TRUE(foregroundSettlesOn(other)) << "raised by a call of another member";

    EXPECT_EQ(get(app.Get(), L"ActiveSheet").hr, S_OK);
    EXPECT_TRUE(foregroundSettlesOn(standin.window()));
    const auto lines = standin.logLines();
    const auto raised = std::find(lines.begin(), lines.end(), "raise member=ActiveSheet");
    ASSERT_NE(raised, lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "raise member=ActiveSheet"), 1);
    EXPECT_TRUE(std::any_of(raised, lines.end(), [](const std::string& l) {
        return l.rfind("invoke ", 0) == 0 && l.find("member=ActiveSheet") != std::string::npos;
    })) << "the raise comes before the call's answer";

    SetForegroundWindow(other);
    ASSERT_TRUE(foregroundSettlesOn(other));
    EXPECT_EQ(get(app.Get(), L"ActiveSheet").hr, S_OK);
    EXPECT_TRUE(foregroundSettlesOn(other)) << "raised a second time";
}

TEST(Leaving, QuitEndsTheProcessCleanly) {
    StandinProcess standin;
    EXPECT_TRUE(standin.command("quit"));
    ASSERT_TRUE(standin.waitForExit(10000));
    EXPECT_EQ(standin.exitCode(), 0u);
    EXPECT_TRUE(standin.waitForLogLine("exit objects=1", 0)) << standin.log();
}

TEST(Leaving, TheSafetyNetEndsTheProcessByItself) {
    StandinProcess standin({L"--exit-after-ms", L"300"}, {true, false});
    ASSERT_TRUE(standin.waitForExit(20000));
    EXPECT_EQ(standin.exitCode(), 3u);
    EXPECT_TRUE(standin.waitForLogLine("exit objects=1", 0)) << standin.log();
}

}  // namespace
}  // namespace standin_tests

namespace standin_tests {
namespace {

// A test that has to kill its stand-in must not leave the next one unreachable: the running
// object table lets go of a dead process's entry.
TEST(Leaving, AKilledStandinDoesNotBlockTheNext) {
    {
        StandinProcess killed({}, {false, true});
        killed.kill();
        EXPECT_EQ(killed.exitCode(), 99u);
    }
    const ocutwin::ComInit apartment;
    StandinProcess next;
    const auto app = attachApplication();
    EXPECT_EQ(get(chartOf(app.Get(), 1).Get(), L"Rotation").hr, S_OK);
    EXPECT_EQ(next.liveObjects(), 1);
}

}  // namespace
}  // namespace standin_tests
