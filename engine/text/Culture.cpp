/*
 * Formats numbers with ICU formatters prepared once per culture. A locale name is reduced to a
 * language tag, checked, and used to build Impl, whose formatters the format methods pick from or
 * refine. ICU's fluent setters return new formatters, so the const methods never alter the shared
 * ones. ICU reports errors through a status code, turned here into exceptions.
 */
#include "engine/text/Culture.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace number = icu::number;
namespace {

constexpr char kDefaultCulture[] = "pt-BR";
constexpr int kMaxDecimals = 100;

// "pt_BR.UTF-8@euro" → "pt-BR"; the encoding and modifier say nothing about numbers.
std::string toLanguageTag(std::string_view name) {
  std::string tag(name.substr(0, name.find_first_of(".@")));
  std::replace(tag.begin(), tag.end(), '_', '-');
  return tag;
}

// Checks form only: a well-formed tag for which ICU has no data passes and formats with fallback
// data. A name such as ".UTF-8" leaves an empty tag and is refused.
icu::Locale localeFor(std::string_view name) {
  const std::string tag = toLanguageTag(name);
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = icu::Locale::forLanguageTag(tag, status);
  if (tag.empty() || U_FAILURE(status) || locale.isBogus()) {
    throw std::invalid_argument("not a locale name: \"" + std::string(name) + "\"");
  }
  return locale;
}

bool namesNoCulture(const char* value) {
  const std::string tag = toLanguageTag(value);
  // Compared after the encoding is cut off, so "C.UTF-8" counts as well.
  return tag == "C" || tag == "POSIX";
}

// `status` may already hold a failure from the formatting call. ICU functions do nothing when
// handed a failed status, so one check at the end covers both steps.
std::string toUtf8(const number::FormattedNumber& formatted, UErrorCode& status) {
  std::string out;
  formatted.toString(status).toUTF8String(out);
  if (U_FAILURE(status)) throw std::runtime_error(std::string("number formatting failed: ") + u_errorName(status));
  return out;
}

std::string format(const number::LocalizedNumberFormatter& formatter, double value) {
  UErrorCode status = U_ZERO_ERROR;
  return toUtf8(formatter.formatDouble(value, status), status);
}

// Numbers are printed as the reader expects: no minus on zero, halves away from zero.
template <typename Formatter>
auto plain(Formatter formatter) {
  // ICU rounds half to even by default, which would make 0.125 print as 0.12. The sign setting
  // drops the minus from values that round to zero, such as -0.001 with two decimals.
  return std::move(formatter).roundingMode(UNUM_ROUND_HALFUP).sign(UNUM_SIGN_NEGATIVE);
}

bool wantsScientific(double value) {
  const double magnitude = std::fabs(value);
  // Zero is excluded because it lies below 1e-5 and would print with an exponent; infinity would
  // likewise pass the upper limit.
  return std::isfinite(value) && magnitude != 0 && (magnitude >= 1e15 || magnitude < 1e-5);
}

}  // namespace

// Members are initialised in declaration order and build on each other: general and integer come
// from fixed, scientific from general. Moving a declaration above its source would copy an unbuilt
// formatter.
struct Culture::Impl {
  explicit Impl(const icu::Locale& where)
      : locale(where),
        fixed(plain(number::NumberFormatter::withLocale(where)).grouping(UNUM_GROUPING_OFF)),
        general(fixed.precision(number::Precision::unlimited())),
        scientific(general.notation(number::Notation::scientific())),
        integer(fixed.precision(number::Precision::integer())),
        currencyBRL(currencyFormatter()) {}

  // Starts from its own pt-BR base rather than `fixed`, which keeps the thousands grouping and
  // makes the result independent of the culture.
  static number::LocalizedNumberFormatter currencyFormatter() {
    UErrorCode status = U_ZERO_ERROR;
    const icu::CurrencyUnit brl(u"BRL", status);
    return plain(number::NumberFormatter::withLocale(icu::Locale("pt", "BR")))
        .unit(brl)
        .precision(number::Precision::fixedFraction(2));
  }

