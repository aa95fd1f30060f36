/*
 * Reads form text into a tree of FormObject values and serves typed reads of their properties. A
 * recursive-descent parser moves a cursor through the text: parseRoot accepts exactly one object,
 * and parseObject calls itself for nested ones. A breach of the grammar throws EFormTextError with
 * the current line, so no partial tree is returned. The tree holds copies of its strings, so the
 * source text need not outlive the parse.
 */
#include "form_text.h"

#include <cstddef>
#include <set>

namespace ocutwin {
namespace {

bool isIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// The dot makes a name such as Font.Height one token; parseObject rejects it in object names.
bool isIdentChar(char c) {
    return isIdentStart(c) || isDigit(c) || c == '.';
}

const char* kindName(FormValue::Kind kind) {
    switch (kind) {
        case FormValue::Kind::Integer:
            return "an integer";
        case FormValue::Kind::String:
            return "a string";
        case FormValue::Kind::Boolean:
            return "a boolean";
        case FormValue::Kind::Identifier:
            return "an identifier";
    }
    return "a value";
}

// Holds the state of a single parse: cursor, line counter and the object names met so far. Its
// view does not own the text.
class Parser {
  public:
    explicit Parser(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    FormObject parseRoot() {
        skipBlank();
        if (atEnd()) fail("no object");
        FormObject root = parseObject();
        skipBlank();
        if (!atEnd()) fail("text after the last \"end\"");
        return root;
    }

  private:
    // Marked noreturn because callers carry on as if the check had passed.
    [[noreturn]] void fail(const std::string& what) const { throw EFormTextError(line_, what); }

    bool atEnd() const { return pos_ >= text_.size(); }
    // The '\0' at the end matches none of the characters the callers look for, so they can test
    // peek() without asking atEnd() first.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    // Spaces, tabs, line ends and comments.
    void skipBlank() {
        while (!atEnd()) {
            const char c = text_[pos_];
            // The only place where line_ grows. Other loops stop before a line end and strings
            // cannot span one, so the count stays right for error messages.
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '#') {
                while (!atEnd() && text_[pos_] != '\n') ++pos_;
            } else {
                break;
            }
        }
    }
    // Blanks within one line only.
    void skipSpaces() {
        while (!atEnd() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r'))
            ++pos_;
    }
    // Leaves the '\n' unread, so that skipBlank counts it.
    void expectLineEnd() {
        skipSpaces();
        if (peek() == '#') {
            while (!atEnd() && text_[pos_] != '\n') ++pos_;
        }
        if (!atEnd() && peek() != '\n') fail("unexpected text at the end of the line");
    }

    std::string identifier(const char* what) {
        if (!isIdentStart(peek())) fail(std::string("expected ") + what);
        const std::size_t start = pos_;
        while (!atEnd() && isIdentChar(text_[pos_])) ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    FormObject parseObject() {
        FormObject object;
        object.line = line_;
        if (identifier("\"object\"") != "object") fail("expected \"object\"");
        skipSpaces();
        object.name = identifier("an object name");
        if (object.name.find('.') != std::string::npos) fail("\".\" in an object name");
        // names_ belongs to the parser, not to this call, so a repeated name is caught even in a
        // distant branch of the tree.
        if (!names_.insert(object.name).second) fail("a second object named " + object.name);
        skipSpaces();
        if (peek() != ':') fail("expected \":\" after the object name");
        ++pos_;
        skipSpaces();
        object.kind = identifier("a kind");
        expectLineEnd();
        // Fresh for each object: two buttons may both have Left, but one may not have it twice.
        std::set<std::string> seen;
        for (;;) {
            skipBlank();
            if (atEnd()) fail("\"end\" missing for " + object.name);
            const int line = line_;
            const std::size_t start = pos_;
            const std::string word = identifier("a property, \"object\" or \"end\"");
            // "end" and "object" are recognised before properties, so neither can be a property
            // name.
            if (word == "end") {
                expectLineEnd();
                return object;
            }
            if (word == "object") {
                // Steps back so that the nested call can read the word "object" itself. That call
                // consumes its own "end", and this loop resumes after it.
                pos_ = start;
                object.children.push_back(parseObject());
                continue;
            }
            FormProperty property;
            property.name = word;
            property.line = line;
            if (!seen.insert(word).second) fail("property " + word + " given twice");
            skipSpaces();
            if (peek() != '=') fail("expected \"=\" after " + word);
            ++pos_;
            skipSpaces();
            property.value = parseValue();
            expectLineEnd();
            object.properties.push_back(std::move(property));
        }
    }

    FormValue parseValue() {
        FormValue value;
        const char c = peek();
        if (c == '"') {
            value.kind = FormValue::Kind::String;
            value.text = parseString();
        } else if (c == '-' || isDigit(c)) {
            value.kind = FormValue::Kind::Integer;
            value.integer = parseInteger();
        } else if (isIdentStart(c)) {
            value.text = identifier("a value");
            // Case matters: True is a boolean, while true stays an identifier. The text is cleared
            // so that a boolean is carried by its own field alone.
            if (value.text == "True" || value.text == "False") {
                value.kind = FormValue::Kind::Boolean;
                value.boolean = value.text == "True";
                value.text.clear();
            } else {
                value.kind = FormValue::Kind::Identifier;
            }
        } else {
            fail("expected a value");
        }
        return value;
    }

    std::int32_t parseInteger() {
        const bool negative = peek() == '-';
        if (negative) ++pos_;
        if (!isDigit(peek())) fail("expected digits");
        std::int64_t magnitude = 0;
        while (!atEnd() && isDigit(text_[pos_])) {
            magnitude = magnitude * 10 + (text_[pos_] - '0');
            // Checked at each digit, so the 64-bit magnitude cannot overflow however long the
            // number is. 2147483648 passes here because it is valid after a minus sign; without
            // one, the later check refuses it.
            if (magnitude > 2147483648LL) fail("integer out of range");
            ++pos_;
        }
        // Refuses input such as 12px or 1.5 at the number itself.
        if (isIdentChar(peek())) fail("unexpected character after a number");
        const std::int64_t value = negative ? -magnitude : magnitude;
        if (value > 2147483647LL) fail("integer out of range");
        return static_cast<std::int32_t>(value);
    }

    std::string parseString() {
        ++pos_;  // opening quote
        std::string out;
        for (;;) {
            // A string must close on its own line, so a forgotten quote is reported where it
            // occurs.
            if (atEnd() || peek() == '\n') fail("string not closed");
            const char c = text_[pos_++];
            if (c == '"') return out;
            // Bytes are copied unchanged. UTF-8 continuation bytes are 0x80 or above, so none can
            // be mistaken for a quote or backslash.
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd()) fail("string not closed");
            const char e = text_[pos_++];
            if (e == '"' || e == '\\')
                out += e;
            else if (e == 'n')
                out += '\n';
            else
                fail(std::string("unknown escape \\") + e);
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::set<std::string> names_;
};

}  // namespace

EFormTextError::EFormTextError(int line, const std::string& what)
    : Exception("Form text, line " + std::to_string(line) + ": " + what), line_(line) {}

// The pointer leads into properties and is valid only while that vector is unchanged. Names match
// exactly, including case.
const FormProperty* FormObject::find(std::string_view property) const {
    for (const FormProperty& p : properties)
        if (p.name == property) return &p;
    return nullptr;
}

namespace {
// Null means absent, which lets each reader use its fallback. A wrong kind throws instead, so a
// mistake in the form is not hidden by a default: Left = "5" read as an integer reports "Left
// needs an integer, not a string".
const FormValue* typed(const FormObject& object, std::string_view property, FormValue::Kind kind) {
    const FormProperty* p = object.find(property);
    if (!p) return nullptr;
    if (p->value.kind != kind)
        throw EFormTextError(p->line, std::string(property) + " needs " + kindName(kind) +
                                          ", not " + kindName(p->value.kind));
    return &p->value;
}
}  // namespace

std::int32_t FormObject::integer(std::string_view property, std::int32_t fallback) const {
    const FormValue* v = typed(*this, property, FormValue::Kind::Integer);
    return v ? v->integer : fallback;
}

// An unquoted word is stored as an identifier, so Caption = Hello throws here.
std::string FormObject::string(std::string_view property, const std::string& fallback) const {
    const FormValue* v = typed(*this, property, FormValue::Kind::String);
    return v ? v->text : fallback;
}

bool FormObject::boolean(std::string_view property, bool fallback) const {
    const FormValue* v = typed(*this, property, FormValue::Kind::Boolean);
    return v ? v->boolean : fallback;
}

// The values True and False were stored as booleans, so reading one as an identifier throws.
std::string FormObject::identifier(std::string_view property, const std::string& fallback) const {
    const FormValue* v = typed(*this, property, FormValue::Kind::Identifier);
    return v ? v->text : fallback;
}

FormObject parseFormText(std::string_view text) {
    return Parser(text).parseRoot();
}

}  // namespace ocutwin
