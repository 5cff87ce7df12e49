#include "Util.h"

#include "engine/wall_clock.h"

#include <cstdlib>
#include <limits>

namespace {

const char kListSeparator = ',';
const char* const kMoneyPrefix = "$";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads blanks, an optional sign and decimal digits from the start of text, as the C conversions do,
// but a value beyond the 64-bit range stops at the limit instead of overflowing.
int64_t readLeadingInteger(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const int64_t limit = negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Accumulated towards the sign so that the smallest value is reachable.
        if (negative) {
            if (value < (limit + digit) / 10) {
                return limit;
            }
            value = value * 10 - digit;
        } else {
            if (value > (limit - digit) / 10) {
                return limit;
            }
            value = value * 10 + digit;
        }
    }
    return value;
}

int clampToInt(int64_t value)
{
    if (value > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (value < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

// Cuts text at every separator. The piece after the last separator is kept when keepEmptyLast is set,
// or when it is not empty.
std::vector<std::string> splitList(const std::string& text, bool keepEmptyLast)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t found = text.find(kListSeparator); found != std::string::npos;
         found = text.find(kListSeparator, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    std::string last = text.substr(start);
    if (keepEmptyLast || !last.empty()) {
        pieces.push_back(std::move(last));
    }
    return pieces;
}

}  // namespace

std::string Util::int2Str(int64_t v)
{
    return std::to_string(static_cast<long long>(v));
}

std::string Util::formatMoney2(int64_t v, bool withDollar)
{
    const std::string digits = int2Str(v);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    std::size_t fromRight = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, ++fromRight) {
        const bool isDigit = *it >= '0' && *it <= '9';
        if (fromRight > 0 && fromRight % 3 == 0 && isDigit) {
            grouped.push_back(',');
        }
        grouped.push_back(*it);
    }
    std::string result(grouped.rbegin(), grouped.rend());
    return withDollar ? kMoneyPrefix + result : result;
}

std::vector<int> Util::string2symbols(const std::string& s)
{
    std::vector<int> symbols;
    for (const std::string& piece : splitList(s, true)) {
        symbols.push_back(atoiEx(piece));
    }
    return symbols;
}

std::vector<int> Util::string2VecInt(const std::string& s)
{
    std::vector<int> values;
    for (const std::string& piece : splitList(s, false)) {
        values.push_back(atoiEx(piece));
    }
    return values;
}

std::vector<float> Util::string2VecFt(const std::string& s)
{
    std::vector<float> values;
    for (const std::string& piece : splitList(s, false)) {
        // strtof skips leading blanks and yields 0 when the piece holds no number.
        values.push_back(std::strtof(piece.c_str(), nullptr));
    }
    return values;
}

int64_t Util::atollEx(const std::string& s)
{
    return readLeadingInteger(s);
}

int Util::atoiEx(const std::string& s)
{
    return clampToInt(readLeadingInteger(s));
}

Util* Util::sharedInstance()
{
    static Util* instance = nullptr;
    if (instance == nullptr) {
        instance = new Util();
    }
    return instance;
}

int64_t Util::getREALTIME() const
{
    return engine::wallClockSeconds();
}
