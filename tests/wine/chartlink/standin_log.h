// Reading the stand-in's call log: one event a line, "<kind> key=value key=value ...".
#pragma once

#include <map>
#include <string>
#include <vector>

namespace ocutwin::test {

struct LogEvent {
    std::string kind;
    std::map<std::string, std::string> fields;
    const std::string& operator[](const std::string& key) const;
};

LogEvent parseLogLine(const std::string& line);

// The events of one kind ("names", "invoke", ...) in the order logged, from line `from` on.
std::vector<LogEvent> eventsOf(const std::vector<std::string>& lines, const std::string& kind,
                               std::size_t from = 0);

}  // namespace ocutwin::test
