#pragma once
// Names for the cases of parameterised tests, so that test lists and CTest say which case ran
// instead of printing the parameter's bytes. Test names may hold letters, digits and '_' only.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace GrafelTest
{

/// Names each case by its `name` field.
struct NameField
{
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return std::string(info.param.name);
    }
};

/// A number as a test name: -2.5 is "Minus2_5", 1e+08 is "1e08"; "NaN", "Infinity", "MinusInfinity".
inline std::string NumberName(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "MinusInfinity" : "Infinity";
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    std::string name;
    for (const char* c = text; *c; ++c)
    {
        if (*c == '-')
            name += "Minus";
        else if (*c == '.')
            name += '_';
        else if (*c != '+')
            name += *c;
    }
    return name;
}

/// A grid size as a test name: "Rows2Columns3".
inline std::string SizeName(unsigned rows, unsigned columns)
{
    return "Rows" + std::to_string(rows) + "Columns" + std::to_string(columns);
}

} // namespace GrafelTest
