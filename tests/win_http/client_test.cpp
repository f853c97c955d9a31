// The HTTP client against the local spot service: exact requests, direct and through the proxy,
// cookies, bodies byte for byte, and every fault of the service ending in a failure.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "fixed_headers.h"
#include "dll/spots/http_client.h"
#include "host/spotsvc/http_text.h"
#include "host/spotsvc/spot_service.h"

using namespace zv;

using spotsvc::Mode;
using zv::HttpClient;
using zv::HttpError;
using zv::ProxyCredentials;
using zv::ProxySettings;

namespace {

const char kPage[] = "/DxSpots.aspx?count=50&range=1";

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service.Start());
    service.SetNewSpotInterval(0);  // the page stays as it is unless a test changes it
  }
  std::string Url(const std::string& target) const { return service.BaseUrl() + target; }
  spotsvc::Request LastRequest() const {
    auto all = service.Requests();
    return all.empty() ? spotsvc::Request() : all.back();
  }

  spotsvc::SpotService service;
  HttpClient client;
};

TEST_F(HttpClientTest, DirectRequestIsExactAndTheBodyComesBackByteForByte) {
  std::string body = client.Get(Url(kPage));

  EXPECT_EQ(service.CurrentPage(50), body);  // CP1251 comments included
  auto r = LastRequest();
  EXPECT_EQ("GET /DxSpots.aspx?count=50&range=1 HTTP/1.1", r.request_line);
  EXPECT_EQ("127.0.0.1:" + std::to_string(service.Port()), r.Header("Host"));
  EXPECT_FALSE(r.proxied);
  EXPECT_FALSE(r.Has("Proxy-Authorization"));
  ExpectFixedHeaders(r);
}

TEST_F(HttpClientTest, ProxiedRequestNamesTheAbsoluteUrlAndCarriesBasicCredentials) {
  const std::string login = "\xc8\xe2\xe0\xed";  // CP1251 bytes
  const std::string password = "p@ss:w\xf8rd";
  service.RequireProxyCredentials(login, password);
  ProxyCredentials credentials;
  std::string given[] = {login, password};
  credentials.Set(given[0], given[1]);
  EXPECT_EQ("", given[0] + given[1]) << "taken over";
  client.SetProxy({"127.0.0.1", service.Port(), true}, &credentials);

  std::string body = client.Get("http://dxtarvik.example/DxSpots.aspx?count=5&range=1");
  EXPECT_EQ(service.CurrentPage(5), body);
  auto r = LastRequest();
  EXPECT_TRUE(r.proxied);
  EXPECT_EQ("GET http://dxtarvik.example/DxSpots.aspx?count=5&range=1 HTTP/1.1", r.request_line);
  EXPECT_EQ("dxtarvik.example", r.Header("Host"));
  std::string auth = r.Header("Proxy-Authorization");
  ASSERT_EQ(0u, auth.find("Basic "));
  EXPECT_EQ(login + ":" + password, spotsvc::Base64Decode(auth.substr(6)));
  ExpectFixedHeaders(r);

  client.Get("http://dxtarvik.example:8080/DxSpots.aspx?count=5&range=1");
  EXPECT_EQ("GET http://dxtarvik.example:8080/DxSpots.aspx?count=5&range=1 HTTP/1.1", LastRequest().request_line);

  // Basic authentication off: no credentials, and this proxy refuses.
  client.SetProxy({"127.0.0.1", service.Port(), false}, &credentials);
  EXPECT_THROW(client.Get("http://dxtarvik.example/DxSpots.aspx?count=5&range=1"), HttpError);
  EXPECT_FALSE(LastRequest().Has("Proxy-Authorization"));
  ExpectFixedHeaders(LastRequest());
  EXPECT_EQ(407, LastRequest().status);

  // Proxy off (or an empty proxy host): straight to the service, credentials never sent.
  client.SetProxy({"", service.Port(), true}, &credentials);
  client.Get(Url(kPage));
  EXPECT_FALSE(LastRequest().proxied);
  EXPECT_FALSE(LastRequest().Has("Proxy-Authorization"));
}

