/*
 * Splits each log line at white space into a kind and key=value fields, which tests then compare
 * as strings.
 */
#include "standin_log.h"

#include <sstream>

namespace ocutwin::test {

const std::string& LogEvent::operator[](const std::string& key) const {
    // Static because the operator returns a reference, which must outlive the call.
    static const std::string missing = "<missing>";
    const auto it = fields.find(key);
    return it == fields.end() ? missing : it->second;
}

LogEvent parseLogLine(const std::string& line) {
    LogEvent event;
    std::istringstream words(line);
    words >> event.kind;
    std::string word;
    while (words >> word) {
        // Splits at the first "=", so a value may contain more of them; words without one are
        // dropped.
        const auto equals = word.find('=');
        if (equals != std::string::npos)
            event.fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return event;
}

std::vector<LogEvent> eventsOf(const std::vector<std::string>& lines, const std::string& kind,
                               std::size_t from) {
    std::vector<LogEvent> events;
    // A start at or past the end gives an empty list.
    for (std::size_t i = from; i < lines.size(); ++i) {
        LogEvent event = parseLogLine(lines[i]);
        if (event.kind == kind) events.push_back(std::move(event));
    }
    return events;
}

}  // namespace ocutwin::test
