#pragma once
// Number formatting by the rules of one locale ("pt-BR", "en-US", ...), on ICU.
//
// Rounding is half away from zero, applied to the shortest decimal text that
// reads back as the same double (2.675 → "2.68", 0.125 → "0.13"). A value that
// rounds to zero prints without a minus sign ("0,00", not "-0,00"). NaN prints
// as "NaN" and infinities as "∞" / "-∞".

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Culture {
 public:
  // A BCP 47 tag ("pt-BR") or a POSIX locale name ("pt_BR.UTF-8", "en_US@euro").
  // Throws std::invalid_argument for an empty or ill-formed name.
  explicit Culture(std::string_view name);
  ~Culture();
  Culture(const Culture& other);
  Culture& operator=(const Culture& other);
  // A moved-from culture may only be assigned to or destroyed.
  Culture(Culture&&) noexcept;
  Culture& operator=(Culture&&) noexcept;

  // The culture named by LC_ALL, else LC_NUMERIC, else LANG (the first set and
  // non-empty one wins); "pt-BR" when none is set, it is "C"/"POSIX", or it is
  // ill-formed.
  static Culture fromEnvironment();
  // The same choice on given values (null for unset); returns the name to use.
  static std::string nameFromEnvironment(const char* lcAll, const char* lcNumeric, const char* lang);

  // BCP 47 tag of this culture, e.g. "pt-BR".
  std::string name() const;

  // `decimals` (clamped to 0..100) fraction digits, no grouping: 150 → "150,00" in
  // pt-BR, "150.00" in en-US.
  std::string formatFixed(double value, int decimals) const;
  // Shortest text that reads back as the same value, no grouping; scientific
  // notation with the culture's symbols when |value| >= 1e15 or < 1e-5:
  // "0,1", "1234,5", "1,5E-7". The float overload keeps a float's own digits
  // (0.1f → "0,1", not "0,100000001490116").
  std::string formatGeneral(double value) const;
  std::string formatGeneral(float value) const;
  // Digits with the culture's minus sign, no grouping: "-1234".
  std::string formatInteger(long long value) const;

  // Brazilian real in the pt-BR currency format with 2 decimals, upper-cased,
  // whatever this culture is: 1234 → "R$ 1.234,00", -5 → "-R$ 5,00". The space
  // after "R$" is an ordinary space (U+0020), not ICU's no-break space, so the
  // text matches what players type and every UI font can draw it.
  std::string formatCurrencyBRL(double value) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
