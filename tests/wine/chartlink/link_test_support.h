// What the chart link tests share: COM for the test's thread and the expected error texts,
// worked out here from the system independently of the link.
#pragma once

#include <ole2.h>

#include <gtest/gtest.h>

#include <string>

#include "application.h"
#include "ole_variant.h"

namespace ocutwin::test {

// What FormatMessage(FROM_SYSTEM | IGNORE_INSERTS, language 0) gives for hr, as UTF-8;
// empty when the system has no text for it (Wine has none for most COM codes).
std::string systemMessageText(HRESULT hr);

// The message an automation error for hr must carry.
std::string expectedOleMessage(HRESULT hr);

inline OleVariant referenceTo(IDispatch& object) {
    return OleVariant(ComPtr<IDispatch>(&object));
}

class ComTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(com_.succeeded()) << std::hex << com_.result(); }

  private:
    ComInit com_;
};

}  // namespace ocutwin::test
