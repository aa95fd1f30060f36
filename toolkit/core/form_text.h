// The text of a form resource: a tree of objects, each with a name, a kind, properties and
// children. Portable so that the parser is tested natively; form_loader.h builds windows from it.
//
//   # a comment
//   object MainForm: TMainForm
//     Caption = "ocutwin.example::Ocutwin"
//     Font.Height = -12
//     OldCreateOrder = False
//     OnClose = FormClose
//     object StartStopButton: TButton
//       Left = 0
//     end
//   end
//
// Values are integers (32-bit, decimal, optional "-"), strings in double quotes (UTF-8, with
// \" \\ and \n escapes), booleans True and False, and identifiers (letters, digits, "_", ".").
// Indentation is free; object names are unique in the whole tree.
#pragma once

#include "exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ocutwin {

// A form text that cannot be read, or a value of the wrong kind; the message names the line.
class EFormTextError : public Exception {
  public:
    EFormTextError(int line, const std::string& what);
    int line() const noexcept { return line_; }

  private:
    int line_;
};

struct FormValue {
    enum class Kind { Integer, String, Boolean, Identifier };
    Kind kind = Kind::Integer;
    std::int32_t integer = 0;
    bool boolean = false;
    std::string text;  // the string or the identifier
};

struct FormProperty {
    std::string name;
    FormValue value;
    int line = 0;
};

struct FormObject {
    std::string name;
    std::string kind;
    int line = 0;
    std::vector<FormProperty> properties;
    std::vector<FormObject> children;

    const FormProperty* find(std::string_view property) const;
    // Typed reads: the fallback when the property is absent, EFormTextError at its line when it
    // holds another kind of value.
    std::int32_t integer(std::string_view property, std::int32_t fallback) const;
    std::string string(std::string_view property, const std::string& fallback) const;
    bool boolean(std::string_view property, bool fallback) const;
    std::string identifier(std::string_view property, const std::string& fallback) const;
};

// Parses one root object. A leading UTF-8 byte order mark is skipped.
FormObject parseFormText(std::string_view text);

}  // namespace ocutwin
