// What every request of the plug-in carries: the fixed headers of the service's client and no
// other header than WinHTTP's own, the session's cookie once the service has set one and, through
// a proxy, the credentials.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/spotsvc/spot_service.h"

inline void ExpectFixedHeaders(const spotsvc::Request& r) {
  EXPECT_EQ("Mozilla/3.0 (compatible; Indy Library)", r.Header("User-Agent"));
  EXPECT_EQ("text/html, */*", r.Header("Accept"));
  EXPECT_EQ("text/html", r.Header("Content-Type"));
  std::multiset<std::string> names;
  for (const auto& h : r.headers) names.insert(h.first);
  std::multiset<std::string> expected = {"Accept", "Connection", "Content-Type", "Host", "User-Agent"};
  if (r.Has("Cookie")) expected.insert("Cookie");
  if (r.proxied && r.Has("Proxy-Authorization")) expected.insert("Proxy-Authorization");
  EXPECT_EQ(expected, names) << r.request_line << ": each header once, no other";
}
