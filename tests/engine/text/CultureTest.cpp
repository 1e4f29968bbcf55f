/*
 * Fixes the exact text Culture produces for numbers and Brazilian currency, and the way a culture
 * name is taken from the environment. Most tests run a table of inputs and expected strings
 * through a Culture built for each row. Rounding works on the decimal text of a value, not on its
 * binary expansion, and several rows exist to tell the two apart.
 */
#include "engine/text/Culture.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

TEST(Culture, FormatFixedUsesTheDecimalSeparatorWithoutGrouping) {
  struct Case {
    const char* culture;
    double value;
    int decimals;
    const char* expected;
  };
  // The row 2.675 shows the rounding rule: the stored double lies slightly below 2.675, so
  // rounding its exact value would give 2,67, while rounding the digits it prints as gives 2,68. A
  // negative count of decimals acts as 0, and 1e20 is written out in full without an exponent.
  const Case cases[] = {
      {"pt-BR", 150, 2, "150,00"},
      {"en-US", 150, 2, "150.00"},
      {"pt_BR.UTF-8", 150, 2, "150,00"},
      {"pt-BR", 1234567.891, 2, "1234567,89"},
      {"en-US", 1234567.891, 2, "1234567.89"},
      {"de-DE", 1234.5, 2, "1234,50"},
      {"pt-BR", -1234.5, 2, "-1234,50"},
      // Halves round away from zero, on the digits the value reads as.
      {"pt-BR", 0.125, 2, "0,13"},
      {"pt-BR", -0.125, 2, "-0,13"},
      {"pt-BR", 2.675, 2, "2,68"},
      {"pt-BR", 2.5, 0, "3"},
      {"pt-BR", -2.5, 0, "-3"},
      {"pt-BR", 0.49, 0, "0"},
      // Zero and values rounding to zero have no sign.
      {"pt-BR", 0, 2, "0,00"},
      {"pt-BR", -0.001, 2, "0,00"},
      {"pt-BR", 7, -3, "7"},
      {"en-US", 1e20, 2, "100000000000000000000.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Culture(c.culture).formatFixed(c.value, c.decimals), c.expected)
        << c.culture << " " << c.value << " F" << c.decimals;
  }
}

TEST(Culture, FormatGeneralGivesTheShortestRoundTripText) {
  const Culture pt("pt-BR");
  const Culture en("en-US");
  EXPECT_EQ(pt.formatGeneral(0.1), "0,1");
  EXPECT_EQ(en.formatGeneral(0.1), "0.1");
  EXPECT_EQ(pt.formatGeneral(1234.5), "1234,5");
  EXPECT_EQ(pt.formatGeneral(-2.5), "-2,5");
  EXPECT_EQ(pt.formatGeneral(100.0), "100");
  EXPECT_EQ(pt.formatGeneral(1.0 / 3.0), "0,3333333333333333");
  EXPECT_EQ(pt.formatGeneral(123456789012345.0), "123456789012345");
  // The exponent form starts here: 123456789012345 has 15 integer digits and stays plain, 1e15 has
  // 16 and does not. On the small side 0.00001 is still plain and 1.5e-7 is not.
  EXPECT_EQ(pt.formatGeneral(1e15), "1E15");
  EXPECT_EQ(pt.formatGeneral(1e-5), "0,00001");
  EXPECT_EQ(pt.formatGeneral(1.5e-7), "1,5E-7");
  // Negative zero loses its sign, as it does in formatFixed.
  EXPECT_EQ(pt.formatGeneral(-0.0), "0");
  // Floats keep their own shortest digits.
  EXPECT_EQ(pt.formatGeneral(0.1f), "0,1");
  EXPECT_EQ(en.formatGeneral(-1000.25f), "-1000.25");
  // Eight digits identify this float. Widened to double first, it would need many more, so the
  // float overload must not simply forward to the double one.
  EXPECT_EQ(pt.formatGeneral(std::numeric_limits<float>::max()), "3,4028235E38");
  EXPECT_EQ(pt.formatGeneral(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(pt.formatGeneral(-std::numeric_limits<float>::infinity()), "-∞");
}

TEST(Culture, FormatIntegerHasNoGrouping) {
  const Culture pt("pt-BR");
  EXPECT_EQ(pt.formatInteger(1234567), "1234567");
  EXPECT_EQ(pt.formatInteger(-42), "-42");
  // LLONG_MIN has no positive counterpart in long long, so code that negates first and then prints
  // would overflow.
  EXPECT_EQ(pt.formatInteger(LLONG_MIN), "-9223372036854775808");
}

TEST(Culture, CurrencyIsBrazilianRealsWithAnOrdinarySpace) {
  struct Case {
    double value;
    const char* expected;  // plain ASCII: the space after "R$" is 0x20
  };
  // Unlike the other formats this one groups thousands, and the minus sign goes before "R$". 0.005
  // is a half and rounds away from zero to 0,01.
  const Case cases[] = {
      {1234, "R$ 1.234,00"},
      {0, "R$ 0,00"},
      {150, "R$ 150,00"},
      {1234567.891, "R$ 1.234.567,89"},
      {0.005, "R$ 0,01"},
      {-5, "-R$ 5,00"},
  };
  // Both cultures must give the same text, since the currency format does not depend on the
  // culture.
  for (const char* culture : {"pt-BR", "en-US"}) {
    for (const Case& c : cases) {
      EXPECT_EQ(Culture(culture).formatCurrencyBRL(c.value), c.expected) << culture << " " << c.value;
    }
  }
}

TEST(Culture, EnvironmentChoosesTheNumericLocale) {
  struct Case {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    const char* expected;
  };
  // The first non-empty value decides, in the order LC_ALL, LC_NUMERIC, LANG. In the third row the
  // empty LC_ALL is passed over and de_DE.UTF-8 becomes de-DE, with the encoding dropped and the
  // underscore turned into a hyphen.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "pt-BR"},
      {nullptr, nullptr, "en_US.UTF-8", "en-US"},
      {"", "de_DE.UTF-8", "en_US.UTF-8", "de-DE"},
      {"fr_FR@euro", "de_DE", "en_US", "fr-FR"},
      {"C", nullptr, "en_US.UTF-8", "pt-BR"},  // LC_ALL wins even when it names no culture
      {nullptr, nullptr, "C.UTF-8", "pt-BR"},
      {nullptr, "POSIX", nullptr, "pt-BR"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Culture(Culture::nameFromEnvironment(c.lcAll, c.lcNumeric, c.lang)).name(), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcNumeric ? c.lcNumeric : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST(Culture, RejectsNamesThatAreNoLocale) {
  // An empty name is an error here, although an empty environment variable merely falls through to
  // the next one.
  EXPECT_THROW(Culture(""), std::invalid_argument);
  EXPECT_THROW(Culture("@@"), std::invalid_argument);
  EXPECT_THROW(Culture("pt--BR"), std::invalid_argument);
}

}  // namespace
}  // namespace engine
