#include "http_client.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "dll/base/secret_text.h"

namespace zv {

namespace {

const wchar_t kUserAgent[] = L"Mozilla/3.0 (compatible; Indy Library)";
const wchar_t kFixedHeaders[] = L"Accept: text/html, */*\r\nContent-Type: text/html\r\n";

struct HandleCloser {
  void operator()(HINTERNET h) const { WinHttpCloseHandle(h); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

[[noreturn]] void Fail(const char* step) {
  DWORD code = GetLastError();
  char text[96];
  std::snprintf(text, sizeof text, "%s failed (%lu)", step, static_cast<unsigned long>(code));
  throw HttpError(text, code);
}

// Bytes to UTF-16 one for one: the target is ASCII once the caller has percent-encoded it.
std::wstring Widen(const std::string& bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) out += static_cast<wchar_t>(c);
  return out;
}

// Appends the bytes in Base64 to `out`, which has room for them (no copy left behind by growing).
void AppendBase64(const std::string& bytes, std::wstring& out) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < bytes.size(); i += 3) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[v & 63] : '=';
  }
}

bool QueryNumber(HINTERNET request, DWORD what, DWORD* value) {
  DWORD size = sizeof *value;
  return WinHttpQueryHeaders(request, what | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX, value, &size,
                             WINHTTP_NO_HEADER_INDEX) != FALSE;
}

std::wstring QueryText(HINTERNET request, DWORD what) {
  DWORD size = 0;
  WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                      WINHTTP_NO_HEADER_INDEX);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::wstring();
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  if (!WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, &text[0], &size, WINHTTP_NO_HEADER_INDEX))
    return std::wstring();
  text.resize(size / sizeof(wchar_t));
  return text;
}

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool ParseHttpUrl(const std::string& url, HttpUrl* out) {
  const std::string scheme = "http://";
  if (url.size() < scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  size_t end = url.find_first_of("/?", scheme.size());
  std::string authority = url.substr(scheme.size(), end == std::string::npos ? std::string::npos : end - scheme.size());
  HttpUrl u;
  size_t colon = authority.find(':');
  u.host = authority.substr(0, colon);
  if (u.host.empty() || u.host.find_first_of("@ \t\r\n") != std::string::npos) return false;
  if (colon != std::string::npos) {
    std::string digits = authority.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    unsigned long port = std::stoul(digits);
    if (port == 0 || port > 65535) return false;
    u.port = static_cast<INTERNET_PORT>(port);
  }
  u.target = end == std::string::npos ? "/" : url.substr(end);
  if (u.target[0] == '?') u.target.insert(0, "/");
  *out = u;
  return true;
}

void ProxyCredentials::Set(std::string& login, std::string& password) {
  WipeOnExit<std::string> wipeLogin(login), wipePassword(password);
  AcquireSRWLockExclusive(&lock_);
  WipeText(login_);
  WipeText(password_);
  try {
    login_.assign(login);
    password_.assign(password);
  } catch (...) {
    WipeText(login_);
    ReleaseSRWLockExclusive(&lock_);
    throw;
  }
  ReleaseSRWLockExclusive(&lock_);
}

void ProxyCredentials::Clear() noexcept {
  AcquireSRWLockExclusive(&lock_);
  WipeText(login_);
  WipeText(password_);
  ReleaseSRWLockExclusive(&lock_);
}

void ProxyCredentials::AppendBasicAuthorization(std::wstring& headers) const {
  std::string joined;
  WipeOnExit<std::string> wipeJoined(joined);
  AcquireSRWLockShared(&lock_);
  try {
    joined.reserve(login_.size() + 1 + password_.size());
    joined.append(login_).append(1, ':').append(password_);
  } catch (...) {
    ReleaseSRWLockShared(&lock_);
    throw;
  }
  ReleaseSRWLockShared(&lock_);
  // Room made first: growing while the credentials are in it would leave a copy behind.
  headers.reserve(headers.size() + 32 + (joined.size() + 2) / 3 * 4);
  headers += L"Proxy-Authorization: Basic ";
  AppendBase64(joined, headers);
  headers += L"\r\n";
}

HttpClient::~HttpClient() { CloseSession(); }

void HttpClient::SetProxy(const ProxySettings& proxy, const ProxyCredentials* credentials) {
  credentials_ = credentials;
  if (proxy == proxy_) return;
  proxy_ = proxy;
  CloseSession();
}

void HttpClient::CloseSession() {
  if (session_) WinHttpCloseHandle(session_);
  session_ = nullptr;
}

void HttpClient::OpenSession() {
  if (UsesProxy()) {
    std::wstring name = Widen(proxy_.host + ":" + std::to_string(proxy_.port));
    session_ = WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_NAMED_PROXY, name.c_str(), WINHTTP_NO_PROXY_BYPASS, 0);
  } else {
    session_ = WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
  }
  if (!session_) Fail("WinHttpOpen");
}