  const number::LocalizedNumberFormatter& generalFor(double value) const {
    return wantsScientific(value) ? scientific : general;
  }

  icu::Locale locale;
  number::LocalizedNumberFormatter fixed;
  number::LocalizedNumberFormatter general;
  number::LocalizedNumberFormatter scientific;
  number::LocalizedNumberFormatter integer;
  number::LocalizedNumberFormatter currencyBRL;
};

Culture::Culture(std::string_view name) : impl_(std::make_unique<Impl>(localeFor(name))) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
Culture::~Culture() = default;
Culture::Culture(const Culture& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}
Culture& Culture::operator=(const Culture& other) {
  // The copy is made before the old Impl is released, so an exception leaves this culture
  // unchanged.
  if (this != &other) impl_ = std::make_unique<Impl>(*other.impl_);
  return *this;
}
Culture::Culture(Culture&&) noexcept = default;
Culture& Culture::operator=(Culture&&) noexcept = default;

std::string Culture::nameFromEnvironment(const char* lcAll, const char* lcNumeric, const char* lang) {
  for (const char* value : {lcAll, lcNumeric, lang}) {
    // The first non-empty variable settles the choice even when it names no culture: LC_ALL "C"
    // with LANG "en_US.UTF-8" gives "pt-BR", not "en-US".
    if (value && *value) return namesNoCulture(value) ? kDefaultCulture : value;
  }
  return kDefaultCulture;
}

Culture Culture::fromEnvironment() {
  const std::string name =
      nameFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"), std::getenv("LANG"));
  try {
    return Culture(name);
  } catch (const std::invalid_argument&) {
    return Culture(kDefaultCulture);
  }
}

std::string Culture::name() const {
  UErrorCode status = U_ZERO_ERROR;
  return impl_->locale.toLanguageTag<std::string>(status);
}

std::string Culture::formatFixed(double value, int decimals) const {
  const int digits = std::clamp(decimals, 0, kMaxDecimals);
  return format(impl_->fixed.precision(number::Precision::fixedFraction(digits)), value);
}

std::string Culture::formatGeneral(double value) const { return format(impl_->generalFor(value), value); }

std::string Culture::formatGeneral(float value) const {
  // to_chars would write "inf" or "nan", which are not decimal numbers for formatDecimal; the
  // double overload handles them.
  if (!std::isfinite(value)) return formatGeneral(double{value});
  // The shortest digits of the float itself; widening to double first would
  // print the binary approximation's extra digits.
  char digits[32];
  // The shortest form of a float fits easily in 32 characters, so the result's error code needs no
  // check.
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific);
  UErrorCode status = U_ZERO_ERROR;
  const icu::StringPiece text(digits, static_cast<int32_t>(result.ptr - digits));
  // ICU reads the decimal text exactly: 0.1f arrives as "1e-01" and prints as "0,1" in pt-BR. The
  // widened value only picks the notation.
  return toUtf8(impl_->generalFor(double{value}).formatDecimal(text, status), status);
}

std::string Culture::formatInteger(long long value) const {
  UErrorCode status = U_ZERO_ERROR;
  // Formatted as an integer, not through double, so values beyond 2^53 keep all their digits.
  return toUtf8(impl_->integer.formatInt(value, status), status);
}

std::string Culture::formatCurrencyBRL(double value) const {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text = impl_->currencyBRL.formatDouble(value, status).toString(status);
  // Covers both the no-break space and the narrow one, whichever the locale data uses.
  for (const UChar noBreakSpace : {u'\u00A0', u'\u202F'}) {
    text.findAndReplace(icu::UnicodeString(noBreakSpace), icu::UnicodeString(u' '));
  }
  text.toUpper(icu::Locale("pt", "BR"));
  std::string out;
  text.toUTF8String(out);
  // Checked once at the end, since a failure in either ICU call above stays in `status`.
  if (U_FAILURE(status)) throw std::runtime_error(std::string("currency formatting failed: ") + u_errorName(status));
  return out;
}

}  // namespace engine
