// The kit's handle owners close what they hold exactly once: at destruction, on reset, and
// only in the owner a move left holding it.
#include <gtest/gtest.h>

#include <utility>

#include "gdi_handles.h"
#include "unique_handle.h"

namespace {

using ocutwin::BrushHandle;
using ocutwin::MemoryDc;
using ocutwin::UniqueHandle;

// Uses the system's own verdict: GetHandleInformation fails once the value names no open handle. A
// closed value may be given out again by a later creation, so the checks open nothing between the
// close and the question.
bool isOpen(HANDLE h) {
    DWORD flags = 0;
    return GetHandleInformation(h, &flags) != FALSE;
}

TEST(HandleOwnerTest, AKernelHandleIsClosedByTheOwnerThatHoldsItLast) {
    HANDLE raw = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(raw, nullptr);
    {
        UniqueHandle first(raw);
        UniqueHandle second = std::move(first);
        // The move must empty its source; otherwise both destructors would close the same value.
        EXPECT_FALSE(first);
        first.reset();  // holds nothing: closes nothing
        EXPECT_TRUE(isOpen(raw));
        UniqueHandle third;
        // Assigns over an owner that holds nothing, so the handle must only change hands, with no
        // close on the way.
        third = std::move(second);
        EXPECT_TRUE(isOpen(raw));
        EXPECT_EQ(third.get(), raw);
    }
    EXPECT_FALSE(isOpen(raw));
}

TEST(HandleOwnerTest, ResetClosesAtOnceAndAFailedOpenHoldsNothing) {
    UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // Taken before the reset, since the owner gives up the value there and the check below still
    // needs it.
    HANDLE raw = event.get();
    event.reset();
    EXPECT_FALSE(event);
    EXPECT_FALSE(isOpen(raw));

    // CreateFileW reports failure as INVALID_HANDLE_VALUE, not as null, so this shows that the
    // owner treats both as empty.
    const UniqueHandle missing(CreateFileW(L"Z:\\no\\such\\folder\\file", GENERIC_READ, 0, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.get(), nullptr);
}

TEST(HandleOwnerTest, GdiObjectsAndMemoryDcsAreDeletedOnce) {
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HDC dc = nullptr;
    {
        BrushHandle owner(brush);
        const BrushHandle moved = std::move(owner);
        // GetObjectType answers 0 for a handle that is no GDI object, which makes it the test for
        // life here and for deletion after the block.
        EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
        MemoryDc memory = MemoryDc::compatibleWith();
        dc = memory.get();
        ASSERT_NE(dc, nullptr);
        const MemoryDc other = std::move(memory);
        EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
    }
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(GetObjectType(dc), 0u);
}

}  // namespace
