// A spreadsheet with one sheet and a number of charts, reached through the link port. Every
// get hands out a fresh object (as the real application does), named for what it is plus a
// serial ("chart1#7"); calls and releases are logged in order, and a hook runs before each
// call, so a test can fail a chosen call or deliver window messages from inside it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exceptions.h"
#include "int32_bits.h"
#include "ports.h"

namespace ocutwin::fakes {

constexpr std::int32_t kDispException = asInt32(0x80020009u);
constexpr std::int32_t kUnavailable = asInt32(0x800401E3u);

// What a value handed out stands for.
struct FakeObject {
    enum class Kind { Application, Sheet, ChartObject, Chart, Number, Empty };
    Kind kind;
    int index;         // chart (object) number, 1-based
    std::string name;  // "chart1#7"
    std::optional<std::int64_t> number;
};

class FakeChartLink : public ChartLinkPort {
  public:
    bool running = true;
    int chartObjects = 2;
    // Angles of chart 1 and chart 2; nullopt reads back as a value that is not a number.
    std::optional<std::int64_t> rotation[2] = {30, 32};
    std::optional<std::int64_t> elevation[2] = {15, 15};
    // The chart object (1-based) whose "Chart" answers a value that holds no object, 0: none.
    int emptyChart = 0;

    // Runs before each call with its log line; may throw or re-enter the controller.
    std::function<void(const std::string& call)> beforeCall;
    // Runs when an object is released, with its name.
    std::function<void(const std::string& name)> onRelease;

    std::vector<std::string> calls;     // "get chart1#7.Rotation", "put chart2#9.Rotation 1"
    std::vector<std::string> releases;  // names, in order
    std::vector<std::string> faults;
    int alive = 0;

    // Makes every call whose log line, serials dropped, starts with `prefix` fail with an
    // automation error ("failed: " and the plain line).
    void failOn(std::string prefix, std::int32_t hr = kDispException) {
        beforeCall = [prefix = std::move(prefix), hr](const std::string& call) {
            const std::string plain = withoutSerials(call);
            if (plain.rfind(prefix, 0) == 0) throw EOleSysError("failed: " + plain, hr);
        };
    }

    // Calls since the last clear, with the serials dropped ("get chart1.Rotation").
    std::vector<std::string> plainCalls() const {
        std::vector<std::string> out;
        for (const std::string& c : calls) out.push_back(withoutSerials(c));
        return out;
    }

    static std::string withoutSerials(std::string text) {
        for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at)) {
            std::size_t end = at + 1;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
            text.erase(at, end - at);
        }
        return text;
    }

    AutomationRef attach(const std::string& className) override {
        call("attach " + className);
        if (!running) throw EOleSysError("operation unavailable", kUnavailable);
        if (className != "Excel.Application") faults.push_back("attach to " + className);
        return make(FakeObject::Kind::Application, 0, "app");
    }

    AutomationRef get(const AutomationValue* object, const std::string& name) override {
        const FakeObject& target = checked(object, "get " + name);
        call("get " + target.name + "." + name);
        using K = FakeObject::Kind;
        if (target.kind == K::Application && name == "ActiveSheet") {
            return make(K::Sheet, 0, "sheet");
        }
        if (target.kind == K::ChartObject && name == "Chart") {
            if (target.index == emptyChart) return make(K::Empty, 0, "empty");
            return make(K::Chart, target.index, "chart" + std::to_string(target.index));
        }
        if (target.kind == K::Chart && (name == "Rotation" || name == "Elevation")) {
            const auto& angles = name == "Rotation" ? rotation : elevation;
            return make(K::Number, 0, target.name + "." + name,
                        angles[static_cast<std::size_t>(target.index - 1)]);
        }
        throw EOleSysError("unknown name " + name, kDispException);
    }

    AutomationRef get(const AutomationValue* object, const std::string& name,
                      std::int32_t index) override {
        const FakeObject& target = checked(object, "get " + name);
        call("get " + target.name + "." + name + " " + std::to_string(index));
        if (target.kind != FakeObject::Kind::Sheet || name != "ChartObjects") {
            throw EOleSysError("unknown name " + name, kDispException);
        }
        if (index < 1 || index > chartObjects) throw EOleSysError("no such item", kDispException);
        return make(FakeObject::Kind::ChartObject, index, "chartobject" + std::to_string(index));
    }

    void put(const AutomationValue* object, const std::string& name, std::int32_t value) override {
        const FakeObject& target = checked(object, "put " + name);
        call("put " + target.name + "." + name + " " + std::to_string(value));
        if (target.kind != FakeObject::Kind::Chart || (name != "Rotation" && name != "Elevation")) {
            throw EOleSysError("unknown name " + name, kDispException);
        }
        auto& angles = name == "Rotation" ? rotation : elevation;
        angles[static_cast<std::size_t>(target.index - 1)] = value;
    }

    std::int32_t toInt32(const AutomationValue* value) override {
        const FakeObject& target = checked(value, "toInt32");
        call("toInt32 " + target.name);
        if (target.kind != FakeObject::Kind::Number || !target.number) {
            throw EVariantTypeCastError("Could not convert variant");
        }
        if (*target.number < INT32_MIN || *target.number > INT32_MAX) {
            throw EVariantOverflowError("Overflow while converting variant");
        }
        return static_cast<std::int32_t>(*target.number);
    }

    bool isEmpty(const AutomationValue* reference) override {
        const FakeObject* fake = find(reference);
        return fake == nullptr || fake->kind == FakeObject::Kind::Empty;
    }

    // The name of the object a reference holds, "" when empty.
    std::string nameOf(const AutomationRef& ref) const {
        const FakeObject* fake = find(ref.get());
        return fake != nullptr ? fake->name : std::string();
    }

  protected:
    void release(std::uint64_t key) noexcept override {
        const auto found = objects_.find(key);
        if (found == objects_.end()) return;
        const std::string name = found->second.name;
        objects_.erase(found);
        --alive;
        releases.push_back(name);
        if (onRelease) onRelease(name);
    }

  private:
    void call(const std::string& line) {
        calls.push_back(line);
        if (beforeCall) beforeCall(line);
    }

    // Null for a value this link did not hand out (or null).
    const FakeObject* find(const AutomationValue* value) const {
        if (value == nullptr || !value->madeBy(*this)) return nullptr;
        const auto found = objects_.find(value->key());
        return found != objects_.end() ? &found->second : nullptr;
    }

    const FakeObject& checked(const AutomationValue* object, const std::string& what) {
        const FakeObject* fake = find(object);
        if (fake == nullptr || fake->kind == FakeObject::Kind::Empty) {
            faults.push_back(what + " on an empty reference");
            throw Exception("call on an empty reference");
        }
        return *fake;
    }

    AutomationRef make(FakeObject::Kind kind, int index, const std::string& base,
                       std::optional<std::int64_t> number = std::nullopt) {
        const int serial = ++serial_;
        auto ref = std::make_unique<AutomationValue>(*this, static_cast<std::uint64_t>(serial));
        objects_.emplace(static_cast<std::uint64_t>(serial),
                         FakeObject{kind, index, base + "#" + std::to_string(serial), number});
        ++alive;
        return ref;
    }

    int serial_ = 0;
    // Node-based: an object stays where it is while others come and go during a call on it.
    std::map<std::uint64_t, FakeObject> objects_;
};

}  // namespace ocutwin::fakes
