/*
 * Keeps a running count of live objects and logs it after each change.
 */
#include "live_objects.h"

#include <string>

namespace standin {

const char* kindName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Application:
            return "Application";
        case ObjectKind::Worksheet:
            return "Worksheet";
        case ObjectKind::ChartObject:
            return "ChartObject";
        case ObjectKind::Chart:
            return "Chart";
    }
    return "?";
}

int LiveObjects::added(ObjectKind kind) {
    ++count_;
    report();
    // Serials only rise, so removed() frees no number: the third Chart made gets 3 even if the
    // first two are gone.
    return ++serials_.at(static_cast<size_t>(kind));
}

void LiveObjects::removed() {
    --count_;
    report();
}

void LiveObjects::report() const {
    log_.line("live objects=" + std::to_string(count_));
}

}  // namespace standin