std::string HttpClient::Get(const std::string& url) {
  const ULONGLONG started = GetTickCount64();
  // The time left before the deadline, at most one ordinary time-out; past it, the failure.
  auto nextWait = [&]() -> DWORD {
    const ULONGLONG elapsed = GetTickCount64() - started;
    if (elapsed >= deadlineMs_) {
      char text[96];
      std::snprintf(text, sizeof text, "request not ended within %lu ms (%lu)",
                    static_cast<unsigned long>(deadlineMs_), static_cast<unsigned long>(ERROR_WINHTTP_TIMEOUT));
      throw HttpError(text, ERROR_WINHTTP_TIMEOUT);
    }
    return static_cast<DWORD>(std::min<ULONGLONG>(kTimeoutMs, deadlineMs_ - elapsed));
  };

  HttpUrl u;
  if (!ParseHttpUrl(url, &u)) throw HttpError("not an http URL: " + url);
  if (!session_) OpenSession();

  // Port 80 goes as the default port, or a proxy would see ":80" in the request line.
  Handle connect(WinHttpConnect(session_, Widen(u.host).c_str(), u.port == 80 ? INTERNET_DEFAULT_PORT : u.port, 0));
  if (!connect) Fail("WinHttpConnect");
  Handle request(WinHttpOpenRequest(connect.get(), L"GET", Widen(u.target).c_str(), nullptr, WINHTTP_NO_REFERER,
                                    WINHTTP_DEFAULT_ACCEPT_TYPES,
                                    WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY));
  if (!request) Fail("WinHttpOpenRequest");

  DWORD features = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_AUTHENTICATION;
  if (!WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof features))
    Fail("WinHttpSetOption(DISABLE_FEATURE)");
  // The session's time-outs leave the wait for the response head unbounded: set both.
  DWORD timeout = nextWait();
  if (!WinHttpSetTimeouts(request.get(), 0, timeout, timeout, timeout)) Fail("WinHttpSetTimeouts");
  if (!WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &timeout, sizeof timeout))
    Fail("WinHttpSetOption(RECEIVE_RESPONSE_TIMEOUT)");
  // Where the library knows the option, an endless head ends at the limit; elsewhere the head's
  // size is checked once it is in.
  DWORD headLimit = kMaxHead;
  WinHttpSetOption(request.get(), WINHTTP_OPTION_MAX_RESPONSE_HEADER_SIZE, &headLimit, sizeof headLimit);

  // The headers hold the proxy credentials while the request is sent, and no longer.
  std::wstring headers = kFixedHeaders;
  WipeOnExit<std::wstring> wipeHeaders(headers);
  if (UsesProxy() && proxy_.basic_auth) {
    if (credentials_)
      credentials_->AppendBasicAuthorization(headers);
    else
      headers += L"Proxy-Authorization: Basic Og==\r\n";  // ":", an empty login and password
  }
  if (!WinHttpSendRequest(request.get(), headers.c_str(), static_cast<DWORD>(headers.size()), WINHTTP_NO_REQUEST_DATA,
                          0, 0, 0))
    Fail("WinHttpSendRequest");
  WipeText(headers);
  timeout = nextWait();
  WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &timeout, sizeof timeout);
  if (!WinHttpReceiveResponse(request.get(), nullptr)) Fail("WinHttpReceiveResponse");
  nextWait();

  // A head cut short passes as received; reading on from it is not safe.
  const std::wstring head = QueryText(request.get(), WINHTTP_QUERY_RAW_HEADERS_CRLF);
  if (head.size() > kMaxHead) throw HttpError("response head larger than 64 KiB");
  if (!EndsWith(head, L"\r\n\r\n")) throw HttpError("incomplete response head");
  DWORD status = 0;
  if (!QueryNumber(request.get(), WINHTTP_QUERY_STATUS_CODE, &status)) Fail("WinHttpQueryHeaders(STATUS_CODE)");
  if (status < 200 || status > 299) throw HttpError("HTTP status " + std::to_string(status));
  DWORD declared = 0;
  bool has_length = QueryNumber(request.get(), WINHTTP_QUERY_CONTENT_LENGTH, &declared) &&
                    QueryText(request.get(), WINHTTP_QUERY_TRANSFER_ENCODING).empty();
  if (has_length && declared > kMaxBody) throw HttpError("response body larger than 8 MiB");

  std::string body;
  char chunk[64 * 1024];
  // What has arrived is asked for first and only that much read: a read of more waits for all
  // of it, however slowly it comes, where the deadline could not be checked.
  for (;;) {
    timeout = nextWait();
    if (!WinHttpSetOption(request.get(), WINHTTP_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout))
      Fail("WinHttpSetOption(RECEIVE_TIMEOUT)");
    DWORD available = 0;
    if (!WinHttpQueryDataAvailable(request.get(), &available)) Fail("WinHttpQueryDataAvailable");
    if (available == 0) break;
    DWORD got = 0;
    if (!WinHttpReadData(request.get(), chunk, std::min<DWORD>(available, sizeof chunk), &got))
      Fail("WinHttpReadData");
    if (got == 0) break;
    if (body.size() + got > kMaxBody) throw HttpError("response body larger than 8 MiB");
    body.append(chunk, got);
  }
  // A body cut short ends like a complete one.
  if (has_length && body.size() != declared) throw HttpError("response body shorter than its Content-Length");
  return body;
}

}  // namespace zv
