#include "service.h"

#include <cctype>

#include "resource_text.h"

namespace zv {

const char kServiceDomainName[] = "dxtarvik.example";

namespace {

const char kDefaultBase[] = "http://dxtarvik.example";
const char kScheme[] = "http://";

std::string EnvironmentText(const char* name) {
  char buffer[512];
  DWORD n = GetEnvironmentVariableA(name, buffer, sizeof buffer);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// "http://host[:port]": a host of letters, digits, dots and hyphens, a port of 1 to 5 digits.
bool IsServiceBase(const std::string& text) {
  const size_t schemeLength = sizeof kScheme - 1;
  if (text.size() <= schemeLength) return false;
  for (size_t i = 0; i < schemeLength; ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != kScheme[i]) return false;
  size_t i = schemeLength;
  size_t hostStart = i;
  while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '.' || text[i] == '-')) ++i;
  if (i == hostStart) return false;
  if (i < text.size() && text[i] == ':') {
    size_t portStart = ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == portStart || i - portStart > 5) return false;
  }
  return i == text.size();
}

}  // namespace

std::string ServiceBase() {
  std::string value = EnvironmentText("ZEDEVEZE_SERVICE");
  while (!value.empty() && value.back() == '/') value.pop_back();
  return IsServiceBase(value) ? value : std::string(kDefaultBase);
}

std::string ServiceRequestTemplate(UINT id) {
  std::string text = LoadResourceText(id);
  const size_t baseLength = sizeof kDefaultBase - 1;
  if (text.compare(0, baseLength, kDefaultBase) == 0) text.replace(0, baseLength, ServiceBase());
  return text;
}

}  // namespace zv
