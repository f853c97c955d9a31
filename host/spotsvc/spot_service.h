// The local spot service: an HTTP/1.1 server on 127.0.0.1 that stands in for the web cluster.
// It serves the spots page ("/DxSpots.aspx?count=N&range=1"), accepts postings
// ("/SendSpot.aspx?callSign=..&dxCallSign=..&frequency=..&info=.."), which then appear on the
// page, answers absolute-URI requests as an HTTP proxy would (optionally demanding Basic proxy
// credentials), sets a session cookie, records every request, and has fault modes.
// Every thread of it ends at Stop(); a stall ends when the client leaves, at Stop() or after 30 s;
// a trickle or an endless head when the client leaves or at Stop().
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace spotsvc {

// How the service answers every request from now on.
enum class Mode {
  Normal,           // pages, postings, proxy
  StallBeforeHead,  // reads the request, sends nothing
  StallInHead,      // sends the status line and one header, then nothing
  Reset,            // reads the request, resets the connection
  ShortBody,        // the page with a Content-Length larger than the bytes sent, then closes
  ChunkedCut,       // the page chunked, cut in the middle, closed without the last chunk
  Redirect,         // 301 with a Location to the page under another path
  NotFound,         // 404
  ServerError,      // 500
  HugePage,         // a valid page of more than 8 MiB, chunked
  Garbage,          // 200 with 64 KiB of binary bytes
  Fixed,            // the status and body given to SetFixedResponse, byte for byte
  // Hostile answers, each going on until the client leaves or the service stops:
  TrickleBody,      // 200 with a Content-Length of 1 MB, then one byte every trickle interval
  TrickleHead,      // the status line, then one more header line every trickle interval
  EndlessHeaders,   // the status line, then header lines of 1 KiB as fast as they are read
  BigHead,          // the page, its head padded with header lines to SetHeadBytes
};

struct Request {
  std::string peer;          // "127.0.0.1:port"
  std::string request_line;  // e.g. "GET /DxSpots.aspx?count=50&range=1 HTTP/1.1"
  std::string method, target;
  std::vector<std::pair<std::string, std::string>> headers;  // in order, names as sent
  bool proxied = false;      // absolute-URI target
  int status = 0;            // answered status; 0 when none was sent (stall, reset)
  std::string set_cookie;    // cookie set by the answer, "name=value"
  int64_t received_ms = 0;   // NowMs() when the head was read
  int64_t answered_ms = 0;   // NowMs() when the answer was sent or the connection dropped
  int id = 0;                // the service's number of this request

  // First value of the header NAME (case-insensitive); HAS tells whether it was sent.
  std::string Header(const std::string& name) const;
  bool Has(const std::string& name) const;
};

// A posting as received: the four query values percent-decoded to their bytes (CP1251).
struct Posting {
  std::string call_sign, dx_call_sign, frequency, info;
};

// Milliseconds of a monotonic clock, shared by the service's records and its users.
int64_t NowMs();

class SpotService {
 public:
  SpotService();
  ~SpotService();
  SpotService(const SpotService&) = delete;
  SpotService& operator=(const SpotService&) = delete;

  // Listens on 127.0.0.1:PORT (0: a free port). False when the socket cannot be bound.
  bool Start(uint16_t port = 0);
  // Closes the listener and every connection, ends stalls and delays, joins every thread.
  void Stop();
  uint16_t Port() const;
  std::string BaseUrl() const;  // "http://127.0.0.1:<port>"

  void SetMode(Mode mode);
  void SetFixedResponse(int status, std::string body);
  // Every answer waits this long after the request head (0: none).
  void SetResponseDelay(int ms);
  // The pause between the bytes of TrickleBody and the lines of TrickleHead (default 3000 ms).
  void SetTrickleInterval(int ms);
  // The least size of BigHead's head, status line to the empty line, padded by lines of about
  // 1 KiB (default 64 KiB + 1).
  void SetHeadBytes(size_t bytes);
  // Every answer says "Connection: close" and its connection ends with it (default: kept open
  // as long as the client wants).
  void SetCloseConnections(bool close);
  // Proxied requests must carry "Proxy-Authorization: Basic" with these; 407 otherwise.
  // An empty login demands nothing.
  void RequireProxyCredentials(std::string login, std::string password);
  // The page gains a random spot every MS milliseconds (0: never; default 15000) and
  // PER_PAGE more with every page served (default 0).
  void SetNewSpotInterval(int ms);
  void SetNewSpotsPerPage(int per_page);
  // The page as served now for COUNT spots (also advances the spots over time).
  std::string CurrentPage(int count);

  std::vector<Request> Requests() const;
  std::vector<Posting> Postings() const;
  // The most requests that were being answered at the same time since the last ClearRequests.
  int MaxConcurrent() const;
  void ClearRequests();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace spotsvc
