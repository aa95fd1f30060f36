// The arithmetic of form scaling, portable so that it is tested natively. A form is designed at
// some pixels per inch with a font whose "0" is some pixels high; on a screen with other pixels
// per inch the font height follows the screen, and when the "0" then measures otherwise every
// control's position and size follow the measured height. Rounding is that of MulDiv.
#pragma once

#include <cstdint>

namespace ocutwin {

// number * numerator / denominator in 64 bits, rounded half away from zero; -1 when the
// denominator is 0 or the result does not fit in 32 bits (as the system's MulDiv).
std::int32_t mulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

// The font height for the screen: unchanged when both densities agree.
std::int32_t scaleFontHeight(std::int32_t height, std::int32_t screenPpi, std::int32_t designPpi);

// Position and size scaling by the measured text height over the designed one.
class FormScale {
  public:
    FormScale(std::int32_t measured, std::int32_t designed)
        : measured_(measured), designed_(designed) {}
    bool scales() const { return measured_ != designed_ && designed_ != 0; }
    std::int32_t operator()(std::int32_t value) const {
        return scales() ? mulDiv(value, measured_, designed_) : value;
    }

  private:
    std::int32_t measured_;
    std::int32_t designed_;
};

}  // namespace ocutwin
