// Small text helpers of the spot service's HTTP side.
#pragma once
#include <string>

namespace spotsvc {

// Decodes %XX escapes and '+' (a space, as form values are read); other bytes stay.
std::string PercentDecode(const std::string& text);

// The value of NAME in a query "a=1&b=2" (percent-decoded), empty when absent.
std::string QueryValue(const std::string& query, const std::string& name);

// Standard base64 (RFC 4648) without line breaks; invalid input decodes as far as it goes.
std::string Base64Encode(const std::string& bytes);
std::string Base64Decode(const std::string& text);

bool EqualsNoCase(const std::string& a, const std::string& b);

}  // namespace spotsvc
