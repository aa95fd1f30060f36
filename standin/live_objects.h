// Counts the automation objects alive in this process, so that a reference a client forgets to
// release shows as one object more than the baseline (the Application the running object table
// holds).
#pragma once

#include <array>

#include "call_log.h"

namespace standin {

enum class ObjectKind { Application, Worksheet, ChartObject, Chart };

const char* kindName(ObjectKind kind);

class LiveObjects {
  public:
    explicit LiveObjects(const CallLog& log) : log_(log) {}

    // Returns the new object's serial within its kind, from 1.
    int added(ObjectKind kind);
    void removed();
    int count() const { return count_; }
    void report() const;

  private:
    const CallLog& log_;
    int count_ = 0;
    std::array<int, 4> serials_{};
};

}  // namespace standin
