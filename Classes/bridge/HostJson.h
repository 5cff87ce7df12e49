// Safe reading of JSON that comes from outside (the host, the network): nothing here throws, and each reader
// below reads every type of value by one fixed rule, so a malformed message can never take the game down.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <string>

namespace hostjson {

// Parses text (comments allowed, nothing but blanks and comments after the value). On failure root is
// null and false is returned: a partly read value is never handed on. A trailing comma ("[1,]") and a raw
// control character inside a string, which JSON only allows escaped, fail like any other syntax error.
bool parse(const std::string& text, Json::Value& root);

// True when every string and member name in value is valid UTF-8 without a NUL: escapes such as a lone
// surrogate ("\udc00") or "\u0000" decode to texts that may not be stored or passed on.
bool holdsOnlyValidText(const Json::Value& value);

// The member of an object; the null value when value is not an object or has no such member.
const Json::Value& member(const Json::Value& value, const char* name);
// value itself when it is an object, else an empty object.
Json::Value objectOrEmpty(const Json::Value& value);

// A value as text: a string unchanged, an integer in decimal, a fraction in six significant digits,
// true "1", false "0"; null, arrays and objects give "".
std::string asText(const Json::Value& value);

// Members read through asText; a missing member reads as "".
std::string readText(const Json::Value& object, const char* name);
// The text read the way atoi reads it (0 without leading digits), within the range of int.
int readInt(const Json::Value& object, const char* name);
// The text read as a signed 64-bit decimal, stopping at the limits.
int64_t readInt64(const Json::Value& object, const char* name);
// True when the text reads as a non-zero integer (so true, 1 and "1" are true).
bool readFlag(const Json::Value& object, const char* name);
// A member read as a yes or no by its type: a bool as it is, a number true unless 0 or NaN, text true unless
// empty, an array or object true unless empty; missing, null, or object not an object: false.
bool readLenientBool(const Json::Value& object, const char* name);

}  // namespace hostjson
