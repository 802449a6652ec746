// Readable names for the cases of parameterised tests: every INSTANTIATE_TEST_SUITE_P gives a name
// generator, and ctest lists the cases by these names (without one gtest numbers the cases, and
// ctest showed each parameter as its raw bytes). Names must be unique within a suite: gtest refuses
// to run a program with a repeated one.
//
//   INSTANTIATE_TEST_SUITE_P(Problems, LoaderErrors, ::testing::Values(...),
//                            CaseNames::ByField(&BadCase::what));
//
// A name keeps the letters and digits of its text; words start with a capital, a leading '-' before
// a digit reads "Minus", a gap between two digits reads "_" ("unknown layer" -> "UnknownLayer",
// "-0.5" -> "Minus0_5", "A-7-2" -> "A7_2").
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <string_view>

namespace CaseNames {

inline std::string Name(std::string_view text) {
    auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    bool upper = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (alnum(c)) {
            out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            upper = false;
            continue;
        }
        bool digitNext = i + 1 < text.size() && digit(text[i + 1]);
        if (c == '-' && digitNext && (i == 0 || !alnum(text[i - 1])))
            out += "Minus";
        else if (digitNext && !out.empty() && digit(out.back()))
            out += '_'; // keeps 7-2 and 72 apart
        upper = true;
    }
    return out.empty() ? std::string("Empty") : out;
}

// A text kept as it is, case included ("player" and "Player" stay apart); every other character
// reads "_".
inline std::string Verbatim(std::string_view text) {
    std::string out;
    for (char c : text) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out.empty() ? std::string("Empty") : out;
}

// A number as a name piece: 0.25 -> "0_25", -1 -> "Minus1".
inline std::string Number(double v) {
    std::ostringstream text;
    text << v;
    return Name(text.str());
}

// Names each case by one of its text fields.
template <class Case, class Field> auto ByField(Field Case::*field) {
    return [field](const ::testing::TestParamInfo<Case>& info) { return Name(info.param.*field); };
}

} // namespace CaseNames