// Hostile answers: a request ends within the deadline (3 s here, 30 s in the plug-in) as a
// failure, however slowly the body's bytes keep coming; a head over 64 KiB fails the request.
// (A head that never ends, trickling or endless, is bounded by the library's own limits, which
// Wine does not apply: see TrickleHead and EndlessHeaders of the local service.)
TEST_F(HttpClientTest, HostileAnswersFailWithinTheDeadline) {
  constexpr DWORD kDeadline = 3000;
  HttpClient quick(kDeadline);
  const struct {
    const char* name;
    Mode mode;
    int trickleMs;
    bool timeout;
  } cases[] = {
      // Each byte well within the 5 s read time-out: only the deadline ends it.
      {"a body trickling a byte a second", Mode::TrickleBody, 1000, true},
      // The read waiting at the deadline is cut to the time left.
      {"a body trickling a byte every 4 s", Mode::TrickleBody, 4000, true},
      {"a head of 64 KiB and a byte", Mode::BigHead, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.SetMode(c.mode);
    service.SetTrickleInterval(c.trickleMs);
    const int64_t started = spotsvc::NowMs();
    try {
      quick.Get(Url(kPage));
      ADD_FAILURE() << "no failure";
    } catch (const HttpError& e) {
      const int64_t took = spotsvc::NowMs() - started;
      std::printf("  %s: failed after %d ms: %s\n", c.name, static_cast<int>(took), e.what());
      EXPECT_EQ(c.timeout, e.IsTimeout()) << e.what();
      EXPECT_LT(took, kDeadline + 1000);
    }
  }
  // A head just under the limit is read.
  service.SetMode(Mode::BigHead);
  service.SetHeadBytes(63 * 1024);
  EXPECT_NE(std::string::npos, quick.Get(Url(kPage)).find("<pre>"));
}

TEST_F(HttpClientTest, CookiesSetByTheServiceAreSentBack) {
  client.Get(Url(kPage));
  client.Get(Url("/DxSpots.aspx?count=1&range=1"));
  auto all = service.Requests();
  ASSERT_EQ(2u, all.size());
  ASSERT_FALSE(all[0].set_cookie.empty());
  EXPECT_EQ(all[0].set_cookie, all[1].Header("Cookie"));
  EXPECT_TRUE(all[1].set_cookie.empty());
}

TEST_F(HttpClientTest, BodiesComeBackExactlyUpToTheLimit) {
  std::string all_bytes;
  for (int i = 0; i < 1024; ++i) all_bytes += static_cast<char>(i & 0xFF);
  const std::string cases[] = {all_bytes, std::string(), std::string(HttpClient::kMaxBody, '\xe0')};
  service.SetMode(Mode::Fixed);
  for (const std::string& body : cases) {
    service.SetFixedResponse(200, body);
    EXPECT_EQ(body, client.Get(Url(kPage))) << body.size() << " bytes";
  }
  service.SetFixedResponse(204, std::string());
  EXPECT_EQ("", client.Get(Url(kPage)));
  service.SetFixedResponse(200, std::string(HttpClient::kMaxBody + 1, 'x'));
  EXPECT_THROW(client.Get(Url(kPage)), HttpError);
}

// Each fault ends in a failure, in bounded time, and leaves the client usable.
TEST_F(HttpClientTest, EveryFaultOfTheServiceFails) {
  struct Case {
    Mode mode;
    const char* name;
    int max_ms;
  } const cases[] = {
      {Mode::StallBeforeHead, "stall before the head", 9000},
      {Mode::StallInHead, "stall inside the head", 9000},
      {Mode::Reset, "connection reset", 3000},
      {Mode::ShortBody, "body shorter than Content-Length", 3000},
      {Mode::ChunkedCut, "chunked body cut short", 9000},
      {Mode::Redirect, "301", 3000},
      {Mode::NotFound, "404", 3000},
      {Mode::ServerError, "500", 3000},
      {Mode::HugePage, "page over 8 MiB", 9000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.SetMode(c.mode);
    service.ClearRequests();
    int64_t start = spotsvc::NowMs();
    try {
      std::string body = client.Get(Url(kPage));
      // The end of a chunked body that was cut short cannot be told from a normal end: what
      // comes back must then lack the page's closing marker, for the page reader to fail on.
      EXPECT_EQ(Mode::ChunkedCut, c.mode) << "succeeded with " << body.size() << " bytes";
      EXPECT_EQ(std::string::npos, body.find("</pre>"));
    } catch (const HttpError& e) {
      std::printf("  %-34s -> %s (%d ms)\n", c.name, e.what(), static_cast<int>(spotsvc::NowMs() - start));
      if (c.mode == Mode::StallBeforeHead) {
        EXPECT_TRUE(e.IsTimeout()) << e.what();
      }
    }
    int64_t took = spotsvc::NowMs() - start;
    EXPECT_LT(took, c.max_ms);
    EXPECT_EQ(1u, service.Requests().size()) << "a redirect is not followed";
  }

  service.SetMode(Mode::Normal);
  EXPECT_EQ(service.CurrentPage(50), client.Get(Url(kPage)));

  // Binary garbage is a body like any other: returned as it is, for the page reader to refuse.
  service.SetMode(Mode::Garbage);
  EXPECT_EQ(64u * 1024, client.Get(Url(kPage)).size());

  // Nobody listening.
  spotsvc::SpotService gone;
  ASSERT_TRUE(gone.Start());
  std::string gone_url = gone.BaseUrl() + kPage;
  gone.Stop();
  EXPECT_THROW(client.Get(gone_url), HttpError);
}

TEST_F(HttpClientTest, PostingTargetIsSentAsComposed) {
  const std::string target =
      "/SendSpot.aspx?callSign=R3ABC&dxCallSign=ZZ9ZZZ&frequency=14025.0"
      "&info=CQ%20up%265%0D%0AHost:%20evil%E0%3F%23";
  client.Get(Url(target));
  EXPECT_EQ("GET " + target + " HTTP/1.1", LastRequest().request_line);
  auto postings = service.Postings();
  ASSERT_EQ(1u, postings.size());
  EXPECT_EQ("R3ABC", postings[0].call_sign);
  EXPECT_EQ("ZZ9ZZZ", postings[0].dx_call_sign);
  EXPECT_EQ("14025.0", postings[0].frequency);
  EXPECT_EQ("CQ up&5\r\nHost: evil\xe0?#", postings[0].info);
}

TEST(HttpUrl, TakesApartOnlyPlainHttpUrls) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    int port;
    const char* target;
  } const cases[] = {
      {"http://dxtarvik.example/DxSpots.aspx?count=50&range=1", true, "dxtarvik.example", 80,
       "/DxSpots.aspx?count=50&range=1"},
      {"HTTP://127.0.0.1:8080", true, "127.0.0.1", 8080, "/"},
      {"http://h:81?x=%20", true, "h", 81, "/?x=%20"},
      {"https://dxtarvik.example/", false, "", 0, ""},
      {"http://", false, "", 0, ""},
      {"http://h:/", false, "", 0, ""},
      {"http://h:0/", false, "", 0, ""},
      {"http://h:65536/", false, "", 0, ""},
      {"http://user@h/", false, "", 0, ""},
      {"dxtarvik.example/DxSpots.aspx", false, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    zv::HttpUrl u;
    ASSERT_EQ(c.ok, zv::ParseHttpUrl(c.url, &u));
    if (!c.ok) continue;
    EXPECT_EQ(c.host, u.host);
    EXPECT_EQ(c.port, u.port);
    EXPECT_EQ(c.target, u.target);
  }
}

}  // namespace
