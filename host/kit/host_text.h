// Text helpers of the stand-in host: code page 1251 conversions, readable argument text, and
// the scrambling with which the host stores proxy credentials.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hostkit {

std::wstring Cp1251ToWide(const std::string& text);
std::string WideToCp1251(const std::wstring& text);
std::string Cp1251ToUtf8(const std::string& text);

// The text of a host string argument (null is the empty text). A string the plug-in hands over
// is null or has characters: a non-null string of length 0 breaks the contract (a host that
// compares with the empty string by pointer would read it as text) and is noted here.
std::string HostText(const char* hostString);
// The contract breaks noted so far in this process, one description each, and forgetting them.
std::vector<std::string> StringViolations();
void ClearStringViolations();
// A host string argument for the call log: quoted, with control characters escaped.
std::string Quoted(const char* hostString);
std::string QuotedText(const std::string& text);
std::string Hex(const void* pointer);

// The proxy credential scrambling shared with the plug-in (key constants of the host).
constexpr uint16_t kScrambleStartKey = 40503;
constexpr uint16_t kScrambleMultiplier = 28661;
constexpr uint16_t kScrambleIncrement = 11927;

// Each plain byte is XORed with the key's high byte; the key then advances with the scrambled
// byte it produced: key = (scrambled + key) * multiplier + increment, modulo 65536.
std::string Scramble(const std::string& plain, uint16_t startKey = kScrambleStartKey,
                     uint16_t multiplier = kScrambleMultiplier, uint16_t increment = kScrambleIncrement);

}  // namespace hostkit
