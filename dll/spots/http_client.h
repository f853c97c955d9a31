// The plug-in's HTTP client on WinHTTP: GET of an absolute http:// URL with the service's fixed
// headers, a 5000 ms read time-out, a 30 s deadline for the whole request, session cookies kept
// in memory, no redirects, no server authentication, an optional HTTP proxy with Basic proxy
// credentials. The body comes back byte for byte; every failure (transport, time-out, status
// outside 2xx, a head over 64 KiB, truncated or oversized body) throws HttpError. One thread at a
// time (the network worker's).
#pragma once
#include <windows.h>
#include <winhttp.h>

#include <cstddef>
#include <stdexcept>
#include <string>

#include "core/spots/spot_page.h"

namespace zv {

// Proxy settings as the host gives them, without the login and password (ProxyCredentials).
// An empty host means no proxy.
struct ProxySettings {
  std::string host;
  int port = 0;
  bool basic_auth = false;

  bool operator==(const ProxySettings& o) const {
    return host == o.host && port == o.port && basic_auth == o.basic_auth;
  }
  bool operator!=(const ProxySettings& o) const { return !(*this == o); }
};

// The descrambled proxy login and password (CP1251 bytes): the one place that holds them. They
// are wiped when replaced, cleared or destroyed; the header made of them lives only while its
// request is sent. Any thread.
class ProxyCredentials {
 public:
  ProxyCredentials() = default;
  ~ProxyCredentials() { Clear(); }
  ProxyCredentials(const ProxyCredentials&) = delete;
  ProxyCredentials& operator=(const ProxyCredentials&) = delete;

  // Takes the texts over: `login` and `password` are wiped.
  void Set(std::string& login, std::string& password);
  void Clear() noexcept;
  // Appends "Proxy-Authorization: Basic <login:password in Base64>" and CR LF.
  void AppendBasicAuthorization(std::wstring& headers) const;

 private:
  mutable SRWLOCK lock_ = SRWLOCK_INIT;
  std::string login_, password_;
};

class HttpError : public std::runtime_error {
 public:
  explicit HttpError(const std::string& what, unsigned long code = 0) : std::runtime_error(what), code_(code) {}
  // The WinHTTP or socket error code, or 0 when the failure is not one (status, body checks).
  unsigned long code() const { return code_; }
  bool IsTimeout() const { return code_ == ERROR_WINHTTP_TIMEOUT || code_ == 10060; }

 private:
  unsigned long code_;
};

// An http:// URL taken apart; the target (path and query) is kept exactly as written.
struct HttpUrl {
  std::string host;
  INTERNET_PORT port = 80;
  std::string target;
};
// False when URL is not "http://host[:port][/target]".
bool ParseHttpUrl(const std::string& url, HttpUrl* out);

class HttpClient {
 public:
  // A larger body fails the request before more of it is buffered.
  static constexpr size_t kMaxBody = kMaxPageBytes;
  // A larger response head (status line and headers) fails the request.
  static constexpr size_t kMaxHead = 64 * 1024;
  // Each wait for the network: connecting, sending, the response head, each read of the body.
  static constexpr DWORD kTimeoutMs = 5000;
  // A request not ended this long after it began fails as a time-out, however its bytes come:
  // each wait is cut to the time left, and the time is checked between reads.
  static constexpr DWORD kDeadlineMs = 30000;

  // `deadlineMs`: kDeadlineMs in the plug-in; shorter in tests.
  explicit HttpClient(DWORD deadlineMs = kDeadlineMs) : deadlineMs_(deadlineMs) {}
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // WinHTTP takes the proxy only when a session opens, so a change opens a new session from the
  // next request on, and the cookies of the old one are gone. Equal settings keep the session.
  // With Basic authentication, each request reads the login and password from `credentials`
  // (the caller's, kept alive while this client uses them; none sends empty ones).
  void SetProxy(const ProxySettings& proxy, const ProxyCredentials* credentials = nullptr);
  const ProxySettings& proxy() const { return proxy_; }

  // The body of a 2xx answer to GET URL, byte for byte; throws HttpError otherwise.
  std::string Get(const std::string& url);

 private:
  void OpenSession();
  void CloseSession();
  bool UsesProxy() const { return !proxy_.host.empty(); }

  const DWORD deadlineMs_;
  HINTERNET session_ = nullptr;
  ProxySettings proxy_;
  const ProxyCredentials* credentials_ = nullptr;
};

}  // namespace zv
