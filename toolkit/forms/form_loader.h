// Builds a form's window, controls and timers from its form text and wires their events to the
// form's handlers by name. Scaling: the font height follows the form's pixels per inch when
// they differ from the design's; then, when "0" in that font is not TextHeight pixels high,
// every control's position and size are scaled by measured / TextHeight. The form's own size
// is not scaled.
#pragma once

#include "form.h"
#include "form_handlers.h"
#include "form_kinds.h"
#include "form_text.h"

#include <string>
#include <string_view>

namespace ocutwin {

// Loads the text of a form resource compiled into the executable: RCDATA named after the form's
// class, upper-case (TMAINFORM), UTF-8. EResNotFound ("Resource TMAINFORM not found") when the
// executable has none.
void loadForm(TForm& form, const std::wstring& resourceName, const FormHandlers& handlers,
              const FormKinds& kinds);
// Errors in the text, an unknown kind or property, or a handler that is missing or of another
// type raise EFormTextError naming the line.
void loadFormText(TForm& form, std::string_view text, const FormHandlers& handlers,
                  const FormKinds& kinds);

// The screen's pixels per inch (vertical).
int screenPixelsPerInch();
// Height of "0" in that font, as GetTextExtentPoint32 measures it on the screen.
int measuredTextHeight(HFONT font);

}  // namespace ocutwin
